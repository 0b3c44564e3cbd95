// The language screen: tile layout, paging, selection and acceptance.
#include "app/menus/language_screen.h"

#include <algorithm>
#include <utility>

#include "app/resources/base_pictures.h"
#include "app/resources/language_strings.h"
#include "app/resources/screen_drawing.h"
#include "app/resources/settings.h"
#include "core/lists/integer_text.h"

namespace {

// Shows the languages as pages of up to six flag tiles and applies the chosen one on acceptance.
// Keys, wheel and tile clicks all lead to SelectLanguage, which clamps the index, finds its page
// and calls SetFirstVisible to show, hide and mark the tiles. The page arrows call SetFirstVisible
// alone, so the selection can lie on a page that is not shown. A tile holds only its slot and
// reads the page start back from the screen when drawn. The choice stays on the screen until
// AcceptLanguage passes it to the environment.
struct TPoint2 {
  int32_t X;
  int32_t Y;
};

// Top-left corners of the tiles by the number of all languages (six and
// more share the last layout); with four or more the tiles run column by
// column, upper tile first.
constexpr TPoint2 kLayouts[kLanguageTilesPerPage][kLanguageTilesPerPage] = {
    {{248, 180}},
    {{117, 180}, {379, 180}},
    {{50, 180}, {248, 180}, {461, 180}},
    {{117, 108}, {117, 252}, {379, 108}, {379, 252}},
    {{50, 180}, {248, 108}, {248, 252}, {445, 108}, {445, 252}},
    {{50, 108}, {50, 252}, {248, 108}, {248, 252}, {445, 108}, {445, 252}},
};

// The lower bound is applied last, so an empty list gives 0 and not -1: of 7 languages index 9
// becomes 6, of none it becomes 0. Callers must still check the count before using the result.
int32_t ClampIndex(int32_t index, int32_t count) {
  return std::max(std::min(index, count - 1), 0);
}

}  // namespace

// ------------------------------------------------------------------ tile

TLanguageTile::TLanguageTile(TMenuScreen& owner, int32_t x, int32_t y, int32_t width,
                             int32_t height, int32_t slot, TNotifyEvent onClick,
                             TNotifyEvent onDoubleClick)
    : TMenuWidget(owner, x, y, width, height), slot_(slot) {
  // Tiles are no tab stops; the keyboard moves the selection through the screen's KeyDown.
  SetTabStop(false);
  OnClick = std::move(onClick);
  OnDoubleClick = std::move(onDoubleClick);
}

// Changes this tile alone; taking the mark off the others is the work of SetFirstVisible.
void TLanguageTile::SetSelected(bool selected) {
  selected_ = selected;
  MarkDirty();
}

void TLanguageTile::FocusEnter() {
  // The bracket lasts until the end of the method and so spans the whole base call.
  TUpdateBracket bracket(Manager());
  TMenuWidget::FocusEnter();
}

void TLanguageTile::Click() {
  TMenuWidget::Click();
  // Set after the base click, because the tile's click handler leads to SetFirstVisible, which
  // first clears the mark of every tile.
  SetSelected(true);
}

void TLanguageTile::Draw(TScreenPainter& painter) {
  // The tile needs the screen for its page start and language list; under another kind of owner it
  // draws nothing.
  const auto* screen = dynamic_cast<const TLanguageScreen*>(&Owner());
  if (screen == nullptr) return;
  const int32_t i = screen->FirstVisible() + slot_;
  // A slot past the end of the last page has no language to ask for.
  if (i >= screen->LanguageCount()) return;
  const TLanguageChoice language = screen->Language(i);
  painter.DrawScreenSprite(Left(), Top(), selected_ ? language.FlagSprite2 : language.FlagSprite1);
  const TLogicalScale scale = painter.Scale();
  const int32_t left = scale.ScaleLogicalX(Left());
  // The name may be wider than the tile and then reaches past both sides.
  const std::u16string name =
      painter.EllipsisText(GetString(language.Name), scale.ScaleLogicalX(200));
  // The name is centred on the 144 units of the tile but may take 200, so it can stick out by 28
  // on either side. It starts 102 below the top, which is why the constructor makes tiles 102 plus
  // one glyph height tall.
  painter.DrawFontTextCentredIn(left,
                                TLogicalScale::Clamp32(int64_t{left} + scale.ScaleLogicalX(144)),
                                scale.ScaleLogicalY(Top() + 102), name, selected_);
}

// ---------------------------------------------------------------- screen

