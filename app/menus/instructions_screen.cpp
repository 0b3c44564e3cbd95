// The instructions screen's text assembly, layout, scrolling and keys.
#include "app/menus/instructions_screen.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "app/menus/text_page_scroll.h"

#include "app/resources/base_pictures.h"
#include "app/resources/language_strings.h"
#include "app/resources/screen_drawing.h"
#include "app/resources/text_wrapping.h"
#include "core/lists/integer_text.h"
#include "games/game_description.h"
#include "games/game_pack.h"

using platform::TKeyCode;
using platform::TShiftState;

namespace {

// Instruction keys are numbered from 1; no game has more paragraphs.
constexpr int32_t kMaxInstructionKeys = 40;
constexpr std::u16string_view kNamePrefix = u"SName";

// The key's translation, or nothing when the language has none.
std::u16string Translation(std::u16string_view key) {
  // GetString is expected to hand back the key itself when it knows no text for it, so a
  // translation spelled exactly like its key counts as missing too.
  std::u16string text = GetString(key);
  if (text == key) text.clear();
  return text;
}

}  // namespace

// InformationButton is a second name for the base's OtherPageButton, not a further item. The
// arrows' places here are only starting values; LayOutScreen passes both to LayOutScrollArrows
// with the logical size.
TInstructionsScreen::TInstructionsScreen(TMenuHost& manager, const TGameShelf* games)
    : TGamePageScreen(manager, ButtonInformation0Sprite, ButtonInformation1Sprite,
                      TScreenId::GameInformation, games),
      InformationButton(OtherPageButton),
      ScrollUpArrow(CreateItem<TBitmapButton>(128, 400, 128, 16, Up0Sprite, Up1Sprite,
                                              [this](TMenuWidget&) {
                                                Manager().ClickSoundHook();
                                                ScrollBy(-1);
                                              })),
      ScrollDownArrow(CreateItem<TBitmapButton>(384, 400, 128, 16, Down0Sprite, Down1Sprite,
                                                [this](TMenuWidget&) {
                                                  Manager().ClickSoundHook();
                                                  ScrollBy(1);
                                                })) {
  ScrollUpArrow.SetTabStop(false);
  ScrollDownArrow.SetTabStop(false);
}

void TInstructionsScreen::LayOutScreen() {
  LayOutPage();
  const int32_t lw = Manager().LogicalWidth();
  const int32_t lh = Manager().LogicalHeight();
  LayOutScrollArrows(ScrollUpArrow, ScrollDownArrow, lw, lh);
}

void TInstructionsScreen::Show() {
  LayOutScreen();
  TGamePageScreen::Show();
  // BuildText does not touch firstLine_, so a return to the top has to be asked for here.
  firstLine_ = 0;
  BuildText();
}

void TInstructionsScreen::DisplayEnter() {
  TGamePageScreen::DisplayEnter();
  // The text is rebuilt only for the screen being shown; the others build theirs in Show.
  if (Manager().CurrentScreenId() != TScreenId::Instructions) return;
  const int32_t first = firstLine_;
  BuildText();
  // The same place in the text as far as it goes; the focus stays.
  firstLine_ = ClampFirstLine(first, lines_.Count(), visibleLines_);
}

void TInstructionsScreen::BuildText() {
  const TGamePack* pack = SelectedPack();
  const std::u16string nameKey = pack != nullptr ? pack->Info[kInfoName] : std::u16string();
  gameTitle_ = Translation(nameKey);
  // The instruction keys share the ending of the name key: SNameAbc gives the id Abc and the keys
  // SInstructionAbc1, SInstructionAbc2 and so on. The view points into nameKey, which must live
  // until the loop is done.
  const std::u16string_view id = std::u16string_view(nameKey).substr(
      nameKey.starts_with(kNamePrefix) ? kNamePrefix.size() : 0);

  lines_.Clear();
  for (int32_t n = 1; n <= kMaxInstructionKeys; ++n) {
    std::u16string text = Translation(u"SInstruction" + std::u16string(id) + IntToUtf16Str(n));
    // Only a missing first text is replaced by the notice; a later gap ends the instructions, so
    // numbers after it are not reached.
    if (n == 1 && text.empty()) text = GetString(u"SInstructionNotFound");
    if (text.empty()) break;
    // Numbered texts become paragraphs with an empty line between them.
    if (lines_.Count() > 0) lines_.Add(u"");
    lines_.Add(text);
  }
  TMenuHost& host = Manager();
  // Wrapping changes the number of lines, so it has to come before anything that clamps or scrolls
  // by lines_.Count().
  textWidth_ = WrapToTextColumn(host, lines_);

  const int32_t gh = GlyphHeight();
  // A font taller than the text area shows nothing rather than a negative
  // number of lines.
  const int64_t fit = (int64_t{host.LogicalHeight()} - 144 - 2 * int64_t{gh}) / gh;
  visibleLines_ = static_cast<int32_t>(std::clamp<int64_t>(fit, 0, INT32_MAX));
}

