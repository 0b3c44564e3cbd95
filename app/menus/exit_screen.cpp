// The exit screen's layout, help text and keys.
#include "app/menus/exit_screen.h"

#include <algorithm>
#include <optional>
#include <string>

#include "app/menus/text_page_scroll.h"
#include "app/resources/base_pictures.h"
#include "app/resources/language_strings.h"
#include "app/resources/screen_drawing.h"
#include "app/resources/text_wrapping.h"
#include "core/lists/integer_text.h"

using platform::TKeyCode;
using platform::TShiftState;

namespace {

// More help keys than this are never looked at.
constexpr int32_t kMaxHelpKeys = 40;

}  // namespace

// The x and y given here are the places for 640 x 480; Paint moves the widgets to suit the logical
// size at hand.
TExitScreen::TExitScreen(TMenuHost& manager) : TMenuPage(manager) {
  yesButton_ = &CreateItem<TBitmapButton>(96, 416, 128, 64, ButtonYes0Sprite, ButtonYes1Sprite,
                                          [this](TMenuWidget&) {
                                            Manager().ClickSoundHook();
                                            Manager().QuitApplication();
                                          });
  creditsButton_ = &CreateItem<TBitmapButton>(256, 416, 128, 64, ButtonCredits0Sprite,
                                              ButtonCredits1Sprite, [this](TMenuWidget&) {
                                                Manager().ClickSoundHook();
                                                Manager().ShowScreen(TScreenId::Credits);
                                              });
  noButton_ = &CreateItem<TBitmapButton>(416, 416, 128, 64, ButtonNo0Sprite, ButtonNo1Sprite,
                                         [this](TMenuWidget&) {
                                           Manager().ClickSoundHook();
                                           Manager().ShowMenu();
                                         });
  scrollUpArrow_ =
      &CreateItem<TBitmapButton>(128, 400, 128, 16, Up0Sprite, Up1Sprite, [this](TMenuWidget&) {
        Manager().ClickSoundHook();
        ScrollBy(-1);
      });
  scrollDownArrow_ =
      &CreateItem<TBitmapButton>(384, 400, 128, 16, Down0Sprite, Down1Sprite, [this](TMenuWidget&) {
        Manager().ClickSoundHook();
        ScrollBy(1);
      });
  // The arrows stay out of the tab order; the keyboard scrolls through ScrollKeyStep instead.
  scrollUpArrow_->SetTabStop(false);
  scrollDownArrow_->SetTabStop(false);
}

void TExitScreen::Show() {
  TMenuPage::Show();
  firstLine_ = 0;
  lines_.Clear();
  for (int32_t n = 1; n <= kMaxHelpKeys; ++n) {
    const std::u16string key = u"SNeedForHelp" + IntToUtf16Str(n);
    std::u16string text = GetString(key);
    // A text equal to its own key counts as missing. The first missing or empty one ends the
    // search: with keys 1, 2 and 4 the fourth is not reached.
    if (text == key) text.clear();
    if (text.empty()) break;
    lines_.Add(text);
  }
  // Each key's text becomes a paragraph of its own.
  TMenuHost& host = Manager();
  // Wrapping has to come before the page is measured, because it changes the number of lines. The
  // width is in logical units, and Paint scales it.
  textWidth_ = WrapToTextColumn(host, lines_);

  const int32_t lh = host.LogicalHeight();
  const int32_t gh = LayoutGlyphHeight(host);
  // With a height of 480 and glyphs of 24, (480 - 128) / 24 gives 14 lines. If the text is longer,
  // room for the arrows and one more line is given up: (480 - 144 - 24) / 24 leaves 13.
  visibleLines_ = (lh - 128) / gh;
  fitsOnePage_ = lines_.Count() <= visibleLines_;
  if (!fitsOnePage_) visibleLines_ = (lh - 144 - gh) / gh;
}

