// The base picture table.
#include "app/resources/base_pictures.h"

// Holds one sprite index variable per base picture and a table that ties a pack entry name and a
// design size to the address of each variable. A load walks the table and writes through these
// addresses, so drawing code sees new indexes without knowing the table. The indexes should be
// reset before a load refills them, so that a variable not yet filled reads -1 and not the index
// from an earlier load. The state is global and takes no lock.
constinit int32_t CursorSprite = -1;
constinit int32_t Font0Sprite = -1;
constinit int32_t Font1Sprite = -1;
constinit int32_t SliderSprite = -1;
constinit int32_t SliderThumb0Sprite = -1;
constinit int32_t SliderThumb1Sprite = -1;
constinit int32_t CaptionSelectGameSprite = -1;
constinit int32_t CaptionExitGameSprite = -1;
constinit int32_t CaptionSettingsSprite = -1;
constinit int32_t CaptionSelectLanguageSprite = -1;
constinit int32_t CaptionGameLoadingSprite = -1;
constinit int32_t CaptionInformationSprite = -1;
constinit int32_t CaptionInstructionsSprite = -1;
constinit int32_t CaptionHallOfFameSprite = -1;
constinit int32_t CaptionPleaseWaitSprite = -1;
constinit int32_t ProgressSprite = -1;
// The 0 and 1 pictures of a button are separate sprites with their own variables and rows. Code
// that switches between them has to name both variables, since nothing here links the two.
constinit int32_t ButtonYes0Sprite = -1;
constinit int32_t ButtonYes1Sprite = -1;
constinit int32_t ButtonNo0Sprite = -1;
constinit int32_t ButtonNo1Sprite = -1;
constinit int32_t ButtonCredits0Sprite = -1;
constinit int32_t ButtonCredits1Sprite = -1;
constinit int32_t ButtonExit0Sprite = -1;
constinit int32_t ButtonExit1Sprite = -1;
constinit int32_t ButtonSettings0Sprite = -1;
constinit int32_t ButtonSettings1Sprite = -1;
constinit int32_t ButtonRandom0Sprite = -1;
constinit int32_t ButtonRandom1Sprite = -1;
constinit int32_t ButtonPlay0Sprite = -1;
constinit int32_t ButtonPlay1Sprite = -1;
constinit int32_t ButtonInformation0Sprite = -1;
constinit int32_t ButtonInformation1Sprite = -1;
constinit int32_t ButtonInstructions0Sprite = -1;
constinit int32_t ButtonInstructions1Sprite = -1;
constinit int32_t ButtonView0Sprite = -1;
constinit int32_t ButtonView1Sprite = -1;
constinit int32_t ButtonBack0Sprite = -1;
constinit int32_t ButtonBack1Sprite = -1;
constinit int32_t ButtonGameA0Sprite = -1;
constinit int32_t ButtonGameA1Sprite = -1;
constinit int32_t ButtonGameB0Sprite = -1;
constinit int32_t ButtonGameB1Sprite = -1;
constinit int32_t ButtonPause0Sprite = -1;
constinit int32_t ButtonPause1Sprite = -1;
// This one has no 0 and 1 pair, which shifts the rows after it: ButtonYes0Sprite is row 16, but
// ButtonAccept0Sprite is row 45. An even or odd row number therefore doesn't tell which picture of
// a pair it is.
constinit int32_t ButtonPausedSprite = -1;
constinit int32_t ButtonAccept0Sprite = -1;
constinit int32_t ButtonAccept1Sprite = -1;
constinit int32_t ButtonGraphics0Sprite = -1;
constinit int32_t ButtonGraphics1Sprite = -1;
constinit int32_t ButtonSound0Sprite = -1;
constinit int32_t ButtonSound1Sprite = -1;
constinit int32_t ButtonControls0Sprite = -1;
constinit int32_t ButtonControls1Sprite = -1;
constinit int32_t ButtonAdvanced0Sprite = -1;
constinit int32_t ButtonAdvanced1Sprite = -1;
constinit int32_t ButtonLanguages0Sprite = -1;
constinit int32_t ButtonLanguages1Sprite = -1;
constinit int32_t IntroSprite = -1;
// Left and right pictures are 16 wide and 128 high, while up and down ones are 128 wide and 16
// high, so the two kinds can't share a layout size.
constinit int32_t Left0Sprite = -1;
constinit int32_t Left1Sprite = -1;
constinit int32_t Right0Sprite = -1;
constinit int32_t Right1Sprite = -1;
constinit int32_t Up0Sprite = -1;
constinit int32_t Up1Sprite = -1;
constinit int32_t Down0Sprite = -1;
constinit int32_t Down1Sprite = -1;

