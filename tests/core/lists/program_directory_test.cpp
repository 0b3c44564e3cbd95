/*
 * Checks how the global program directory is derived from argument zero, with the executable's own
 * folder as the fallback. Both tests clear the global at the end, because the first expects to
 * find it empty.
 */
#include "core/lists/program_directory.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/lists/file_search.h"
#include "core/lists/system_encoding.h"

namespace {

TEST(ProgramDirectory, TakesTheFolderOfArgumentZero) {
  EXPECT_EQ(ProgramDirectory, u"");
  SetProgramDirectory(u"/opt/game/orvane");
  EXPECT_EQ(ProgramDirectory, u"/opt/game/");
  // Relative folders are taken below the working folder, so that a message
  // naming a pack gives its whole name.
  std::string folder = std::filesystem::current_path().string();
  // The working folder comes without a final slash unless it is the root.
  if (folder.back() != '/') folder += '/';
  const std::u16string working = SystemToUtf16(folder);
  SetProgramDirectory(u"./orvane");
  EXPECT_EQ(ProgramDirectory, working);
  // Leading "./" parts are dropped, while ".." below is kept as written and not resolved.
  SetProgramDirectory(u"././bin/orvane");
  EXPECT_EQ(ProgramDirectory, working + u"bin/");
  SetProgramDirectory(u"../orvane");
  EXPECT_EQ(ProgramDirectory, working + u"../");
  ClearProgramDirectory();
  EXPECT_EQ(ProgramDirectory, u"");
}

TEST(ProgramDirectory, BareNameFallsBackToTheExecutable) {
  const std::u16string exe = ExecutableDirectory();
  ASSERT_FALSE(exe.empty());
  EXPECT_EQ(exe.front(), u'/');
  EXPECT_EQ(exe.back(), u'/');
  EXPECT_TRUE(Utf16FileExists(exe));
  // A name without a slash holds no folder to take.
  SetProgramDirectory(u"orvane");
  EXPECT_EQ(ProgramDirectory, exe);
  SetProgramDirectory(u"");
  EXPECT_EQ(ProgramDirectory, exe);
  ClearProgramDirectory();
}

}  // namespace
