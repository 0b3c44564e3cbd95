// The 66 fixed pictures of the menus, the cursor and the bitmap font, and the
// sprite-index variables through which all drawing code refers to them. The
// picture loader fills every variable on each display entry; drawing code
// reads the variable each time, never a copy.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

struct TBaseSpriteEntry {
  // The entry name in the language pack or the base pack.
  std::u16string_view FileName;
  int32_t* SpriteIndex;
  // In logical units.
  int32_t DesignWidth;
  int32_t DesignHeight;
};

inline constexpr int kBaseSpriteCount = 66;

// Sprite indexes in the menu layer; -1 until a load has filled them.
extern int32_t CursorSprite;
extern int32_t Font0Sprite;
extern int32_t Font1Sprite;
extern int32_t SliderSprite;
extern int32_t SliderThumb0Sprite;
extern int32_t SliderThumb1Sprite;
extern int32_t CaptionSelectGameSprite;
extern int32_t CaptionExitGameSprite;
extern int32_t CaptionSettingsSprite;
extern int32_t CaptionSelectLanguageSprite;
extern int32_t CaptionGameLoadingSprite;
extern int32_t CaptionInformationSprite;
extern int32_t CaptionInstructionsSprite;
extern int32_t CaptionHallOfFameSprite;
extern int32_t CaptionPleaseWaitSprite;
extern int32_t ProgressSprite;
extern int32_t ButtonYes0Sprite;
extern int32_t ButtonYes1Sprite;
extern int32_t ButtonNo0Sprite;
extern int32_t ButtonNo1Sprite;
extern int32_t ButtonCredits0Sprite;
extern int32_t ButtonCredits1Sprite;
extern int32_t ButtonExit0Sprite;
extern int32_t ButtonExit1Sprite;
extern int32_t ButtonSettings0Sprite;
extern int32_t ButtonSettings1Sprite;
extern int32_t ButtonRandom0Sprite;
extern int32_t ButtonRandom1Sprite;
extern int32_t ButtonPlay0Sprite;
extern int32_t ButtonPlay1Sprite;
extern int32_t ButtonInformation0Sprite;
extern int32_t ButtonInformation1Sprite;
extern int32_t ButtonInstructions0Sprite;
extern int32_t ButtonInstructions1Sprite;
extern int32_t ButtonView0Sprite;
extern int32_t ButtonView1Sprite;
extern int32_t ButtonBack0Sprite;
extern int32_t ButtonBack1Sprite;
extern int32_t ButtonGameA0Sprite;
extern int32_t ButtonGameA1Sprite;
extern int32_t ButtonGameB0Sprite;
extern int32_t ButtonGameB1Sprite;
extern int32_t ButtonPause0Sprite;
extern int32_t ButtonPause1Sprite;
extern int32_t ButtonPausedSprite;
extern int32_t ButtonAccept0Sprite;
extern int32_t ButtonAccept1Sprite;
extern int32_t ButtonGraphics0Sprite;
extern int32_t ButtonGraphics1Sprite;
extern int32_t ButtonSound0Sprite;
extern int32_t ButtonSound1Sprite;
extern int32_t ButtonControls0Sprite;
extern int32_t ButtonControls1Sprite;
extern int32_t ButtonAdvanced0Sprite;
extern int32_t ButtonAdvanced1Sprite;
extern int32_t ButtonLanguages0Sprite;
extern int32_t ButtonLanguages1Sprite;
extern int32_t IntroSprite;
extern int32_t Left0Sprite;
extern int32_t Left1Sprite;
extern int32_t Right0Sprite;
extern int32_t Right1Sprite;
extern int32_t Up0Sprite;
extern int32_t Up1Sprite;
extern int32_t Down0Sprite;
extern int32_t Down1Sprite;

// Row order is load order. Rows 0 to 2 (the cursor and the two font
// pictures) get their sizes, and row 0 its file name, from the picture
// loader before each load; the other rows are fixed.
extern std::array<TBaseSpriteEntry, kBaseSpriteCount> BaseSpriteTable;

// The cursor picture for a cursor of size pixels (24, 32, 48, 64 or 96);
// empty for any other size.
std::u16string_view CursorPictureName(int32_t size);

// Every sprite-index variable := -1, before a load refills them.
void ResetBaseSpriteIndexes();
