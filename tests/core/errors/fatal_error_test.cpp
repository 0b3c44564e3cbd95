/*
 * Drives fatal errors from a resource code or given text through the presenter and the shutdown
 * hook to an exit with status 1. Since these calls end the process, each runs in a death-test
 * child, and the parent matches the child's standard error against a pattern anchored at both
 * ends, so missing or extra output fails. Presenter and hook are set inside the child's statement,
 * which keeps the settings out of the parent and the tests independent of each other.
 */
#include "core/errors/fatal_error.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "core/lists/utf8.h"
#include "tests/support/death_test_text.h"

namespace {

// The index is the resource code, so the order counts as much as the wording, and a blank at the
// end is part of the text.
const char* const kExpectedMessages[kResourceErrorCount] = {
    "Cannot open zip-file ",
    "Cannot unpack file ",
    "Graphic file format undefined in file ",
    "Cannot load graphic-file ",
    "Cannot load wave-file ",
    "Cannot open base-files",
    "Cannot open base-file",
    "Cannot open games",
    "Cannot open game ",
    "Cannot find games-files",
    "Cannot find config file in zip-file",
    "Cannot find module ",
    "Cannot find strings file in zip-file ",
    "File not found in zip-archive ",
};

// Brackets the message, so that a test sees exactly where it starts and ends.
void BracketingPresenter(std::u16string_view message) {
  std::fprintf(stderr, "presented[%s];", Utf16ToUtf8(message).c_str());
}

void MarkingHook() { std::fprintf(stderr, "hook;"); }

// Raises a second error while the first is still shutting down; presenting it or running the hook
// again would add output that the test's pattern rejects.
void HookRaisingAgain() {
  std::fprintf(stderr, "hook;");
  ResourceErrorWithName(kCannotUnpackFile, u"again");
}

}  // namespace

TEST(FatalErrorTest, TableHoldsTheFourteenTexts) {
  for (int code = 0; code < kResourceErrorCount; ++code) {
    EXPECT_EQ(ResourceErrorMessage(static_cast<uint8_t>(code)), kExpectedMessages[code]) << code;
  }
  // The valid codes are 0 to 13, so 14 is the first one past the table and gives an empty text.
  EXPECT_EQ(ResourceErrorMessage(14), "");
}

TEST(FatalErrorDeathTest, ShowsEveryMessageAloneAndWithName) {
  for (int code = 0; code < kResourceErrorCount; ++code) {
    const std::string text = kExpectedMessages[code];
    EXPECT_EXIT(
        {
          SetFatalErrorPresenter(BracketingPresenter);
          ResourceError(static_cast<uint8_t>(code));
        },
        testing::ExitedWithCode(1), "^presented\\[" + Escaped(text) + "\\];$")
        << code;
    // The name follows directly: the blank that ends most texts is the only
    // separator, and code 6 glues the name to its text.
    EXPECT_EXIT(
        {
          SetFatalErrorPresenter(BracketingPresenter);
          ResourceErrorWithName(static_cast<uint8_t>(code), u"/p/Base/L.ovk");
        },
        testing::ExitedWithCode(1), "^presented\\[" + Escaped(text + "/p/Base/L.ovk") + "\\];$")
        << code;
  }
}

// Where the text names an entry or nothing, the pack follows on a line of
// its own, in the presenter's message and on standard error alike.
TEST(FatalErrorDeathTest, NamesThePackAtFaultOnASecondLine) {
  EXPECT_EXIT(
      {
        SetFatalErrorPresenter(BracketingPresenter);
        ResourceErrorInPack(kFileNotFoundInZip, u"Strings.txt", u"/p/Base/Base.ovk");
      },
      testing::ExitedWithCode(1),
      "^presented\\[File not found in zip-archive Strings\\.txt\n/p/Base/Base\\.ovk\\];$");
  // No presenter is set here, so the default one adds "Error: " in front and a line feed at the
  // end. The empty name adds nothing between the text and the line break before the pack.
  EXPECT_EXIT(ResourceErrorInPack(kCannotFindConfigFile, u"", u"/p/Games/\u00e9.ovk"),
              testing::ExitedWithCode(1),
              "^Error: Cannot find config file in zip-file\n/p/Games/\xc3\xa9\\.ovk\n$");
}

// No table text is involved: the caller's words arrive unchanged, with U+00FC and U+65E5 as two
// and three UTF-8 bytes.
TEST(FatalErrorDeathTest, ShowFatalErrorShowsTheMessageAsGiven) {
  EXPECT_EXIT(
      {
        SetFatalErrorPresenter(BracketingPresenter);
        ShowFatalError(u"Spiel \u00fc\u65e5 kaputt");
      },
      testing::ExitedWithCode(1), "^presented\\[Spiel \xc3\xbc\xe6\x97\xa5 kaputt\\];$");
}

// In the second name U+D800 has no partner and turns into "?", while D83D DE00 form a pair and
// come out as the four bytes of one character.
TEST(FatalErrorDeathTest, DefaultPresenterWritesStandardError) {
  EXPECT_EXIT(ResourceErrorWithName(kCannotFindModule, u"EG26_Egg\u00e9"),
              testing::ExitedWithCode(1), "^Error: Cannot find module EG26_Egg\xc3\xa9\n$");
  // What cannot be written becomes "?", and only that.
  EXPECT_EXIT(ResourceErrorWithName(kCannotUnpackFile, u"\u00e9\xD800\xD83D\xDE00.BMP"),
              testing::ExitedWithCode(1),
              "^Error: Cannot unpack file \xc3\xa9\\?\xf0\x9f\x98\x80\\.BMP\n$");
}

TEST(FatalErrorDeathTest, ShutdownHookRunsAfterThePresenterAndBeforeExit) {
  EXPECT_EXIT(
      {
        SetFatalErrorPresenter(BracketingPresenter);
        SetFatalErrorShutdownHook(MarkingHook);
        ResourceError(kCannotOpenGames);
      },
      testing::ExitedWithCode(1), "^presented\\[Cannot open games\\];hook;$");
}

TEST(FatalErrorDeathTest, SecondFatalErrorDuringShutdownExitsAtOnce) {
  EXPECT_EXIT(
      {
        SetFatalErrorPresenter(BracketingPresenter);
        SetFatalErrorShutdownHook(HookRaisingAgain);
        ResourceError(kCannotOpenGames);
      },
      testing::ExitedWithCode(1), "^presented\\[Cannot open games\\];hook;$");
}

TEST(FatalErrorDeathTest, IsNotAnExceptionThatCatchAllsSee) {
  EXPECT_EXIT(
      {
        SetFatalErrorPresenter(BracketingPresenter);
        try {
          ResourceError(kCannotFindGamesFiles);
        } catch (...) {
          // An error thrown as an exception would land here and change both the text and the
          // status, 2 instead of 1. _Exit leaves at once, without exit handlers that could add
          // output.
          std::fprintf(stderr, "caught");
          std::_Exit(2);
        }
      },
      testing::ExitedWithCode(1), "^presented\\[Cannot find games-files\\];$");
}
