// The graphics settings screen: preset and mode walks over the display-mode
// list and applying the result.
#include "app/menus/graphics_settings_screen.h"

#include <string>

#include "app/resources/base_pictures.h"
#include "app/resources/language_strings.h"
#include "app/resources/screen_drawing.h"
#include "app/resources/settings.h"
#include "core/lists/integer_text.h"

namespace {

// Edits display settings as four copies, preset, mode index, depth and full screen, and writes
// them to the settings only in Apply. Show loads the copies and must run before they mean
// anything; the rows' OnChange handlers then change them. Control runs both ways: SetPreset picks
// a mode and depth from the preset table, while SetModeIndex and SetDepth work the preset out
// again through PresetOf. Update turns the copies into row texts, and Paint offers the Accept
// button only while IsChanged finds a difference.
struct TPreset {
  int32_t Width;
  int32_t Height;
  int32_t Bits;
  std::u16string_view CaptionKey;
};

// The position in the table is the preset number, so the order is fixed, Custom must stay last at
// kPresetCustom and the row count must match the modulo 5 in PresetChange. Custom's zeros are not
// looked up: SetPreset returns before using them and PresetOf stops short of that row.
constexpr TPreset kPresets[] = {
    {640, 480, 8, u"SFastest"},
    {640, 480, 16, u"SFast"},
    {800, 600, 32, u"SNormal"},
    {1024, 768, 32, u"SHighQuality"},
    {0, 0, 0, u"SCustom"},
};

}  // namespace

// The preset row stands apart from the three it controls by one empty line: with a glyph height of
// 16 the rows lie at 152, 184, 200 and 216.
TGraphicsSettingsScreen::TGraphicsSettingsScreen(TMenuHost& manager,
                                                 TSettingsEnvironment& environment)
    : TSettingsScreen(manager, environment),
      presetRow_(CreateItem<TOptionRow>(192, 152, 448, GlyphHeight())),
      videoModeRow_(CreateItem<TOptionRow>(192, 152 + 2 * GlyphHeight(), 448, GlyphHeight())),
      colorDepthRow_(CreateItem<TOptionRow>(192, 152 + 3 * GlyphHeight(), 448, GlyphHeight())),
      fullscreenRow_(CreateItem<TOptionRow>(192, 152 + 4 * GlyphHeight(), 448, GlyphHeight())) {
  GraphicsTab().SetVisible(false);
  presetRow_.OnChange = [this](TMenuWidget&, bool forward) { PresetChange(forward); };
  videoModeRow_.OnChange = [this](TMenuWidget&, bool forward) { VideoModeChange(forward); };
  colorDepthRow_.OnChange = [this](TMenuWidget&, bool forward) { ColorDepthChange(forward); };
  // Full screen is no part of a preset, so the preset stays, and with two states the direction
  // does not matter.
  fullscreenRow_.OnChange = [this](TMenuWidget&, bool) { editFullscreen_ = !editFullscreen_; };
}

// Without a mode list the count is 0, which makes both mode walks return at once.
int32_t TGraphicsSettingsScreen::ModeCount() const {
  const TDisplayModeList* modes = Environment().DisplayModes();
  return modes != nullptr ? modes->DisplayModeCount() : 0;
}

TDisplayMode TGraphicsSettingsScreen::Mode(int32_t index) const {
  const TDisplayModeList* modes = Environment().DisplayModes();
  return modes != nullptr ? modes->GetMode(index) : TDisplayMode{};
}

// With no settings the copies keep their former values. The preset comes last because it is
// derived from the mode index and depth set just before.
void TGraphicsSettingsScreen::Show() {
  TSettingsScreen::Show();
  const TSettings* settings = AppSettings();
  if (settings == nullptr) return;
  editModeIndex_ = CurrentModeIndex();
  editDepth_ = settings->ScreenDepth;
  editFullscreen_ = settings->Fullscreen;
  editPreset_ = PresetOf(editModeIndex_, editDepth_);
}

