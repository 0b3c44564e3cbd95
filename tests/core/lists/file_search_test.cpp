/*
 * Runs wildcard searches and existence checks against a temporary folder that the fixture fills
 * anew for each test. SearchAll takes a search through its whole cycle of first, next and close,
 * and turns the results into comparable values.
 */
#include "core/lists/file_search.h"

#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

struct TFound {
  std::u16string name;
  int64_t size;
  bool isDirectory;

  // Lets EXPECT_EQ compare whole vectors, order included.
  bool operator==(const TFound&) const = default;
};

std::vector<TFound> SearchAll(const std::u16string& pattern) {
  std::vector<TFound> found;
  TFileSearchRec rec;
  if (FileSearchFirst(pattern, rec)) {
    // FileSearchFirst has already filled the record with a match, so it is stored before the next
    // one is asked for.
    do {
      found.push_back({rec.Name, rec.Size, rec.IsDirectory});
    } while (FileSearchNext(rec));
  }
  FileSearchClose(rec);
  // A closed record must yield nothing more, also when the search found nothing to begin with.
  EXPECT_FALSE(FileSearchNext(rec));
  return found;
}

class FileSearch : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.WriteFile("a.ovk", std::string(1234, 'x')));
    ASSERT_TRUE(dir_.WriteFile("b.OVK", "b"));
    ASSERT_TRUE(dir_.WriteFile("c.txt", "c"));
    ASSERT_TRUE(dir_.WriteFile("\xC3\xA9.ovk", "12"));
    ASSERT_EQ(mkdir(dir_.File("d.ovk").c_str(), 0755), 0);
    // The link's target does not exist, so this entry must stay out of every result.
    ASSERT_EQ(symlink("gone.ovk", dir_.File("e.ovk").c_str()), 0);
  }

  std::u16string Folder() const { return dir_.File16(""); }

  TTempDir dir_;
};

TEST_F(FileSearch, FindsMatchingEntriesCaseSensitively) {
  const std::vector<TFound> expected = {
      {u"a.ovk", 1234, false},
      {u"d.ovk", 0, true},
      {u"\u00E9.ovk", 2, false},
  };
  std::vector<TFound> found = SearchAll(Folder() + u"*.ovk");
  for (TFound& f : found) {
    if (f.isDirectory) f.size = 0;  // a folder's size is the file system's
  }
  EXPECT_EQ(found, expected);

  // The accented letter is two bytes in UTF-8 yet matches a single "?", so matching goes by
  // character and not by byte.
  const std::vector<TFound> single = SearchAll(Folder() + u"?.ovk");
  ASSERT_EQ(single.size(), 3u);
  EXPECT_EQ(single[2].name, u"\u00E9.ovk");

  EXPECT_EQ(SearchAll(Folder() + u"*.OVK").size(), 1u);
  // Five are the four files and the folder, without the broken link or the dot entries.
  EXPECT_EQ(SearchAll(Folder() + u"*").size(), 5u);
  EXPECT_TRUE(SearchAll(Folder() + u"*.zip").empty());
}

TEST_F(FileSearch, MissingFolderFindsNothing) {
  EXPECT_TRUE(SearchAll(Folder() + u"none/*").empty());
  TFileSearchRec rec;
  EXPECT_FALSE(FileSearchFirst(Folder() + u"none/*", rec));
  EXPECT_FALSE(FileSearchNext(rec));
}

TEST_F(FileSearch, FileExistsForFilesAndFolders) {
  EXPECT_TRUE(Utf16FileExists(Folder() + u"a.ovk"));
  EXPECT_TRUE(Utf16FileExists(Folder() + u"\u00E9.ovk"));
  EXPECT_TRUE(Utf16FileExists(Folder() + u"d.ovk"));
  EXPECT_TRUE(Utf16FileExists(Folder()));
  EXPECT_FALSE(Utf16FileExists(Folder() + u"A.ovk"));
  EXPECT_FALSE(Utf16FileExists(Folder() + u"e.ovk"));
  EXPECT_FALSE(Utf16FileExists(u""));
}

}  // namespace
