#include "core/lists/program_directory.h"

#include <string>

#include <gtest/gtest.h>

#include "core/lists/file_search.h"

namespace {

TEST(ProgramDirectory, TakesTheFolderOfArgumentZero) {
  EXPECT_EQ(ProgramDirectory, u"");
  SetProgramDirectory(u"/opt/game/orvane");
  EXPECT_EQ(ProgramDirectory, u"/opt/game/");
  SetProgramDirectory(u"./orvane");
  EXPECT_EQ(ProgramDirectory, u"./");
  SetProgramDirectory(u"bin/orvane");
  EXPECT_EQ(ProgramDirectory, u"bin/");
  ClearProgramDirectory();
  EXPECT_EQ(ProgramDirectory, u"");
}

TEST(ProgramDirectory, BareNameFallsBackToTheExecutable) {
  const std::u16string exe = ExecutableDirectory();
  ASSERT_FALSE(exe.empty());
  EXPECT_EQ(exe.front(), u'/');
  EXPECT_EQ(exe.back(), u'/');
  EXPECT_TRUE(Utf16FileExists(exe));
  SetProgramDirectory(u"orvane");
  EXPECT_EQ(ProgramDirectory, exe);
  SetProgramDirectory(u"");
  EXPECT_EQ(ProgramDirectory, exe);
  ClearProgramDirectory();
}

}  // namespace