TLanguageScreen::TLanguageScreen(TMenuHost& manager, TSettingsEnvironment& environment)
    : TMenuPage(manager),
      environment_(environment),
      backButton_(CreateItem<TBitmapButton>(16, 416, 128, 64, ButtonBack0Sprite, ButtonBack1Sprite,
                                            [this](TMenuWidget&) { BackClick(); })),
      acceptButton_(CreateItem<TBitmapButton>(496, 416, 128, 64, ButtonAccept0Sprite,
                                              ButtonAccept1Sprite,
                                              [this](TMenuWidget&) { AcceptLanguage(); })),
      prevPageArrow_(CreateItem<TBitmapButton>(0, 176, 16, 128, Left0Sprite, Left1Sprite,
                                               [this](TMenuWidget&) {
                                                 Manager().ClickSoundHook();
                                                 // Turns the page without moving the selection; the
                                                 // arrow is shown only when there is a page to go to.
                                                 SetFirstVisible(firstVisible_ -
                                                                 kLanguageTilesPerPage);
                                               })),
      nextPageArrow_(CreateItem<TBitmapButton>(
          624, 176, 16, 128, Right0Sprite, Right1Sprite, [this](TMenuWidget&) {
            Manager().ClickSoundHook();
            SetFirstVisible(firstVisible_ + kLanguageTilesPerPage);
          })) {
  const int32_t tileHeight = LayoutGlyphHeight(Manager()) + 102;
  for (int32_t slot = 0; slot < kLanguageTilesPerPage; ++slot) {
    // The corner is a placeholder; PlaceTiles sets the real one at each paint for the tiles in
    // use.
    tiles_[static_cast<size_t>(slot)] = &CreateItem<TLanguageTile>(
        0, 0, 144, tileHeight, slot,
        [this](TMenuWidget& sender) {
          // The language is worked out at the moment of the click, so the same six tiles serve
          // every page.
          SelectLanguage(firstVisible_ + static_cast<TLanguageTile&>(sender).Slot());
        },
        [this](TMenuWidget&) { AcceptLanguage(); });
  }
  // Only the fields are set here; the tiles and arrows are brought into line when Show selects the
  // language.
  selectedLanguage_ = ConfiguredLanguage();
  firstVisible_ = 0;
}

int32_t TLanguageScreen::ConfiguredLanguage() const {
  const TSettings* settings = environment_.AppSettings();
  return settings != nullptr ? settings->LanguageIndex : 0;
}

void TLanguageScreen::Show() {
  TMenuPage::Show();
  // Starts from the configured language each time, which drops a choice that was not accepted and
  // turns to the right page.
  SelectLanguage(ConfiguredLanguage());
}

void TLanguageScreen::BackClick() {
  Manager().ClickSoundHook();
  Manager().ShowScreen(TScreenId::GraphicsSettings);
}

void TLanguageScreen::SelectLanguage(int32_t index) {
  selectedLanguage_ = ClampIndex(index, LanguageCount());
  // Integer division rounds down to the start of the page: language 7 gives 7 / 6 * 6 = 6 and so
  // stands in slot 1 of the second page.
  SetFirstVisible(selectedLanguage_ / kLanguageTilesPerPage * kLanguageTilesPerPage);
  Manager().InvalidateAll();
}

void TLanguageScreen::SetFirstVisible(int32_t index) {
  const int32_t count = LanguageCount();
  firstVisible_ = ClampIndex(index, count);
  for (TLanguageTile* tile : tiles_) {
    // With 8 languages and the page starting at 6, two are left, so slots 0 and 1 are shown and
    // the rest hidden.
    tile->SetVisible(count - firstVisible_ > tile->Slot());
    tile->SetSelected(false);
  }
  const int32_t selectedSlot = selectedLanguage_ - firstVisible_;
  // The selection may be on another page after an arrow click; then no tile is marked.
  if (selectedSlot >= 0 && selectedSlot < kLanguageTilesPerPage) {
    Tile(selectedSlot).SetSelected(true);
  }
  prevPageArrow_.SetVisible(firstVisible_ > 0);
  // The left side is the start of the last page: 12 languages give 11 / 6 * 6 = 6, and 13 give 12.
  // Taking count - 1 keeps a full last page from being followed by an empty one.
  nextPageArrow_.SetVisible((count - 1) / kLanguageTilesPerPage * kLanguageTilesPerPage >
                            firstVisible_);
  Manager().InvalidateAll();
}

void TLanguageScreen::AcceptLanguage() {
  Manager().ClickSoundHook();
  // The click sounds even when there is nothing to change. A double click ends up here too and
  // accepts selectedLanguage_, not the tile that sent it.
  if (environment_.AppSettings() == nullptr || selectedLanguage_ == ConfiguredLanguage()) return;
  environment_.SetLanguage(selectedLanguage_);
  environment_.SaveSettings();
  // The display is left and entered again only after the new language is set, so whatever is set
  // up on entry meets the new one.
  environment_.LeaveDisplay();
  environment_.EnterDisplay();
}

