/*
 * Checks the table of base pictures, the cursor names and the index variables, then compares them
 * with a generated base pack. The last test looks up the pictures that the table and the cursor
 * sizes name, and decodes those it finds to compare their sizes. The index variables live outside
 * the tests, and the reset test leaves them at -1.
 */
#include "app/resources/base_pictures.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/resources/picture_files.h"
#include "core/lists/system_encoding.h"
#include "core/lists/utf16_string.h"
#include "core/lists/utf8.h"
#include "core/zip/pack_file.h"

TEST(BasePicturesTest, TableNamesEveryPictureOnce) {
  std::set<std::u16string_view> names;
  std::set<const int32_t*> variables;
  for (const TBaseSpriteEntry& entry : BaseSpriteTable) {
    variables.insert(entry.SpriteIndex);
    if (!entry.FileName.empty()) names.insert(entry.FileName);
  }
  // Sets drop duplicates, so a variable used by two rows would lower the first count. The names
  // come to one fewer because the cursor row has no file name; its picture depends on the size.
  EXPECT_EQ(variables.size(), 66u);
  EXPECT_EQ(names.size(), 65u);
  struct TRow {
    size_t row;  // 1-based, as in the table
    std::u16string_view name;
    const int32_t* variable;
    int32_t width;
    int32_t height;
  };
  const TRow rows[] = {
      {1, u"", &CursorSprite, 32, 32},
      {2, u"Font_0.bmp", &Font0Sprite, 0, 0},
      {3, u"Font_1.bmp", &Font1Sprite, 0, 0},
      {4, u"Slider.bmp", &SliderSprite, 232, 24},
      {15, u"Captions/PleaseWait.bmp", &CaptionPleaseWaitSprite, 640, 32},
      {16, u"Progress.bmp", &ProgressSprite, 640, 32},
      {45, u"Buttons/Paused.bmp", &ButtonPausedSprite, 128, 64},
      {57, u"Buttons/Languages_1.bmp", &ButtonLanguages1Sprite, 128, 64},
      {58, u"Intro.bmp", &IntroSprite, 640, 480},
      {59, u"Left_0.bmp", &Left0Sprite, 16, 128},
      {66, u"Down_1.bmp", &Down1Sprite, 128, 16},
  };
  for (const TRow& r : rows) {
    const TBaseSpriteEntry& entry = BaseSpriteTable[r.row - 1];
    EXPECT_EQ(entry.FileName, r.name) << r.row;
    EXPECT_EQ(entry.SpriteIndex, r.variable) << r.row;
    EXPECT_EQ(entry.DesignWidth, r.width) << r.row;
    EXPECT_EQ(entry.DesignHeight, r.height) << r.row;
  }
}

TEST(BasePicturesTest, CursorNamesAndReset) {
  EXPECT_EQ(CursorPictureName(48), u"Mouses/MouseCursor48.bmp");
  EXPECT_EQ(CursorPictureName(96), u"Mouses/MouseCursor96.bmp");
  EXPECT_TRUE(CursorPictureName(40).empty());
  // Gives every index a value other than -1 first, so that a variable the reset misses shows up as
  // 7.
  for (const TBaseSpriteEntry& entry : BaseSpriteTable) *entry.SpriteIndex = 7;
  ResetBaseSpriteIndexes();
  for (const TBaseSpriteEntry& entry : BaseSpriteTable) EXPECT_EQ(*entry.SpriteIndex, -1);
}

namespace {

// Upper case with "/" separators, as entry names are compared.
std::u16string Normalised(std::u16string_view name) {
  // Applied to both the pack's entries and the wanted names, so neither case nor the kind of slash
  // can make a present picture look missing.
  std::u16string text = Utf16UpperCase(name);
  std::replace(text.begin(), text.end(), u'\\', u'/');
  return text;
}

}  // namespace

TEST(BasePicturesTest, OurBasePackHoldsEveryRowAtItsDesignSize) {
  const std::filesystem::path path = std::filesystem::path(ORVANE_BINARY_DIR) / "bin" / "Base" / "Base.ovk";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no generated base pack at " << path.string();
  TZipArchive archive(SystemToUtf16(path.string()));
  std::set<std::u16string> entries;
  for (int32_t i = 0; i < archive.EntryNames.Count(); ++i) entries.insert(Normalised(archive.EntryNames.Get(i)));
  struct TPictureRow {
    std::u16string_view name;
    int32_t width;  // 0: any size
    int32_t height;
  };
  std::vector<TPictureRow> rows;
  for (const TBaseSpriteEntry& entry : BaseSpriteTable) {
    if (!entry.FileName.empty()) rows.push_back({entry.FileName, entry.DesignWidth, entry.DesignHeight});
  }
  // The cursor row was left out above for want of a name; its pictures join here, one for each
  // size, and are square: 48 expects 48 by 48.
  for (const int32_t size : {24, 32, 48, 64, 96}) rows.push_back({CursorPictureName(size), size, size});
  for (const TPictureRow& row : rows) {
    const std::string name = Utf16ToUtf8(row.name);
    // A missing entry would end the program when read.
    if (entries.count(Normalised(row.name)) == 0) {
      ADD_FAILURE() << name << " is not in the base pack";
      continue;
    }
    TMemoryDataStream file;
    ReadPackFile(archive, row.name, file);
    TPixelBuffer picture;
    // Ends the whole test at a picture that does not decode, as it has no size to compare; a
    // missing entry only skips its own row.
    ASSERT_EQ(DecodePictureFile(file, row.name, picture), TPictureDecodeResult::kOk) << name;
    if (row.width > 0) {
      EXPECT_EQ(picture.Width, row.width) << name;
      EXPECT_EQ(picture.Height, row.height) << name;
    }
  }
}
