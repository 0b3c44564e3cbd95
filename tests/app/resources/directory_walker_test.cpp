/*
 * A temporary folder of matching and near-matching names is walked, and the tests check which
 * files reach OnFile, in which order, and what Walk returns.
 */
#include "app/resources/directory_walker.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

// Only a.ovk and b.ovk match "*.ovk". The others differ in case or ending, and sub.ovk matches but
// is a folder. b.ovk is written first, so the expected a, b order does not follow creation.
class DirectoryWalkerTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"b.ovk", "a.ovk", "notes.txt", "c.OVK", "d.ovk.bak"}) {
      dir_.WriteFile(name, "x");
    }
    std::filesystem::create_directory(dir_.File("sub.ovk"));
    dir_.WriteFile("sub.ovk/inner.ovk", "x");
  }

  // Names are appended to this path directly, so it has to end with a separator.
  std::u16string Folder() const { return dir_.File16(""); }

  TTempDir dir_;
};

}  // namespace

TEST_F(DirectoryWalkerTest, CallsTheHandlerForMatchingFilesOnly) {
  TDirectoryWalker walker;
  EXPECT_EQ(walker.Mask, u"*");
  walker.Mask = u"*.ovk";
  std::vector<std::u16string> seen;
  walker.OnFile = [&](TDirectoryWalker& w, std::u16string_view fileName,
                      const TFileSearchRec& entry) {
    EXPECT_EQ(&w, &walker);
    EXPECT_EQ(fileName, Folder() + entry.Name);
    seen.emplace_back(fileName);
    return true;
  };
  EXPECT_TRUE(walker.Walk(Folder()));
  // No folders, no subfolders, and the pattern is case-sensitive.
  EXPECT_EQ(seen, (std::vector<std::u16string>{Folder() + u"a.ovk", Folder() + u"b.ovk"}));
}

TEST_F(DirectoryWalkerTest, HandlerReturningFalseStopsTheWalk) {
  TDirectoryWalker walker;
  int calls = 0;
  walker.OnFile = [&](TDirectoryWalker&, std::u16string_view, const TFileSearchRec&) {
    ++calls;
    return false;
  };
  EXPECT_FALSE(walker.Walk(Folder()));
  // The default mask matches several files, so a single call shows that the walk stopped.
  EXPECT_EQ(calls, 1);
}

TEST_F(DirectoryWalkerTest, WalksWithoutHandlerOrFolder) {
  TDirectoryWalker walker;
  EXPECT_TRUE(walker.Walk(Folder()));
  int calls = 0;
  walker.OnFile = [&](TDirectoryWalker&, std::u16string_view, const TFileSearchRec&) {
    ++calls;
    return true;
  };
  // A missing folder counts as an empty walk, not as a failed one.
  EXPECT_TRUE(walker.Walk(dir_.File16("missing/")));
  EXPECT_EQ(calls, 0);
}