void TLanguageScreen::KeyDown(platform::TKeyCode& key, platform::TShiftState shift) {
  switch (key) {
    case platform::kKeyEsc:
      BackClick();
      break;
    case platform::kKeyEnter:
      AcceptLanguage();
      break;
    case platform::kKeyLeft:
      // Two places are one column in the full layout, where tiles run down in pairs.
      // SelectLanguage clamps the result, so a step past either end stops at the first or last
      // language, and a step over the page edge turns the page.
      SelectLanguage(selectedLanguage_ - 2);
      break;
    case platform::kKeyRight:
      SelectLanguage(selectedLanguage_ + 2);
      break;
    case platform::kKeyUp:
      SelectLanguage(selectedLanguage_ - 1);
      break;
    case platform::kKeyDown:
      SelectLanguage(selectedLanguage_ + 1);
      break;
    case platform::kKeyPageUp:
      SelectLanguage(selectedLanguage_ - kLanguageTilesPerPage);
      break;
    case platform::kKeyPageDown:
      // Keeps the slot where it can: of 8 languages, 5 would lead to 11 and is clamped to 7.
      SelectLanguage(selectedLanguage_ + kLanguageTilesPerPage);
      break;
    case platform::kKeyHome:
      SelectLanguage(0);
      break;
    case platform::kKeyEnd:
      SelectLanguage(LanguageCount() - 1);
      break;
    default:
      TMenuPage::KeyDown(key, shift);
      return;
  }
  // Marks the key as used up; keys left to the base class return before this and keep the value it
  // gave them.
  key = 0;
}

void TLanguageScreen::MouseWheel(int32_t wheelDelta) {
  if (wheelDelta > 0) {
    SelectLanguage(selectedLanguage_ - 1);
  } else if (wheelDelta < 0) {
    SelectLanguage(selectedLanguage_ + 1);
  }
}

// Hidden tiles keep their places.
void TLanguageScreen::PlaceTiles() {
  const int32_t count = LanguageCount();
  if (count <= 0) return;
  // The layout follows the number of all languages, not of those on the page, so tiles do not jump
  // when paging: with 8 languages the two on the last page stay in the left column of the six-tile
  // layout.
  const int32_t layout = std::min(count, kLanguageTilesPerPage) - 1;
  // The layouts are drawn up for 640 by 480 and shifted to the middle of a larger space: a logical
  // width of 800 moves them 80 to the right.
  const int32_t dx = (Manager().LogicalWidth() - 640) / 2;
  const int32_t dy = (Manager().LogicalHeight() - 480) / 2;
  for (int32_t slot = 0; slot <= layout; ++slot) {
    if (count - firstVisible_ <= slot) continue;
    const TPoint2 p = kLayouts[layout][slot];
    Tile(slot).SetLeft(p.X + dx);
    Tile(slot).SetTop(p.Y + dy);
  }
}

void TLanguageScreen::Paint(TScreenPainter& painter) {
  const int32_t lw = Manager().LogicalWidth();
  const int32_t lh = Manager().LogicalHeight();
  PlaceTiles();
  // At 640 by 480 these sums give the places from the constructor: 416 for the buttons' top, 496
  // for the accept button's left and 176 for the arrows' top. All moves and visibility changes
  // come before PaintItems, which would otherwise draw the old state.
  backButton_.SetTop(lh - 64);
  acceptButton_.SetLeft(lw - 144);
  acceptButton_.SetTop(lh - 64);
  prevPageArrow_.SetTop((lh - 128) / 2);
  nextPageArrow_.SetLeft(lw - 16);
  nextPageArrow_.SetTop((lh - 128) / 2);
  acceptButton_.SetVisible(environment_.AppSettings() != nullptr &&
                           selectedLanguage_ != ConfiguredLanguage());

  painter.ClearBackBuffer(0);
  painter.DrawScreenSprite(-1, 0, CaptionSelectLanguageSprite);
  PaintItems(painter);

  const int32_t count = LanguageCount();
  // Without languages there is no position to count, and the counter would read 1/0.
  if (count <= 0) return;
  const int32_t gh = LayoutGlyphHeight(Manager());
  // The counter gives the selected language counted from 1, not the page, and is centred in the
  // top 64 units: glyphs 16 high start at 24.
  painter.DrawFontText(Manager().ScaleLogicalX(10), Manager().ScaleLogicalY((64 - gh) / 2),
                       IntToUtf16Str(selectedLanguage_ + 1) + u"/" + IntToUtf16Str(count), false);
}
