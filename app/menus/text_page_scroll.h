// What the scrolled text pages (the exit screen's help and the
// instructions) share: the text column, keeping the first shown line inside
// the text, the scroll keys and the place of the two scroll arrows.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/keys.h"

class TBitmapButton;
class TMenuHost;
class TUnicodeStringList;

// Joins the paragraphs in lines and wraps them to the text column,
// LogicalWidth - 140 logical units wide; returns that width.
int32_t WrapToTextColumn(TMenuHost& host, TUnicodeStringList& lines);

// first kept inside a text of lineCount lines that shows visibleLines: at
// most lineCount - visibleLines, at least 0.
int32_t ClampFirstLine(int64_t first, int32_t lineCount, int32_t visibleLines);

// How far a key scrolls a text shown from firstLine: Up and Down one line,
// Page Up and Page Down a page, Ctrl+Home and Ctrl+End to either end;
// nothing for any other key.
std::optional<int32_t> ScrollKeyStep(platform::TKeyCode key, platform::TShiftState shift,
                                     int32_t firstLine, int32_t visibleLines, int32_t lineCount);

// The arrows a third of the free width in from either side, above the
// bottom buttons of a logical logicalWidth x logicalHeight screen.
void LayOutScrollArrows(TBitmapButton& up, TBitmapButton& down, int32_t logicalWidth,
                        int32_t logicalHeight);
