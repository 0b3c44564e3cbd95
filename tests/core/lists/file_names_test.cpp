/*
 * Checks how UTF-16 names split into folder, file name and extension.
 */
#include "core/lists/file_names.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// In each case path and file joined give the name back. A dot in the folder part starts no
// extension, so "a.b/c" has none, and a backslash is an ordinary character.
TEST(FileNames, SplitsAtTheLastSlash) {
  const struct {
    std::u16string name, ext, path, file;
  } cases[] = {
      {u"Games/Eggs.ovk", u".ovk", u"Games/", u"Eggs.ovk"},
      {u"a.b/c", u"", u"a.b/", u"c"},
      {u"a.b/c.tar.gz", u".gz", u"a.b/", u"c.tar.gz"},
      {u"name", u"", u"", u"name"},
      {u".hidden", u".hidden", u"", u".hidden"},
      {u"dir/", u"", u"dir/", u""},
      {u"a/b.", u".", u"a/", u"b."},
      {u"/abs/x.y", u".y", u"/abs/", u"x.y"},
      {u"back\\slash.x", u".x", u"", u"back\\slash.x"},
      {u"", u"", u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.name));
    EXPECT_EQ(Utf16ExtractFileExt(c.name), c.ext);
    EXPECT_EQ(Utf16ExtractFilePath(c.name), c.path);
    EXPECT_EQ(Utf16ExtractFileName(c.name), c.file);
  }
}

}  // namespace
