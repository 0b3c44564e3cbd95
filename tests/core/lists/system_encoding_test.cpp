#include "core/lists/system_encoding.h"

#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

// Switches the locale for one test and restores the test main's choice.
class TLocaleScope {
 public:
  explicit TLocaleScope(const char* name)
      : previous_(std::setlocale(LC_ALL, nullptr)) {
    ok_ = std::setlocale(LC_ALL, name) != nullptr;
  }
  ~TLocaleScope() { std::setlocale(LC_ALL, previous_.c_str()); }
  TLocaleScope(const TLocaleScope&) = delete;
  TLocaleScope& operator=(const TLocaleScope&) = delete;
  bool Ok() const { return ok_; }

 private:
  std::string previous_;
  bool ok_ = false;
};

TEST(SystemEncoding, Utf8LocaleReplacesEveryBadByteOnItsOwn) {
  const struct {
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"caf\xC3\xA9", u"caf\u00E9"},
      {"\xE2\x82\xAC\xF0\x9F\x98\x80", u"\u20AC\xD83D\xDE00"},
      {"\xEF\xBF\xBF\xF4\x8F\xBF\xBF", u"\xFFFF\xDBFF\xDFFF"},
      {"a\xFF" "b\xC3", u"a\xFFFD" "b\xFFFD"},
      // A sequence broken after its lead: each of its bytes on its own.
      {"\xE2\x82" "A", u"\xFFFD\xFFFD" "A"},
      {"\xF0\x9F\x98", u"\xFFFD\xFFFD\xFFFD"},
      // Overlong forms, surrogates and values above U+10FFFF do not decode.
      {"\xC0\x80", u"\xFFFD\xFFFD"},
      {"\xE0\x9F\xBF", u"\xFFFD\xFFFD\xFFFD"},
      {"\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD"},
      {"\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"},
      {"\xF8\x88\x80\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SystemToUtf16(c.bytes), c.text) << testing::PrintToString(c.bytes);
  }
  std::string out = "old";
  ASSERT_TRUE(Utf16ToSystem(u"caf\u00E9\xD83D\xDE00", out));
  EXPECT_EQ(out, "caf\xC3\xA9\xF0\x9F\x98\x80");
  ASSERT_TRUE(Utf16ToSystem(u"", out));
  EXPECT_EQ(out, "");
  // A surrogate without its partner cannot be written.
  for (const std::u16string text : {u"a\xD800", u"\xDC00z", u"\xDBFF\xDBFF\xDC00"}) {
    out = "old";
    EXPECT_FALSE(Utf16ToSystem(text, out));
    EXPECT_EQ(out, "");
  }
}

TEST(SystemEncoding, PlainCLocaleCountsAsUtf8) {
  TLocaleScope scope("C");
  ASSERT_TRUE(scope.Ok());
  EXPECT_EQ(SystemToUtf16("\xC3\xA9\x80"), u"\u00E9\xFFFD");
  std::string out;
  ASSERT_TRUE(Utf16ToSystem(u"\u00E9", out));
  EXPECT_EQ(out, "\xC3\xA9");
}

// Builds a locale of the given codeset below a temporary folder and switches
// to it; the machine may lack the tool or the locale sources, and then there
// is nothing to check.
class TBuiltLocale {
 public:
  TBuiltLocale(const char* source, const char* codeset) {
    const std::string name = std::string(source) + "." + codeset;
    const std::string command = "localedef -i " + std::string(source) +
                                " -f " + codeset + " " + dir_.File(name) +
                                " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return;
    setenv("LOCPATH", dir_.Path().c_str(), 1);
    scope_ = std::make_unique<TLocaleScope>(name.c_str());
    // Loaded now; the test main's locale must be found in the usual place.
    unsetenv("LOCPATH");
  }
  bool Ok() const { return scope_ && scope_->Ok(); }

 private:
  TTempDir dir_;
  std::unique_ptr<TLocaleScope> scope_;
};

TEST(SystemEncoding, SingleByteCodesetGoesThroughTheLocale) {
  TBuiltLocale locale("en_US", "ISO-8859-1");
  if (!locale.Ok()) GTEST_SKIP() << "cannot build an ISO-8859-1 locale";
  EXPECT_EQ(SystemToUtf16("caf\xE9"), u"caf\u00E9");
  EXPECT_EQ(SystemToUtf16(std::string("a\0\xFF", 3)),
            std::u16string(u"a\0\u00FF", 3));
  std::string out = "old";
  ASSERT_TRUE(Utf16ToSystem(u"caf\u00E9", out));
  EXPECT_EQ(out, "caf\xE9");
  ASSERT_TRUE(Utf16ToSystem(std::u16string(u"a\0b", 3), out));
  EXPECT_EQ(out, std::string("a\0b", 3));
  // Not encodable: the conversion fails rather than guess.
  EXPECT_FALSE(Utf16ToSystem(u"price \u20AC", out));
  EXPECT_EQ(out, "");
}

TEST(SystemEncoding, MultibyteCodesetReplacesBadBytesOneByOne) {
  TBuiltLocale locale("ja_JP", "EUC-JP");
  if (!locale.Ok()) GTEST_SKIP() << "cannot build an EUC-JP locale";
  EXPECT_EQ(SystemToUtf16("\xA4\xA2x"), u"\u3042x");
  EXPECT_EQ(SystemToUtf16("\xA4" "A"), u"\xFFFD" "A");
  EXPECT_EQ(SystemToUtf16("x\xA4"), u"x\xFFFD");
  EXPECT_EQ(SystemToUtf16("\xFF\xA4\xA2"), u"\xFFFD\u3042");
  std::string out;
  ASSERT_TRUE(Utf16ToSystem(u"\u3042b", out));
  EXPECT_EQ(out, "\xA4\xA2" "b");
  EXPECT_FALSE(Utf16ToSystem(u"\xD83D\xDE00", out));
  EXPECT_FALSE(Utf16ToSystem(u"\xD800", out));
  EXPECT_EQ(out, "");
}

}  // namespace
