// The common part of the game selection screens.
#include "app/menus/game_select_screen.h"

#include <algorithm>
#include <string>

#include "app/resources/base_pictures.h"
#include "app/resources/resource_manager.h"
#include "app/resources/screen_drawing.h"
#include "app/resources/settings.h"
#include "core/lists/integer_text.h"
#include "core/system/random_source.h"

namespace {

// Holds the selection, the buttons and the shared paint step on which the grid and the list build.
// The selected index is kept in the settings and the first visible index in the screen.
// SetGameIndex and SetFirstVisible merely store here; the derived screens override them to move
// their marks and their view. Show, the random button and the mouse wheel call the virtual
// methods, so they get the derived behaviour. The button handlers play the click sound before they
// act, and the keyboard reuses some of them with a null sender.
constexpr int32_t kButtonWidth = 128;
constexpr int32_t kButtonHeight = 64;

}  // namespace

TGameSelectScreen::TGameSelectScreen(TMenuHost& manager, const TGameShelf* games)
    : TMenuPage(manager),
      ExitButton(
          MakeButton(16, 416, ButtonExit0Sprite, ButtonExit1Sprite, &TGameSelectScreen::ExitClick)),
      SettingsButton(MakeButton(176, 416, ButtonSettings0Sprite, ButtonSettings1Sprite,
                                &TGameSelectScreen::SettingsClick)),
      RandomButton(MakeButton(336, 416, ButtonRandom0Sprite, ButtonRandom1Sprite,
                              &TGameSelectScreen::RandomClick)),
      PlayButton(MakeButton(496, 416, ButtonPlay0Sprite, ButtonPlay1Sprite,
                            &TGameSelectScreen::PlayClick)),
      InformationButton(MakeButton(16, 64, ButtonInformation0Sprite, ButtonInformation1Sprite,
                                   &TGameSelectScreen::InformationClick)),
      InstructionsButton(MakeButton(176, 64, ButtonInstructions0Sprite, ButtonInstructions1Sprite,
                                    &TGameSelectScreen::InstructionsClick)),
      ViewButton(
          MakeButton(496, 64, ButtonView0Sprite, ButtonView1Sprite, &TGameSelectScreen::ViewClick)),
      games_(games) {}

// Binds a member function to the button, so one handler can serve both clicks and keys. It runs
// while the constructor is still initialising members, so it must not read the buttons or games_.
TBitmapButton& TGameSelectScreen::MakeButton(int32_t x, int32_t y, const int32_t& normalSprite,
                                             const int32_t& focusedSprite, TClickHandler handler) {
  return CreateItem<TBitmapButton>(
      x, y, kButtonWidth, kButtonHeight, normalSprite, focusedSprite,
      [this, handler](TMenuWidget& sender) { (this->*handler)(&sender); });
}

void TGameSelectScreen::Show() {
  TMenuPage::Show();
  int32_t index = GameIndex();
  // The saved index may not fit the present games: with 12 games a saved 20 starts again at 0, not
  // at the last game.
  if (index < 0 || index >= GameCount()) index = 0;
  // The virtual call also scrolls to the game and marks it.
  SetGameIndex(index);
}

void TGameSelectScreen::KeyDown(platform::TKeyCode& key, platform::TShiftState shift) {
  // Esc and Enter are taken before the page's items see them, so Enter plays even when another
  // button has the focus.
  if (key == platform::kKeyEsc) {
    ExitClick(nullptr);
  } else if (key == platform::kKeyEnter) {
    PlayClick(nullptr);
  } else {
    TMenuPage::KeyDown(key, shift);
  }
}

void TGameSelectScreen::MouseWheel(int32_t wheelDelta) {
  if (wheelDelta == 0) return;
  // Just the sign of the delta counts: one wheel event is one Up or Down key, however large the
  // delta. KeyDown takes the key by reference, so it needs a variable.
  platform::TKeyCode key = wheelDelta > 0 ? platform::kKeyUp : platform::kKeyDown;
  KeyDown(key, platform::TShiftState{});
}

void TGameSelectScreen::SetGameIndex(int32_t index) {
  // No range check is made here; the caller or the override has to clamp. Without settings nothing
  // is stored and GameIndex stays 0.
  if (Settings) Settings->GameIndex = index;
  Manager().InvalidateAll();
}

void TGameSelectScreen::SetFirstVisible(int32_t index) {
  // Just stores the index, so an override has to bring its own rows or tiles into step.
  firstVisible_ = index;
}