// Constant initialisation makes the table usable before any dynamic initialiser runs, yet it stays
// writable, as the first three rows need. A new picture takes a variable, its extern declaration,
// a row and a higher kBaseSpriteCount. Too many rows fail to compile, but too few compile and
// leave rows at the end with a null SpriteIndex, which ResetBaseSpriteIndexes would write through.
// Each row needs its own variable, or the later load would overwrite the earlier index.
constinit std::array<TBaseSpriteEntry, kBaseSpriteCount> BaseSpriteTable = {{
    {u"", &CursorSprite, 32, 32},
    {u"Font_0.bmp", &Font0Sprite, 0, 0},
    {u"Font_1.bmp", &Font1Sprite, 0, 0},
    {u"Slider.bmp", &SliderSprite, 232, 24},
    {u"SliderThumb_0.bmp", &SliderThumb0Sprite, 16, 32},
    {u"SliderThumb_1.bmp", &SliderThumb1Sprite, 16, 32},
    {u"Captions/SelectGame.bmp", &CaptionSelectGameSprite, 640, 64},
    {u"Captions/ExitGame.bmp", &CaptionExitGameSprite, 640, 64},
    {u"Captions/Settings.bmp", &CaptionSettingsSprite, 640, 64},
    {u"Captions/SelectLanguage.bmp", &CaptionSelectLanguageSprite, 640, 64},
    {u"Captions/GameLoading.bmp", &CaptionGameLoadingSprite, 640, 64},
    {u"Captions/Information.bmp", &CaptionInformationSprite, 640, 64},
    {u"Captions/Instructions.bmp", &CaptionInstructionsSprite, 640, 64},
    {u"Captions/HallOfFame.bmp", &CaptionHallOfFameSprite, 640, 64},
    {u"Captions/PleaseWait.bmp", &CaptionPleaseWaitSprite, 640, 32},
    {u"Progress.bmp", &ProgressSprite, 640, 32},
    {u"Buttons/Yes_0.bmp", &ButtonYes0Sprite, 128, 64},
    {u"Buttons/Yes_1.bmp", &ButtonYes1Sprite, 128, 64},
    {u"Buttons/No_0.bmp", &ButtonNo0Sprite, 128, 64},
    {u"Buttons/No_1.bmp", &ButtonNo1Sprite, 128, 64},
    {u"Buttons/Credits_0.bmp", &ButtonCredits0Sprite, 128, 64},
    {u"Buttons/Credits_1.bmp", &ButtonCredits1Sprite, 128, 64},
    {u"Buttons/Exit_0.bmp", &ButtonExit0Sprite, 128, 64},
    {u"Buttons/Exit_1.bmp", &ButtonExit1Sprite, 128, 64},
    {u"Buttons/Settings_0.bmp", &ButtonSettings0Sprite, 128, 64},
    {u"Buttons/Settings_1.bmp", &ButtonSettings1Sprite, 128, 64},
    {u"Buttons/Random_0.bmp", &ButtonRandom0Sprite, 128, 64},
    {u"Buttons/Random_1.bmp", &ButtonRandom1Sprite, 128, 64},
    {u"Buttons/Play_0.bmp", &ButtonPlay0Sprite, 128, 64},
    {u"Buttons/Play_1.bmp", &ButtonPlay1Sprite, 128, 64},
    {u"Buttons/Information_0.bmp", &ButtonInformation0Sprite, 128, 64},
    {u"Buttons/Information_1.bmp", &ButtonInformation1Sprite, 128, 64},
    {u"Buttons/Instructions_0.bmp", &ButtonInstructions0Sprite, 128, 64},
    {u"Buttons/Instructions_1.bmp", &ButtonInstructions1Sprite, 128, 64},
    {u"Buttons/View_0.bmp", &ButtonView0Sprite, 128, 64},
    {u"Buttons/View_1.bmp", &ButtonView1Sprite, 128, 64},
    {u"Buttons/Back_0.bmp", &ButtonBack0Sprite, 128, 64},
    {u"Buttons/Back_1.bmp", &ButtonBack1Sprite, 128, 64},
    {u"Buttons/GameA_0.bmp", &ButtonGameA0Sprite, 128, 64},
    {u"Buttons/GameA_1.bmp", &ButtonGameA1Sprite, 128, 64},
    {u"Buttons/GameB_0.bmp", &ButtonGameB0Sprite, 128, 64},
    {u"Buttons/GameB_1.bmp", &ButtonGameB1Sprite, 128, 64},
    {u"Buttons/Pause_0.bmp", &ButtonPause0Sprite, 128, 64},
    {u"Buttons/Pause_1.bmp", &ButtonPause1Sprite, 128, 64},
    {u"Buttons/Paused.bmp", &ButtonPausedSprite, 128, 64},
    {u"Buttons/Accept_0.bmp", &ButtonAccept0Sprite, 128, 64},
    {u"Buttons/Accept_1.bmp", &ButtonAccept1Sprite, 128, 64},
    {u"Buttons/Graphics_0.bmp", &ButtonGraphics0Sprite, 128, 64},
    {u"Buttons/Graphics_1.bmp", &ButtonGraphics1Sprite, 128, 64},
    {u"Buttons/Sound_0.bmp", &ButtonSound0Sprite, 128, 64},
    {u"Buttons/Sound_1.bmp", &ButtonSound1Sprite, 128, 64},
    {u"Buttons/Controls_0.bmp", &ButtonControls0Sprite, 128, 64},
    {u"Buttons/Controls_1.bmp", &ButtonControls1Sprite, 128, 64},
    {u"Buttons/Advanced_0.bmp", &ButtonAdvanced0Sprite, 128, 64},
    {u"Buttons/Advanced_1.bmp", &ButtonAdvanced1Sprite, 128, 64},
    {u"Buttons/Languages_0.bmp", &ButtonLanguages0Sprite, 128, 64},
    {u"Buttons/Languages_1.bmp", &ButtonLanguages1Sprite, 128, 64},
    {u"Intro.bmp", &IntroSprite, 640, 480},
    {u"Left_0.bmp", &Left0Sprite, 16, 128},
    {u"Left_1.bmp", &Left1Sprite, 16, 128},
    {u"Right_0.bmp", &Right0Sprite, 16, 128},
    {u"Right_1.bmp", &Right1Sprite, 16, 128},
    {u"Up_0.bmp", &Up0Sprite, 128, 16},
    {u"Up_1.bmp", &Up1Sprite, 128, 16},
    {u"Down_0.bmp", &Down0Sprite, 128, 16},
    {u"Down_1.bmp", &Down1Sprite, 128, 16},
}};

// The views point at string literals, so the result can be kept in row 0 of the table for as long
// as the program runs.
std::u16string_view CursorPictureName(int32_t size) {
  switch (size) {
    case 24: return u"Mouses/MouseCursor24.bmp";
    case 32: return u"Mouses/MouseCursor32.bmp";
    case 48: return u"Mouses/MouseCursor48.bmp";
    case 64: return u"Mouses/MouseCursor64.bmp";
    case 96: return u"Mouses/MouseCursor96.bmp";
    // Sizes are matched exactly and not rounded: 40 gives an empty name.
    // TPictureLoader::CursorSize does the rounding, turning 40 into 32.
    default: return {};
  }
}

// Clears the variables through the table, so a variable without a row would keep its old index.
// File names and sizes stay as they are, including those set in rows 0 to 2, and the sprites
// themselves are not freed.
void ResetBaseSpriteIndexes() {
  // The entry is const but the int it points to is not, so the write is allowed.
  for (const TBaseSpriteEntry& entry : BaseSpriteTable) *entry.SpriteIndex = -1;
}
