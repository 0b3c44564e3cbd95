/*
 * Wraps a page's text, limits its first shown line, turns keys into scroll steps and places the
 * arrows. No state is kept here: the first line comes in as an argument. Wrapping has to come
 * first, since the line counts refer to wrapped lines, and a step may overshoot until
 * ClampFirstLine has limited the sum.
 */
#include "app/menus/text_page_scroll.h"

#include <string>

#include "app/menus/bitmap_button.h"
#include "app/menus/menu_screen.h"
#include "app/resources/text_wrapping.h"
#include "core/lists/unicode_string_list.h"

using platform::TShift;
using platform::TShiftState;

int32_t WrapToTextColumn(TMenuHost& host, TUnicodeStringList& lines) {
  // Taken before Clear, which would lose the text.
  const std::u16string text = lines.GetText();
  lines.Clear();
  const int32_t textWidth = host.LogicalWidth() - 140;
  WrapTextToWidth(text, host.ScaleLogicalX(textWidth), host.Metrics(), lines);
  return textWidth;
}

int32_t ClampFirstLine(int64_t first, int32_t lineCount, int32_t visibleLines) {
  const int64_t last = static_cast<int64_t>(lineCount) - visibleLines;
  if (first > last) first = last;
  // Tested last, so that a short text starts at 0: 5 lines with 20 visible give a last start of
  // -15.
  if (first < 0) first = 0;
  return static_cast<int32_t>(first);
}

std::optional<int32_t> ScrollKeyStep(platform::TKeyCode key, TShiftState shift, int32_t firstLine,
                                     int32_t visibleLines, int32_t lineCount) {
  const bool onlyCtrl = shift == TShiftState{TShift::Ctrl};
  switch (key) {
    case platform::kKeyUp:
      return -1;
    case platform::kKeyDown:
      return 1;
    case platform::kKeyPageUp:
      return -visibleLines;
    case platform::kKeyPageDown:
      return visibleLines;
    case platform::kKeyHome:
      if (onlyCtrl) return -firstLine;
      break;
    case platform::kKeyEnd:
      if (onlyCtrl) return lineCount - visibleLines - firstLine;
      break;
    default:
      break;
  }
  return std::nullopt;
}

void LayOutScrollArrows(TBitmapButton& up, TBitmapButton& down, int32_t logicalWidth,
                        int32_t logicalHeight) {
  // At width 640 the arrows start at 128 and 384.
  up.SetLeft((logicalWidth - 256) / 3);
  up.SetTop(logicalHeight - 80);
  down.SetLeft(logicalWidth - (logicalWidth - 256) / 3 - 128);
  down.SetTop(logicalHeight - 80);
}
