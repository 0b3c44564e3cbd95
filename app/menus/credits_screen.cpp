// The credits ring, its drawing and its movement on the tick clock.
#include "app/menus/credits_screen.h"

#include <algorithm>
#include <string_view>

#include "app/resources/base_pictures.h"
#include "app/resources/language_strings.h"
#include "app/resources/screen_drawing.h"
#include "core/lists/int_math.h"
#include "core/lists/integer_text.h"
#include "core/system/time_source.h"

using platform::TKeyCode;
using platform::TShiftState;

namespace {

// Credits are numbered from 1: Show builds the keys SCredits1, SCredits2 and so on up to the
// highest number found.
constexpr std::u16string_view kCreditsPrefix = u"SCredits";
// A step of 1/32 of a row, at most one per frame and more than 20 ms apart.
constexpr int32_t kStepSize = 8;
constexpr uint32_t kStepInterval = 20;
// Bounds the ring against absurd numbers in a language file.
constexpr int32_t kMaxCredits = 100000;

// Cutting the count to 32 bits makes it wrap after about 49.7 days. Update subtracts unsigned
// values, so a last tick of 0xFFFFFFF0 and a present one of 0x10 still give 32 ms.
uint32_t CurrentTick() {
  return static_cast<uint32_t>(GetTickCount64());
}

// The highest N of the current table's "SCredits" + N keys; 0 for none.
int32_t HighestCreditNumber() {
  if (!LanguageStrings) return 0;
  int32_t highest = 0;
  const TUnicodeStringList& names = LanguageStrings->Names();
  for (int32_t i = 0; i < names.Count(); ++i) {
    std::u16string_view name = names.Get(i);
    // The bare prefix has no number and is skipped, as are names that begin otherwise.
    if (name.size() <= kCreditsPrefix.size() ||
        name.substr(0, kCreditsPrefix.size()) != kCreditsPrefix)
      continue;
    // The highest number counts, not how many keys exist: keys 1, 2 and 5 give 5. Starting from 0
    // keeps negative numbers out.
    highest = std::max(highest, StrToIntOrZero(name.substr(kCreditsPrefix.size())));
  }
  return std::min(highest, kMaxCredits);
}

// One row in back-buffer pixels; never 0, since the rows that fill the
// area are counted by dividing by it.
int32_t RowHeight(const TMenuHost& host) {
  return std::max<int32_t>(1, host.ScaleLogicalY(LayoutGlyphHeight(host)));
}

}  // namespace

TCreditsScreen::TCreditsScreen(TMenuHost& manager) : TMenuPage(manager) {
  backButton_ = &CreateItem<TBitmapButton>(16, 416, 128, 64, ButtonBack0Sprite, ButtonBack1Sprite,
                                           [this](TMenuWidget&) {
                                             Manager().ClickSoundHook();
                                             Manager().ShowScreen(TScreenId::Exit);
                                           });
  pauseButton_ = &CreateItem<TBitmapButton>(496, 416, 128, 64, ButtonPause0Sprite,
                                            ButtonPause1Sprite, [this](TMenuWidget&) {
                                              // The flag is all that changes here: Update reads it
                                              // to hold the ring still, and Paint to lay the
                                              // paused picture over the button.
                                              paused_ = !paused_;
                                              Manager().ClickSoundHook();
                                              pauseButton_->MarkDirty();
                                            });
}

void TCreditsScreen::Show() {
  creditCount_ = HighestCreditNumber();
  TMenuHost& host = Manager();
  const int32_t rowHeight = RowHeight(host);
  // The text area is the height less 80 logical units above and 64 below. The division rounds up
  // so that a partly visible row counts: 336 pixels with rows of 25 give 14.
  const int64_t area =
      static_cast<int64_t>(host.Scale().BackBufferHeight()) - host.ScaleLogicalY(144);
  rowCount_ = static_cast<int32_t>(std::max<int64_t>(0, (area + rowHeight - 1) / rowHeight));
  creditKeys_.clear();
  creditKeys_.reserve(static_cast<size_t>(creditCount_) + static_cast<size_t>(rowCount_));
  for (int32_t i = 0; i < creditCount_; ++i)
    creditKeys_.push_back(std::u16string(kCreditsPrefix) + IntToUtf16Str(i + 1));
  // The resize appends one empty key per visible row. This blank stretch lets the last credit
  // leave the area before the first comes round again.
  creditKeys_.resize(static_cast<size_t>(creditCount_) + static_cast<size_t>(rowCount_));
  lastStepTick_ = CurrentTick();
  // Starts on the second blank row. With 10 credits and 14 rows the ring has 24 entries and the
  // top row is entry 11, so credit 1 is 13 rows further down and rises from the bottom.
  scrollPosition_ = (creditCount_ + 1) * 256;
  paused_ = false;
  TMenuPage::Show();
}

