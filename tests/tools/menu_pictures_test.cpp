/*
 * Draws the menu pictures that carry words and checks their names, sizes and number, then checks
 * that unfit word sets are refused. ShortWords supplies a complete set that fits, and the refusal
 * cases each spoil one entry of it. Only names and sizes are compared, not pixels.
 */
#include "tools/menu_pictures.h"

#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace {

// A short word for every picture.
TPictureWords ShortWords() {
  // The keys come from PictureWordKeys itself, so the set stays complete when a picture is added.
  TPictureWords words;
  for (const std::string& key : PictureWordKeys()) {
    words[key] = "Ja";
  }
  return words;
}

}  // namespace

TEST(MenuPicturesTest, DrawsEveryWordedBasePictureAtItsDesignSize) {
  const TFonts fonts;
  const std::vector<TNamedPicture> pictures = DrawWordedPictures(fonts, ShortWords());
  std::map<std::string, std::pair<int32_t, int32_t>> sizes;
  for (const TNamedPicture& picture : pictures) {
    sizes[picture.Name] = {picture.Picture.Width, picture.Picture.Height};
  }
  // 9 captions, 20 buttons in two states and the paused mark, the title.
  ASSERT_EQ(pictures.size(), 51u);
  // The map folds equal names together, so the same count as in the list proves the names unique:
  // 9 + 20 * 2 + 1 + 1 = 51. This is checked before the lookups below, since operator[] would add
  // an entry for an unknown name.
  ASSERT_EQ(sizes.size(), 51u);
  EXPECT_EQ(sizes["Captions/SelectGame.bmp"], std::make_pair(640, 64));
  EXPECT_EQ(sizes["Captions/PleaseWait.bmp"], std::make_pair(640, 32));
  EXPECT_EQ(sizes["Buttons/Languages_1.bmp"], std::make_pair(128, 64));
  EXPECT_EQ(sizes["Buttons/Paused.bmp"], std::make_pair(128, 64));
  EXPECT_EQ(sizes["Intro.bmp"], std::make_pair(640, 480));
  // The base pack holds the same pictures among its others.
  int32_t worded = 0;
  for (const TNamedPicture& picture : DrawMenuPictures(fonts, ShortWords())) {
    // Pictures without words are passed over, so the base pack may grow without upsetting this
    // count.
    worded += sizes.count(picture.Name) != 0 ? 1 : 0;
  }
  EXPECT_EQ(worded, 51);
}

TEST(MenuPicturesTest, RefusesWordsThatArePartialUnknownOrTooLong) {
  const TFonts fonts;
  const struct {
    const char* Name;
    const char* Key;
    const char* Word;  // nullptr: the key is left out
  } cases[] = {
      {"a missing word", "Buttons/Accept", nullptr},
      {"an empty word", "Captions/Settings", ""},
      {"a key no picture uses", "Buttons/Nothing", "Nichts"},
      {"a button word that would shrink out of reading", "Buttons/Settings", "Spieleinstellungen"},
      {"a caption word too long for the band", "Captions/Settings",
       "Einstellungen der Spiele und des Programms"},
      {"a prompt too long for the title picture", "Intro/Prompt",
       "Press Enter, Space or Esc, or click with any mouse button anywhere on this picture, "
       "to go on to the list of the games"},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh full set, so the exception can come only from the one changed
    // entry.
    TPictureWords words = ShortWords();
    if (c.Word == nullptr) {
      words.erase(c.Key);
    } else {
      // This replaces the word of a known key but adds a new entry for an unknown one such as
      // "Buttons/Nothing".
      words[c.Key] = c.Word;
    }
    EXPECT_THROW(DrawWordedPictures(fonts, words), std::runtime_error) << c.Name;
  }
}
