/*
 * Checks how a language's strings file becomes a header and a table of keys and texts, and how the
 * program then looks texts up. The parsing tests feed either ready-made lines or raw bytes, the
 * latter to cover encodings and line ends, and compare the whole table as one string. The lookup
 * tests at the end work on the global LanguageStrings table, which their fixture creates before
 * each test and removes afterwards.
 */
#include "app/resources/language_strings.h"

#include <string>

#include <gtest/gtest.h>

#include "core/lists/utf8.h"
#include "core/streams/memory_stream.h"
#include "games/game_pack.h"
#include "tests/app/resources/resource_fixtures.h"

namespace {

TUnicodeStringList Lines(std::u16string_view text) {
  TUnicodeStringList lines;
  lines.SetText(text);
  return lines;
}

// Runs the whole path from bytes to table, including the choice of encoding. The stream is rewound
// after writing so that parsing starts at the first byte, where the encoding mark stands.
void Parse(TLanguageStrings& strings, const std::string& fileBytes) {
  TMemoryDataStream stream;
  stream.Write(fileBytes.data(), static_cast<int32_t>(fileBytes.size()));
  stream.SetPosition(0);
  ParseStringsSection(strings, stream);
}

// Renders the table in index order, for example "[SA|1][SB|2]", so that one comparison covers
// order, duplicates and empty keys as well as the texts.
std::string Pairs(const TLanguageStrings& strings) {
  std::string out;
  for (int32_t i = 0; i < strings.Count(); ++i) {
    out += "[" + Utf16ToUtf8(strings.Names().Get(i)) + "|" + Utf16ToUtf8(strings.Values().Get(i)) +
           "]";
  }
  return out;
}

class GlobalStringsTest : public testing::Test {
 protected:
  // The table is a global that outlives a test, so it is made anew here and reset in TearDown;
  // otherwise entries would leak into later tests.
  void SetUp() override { LanguageStrings = std::make_unique<TLanguageStrings>(); }
  void TearDown() override { LanguageStrings.reset(); }
};

}  // namespace

TEST(StringsHeaderTest, ReadsNameLocaleAndIndex) {
  // A missing INDEX line leaves the default 1000, while one that holds no number gives 0. LOCALE
  // is read as hexadecimal without a prefix, INDEX as decimal unless it begins with "$", so "$10"
  // is 16. The name loses its first and last character whatever they are, which is why the
  // unquoted x becomes empty.
  const struct {
    const char16_t* text;
    const char16_t* name;
    int32_t locale;
    int32_t sortIndex;
  } cases[] = {
      {u"NAME = \"Deutsch\"\nLOCALE = 0407\nINDEX = 2\n[STRINGS]\n", u"Deutsch", 0x0407, 2},
      {u"[STRINGS]\nNAME = \"After\"\n", u"Unknown", 0, 1000},  // the body is no header
      {u"", u"Unknown", 0, 1000},
      {u"name=\"lower\"\nlocale=040c\nindex=3", u"lower", 0x040C, 3},
      // The first of NAME, LOCALE, INDEX that begins the line counts.
      {u"NAMELOCALE = \"x\"\nINDEXED = 7\n", u"x", 0, 7},
      {u" NAME = \"blank in front\"\n", u"Unknown", 0, 1000},
      // A line without "=" sets nothing.
      {u"NAME \"Deutsch\"\nINDEX 4\nLOCALE 0407\n", u"Unknown", 0, 1000},
      {u"NAME = \"a=b\"\nLOCALE = xyz\nINDEX = two\n", u"a=b", 0, 0},
      {u"NAME = x\nLOCALE = $0409\nINDEX = -5\n", u"", 0, -5},  // "$$0409" is no number
      {u"NAME =\"\"\nLOCALE = 9\nINDEX = $10\n", u"", 9, 16},
      {u"\tNAME = \"tab\"\nINDEX = \t3\n", u"Unknown", 0,
       3},  // a tab is no blank, but numbers skip it
      {u"NAME = \"One\"\nNAME = \"Two\"\n", u"Two", 0, 1000},
  };
  for (const auto& c : cases) {
    const TStringsHeader header = ParseStringsHeader(Lines(c.text));
    EXPECT_EQ(header.Name, c.name) << Utf16ToUtf8(c.text);
    EXPECT_EQ(header.Locale, c.locale) << Utf16ToUtf8(c.text);
    EXPECT_EQ(header.SortIndex, c.sortIndex) << Utf16ToUtf8(c.text);
  }
}

