/*
 * Checks conversion between text and 32-bit integers in both directions. One table feeds the byte
 * and the UTF-16 parser, so the two must agree on syntax and range, and text that does not parse
 * gives 0.
 */
#include "core/lists/integer_text.h"

#include <string>

#include <gtest/gtest.h>

#include "core/lists/utf8.h"

namespace {

// Blanks and tabs may lead but not follow. "$", "x" and "0x" mark hexadecimal, "%" binary and "&"
// octal digits, and a sign goes before the mark. Marked numbers may fill all 32 bits and are then
// read as signed: $FFFFFFFF is -1, and with a minus in front 1. A decimal number outside the
// signed range gives 0.
TEST(IntegerText, ParsesTheIntegerSyntax) {
  const struct {
    std::string text;
    int32_t value;
  } cases[] = {
      {"12", 12},
      {" 12", 12},
      {"\t 7", 7},
      {"12 ", 0},
      {"1 2", 0},
      {"", 0},
      {" ", 0},
      {"-", 0},
      {"+", 0},
      {"+5", 5},
      {"-0", 0},
      {"- 5", 0},
      {"--5", 0},
      {"007", 7},
      {"0000000000012", 12},
      {"2147483647", 2147483647},
      {"2147483648", 0},
      {"-2147483648", -2147483647 - 1},
      {"-2147483649", 0},
      {"99999999999999999999", 0},
      {"$1F", 31},
      {"$1f", 31},
      {"x1F", 31},
      {"X1F", 31},
      {"0x1f", 31},
      {"0X1F", 31},
      {"$", 0},
      {"0x", 0},
      {"$G", 0},
      {"$FFFFFFFF", -1},
      {"$80000000", -2147483647 - 1},
      {"$100000000", 0},
      {"$000000000FF", 255},
      {"-$10", -16},
      {"+$10", 16},
      {"-$FFFFFFFF", 1},
      {"%101", 5},
      {"%102", 0},
      {"&17", 15},
      {"&8", 0},
      {"&37777777777", -1},
      {"1e3", 0},
      {"12\n", 0},
      {std::string("1\0", 2), 0},
      {"\xC2\xB9", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(AnsiStrToIntOrZero(c.text), c.value);
    EXPECT_EQ(StrToIntOrZero(Utf8ToUtf16(c.text)), c.value);
  }
  // A digit only in UTF-16: U+0661 (Arabic-Indic one) is no digit here.
  EXPECT_EQ(StrToIntOrZero(u"\u0661"), 0);
  // The low byte of U+0131 is 0x31, the digit "1", so a parser that narrowed its units would
  // return 1 here.
  EXPECT_EQ(StrToIntOrZero(u"\u0131"), 0);
}

TEST(IntegerText, AnsiFormRefusesLongTexts) {
  const std::string longText = std::string(250, ' ') + "12345";
  EXPECT_EQ(longText.size(), 255u);
  EXPECT_EQ(AnsiStrToIntOrZero(longText), 12345);
  // One more blank makes 256 bytes, which the byte form refuses and the UTF-16 form still reads.
  EXPECT_EQ(AnsiStrToIntOrZero(" " + longText), 0);
  EXPECT_EQ(StrToIntOrZero(Utf8ToUtf16(" " + longText)), 12345);
}

TEST(IntegerText, WritesDecimalText) {
  EXPECT_EQ(IntToUtf16Str(0), u"0");
  EXPECT_EQ(IntToUtf16Str(-45), u"-45");
  EXPECT_EQ(IntToUtf16Str(2147483647), u"2147483647");
  EXPECT_EQ(IntToAnsiStr(0), "0");
  EXPECT_EQ(IntToAnsiStr(1000), "1000");
  EXPECT_EQ(IntToAnsiStr(-2147483647 - 1), "-2147483648");
  // The second argument is a minimum width filled with zeros; longer numbers are not cut.
  EXPECT_EQ(IntToAnsiStrPadded(5, 2), "05");
  EXPECT_EQ(IntToAnsiStrPadded(31, 2), "31");
  EXPECT_EQ(IntToAnsiStrPadded(123, 2), "123");
  EXPECT_EQ(IntToAnsiStrPadded(0, 0), "0");
  EXPECT_EQ(IntToAnsiStrPadded(7, -1), "7");
}

}  // namespace