void TExitScreen::Paint(TScreenPainter& painter) {
  TMenuHost& host = Manager();
  const int32_t lw = host.LogicalWidth();
  const int32_t lh = host.LogicalHeight();
  // The three buttons sit 160 units apart around the centre: a width of 640 gives 96, 256 and 416.
  yesButton_->SetLeft((lw - 128) / 2 - 160);
  yesButton_->SetTop(lh - 64);
  creditsButton_->SetLeft((lw - 128) / 2);
  creditsButton_->SetTop(lh - 64);
  noButton_->SetLeft((lw - 128) / 2 + 160);
  noButton_->SetTop(lh - 64);
  LayOutScrollArrows(*scrollUpArrow_, *scrollDownArrow_, lw, lh);

  const int32_t count = lines_.Count();
  scrollUpArrow_->SetVisible(!fitsOnePage_ && firstLine_ > 0);
  scrollDownArrow_->SetVisible(!fitsOnePage_ && count - visibleLines_ > firstLine_);

  painter.ClearBackBuffer(0);
  PaintItems(painter);
  painter.DrawScreenSprite(-1, 0, CaptionExitGameSprite);

  const int32_t gh = LayoutGlyphHeight(host);
  const int32_t top = 64;
  const int32_t bottom = fitsOnePage_ ? lh - 64 : lh - 80;
  const int32_t n = std::max<int32_t>(0, std::min(visibleLines_, count));
  // Centres the block of lines between top and bottom: five lines of 24 between 64 and 416 start
  // at 64 + (352 - 120) / 2 = 180.
  int32_t y = top + ((bottom - top) - n * gh) / 2;
  // This is in back-buffer pixels, unlike y, which stays logical until each line is drawn.
  const int32_t left = (painter.BackBufferWidth() - host.ScaleLogicalX(textWidth_)) / 2;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t index = firstLine_ + k;
    if (index < 0 || index >= count) break;
    std::u16string_view line = lines_.Get(index);
    // The mark is removed from the view for drawing; the stored line keeps it.
    if (!line.empty() && line.front() == kLineEndMark) line.remove_prefix(1);
    painter.DrawFontTextCentredIn(left, painter.BackBufferWidth() - left, host.ScaleLogicalY(y),
                                  line, true);
    y += gh;
  }
}

void TExitScreen::KeyDown(TKeyCode& key, TShiftState shift) {
  // Scroll keys are tried first. An empty result means the key is no scroll step and falls through
  // to the switch.
  if (const std::optional<int32_t> step =
          ScrollKeyStep(key, shift, firstLine_, visibleLines_, lines_.Count())) {
    ScrollBy(*step);
    key = 0;
    return;
  }
  switch (key) {
    case platform::kKeyEsc:
      noButton_->Click();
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
    case platform::kKeySpace:
    case platform::kKeyEnter:
      // With nothing focused, Space and Enter mean Yes and so quit the program. Otherwise the key
      // goes on to the page's own handling.
      if (Focused() == nullptr) {
        yesButton_->Click();
        key = 0;
        return;
      }
      break;
    default:
      break;
  }
  TMenuPage::KeyDown(key, shift);
}

// A wheel event becomes one Up or Down key press whatever its size, so 120 and 360 scroll alike.
// KeyDown clears the key through its reference, hence the local variable.
void TExitScreen::MouseWheel(int32_t wheelDelta) {
  if (wheelDelta == 0) return;
  TKeyCode key = wheelDelta > 0 ? platform::kKeyUp : platform::kKeyDown;
  KeyDown(key, TShiftState{});
}

// The sum is formed in 64 bits so that an extreme count can't overflow before it is clamped. The
// full repaint also brings the arrows' visibility up to date.
void TExitScreen::ScrollBy(int32_t count) {
  firstLine_ =
      ClampFirstLine(static_cast<int64_t>(firstLine_) + count, lines_.Count(), visibleLines_);
  Manager().InvalidateAll();
}