int32_t TGameSelectScreen::GameIndex() const {
  return Settings ? Settings->GameIndex : 0;
}

int32_t TGameSelectScreen::GameCount() const {
  if (games_ != nullptr) return games_->GameCount();
  return Resources ? Resources->GameCount() : 0;
}

const TGamePack* TGameSelectScreen::GamePack(int32_t index) const {
  if (games_ != nullptr) return games_->GamePack(index);
  return Resources ? Resources->GetGamePack(index) : nullptr;
}

int32_t TGameSelectScreen::GlyphHeight() const {
  return LayoutGlyphHeight(Manager());
}

void TGameSelectScreen::ExitClick(TMenuWidget* /*sender*/) {
  Manager().ClickSoundHook();
  Manager().ShowScreen(TScreenId::Exit);
}

void TGameSelectScreen::SettingsClick(TMenuWidget* /*sender*/) {
  Manager().ClickSoundHook();
  Manager().ShowScreen(TScreenId::GraphicsSettings);
}

void TGameSelectScreen::RandomClick(TMenuWidget* sender) {
  Manager().ClickSoundHook();
  const int32_t count = GameCount();
  // Without games there is no index to draw.
  if (count <= 0) return;
  // The draw is stored before PlayClick, so the play screen is opened with the new game selected.
  SetGameIndex(Random(count));
  PlayClick(sender);
}

void TGameSelectScreen::PlayClick(TMenuWidget* /*sender*/) {
  Manager().ClickSoundHook();
  // Without a game there is nothing to load.
  if (GameCount() <= 0) return;
  Manager().ShowScreen(TScreenId::Play);
}

void TGameSelectScreen::InformationClick(TMenuWidget* /*sender*/) {
  Manager().ClickSoundHook();
  // The information page needs a game to describe, so without one the click has no effect beyond
  // its sound.
  if (GameCount() <= 0) return;
  Manager().ShowScreen(TScreenId::GameInformation);
}

void TGameSelectScreen::InstructionsClick(TMenuWidget* /*sender*/) {
  Manager().ClickSoundHook();
  if (GameCount() <= 0) return;
  Manager().ShowScreen(TScreenId::Instructions);
}

// Switches MenuIndex between 0 and 1, where a value other than 0 becomes 0. The new value is in
// place before ShowMenu is called.
void TGameSelectScreen::ViewClick(TMenuWidget* /*sender*/) {
  Manager().ClickSoundHook();
  // Saved with the other settings when the program ends.
  if (Settings) Settings->MenuIndex = Settings->MenuIndex == 0 ? 1 : 0;
  Manager().ShowMenu();
}

void TGameSelectScreen::PaintSelectScreen(TScreenPainter& painter) {
  const TMenuHost& host = Manager();
  const int32_t lw = host.LogicalWidth();
  const int32_t lh = host.LogicalHeight();
  const int32_t gh = GlyphHeight();
  // The four bottom buttons spread evenly with 16 at each outer edge.
  const int32_t gap = (lw - 544) / 3;
  // The 544 in the gap is four buttons of 128 plus the two edges of 16. A width of 640 gives a gap
  // of 32, and 800 gives 256 / 3 = 85.
  for (TBitmapButton* button : {&ExitButton, &SettingsButton, &RandomButton, &PlayButton}) {
    button->SetTop(lh - 64);
  }
  SettingsButton.SetLeft(gap + 144);
  // Measured from the right edge, so the remainder of the division falls into the middle gap: at
  // 800 the gaps are 85, 86 and 85.
  RandomButton.SetLeft(lw - 272 - gap);
  PlayButton.SetLeft(lw - 144);
  // Uses the same left edge as SettingsButton, which keeps the upper row in line with the lower
  // one. ExitButton and InformationButton stay at 16.
  InstructionsButton.SetLeft(gap + 144);
  ViewButton.SetLeft(lw - 144);

  painter.ClearBackBuffer(0);
  painter.DrawScreenSprite(-1, 0, CaptionSelectGameSprite);
  // The items are drawn after the moves above, so a changed logical size takes effect in the same
  // paint.
  PaintItems(painter);
  const std::u16string counter = IntToUtf16Str(GameIndex() + 1) + u"/" + IntToUtf16Str(GameCount());
  painter.DrawFontText(host.ScaleLogicalX(10), host.ScaleLogicalY((64 - gh) / 2), counter, false);
}