// In full screen the list's own current mode counts, in a window the mode matching the saved size
// and depth. An index outside the list becomes 0, even when the list is empty, so 0 does not prove
// that a mode exists.
int32_t TGraphicsSettingsScreen::CurrentModeIndex() const {
  const TSettings* settings = AppSettings();
  const TDisplayModeList* modes = Environment().DisplayModes();
  if (settings == nullptr || modes == nullptr) return 0;
  const int32_t index =
      settings->Fullscreen
          ? modes->CurrentMode.Index
          : modes->FindDisplayMode(settings->ScreenWidth, settings->ScreenHeight,
                                   settings->ScreenDepth);
  return index >= 0 && index < modes->DisplayModeCount() ? index : 0;
}

// The depth is the caller's, not the mode's own: an 800 by 600 mode gives preset 2 with depth 32,
// but Custom with depth 16.
uint8_t TGraphicsSettingsScreen::PresetOf(int32_t modeIndex, int32_t depth) const {
  const TDisplayMode mode = Mode(modeIndex);
  for (uint8_t p = 0; p < kPresetCustom; ++p) {
    const TPreset& preset = kPresets[p];
    if (mode.Width == preset.Width && mode.Height == preset.Height && depth == preset.Bits) {
      return p;
    }
  }
  return kPresetCustom;
}

bool TGraphicsSettingsScreen::IsChanged() const {
  const TSettings* settings = AppSettings();
  if (settings == nullptr) return false;
  // The preset is left out on purpose of the comparison's meaning: switching to Custom alone
  // changes no mode or depth and so leaves nothing to apply.
  return editModeIndex_ != CurrentModeIndex() || editDepth_ != settings->ScreenDepth ||
         editFullscreen_ != settings->Fullscreen;
}

void TGraphicsSettingsScreen::KeyDown(platform::TKeyCode& key, platform::TShiftState shift) {
  if (MoveFocusByKey(key)) return;
  TSettingsScreen::KeyDown(key, shift);
}

void TGraphicsSettingsScreen::Paint(TScreenPainter& painter) {
  // Worked out anew at each paint, so the handlers that change a copy need not touch the button.
  AcceptButton().SetVisible(IsChanged());
  PaintSettingsFrame(painter);
  painter.DrawScreenSprite(16, 64, ButtonGraphics1Sprite);
}

void TGraphicsSettingsScreen::Update() {
  TSettingsScreen::Update();
  const TFontMetrics metrics = Manager().Metrics();
  int32_t w = 0;
  // All four rows get the width of the widest caption, measured in the current language.
  for (std::u16string_view key : {u"SGraphicsSettings", u"SVideoMode", u"SColorDepth",
                                  u"SFullscreen"}) {
    metrics.WidestCaption(w, key);
  }
  const TDisplayMode mode = Mode(editModeIndex_);
  presetRow_.SetTexts(w, GetString(u"SGraphicsSettings"),
                      GetString(kPresets[editPreset_ <= kPresetCustom ? editPreset_
                                                                     : kPresetCustom]
                                    .CaptionKey));
  videoModeRow_.SetTexts(w, GetString(u"SVideoMode"),
                         IntToUtf16Str(mode.Width) + u"\u00D7" + IntToUtf16Str(mode.Height));
  colorDepthRow_.SetTexts(w, GetString(u"SColorDepth"),
                          IntToUtf16Str(editDepth_) + GetString(u"SBit"));
  fullscreenRow_.SetTexts(w, GetString(u"SFullscreen"), OnOffText(editFullscreen_));
}

// A preset whose mode the list lacks is passed over forward, whatever the
// direction: Custom always takes, so this ends within four steps.
void TGraphicsSettingsScreen::PresetChange(bool forward) {
  // Adding 4 modulo 5 is one step back without a negative operand: 3 gives 7 % 5 = 2, and 0 wraps
  // to 4.
  const uint8_t next = forward ? static_cast<uint8_t>((editPreset_ + 1) % 5)
                               : static_cast<uint8_t>((editPreset_ + 4) % 5);
  SetPreset(next);
}

