/*
 * Lists real temporary folders to check the order, sizes and folder flags of the entries, and that
 * a failed Open leaves nothing for Next to return.
 */
#include "core/lists/directory_lister.h"

#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

TEST(DirectoryLister, ListsInNameOrderWithoutDotsOrBrokenLinks) {
  TTempDir dir;
  ASSERT_TRUE(dir.WriteFile("b", "12345"));
  ASSERT_TRUE(dir.WriteFile("a", ""));
  ASSERT_TRUE(dir.WriteFile(".z", "1"));
  ASSERT_EQ(mkdir(dir.File("B").c_str(), 0755), 0);
  ASSERT_EQ(symlink("missing", dir.File("broken").c_str()), 0);
  ASSERT_EQ(symlink("b", dir.File("link").c_str()), 0);

  TDirectoryLister lister;
  ASSERT_TRUE(lister.Open(dir.Path()));
  std::vector<std::string> names;
  TDirectoryEntry entry;
  while (lister.Next(entry)) {
    names.push_back(entry.name);
    if (entry.name == "b" || entry.name == "link") {
      // The link reports its target's 5 bytes; its own text "b" would be 1 byte long.
      EXPECT_EQ(entry.size, 5);
    }
    EXPECT_EQ(entry.isDirectory, entry.name == "B");
  }
  // Byte order puts "." before capitals and capitals before small letters.
  EXPECT_EQ(names, (std::vector<std::string>{".z", "B", "a", "b", "link"}));
  EXPECT_FALSE(lister.Next(entry));
}

TEST(DirectoryLister, MissingFolderFailsToOpen) {
  TTempDir dir;
  TDirectoryLister lister;
  EXPECT_FALSE(lister.Open(dir.File("none")));
  TDirectoryEntry entry;
  EXPECT_FALSE(lister.Next(entry));
  // An existing plain file is refused as well.
  ASSERT_TRUE(dir.WriteFile("file", "x"));
  EXPECT_FALSE(lister.Open(dir.File("file")));
}

}  // namespace