TEST(StringsSectionTest, SplitsBodyLinesIntoKeysAndTexts) {
  // A line is split at its first "=", blanks around both parts go, and then the text loses its
  // first and last character without a check for quotes: "ab" and "a" both become empty. A line
  // without "=" is all text with an empty key. Lines of blanks still give an entry, but empty
  // lines give none.
  const struct {
    const char16_t* body;
    const char* pairs;
  } cases[] = {
      {u"SOn = \"On\"", "[SOn|On]"},
      {u"   SOn   =   \"On\"   ", "[SOn|On]"},
      {u"SOn=\"On\"", "[SOn|On]"},
      {u"SCaption = \"Video mode: \"", "[SCaption|Video mode: ]"},  // blanks inside quotes stay
      {u"SEq = \"a = \"b\" = c\"", "[SEq|a = \"b\" = c]"},          // no escapes
      {u"STwo = ab", "[STwo|]"},
      {u"SOne = a", "[SOne|]"},
      {u"SNone =", "[SNone|]"},
      {u"no equals sign", "[|o equals sig]"},
      {u"   ", "[|]"},
      {u"= \"keyless\"", "[|keyless]"},
      {u"\tSTab = \"x\"", "[\tSTab|x]"},
      {u"SA = \"1\"\n\n\nSB = \"2\"\r\nSA = \"3\"", "[SA|1][SB|2][SA|3]"},
  };
  for (const auto& c : cases) {
    TLanguageStrings strings;
    // This entry must be gone after parsing, which shows that the table is cleared first and not
    // appended to.
    strings.Add(u"stale", u"entry");
    ParseStringsLines(strings, Lines(std::u16string(u"HEADER\n[STRINGS]\n") + c.body));
    EXPECT_EQ(Pairs(strings), c.pairs) << Utf16ToUtf8(c.body);
  }
}

TEST(StringsSectionTest, FindsTheSectionLineInAnyCaseButNotWithBlanks) {
  // Without a section line the table stays empty. Only the first one opens the body; a second is
  // an ordinary line without "=", so it loses its brackets as if they were quotes and becomes the
  // text STRINGS.
  const struct {
    const char16_t* text;
    const char* pairs;
  } cases[] = {
      {u"NAME = \"x\"\n[strings]\nSOn = \"On\"", "[SOn|On]"},
      {u"[Strings]\nSOn = \"On\"", "[SOn|On]"},
      {u" [STRINGS]\nSOn = \"On\"", ""},
      {u"[STRINGS] \nSOn = \"On\"", ""},
      {u"SOn = \"On\"", ""},
      {u"[STRINGS]\n[STRINGS]\nSOn = \"On\"", "[|STRINGS][SOn|On]"},
  };
  for (const auto& c : cases) {
    TLanguageStrings strings;
    ParseStringsLines(strings, Lines(c.text));
    EXPECT_EQ(Pairs(strings), c.pairs) << Utf16ToUtf8(c.text);
  }
}

TEST(StringsSectionTest, DecodesEveryEncodingByItsMark) {
  // The literal is split inside the name because a hexadecimal escape takes as many digits as
  // follow: "\xA7" directly before "ais" would swallow the "a".
  const std::string text = StringsFile(
      "Fran\xC3\xA7"
      "ais",
      "040C", "3",
      "SYes = \"Oui \xE2\x80\xA2 \xC3\xA9t\xC3\xA9\"\r\n"
      "SClef = \"\xF0\x9F\x94\x91\"\r\n");
  // The last character takes four bytes in UTF-8 and a surrogate pair in UTF-16, so the UTF-16
  // rows also cover characters beyond U+FFFF.
  const char* expected = "[SYes|Oui \xE2\x80\xA2 \xC3\xA9t\xC3\xA9][SClef|\xF0\x9F\x94\x91]";
  const struct {
    const char* label;
    std::string bytes;
  } cases[] = {
      {"UTF-8 with mark", "\xEF\xBB\xBF" + text},
      {"UTF-8 without mark (the locale's codeset)", text},
      {"UTF-16LE", Utf16LeWithMark(text)},
      {"UTF-16BE", Utf16BeWithMark(text)},
      {"UTF-16LE with an odd last byte", Utf16LeWithMark(text) + "\x41"},
  };
  for (const auto& c : cases) {
    TLanguageStrings strings;
    Parse(strings, c.bytes);
    EXPECT_EQ(Pairs(strings), expected) << c.label;
  }
}

