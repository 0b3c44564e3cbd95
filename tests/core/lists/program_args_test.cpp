/*
 * Checks that stored program arguments convert to UTF-16 and that indexes outside the list give an
 * empty text.
 */
#include "core/lists/program_args.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramArgs, ConvertsStoredArguments) {
  const char* argv[] = {"/opt/game/orvane", "caf\xC3\xA9", "bad\xFF"};
  InitProgramArguments(3, argv);
  EXPECT_EQ(Utf16ParamCount(), 3);
  EXPECT_EQ(Utf16ParamStr(0), u"/opt/game/orvane");
  EXPECT_EQ(Utf16ParamStr(1), u"caf\u00E9");
  EXPECT_EQ(Utf16ParamStr(2), u"bad\xFFFD");
  EXPECT_EQ(Utf16ParamStr(3), u"");
  EXPECT_EQ(Utf16ParamStr(-1), u"");
  // Resets the shared arguments before the local argv goes away.
  InitProgramArguments(0, nullptr);
  EXPECT_EQ(Utf16ParamCount(), 0);
  EXPECT_EQ(Utf16ParamStr(0), u"");
}

}  // namespace