void TCreditsScreen::Paint(TScreenPainter& painter) {
  TMenuHost& host = Manager();
  const int32_t lw = host.LogicalWidth();
  const int32_t lh = host.LogicalHeight();
  backButton_->SetLeft(16);
  backButton_->SetTop(lh - 64);
  pauseButton_->SetLeft(lw - 144);
  pauseButton_->SetTop(lh - 64);

  painter.ClearBackBuffer(0);
  const int32_t rowHeight = RowHeight(host);
  // The low 8 bits are the part of a row already scrolled past: 128 with rows of 24 pixels lifts
  // the text by 12.
  int32_t y = host.ScaleLogicalY(80) - MulDiv(scrollPosition_ & 255, rowHeight, 255);
  const int32_t ring = static_cast<int32_t>(creditKeys_.size());
  // One row more than rowCount_ is drawn, since the lifted top row uncovers space at the bottom.
  // The ring test also guards the modulo against zero.
  for (int32_t r = 0; ring > 0 && r <= rowCount_; ++r) {
    const int32_t index = (scrollPosition_ / 256 + r) % ring;
    std::u16string_view key = creditKeys_[static_cast<size_t>(index)];
    const std::u16string text = GetString(key);
    // A leading ~ is a mark and not part of the text: it is cut off, and the line is drawn with
    // the last argument false instead of true.
    if (!text.empty() && text.front() == u'~')
      painter.DrawFontTextCentred(y, std::u16string_view(text).substr(1), false);
    else
      painter.DrawFontTextCentred(y, text, true);
    y += rowHeight;
  }
  // Rows that slide below the text area vanish behind the buttons.
  painter.FillDirtyRect(
      TRect{0, host.ScaleLogicalY(lh - 64), painter.BackBufferWidth(), painter.BackBufferHeight()},
      0);
  PaintItems(painter);
  if (paused_)
    painter.DrawScreenSprite(pauseButton_->Left(), pauseButton_->Top(), ButtonPausedSprite);
  // Drawn last, so the caption lies over text that has risen above the area.
  painter.DrawScreenSprite(-1, 0, CaptionHallOfFameSprite);
}

void TCreditsScreen::KeyDown(TKeyCode& key, TShiftState shift) {
  switch (key) {
    case platform::kKeyEsc:
      // Going through Click gives the key the same sound and action as the button.
      backButton_->Click();
      key = 0;
      return;
    case platform::kKeyLeft:
      MoveFocus(false);
      key = 0;
      return;
    case platform::kKeyRight:
      MoveFocus(true);
      key = 0;
      return;
    case platform::kKeyPause:
      pauseButton_->Click();
      key = 0;
      return;
    default:
      TMenuPage::KeyDown(key, shift);
  }
}

void TCreditsScreen::Update() {
  TMenuPage::Update();
  const uint32_t now = CurrentTick();
  if (now - lastStepTick_ <= kStepInterval) return;
  // The tick is taken even while paused, and time lost is not made up: after a stall of 500 ms the
  // ring still moves by one step.
  lastStepTick_ = now;
  if (paused_) return;
  const int32_t ring = static_cast<int32_t>(creditKeys_.size());
  // The position wraps at the ring's end: with 24 entries that is 6144, so 6136 goes on to 0.
  if (ring > 0) scrollPosition_ = (scrollPosition_ + kStepSize) % (ring * 256);
  TMenuHost& host = Manager();
  host.AddDirtyRect(host.ScaleRect(TRect{0, 80, host.LogicalWidth(), host.LogicalHeight() - 64}));
}
