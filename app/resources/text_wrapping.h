// Breaking long texts into lines that fit a width in the bitmap font, with
// a mark on every line after which the text itself breaks (the last line of
// a paragraph), so that callers can justify all other lines.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "app/resources/bitmap_font.h"
#include "core/lists/unicode_string_list.h"

// A growable list of signed 32-bit integers.
class TIntList {
 public:
  TIntList() = default;
  virtual ~TIntList() = default;
  TIntList(const TIntList&) = delete;
  TIntList& operator=(const TIntList&) = delete;

  void Add(int32_t value);
  // A negative count counts as 0.
  void SetCount(int32_t count);
  // 0 for an index outside 0 .. Count - 1.
  int32_t Get(int32_t index) const;
  int32_t Count() const { return count_; }
  int32_t Capacity() const { return static_cast<int32_t>(items_.size()); }

 private:
  // Room for Count plus a step that grows with the list.
  void Grow();

  std::vector<int32_t> items_;
  int32_t count_ = 0;
};

// The prefix of marked lines in WrapTextToWidth's output.
inline constexpr char16_t kLineEndMark = u'~';

// One entry per line in both lists: the line's first code unit and its
// length, negated when the line ends where the text breaks (a line break or
// the text's end). Blanks are the soft break positions; CR, LF, CR LF and
// LF CR are hard breaks. A line always holds at least one code unit, so
// maxWidth grows to the widest code unit met.
void BreakLines(std::u16string_view text, int32_t maxWidth, const TFontMetrics& metrics,
                TIntList& starts, TIntList& lengths);

// Appends the lines of text to lines (which is not cleared), each marked
// line with kLineEndMark in front.
void WrapTextToWidth(std::u16string_view text, int32_t maxWidth, const TFontMetrics& metrics,
                     TUnicodeStringList& lines);
