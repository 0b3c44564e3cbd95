// The game information screen's rows, table layout and keys.
#include "app/menus/game_information_screen.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "app/resources/base_pictures.h"
#include "app/resources/language_strings.h"
#include "app/resources/screen_drawing.h"
#include "games/game_description.h"
#include "games/game_pack.h"

namespace {

// Turns the selected game's description into a two-column table and paints it in the middle of the
// screen. Show and DisplayEnter lead to BuildRows, which fetches the texts and records the widest
// caption and the widest value in pixels. Paint reads those stored results, lets ColumnWidths
// divide the free width and shortens the texts to fit. The stored widths therefore have to be
// rebuilt whenever the game or the font metrics change. Left and Right do this through StepGame,
// which ends in Show.
constexpr std::u16string_view kSeparator = u" : ";

}  // namespace

TGameInfoScreen::TGameInfoScreen(TMenuHost& manager, const TGameShelf* games)
    : TGamePageScreen(manager, ButtonInstructions0Sprite, ButtonInstructions1Sprite,
                      TScreenId::Instructions, games),
      InstructionsButton(OtherPageButton) {}

void TGameInfoScreen::Show() {
  LayOutPage();
  TGamePageScreen::Show();
  BuildRows();
}

void TGameInfoScreen::DisplayEnter() {
  TGamePageScreen::DisplayEnter();
  // While another screen is current the rows are left alone, since Show builds them anew anyway.
  if (Manager().CurrentScreenId() == TScreenId::GameInformation) BuildRows();
}

void TGameInfoScreen::BuildRows() {
  static constexpr std::u16string_view kCaptionKeys[kRowCount] = {
      u"SGameName", u"SGameModel",     u"SGameSeries",       u"SGameManufacturer",
      u"SGameYear", u"SGameSimilarTo", u"SGamePhotographer", u"SGameProgrammer"};
  std::array<std::u16string, kRowCount> values;
  if (const TGamePack* pack = SelectedPack()) {
    const TGameInfoTexts& info = pack->Info;
    // The values stand in the order of kCaptionKeys, because the loop below pairs the two by
    // index.
    values = {
        info[kInfoName],         GetModelText(*pack),
        info[kInfoSeries],       info[kInfoManufacturer],
        GetYearText(*pack),      info[kInfoSimilarTo].empty() ? u"SNameNone" : info[kInfoSimilarTo],
        info[kInfoPhotographer], info[kInfoProgrammer]};
  }
  const TFontMetrics metrics = Manager().Metrics();
  // The maxima start from zero, or a long text of the previous game would keep its column wide.
  labelWidth_ = 0;
  valueWidth_ = 0;
  for (int32_t row = 0; row < kRowCount; ++row) {
    // A value that is itself a language key (a game's name) is translated;
    // any other value stays as it is.
    infoLabels_[row] = GetString(kCaptionKeys[row]);
    infoValues_[row] = GetString(values[row]);
    labelWidth_ = std::max(labelWidth_, metrics.GlyphTextWidth(infoLabels_[row]));
    valueWidth_ = std::max(valueWidth_, metrics.GlyphTextWidth(infoValues_[row]));
  }
}

TGameInfoScreen::TColumns TGameInfoScreen::ColumnWidths(int32_t sep, int32_t avail,
                                                        int32_t labelWidth, int32_t valueWidth) {
  // 64 bits keep 2 * widest from overflowing.
  const int64_t widest = std::max(labelWidth, valueWidth);
  TColumns columns;
  // With sep 20, avail 500, caption 100 and value 150, 20 + 300 fits, so both columns get 150.
  if (sep + 2 * widest <= avail) {
    // Equal columns put the separator in the middle of the screen.
    columns.Caption = static_cast<int32_t>(widest);
    columns.Value = static_cast<int32_t>(widest);
  } else if (int64_t{avail} - sep - widest >= labelWidth) {
    // With a value of 300 the equal columns no longer fit, but 500 - 20 - 300 leaves 180 for a
    // caption of 100. The value keeps its full 300 and the table fills the width.
    columns.Caption = static_cast<int32_t>(int64_t{avail} - sep - widest);
    columns.Value = static_cast<int32_t>(widest);
  } else {
    // With a value of 400 just 80 would be left for the caption, so the 480 are halved and the
    // texts are cut. An odd pixel goes to the value.
    const int64_t both = int64_t{avail} - sep;
    columns.Caption = static_cast<int32_t>(both / 2);
    columns.Value = static_cast<int32_t>(both - both / 2);
  }
  return columns;
}

void TGameInfoScreen::Paint(TScreenPainter& painter) {
  LayOutPage();
  PaintPageFrame(painter, CaptionInformationSprite);

  const TMenuHost& host = Manager();
  // In 64 bits: the glyph height comes from the font file.
  const int64_t lh = host.LogicalHeight();
  const int64_t gh = GlyphHeight();
  const int32_t sep = painter.GlyphTextWidth(kSeparator);
  // Leaves at least 70 units free on either side, which clears the game arrows that end 32 units
  // from the edges.
  const int32_t avail = host.ScaleLogicalX(host.LogicalWidth() - 140);
  const TColumns columns = ColumnWidths(sep, avail, labelWidth_, valueWidth_);
  const int64_t tableWidth = int64_t{sep} + columns.Caption + columns.Value;
  const auto x0 = static_cast<int32_t>((painter.BackBufferWidth() - tableWidth) / 2);
  for (int32_t row = 0; row < kRowCount; ++row) {
    // The block of rows is centred: a height of 480 and glyphs of 30 put row 0 at 120 and row 7 at
    // 330.
    const int32_t y =
        host.ScaleLogicalY(TLogicalScale::Clamp32((lh - kRowCount * gh) / 2 + row * gh));
    painter.DrawFontText(x0, y, painter.EllipsisText(infoLabels_[row], columns.Caption), true);
    painter.DrawFontText(x0 + columns.Caption, y, kSeparator, true);
    // Values end flush at the right edge of their column, while captions start at the left edge of
    // theirs.
    painter.DrawFontTextRight(x0 + columns.Caption + sep + columns.Value, y,
                              painter.EllipsisText(infoValues_[row], columns.Value), true);
  }
}

void TGameInfoScreen::KeyDown(platform::TKeyCode& key, platform::TShiftState shift) {
  switch (key) {
    case platform::kKeyLeft:
      StepGame(-1);
      return;
    case platform::kKeyRight:
      StepGame(1);
      return;
    default:
      TGamePageScreen::KeyDown(key, shift);
  }
}
