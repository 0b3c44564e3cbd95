/*
 * Writes small packs into a temporary directory, opens them as TZipArchive and compares the
 * resulting name list. Names copies that list into a vector so that a whole list can be compared
 * at once. The tests cover name conversion and order, unreadable or cut packs, and reading a pack
 * again after it changed on disk.
 */
#include "core/zip/zip_archive.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"
#include "tests/support/zip_builder.h"

namespace {

std::vector<std::u16string> Names(const TZipArchive& archive) {
  std::vector<std::u16string> names;
  for (int32_t i = 0; i < archive.EntryNames.Count(); ++i) {
    names.push_back(archive.EntryNames.Get(i));
  }
  return names;
}

// Listing the directory opens a descriptor of its own, which is counted too, so only the
// difference between two calls means anything. It needs Linux's /proc.
int OpenFileCount() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

}  // namespace

TEST(ZipArchiveTest, ListsFilesUpperCasedInDirectoryOrder) {
  TTempDir dir;
  TZipBuilder builder;
  builder.AddStored("Data/Pic.bmp", "BM");
  builder.AddStored("dir/", "");
  builder.AddStored("README", "read me");
  builder.AddStored("sub\\deep\\x.txt", "x");
  builder.AddStored("readme", "again");
  builder.AddStored("caf\xc3\xa9.txt", "utf8").Flags = 0x0800;
  builder.AddDeflated("../escape/./a.cfg", "cfg");
  ASSERT_TRUE(dir.WriteFile("pack.ovk", builder.Finish()));

  const int openBefore = OpenFileCount();
  const TZipArchive archive(dir.File16("pack.ovk"));
  EXPECT_EQ(archive.FileName, dir.File16("pack.ovk"));
  EXPECT_EQ(Names(archive),
            (std::vector<std::u16string>{u"DATA/PIC.BMP", u"README", u"SUB/DEEP/X.TXT", u"README",
                                         u"CAF\u00c9.TXT", u"ESCAPE/A.CFG"}));
  // The archive is still alive here, so equal counts show that it keeps no file open after
  // reading.
  EXPECT_EQ(OpenFileCount(), openBefore);
}

TEST(ZipArchiveTest, UnreadablePackGivesEmptyOrPartialList) {
  TTempDir dir;
  EXPECT_EQ(TZipArchive(dir.File16("missing.ovk")).EntryNames.Count(), 0);

  ASSERT_TRUE(dir.WriteFile("junk.ovk", std::string(1000, 'j')));
  EXPECT_EQ(TZipArchive(dir.File16("junk.ovk")).EntryNames.Count(), 0);

  // A directory that breaks inside its second header keeps the first name.
  TZipBuilder builder;
  builder.AddStored("first", "1");
  builder.AddStored("second", "2");
  // The oversized directory size keeps the walk from stopping early on its byte budget, so it does
  // reach the broken header.
  builder.EndDirSize = 0x7FFFFFFF;
  const std::string full = builder.Finish();
  const std::string endRecord = full.substr(full.size() - 22);
  const size_t secondHeader = full.size() - 22 - (46 + 6);
  // Only 20 of the 46 fixed header bytes remain, and with the 22 of the end record that makes 42,
  // still too few for a header.
  const std::string bytes = full.substr(0, secondHeader + 20) + endRecord;
  ASSERT_TRUE(dir.WriteFile("cut.ovk", bytes));
  const TZipArchive cut(dir.File16("cut.ovk"));
  EXPECT_EQ(Names(cut), (std::vector<std::u16string>{u"FIRST"}));
}

TEST(ZipArchiveTest, ReadEntryNamesReadsThePackAgain) {
  TTempDir dir;
  TZipBuilder before;
  before.AddStored("old", "o");
  ASSERT_TRUE(dir.WriteFile("p.ovk", before.Finish()));
  TZipArchive archive(dir.File16("p.ovk"));
  TZipBuilder after;
  after.AddStored("new1", "1");
  after.AddStored("new2", "2");
  ASSERT_TRUE(dir.WriteFile("p.ovk", after.Finish()));
  archive.ReadEntryNames();
  EXPECT_EQ(Names(archive), (std::vector<std::u16string>{u"NEW1", u"NEW2"}));
}