void TGraphicsSettingsScreen::SetPreset(uint8_t preset) {
  if (preset == editPreset_) return;
  // Stored before the mode is looked up, because PresetChange below steps on from editPreset_: if
  // the mode of preset 1 is missing, the next one tried is 2.
  editPreset_ = preset;
  if (preset == kPresetCustom) return;
  const TPreset& wanted = kPresets[preset];
  const TDisplayModeList* modes = Environment().DisplayModes();
  const int32_t index =
      modes != nullptr ? modes->FindDisplayMode(wanted.Width, wanted.Height, wanted.Bits) : -1;
  if (index < 0) {
    PresetChange(true);
    return;
  }
  // Assigned directly, since SetModeIndex would derive the preset from the new mode paired with
  // the old depth.
  editModeIndex_ = index;
  editDepth_ = wanted.Bits;
}

void TGraphicsSettingsScreen::VideoModeChange(bool forward) {
  const int32_t count = ModeCount();
  if (count <= 1) return;
  // A step of count - 1 walks backwards modulo count: with 5 modes, index 0 goes to 4. The loop
  // ends on its return to editModeIndex_, which must therefore lie within 0 .. count - 1. If no
  // other mode has the edited depth, nothing changes.
  const int32_t step = forward ? 1 : count - 1;
  for (int32_t i = (editModeIndex_ + step) % count; i != editModeIndex_; i = (i + step) % count) {
    if (Mode(i).BitsPerPixel == editDepth_) {
      SetModeIndex(i);
      return;
    }
  }
}

void TGraphicsSettingsScreen::ColorDepthChange(bool forward) {
  const int32_t count = ModeCount();
  if (count <= 1) return;
  const int32_t step = forward ? 1 : count - 1;
  const TDisplayMode current = Mode(editModeIndex_);
  int32_t found = -1;
  // The first pass looks for another depth at the same size, so that the resolution survives if it
  // can. Only when that fails does the second pass take the nearest mode in the walk's direction
  // with another depth, whatever its size.
  for (int32_t i = (editModeIndex_ + step) % count; i != editModeIndex_ && found < 0;
       i = (i + step) % count) {
    const TDisplayMode m = Mode(i);
    if (m.Width == current.Width && m.Height == current.Height && m.BitsPerPixel != editDepth_) {
      found = i;
    }
  }
  for (int32_t i = (editModeIndex_ + step) % count; i != editModeIndex_ && found < 0;
       i = (i + step) % count) {
    if (Mode(i).BitsPerPixel != editDepth_) found = i;
  }
  if (found < 0) return;
  SetModeIndex(found);
  // The found depth differs from editDepth_, so SetDepth does not return early and the preset ends
  // up matching the final mode and depth.
  SetDepth(Mode(found).BitsPerPixel);
}

void TGraphicsSettingsScreen::SetModeIndex(int32_t index) {
  if (index == editModeIndex_) return;
  editModeIndex_ = index;
  editPreset_ = PresetOf(editModeIndex_, editDepth_);
}

void TGraphicsSettingsScreen::SetDepth(int32_t depth) {
  if (depth == editDepth_) return;
  editDepth_ = depth;
  editPreset_ = PresetOf(editModeIndex_, editDepth_);
}

void TGraphicsSettingsScreen::Apply() {
  // IsChanged is also false without settings, which is why the pointer below needs no check of its
  // own.
  if (!IsChanged()) return;
  TSettings* settings = AppSettings();
  const TDisplayMode mode = Mode(editModeIndex_);
  Environment().LeaveDisplay();
  Manager().ClickSoundHook();
  settings->Fullscreen = editFullscreen_;
  // Without a mode list there is no size to take: the old one stays.
  if (mode.Width > 0 && mode.Height > 0) {
    settings->ScreenWidth = mode.Width;
    settings->ScreenHeight = mode.Height;
  }
  settings->ScreenDepth = editDepth_;
  // The display was left before the settings changed and is entered again only after they are
  // applied; the file is saved last.
  Environment().ApplyScreenSettings();
  Environment().EnterDisplay();
  Environment().SaveSettings();
}
