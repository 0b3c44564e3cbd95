// The advanced settings screen.
#include "app/menus/advanced_settings_screen.h"

#include <string_view>

#include "app/resources/base_pictures.h"
#include "app/resources/language_strings.h"
#include "app/resources/screen_drawing.h"
#include "app/resources/settings.h"

namespace {

// Lets the player switch six yes/no settings on working copies and writes them back only on
// acceptance. A table ties each row's caption to a member of the settings, and the same index
// selects the table entry, the row and the copy. Show fills the copies, Change flips them, and
// Update turns them into row texts and visibility. Paint offers the accept button only while a
// copy differs from its setting, and Apply stores, applies and saves them all.
struct TOptionRowInfo {
  std::u16string_view CaptionKey;
  bool TSettings::*Setting;
};

// The order must match TOption, because the code converts between row index and option directly. A
// swapped pair would make a row edit the wrong setting.
constexpr TOptionRowInfo kOptions[TAdvancedSettingsScreen::kOptionCount] = {
    {u"SShowFramePerSecond", &TSettings::ShowFramePerSecond},
    {u"SHighQualityImageScale", &TSettings::HighQualityScaling},
    {u"SSystemTime", &TSettings::SystemTime},
    {u"SCheatMode", &TSettings::CheatMode},
    {u"SGodMode", &TSettings::GodMode},
    {u"SAutomaticMode", &TSettings::AutoplayMode},
};

}  // namespace

TAdvancedSettingsScreen::TAdvancedSettingsScreen(TMenuHost& manager,
                                                 TSettingsEnvironment& environment)
    : TSettingsScreen(manager, environment) {
  const int32_t gh = GlyphHeight();
  for (int i = 0; i < kOptionCount; ++i) {
    // Rows are stacked one glyph height apart: with a height of 16, row 0 is at y 152 and row 3 at
    // 152 + 3 * 16 = 200.
    TOptionRow& row = CreateItem<TOptionRow>(192, 152 + i * gh, 448, gh);
    const auto option = static_cast<TOption>(i);
    // option is captured by value, so each row keeps its own; a reference would outlive the loop
    // variable.
    row.OnChange = [this, option](TMenuWidget&, bool) { Change(option); };
    rows_[static_cast<size_t>(i)] = &row;
  }
  AdvancedTab().SetVisible(false);
}

void TAdvancedSettingsScreen::Show() {
  TSettingsScreen::Show();
  const TSettings* settings = AppSettings();
  if (settings == nullptr) return;
  for (int i = 0; i < kOptionCount; ++i) {
    // Copying on every show throws away edits that were left without being accepted.
    edits_[static_cast<size_t>(i)] = settings->*kOptions[i].Setting;
  }
}

bool TAdvancedSettingsScreen::AdvancedChanged() const {
  const TSettings* settings = AppSettings();
  if (settings == nullptr) return false;
  for (int i = 0; i < kOptionCount; ++i) {
    // Compares values instead of remembering clicks, so flipping a switch twice counts as no
    // change.
    if (edits_[static_cast<size_t>(i)] != settings->*kOptions[i].Setting) return true;
  }
  return false;
}

// Every switch flips, whatever the direction; cheat mode going off takes
// the two rows it shows with it.
void TAdvancedSettingsScreen::Change(TOption option) {
  Manager().ClickSoundHook();
  edits_[option] = !edits_[option];
  // Tested after the flip, so this sees the new state. Switching cheat mode on again does not
  // bring the two options back; they stay off until flipped.
  if (option == CheatMode && !edits_[CheatMode]) {
    edits_[GodMode] = false;
    edits_[Autoplay] = false;
  }
}

void TAdvancedSettingsScreen::KeyDown(platform::TKeyCode& key, platform::TShiftState shift) {
  // A key that moves the focus is used up here and does not reach the base class.
  if (MoveFocusByKey(key)) return;
  TSettingsScreen::KeyDown(key, shift);
}

void TAdvancedSettingsScreen::Paint(TScreenPainter& painter) {
  AcceptButton().SetVisible(AdvancedChanged());
  PaintSettingsFrame(painter);
  painter.DrawScreenSprite(16, 256, ButtonAdvanced1Sprite);
}

void TAdvancedSettingsScreen::Update() {
  TSettingsScreen::Update();
  const TFontMetrics metrics = Manager().Metrics();
  // All six captions, also while the last two are hidden, so that the
  // column does not move when they appear.
  int32_t w = 0;
  for (const TOptionRowInfo& info : kOptions) metrics.WidestCaption(w, info.CaptionKey);
  const bool cheat = edits_[CheatMode];
  rows_[GodMode]->SetVisible(cheat);
  rows_[Autoplay]->SetVisible(cheat);
  // With cheat mode off the loop stops after its own row, so the hidden rows get no new texts.
  const int shown = cheat ? kOptionCount : CheatMode + 1;
  for (int i = 0; i < shown; ++i) {
    rows_[static_cast<size_t>(i)]->SetTexts(w, GetString(kOptions[i].CaptionKey),
                                            OnOffText(edits_[static_cast<size_t>(i)]));
  }
}

void TAdvancedSettingsScreen::Apply() {
  // This also guards the pointer below: AdvancedChanged is false when there are no settings.
  if (!AdvancedChanged()) return;
  TSettings* settings = AppSettings();
  Manager().ClickSoundHook();
  for (int i = 0; i < kOptionCount; ++i) {
    settings->*kOptions[i].Setting = edits_[static_cast<size_t>(i)];
  }
  // Runs after all copies are stored, so both this step and the save see the complete new set.
  Environment().ApplyScreenSettings();
  Environment().SaveSettings();
}
