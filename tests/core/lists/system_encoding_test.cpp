#include "core/lists/system_encoding.h"

#include <clocale>
#include <string>

#include <gtest/gtest.h>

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

TEST(SystemEncoding, Utf8LocaleUsesTheLenientCodec) {
  EXPECT_EQ(SystemToUtf16("caf\xC3\xA9"), u"caf\u00E9");
  EXPECT_EQ(SystemToUtf16("a\xFF" "b\xC3"), u"a\xFFFD" "b\xFFFD");
  EXPECT_EQ(SystemToUtf16("\xED\xA0\x80"), u"\xD800");
  std::string out = "old";
  ASSERT_TRUE(Utf16ToSystem(u"caf\u00E9\xD83D\xDE00", out));
  EXPECT_EQ(out, "caf\xC3\xA9\xF0\x9F\x98\x80");
  ASSERT_TRUE(Utf16ToSystem(u"", out));
  EXPECT_EQ(out, "");
}

TEST(SystemEncoding, PlainCLocaleCountsAsUtf8) {
  TLocaleScope scope("C");
  ASSERT_TRUE(scope.Ok());
  EXPECT_EQ(SystemToUtf16("\xC3\xA9\x80"), u"\u00E9\xFFFD");
  std::string out;
  ASSERT_TRUE(Utf16ToSystem(u"\u00E9", out));
  EXPECT_EQ(out, "\xC3\xA9");
}

// Any installed single-byte locale exercises the C library path; the machine
// may have none, and then there is nothing to check.
TEST(SystemEncoding, OtherCodesetsGoThroughTheLocale) {
  const char* names[] = {"en_US.ISO-8859-1", "de_DE.ISO-8859-1",
                         "en_US.iso88591", "de_DE", "fr_FR"};
  for (const char* name : names) {
    TLocaleScope scope(name);
    if (!scope.Ok()) continue;
    SCOPED_TRACE(name);
    EXPECT_EQ(SystemToUtf16("caf\xE9"), u"caf\u00E9");
    std::string out = "old";
    ASSERT_TRUE(Utf16ToSystem(u"caf\u00E9", out));
    EXPECT_EQ(out, "caf\xE9");
    EXPECT_FALSE(Utf16ToSystem(u"\u20AC\x4E2D", out));
    EXPECT_EQ(out, "");
    return;
  }
  GTEST_SKIP() << "no 8-bit locale installed";
}

}  // namespace
