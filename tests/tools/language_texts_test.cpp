/*
 * Feeds small text files to ReadLanguageTexts and compares what comes out, either as looked-up
 * texts or as the exact bytes that EncodeStringsFile makes of them. Each input is first written to
 * a temporary folder, because the reader takes a file path. Faulty input must end in a
 * std::runtime_error.
 */
#include "tools/language_texts.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

// The file name is fixed, so a second call with the same folder replaces the first file. Binary
// mode keeps the line ends as given, and the unnamed stream closes at the end of its statement,
// before the path is handed back.
std::string WriteFile(const std::string& folder, const std::string& text) {
  const std::filesystem::path path = std::filesystem::path(folder) / "texts.txt";
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

}  // namespace

TEST(LanguageTextsTest, RefusesTextsTheProgramWouldShowWrongly) {
  const struct {
    const char* Name;
    const char* Text;
  } cases[] = {
      {"no section line", "NAME = \"X\"\nSOn = \"On\"\n"},
      {"unquoted text", "[STRINGS]\nSOn = On\n"},
      {"line without equals", "[STRINGS]\nSOn \"On\"\n"},
      {"repeated key", "[STRINGS]\nSOn = \"On\"\nSOn = \"An\"\n"},
      {"character without a glyph", "[STRINGS]\nSName = \"\xC5\x81odz\"\n"},  // U+0141
  };
  TTempDir dir;
  for (const auto& c : cases) {
    EXPECT_THROW(ReadLanguageTexts(WriteFile(dir.Path(), c.Text)), std::runtime_error) << c.Name;
  }
}

TEST(LanguageTextsTest, WritesBothEncodingsWithMarksAndCrLf) {
  TTempDir dir;
  const TLanguageTexts texts = ReadLanguageTexts(
      WriteFile(dir.Path(), "NAME = \"Deutsch\"\nINDEX = 2\n[STRINGS]\nSGameSimilarTo = \"Ähnlich\"\n"));
  ASSERT_NE(texts.Find("SGameSimilarTo"), nullptr);
  EXPECT_EQ(*texts.Find("SGameSimilarTo"), "\xC3\x84hnlich");
  // A missing key gives a null pointer, which keeps it apart from a key with an empty text.
  EXPECT_EQ(texts.Find("SMissing"), nullptr);

  const std::string expected =
      "NAME = \"Deutsch\"\r\nINDEX = 2\r\n[STRINGS]\r\nSGameSimilarTo = \"\xC3\x84hnlich\"\r\n";
  const TBytes utf8 = EncodeStringsFile(texts, TTextEncoding::kUtf8WithMark);
  EXPECT_EQ(std::string(utf8.begin(), utf8.end()), "\xEF\xBB\xBF" + expected);

  const TBytes utf16 = EncodeStringsFile(texts, TTextEncoding::kUtf16LeWithMark);
  // Two bytes of mark, then two for each character; this sum holds because no character here needs
  // a surrogate pair.
  ASSERT_EQ(utf16.size(), 2 + 2 * DecodeUtf8(expected).size());
  EXPECT_EQ(utf16[0], 0xFF);
  EXPECT_EQ(utf16[1], 0xFE);
  // "Ä" is one unit, 0x00C4, little-endian.
  const size_t at = 2 + 2 * DecodeUtf8(expected).find(U'\u00C4');
  EXPECT_EQ(utf16[at], 0xC4);
  EXPECT_EQ(utf16[at + 1], 0x00);
}

TEST(LanguageTextsTest, ReadsThePictureWordsFromTheirOwnSection) {
  TTempDir dir;
  // The c is written as \x63 because a plain c after \xBC would be read as a further hex digit of
  // that escape.
  const std::string file =
      WriteFile(dir.Path(), "[PICTURES]\nButtons/Back = \"Zur\xC3\xBC\x63k\"\n");
  const TLanguageTexts words = ReadLanguageTexts(file, "[PICTURES]");
  ASSERT_NE(words.Find("Buttons/Back"), nullptr);
  EXPECT_EQ(*words.Find("Buttons/Back"), "Zur\xC3\xBC\x63k");
  // Nothing stands before the section line, so no header lines are collected.
  EXPECT_TRUE(words.Header.empty());
  // Without the second argument the reader looks for another section, which this file lacks, so
  // the same file is refused.
  EXPECT_THROW(ReadLanguageTexts(file), std::runtime_error);
}