void TInstructionsScreen::Paint(TScreenPainter& painter) {
  LayOutScreen();
  const int32_t count = lines_.Count();
  ScrollUpArrow.SetVisible(firstLine_ > 0);
  ScrollDownArrow.SetVisible(count - visibleLines_ > firstLine_);
  PaintPageFrame(painter, CaptionInstructionsSprite);

  const TMenuHost& host = Manager();
  painter.DrawFontTextCentred(host.ScaleLogicalY(64), gameTitle_, true);

  // In 64 bits: the glyph height comes from the font file.
  const int64_t gh = GlyphHeight();
  const int64_t top = 64 + gh;
  const int64_t bottom = int64_t{host.LogicalHeight()} - 80;
  const int32_t n = std::min(visibleLines_, count);
  // Centres the block of shown lines between top and bottom: with glyphs of 16 and a height of 480
  // the area runs from 80 to 400, and 19 lines start at 80 + (320 - 304) / 2 = 88.
  int64_t y = top + ((bottom - top) - n * gh) / 2;
  const auto screenY = [&host](int64_t v) { return host.ScaleLogicalY(TLogicalScale::Clamp32(v)); };
  // A text of a single line is centred instead of set in the column; its end mark is a control
  // sign for the layout and must not be drawn.
  if (count == 1) {
    std::u16string_view line = lines_.Get(0);
    if (!line.empty() && line.front() == kLineEndMark) line.remove_prefix(1);
    painter.DrawFontTextCentred(screenY(y), line, true);
    return;
  }
  const int32_t width = painter.BackBufferWidth();
  // The same margin is used on both sides, so the column's right edge is width - left.
  const int32_t left = (width - host.ScaleLogicalX(textWidth_)) / 2;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t index = firstLine_ + k;
    if (index >= count) break;
    std::u16string_view line = lines_.Get(index);
    // The last line of a paragraph stays flush left; the others fill the
    // column.
    if (!line.empty() && line.front() == kLineEndMark) {
      line.remove_prefix(1);
      painter.DrawFontText(left, screenY(y), line, true);
    } else {
      painter.DrawJustifiedText(left, width - left, screenY(y), line, true);
    }
    y += gh;
  }
}

void TInstructionsScreen::KeyDown(TKeyCode& key, TShiftState shift) {
  // Scroll keys are tried first. Left and Right end here even when their arrow is hidden, so the
  // base class does not see them.
  if (const std::optional<int32_t> step =
          ScrollKeyStep(key, shift, firstLine_, visibleLines_, lines_.Count())) {
    ScrollBy(*step);
    return;
  }
  switch (key) {
    case platform::kKeyLeft:
      if (PrevGameArrow.Visible()) StepGame(-1);
      return;
    case platform::kKeyRight:
      if (NextGameArrow.Visible()) StepGame(1);
      return;
    default:
      break;
  }
  TGamePageScreen::KeyDown(key, shift);
}

void TInstructionsScreen::MouseWheel(int32_t wheelDelta) {
  if (wheelDelta == 0) return;
  // The wheel is passed on as a plain Up or Down key, so it follows the same scrolling rules; the
  // key is a local copy because KeyDown takes a reference.
  TKeyCode key = wheelDelta > 0 ? platform::kKeyUp : platform::kKeyDown;
  KeyDown(key, TShiftState{});
}

void TInstructionsScreen::ScrollBy(int32_t count) {
  firstLine_ =
      ClampFirstLine(static_cast<int64_t>(firstLine_) + count, lines_.Count(), visibleLines_);
  Manager().InvalidateAll();
  SetFocus(nullptr);
}