TEST(StringsSectionTest, MarksAndLineEndsOfMixedFiles) {
  TLanguageStrings strings;
  Parse(strings, "\xEF\xBB\xBFNAME = \"x\"\r[STRINGS]\rSA = \"1\"\rSB = \"2\"\nSC = \"3\"\r\n");
  EXPECT_EQ(Pairs(strings), "[SA|1][SB|2][SC|3]");
  // A U+0000 ends the text.
  const char withZero[] = "[STRINGS]\nSA = \"1\"\nSB = \"2\0\"\nSC = \"3\"\n";
  // The explicit length keeps the zero inside the text, and the - 1 drops the literal's own
  // terminator. What remains of SB is a quote and the 2, which are cut as first and last
  // character, so its text is empty.
  Parse(strings, std::string(withZero, sizeof withZero - 1));
  EXPECT_EQ(Pairs(strings), "[SA|1][SB|]");
}

TEST(LanguageStringsTest, LookupFindsTheFirstOfEqualKeysCaseSensitively) {
  TLanguageStrings strings;
  strings.Add(u"SKey", u"first");
  strings.Add(u"skey", u"lower");
  strings.Add(u"SKey", u"second");
  ASSERT_NE(strings.Lookup(u"SKey"), nullptr);
  EXPECT_EQ(*strings.Lookup(u"SKey"), u"first");
  EXPECT_EQ(*strings.Lookup(u"skey"), u"lower");
  EXPECT_EQ(strings.Lookup(u"SKEY"), nullptr);

  TLanguageStrings more;
  more.Add(u"SKey", u"appended");
  more.Add(u"SNew", u"new");
  // Appending replaces nothing: 3 + 2 entries give 5, and the earlier SKey still wins the lookup.
  strings.AppendStrings(more);
  EXPECT_EQ(strings.Count(), 5);
  EXPECT_EQ(*strings.Lookup(u"SKey"), u"first");
  EXPECT_EQ(*strings.Lookup(u"SNew"), u"new");
  strings.Clear();
  EXPECT_EQ(strings.Count(), 0);
  EXPECT_EQ(strings.Lookup(u"SKey"), nullptr);
}

TEST_F(GlobalStringsTest, GetStringGivesTheTextOrTheKey) {
  LanguageStrings->Add(u"SOn", u"An");
  LanguageStrings->Add(u"SOff", u"Aus");
  LanguageStrings->Add(u"", u"stray line");
  EXPECT_EQ(GetString(u"SOn"), u"An");
  EXPECT_EQ(GetString(u"SMissing"), u"SMissing");
  // The table does hold an entry with an empty key, left by lines without "=", but its text must
  // not show up here.
  EXPECT_EQ(GetString(u""), u"");
  EXPECT_EQ(OnOffText(true), u"An");
  EXPECT_EQ(OnOffText(false), u"Aus");
  LanguageStrings.reset();
  EXPECT_EQ(GetString(u"SOn"), u"SOn");
  EXPECT_EQ(OnOffText(false), u"SOff");
}

TEST_F(GlobalStringsTest, EmptyModelAndYearBecomePlaceholders) {
  TTempDir dir;
  ASSERT_TRUE(WriteTestZip(dir.File("g.ovk"), {{"G.CFG", GameDescription("", "")}}));
  const TGamePack pack(dir.File16("g.ovk"));
  TGamePack stored(dir.File16("g.ovk"));
  stored.Info[kInfoModel] = u"EG-26";
  stored.Info[kInfoYear] = u"1983";

  // An empty stored model is derived from the translation of SModelIM02: the last three characters
  // go and "-.." is added, so "IM-02" becomes "IM-..". A text shorter than that, such as "02",
  // leaves just "-..". Without a translation the key itself is shortened in the same way.
  const struct {
    const char16_t* translation;  // nullptr: no translation
    const char16_t* model;
  } cases[] = {
      {u"IM-02", u"IM-.."},     {u"\u0418\u041C-02", u"\u0418\u041C-.."},
      {u"-02", u"-.."},         {u"02", u"-.."},
      {nullptr, u"SModelI-.."},  // the key less its last three characters
  };
  for (const auto& c : cases) {
    LanguageStrings->Clear();
    if (c.translation != nullptr) LanguageStrings->Add(u"SModelIM02", c.translation);
    EXPECT_EQ(GetModelText(pack), c.model);
    EXPECT_EQ(GetYearText(pack), u"19..");
    // A stored text that is not empty wins over the translation in every row.
    EXPECT_EQ(GetModelText(stored), u"EG-26");
    EXPECT_EQ(GetYearText(stored), u"1983");
  }
  // Before the table exists the stored texts are used unchanged.
  LanguageStrings.reset();
  EXPECT_EQ(GetModelText(pack), u"");
  EXPECT_EQ(GetYearText(pack), u"");
}
