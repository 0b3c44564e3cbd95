// Line breaking for the bitmap font: one pass over the text, each distinct
// code unit measured once.
#include "app/resources/text_wrapping.h"

#include <algorithm>
#include <limits>
#include <string>

void TIntList::Grow() {
  const int32_t capacity = Capacity();
  const int32_t step = capacity > 64 ? capacity / 4 : capacity > 8 ? 16 : 4;
  items_.resize(static_cast<size_t>(count_) + static_cast<size_t>(step));
}

void TIntList::Add(int32_t value) {
  ++count_;
  if (count_ > Capacity()) Grow();
  items_[static_cast<size_t>(count_ - 1)] = value;
}

void TIntList::SetCount(int32_t count) {
  count_ = std::max(count, 0);
  if (count_ > Capacity()) Grow();
}

int32_t TIntList::Get(int32_t index) const {
  if (index < 0 || index >= count_) return 0;
  return items_[static_cast<size_t>(index)];
}

namespace {

constexpr char16_t kCr = 13;
constexpr char16_t kLf = 10;
constexpr char16_t kBlank = 32;

// Widths of code units for one BreakLines call, indexed by the unit itself
// so that no search is needed.
class TWidthCache {
 public:
  explicit TWidthCache(const TFontMetrics& metrics)
      : metrics_(metrics), widths_(size_t{1} << 16, kUnmeasured) {}

  // The unit's width; the first time a unit is measured, maxWidth grows to
  // it, so that every line can hold one unit.
  int64_t Width(char16_t c, int64_t& maxWidth) {
    int64_t& width = widths_[c];
    if (width == kUnmeasured) {
      width = TLogicalScale::Clamp32(metrics_.CodeWidth(c));
      maxWidth = std::max(maxWidth, width);
    }
    return width;
  }

 private:
  static constexpr int64_t kUnmeasured = std::numeric_limits<int64_t>::min();

  const TFontMetrics& metrics_;
  std::vector<int64_t> widths_;
};

}  // namespace

void BreakLines(std::u16string_view text, int32_t maxWidth, const TFontMetrics& metrics,
                TIntList& starts, TIntList& lengths) {
  starts.SetCount(0);
  lengths.SetCount(0);
  // Line records are 32-bit; anything beyond cannot be described.
  const int32_t length =
      static_cast<int32_t>(std::min<size_t>(text.size(), std::numeric_limits<int32_t>::max()));
  if (length == 0) return;

  TWidthCache cache(metrics);
  int64_t width = maxWidth;
  int32_t i = 0;
  int32_t lineStart = 0;
  int32_t lastBreak = -1;
  int64_t lineWidth = 0;
  bool hard = false;
  const auto append = [&](int32_t start, int32_t count) {
    starts.Add(start);
    lengths.Add(count);
  };

  while (i < length) {
    const char16_t c = text[static_cast<size_t>(i)];
    if (c == kCr || c == kLf) {
      hard = true;
      lastBreak = i;
      // CR LF and LF CR are one break each.
      const char16_t pair = c == kCr ? kLf : kCr;
      if (i + 1 < length && text[static_cast<size_t>(i) + 1] == pair) ++i;
    } else if (c == kBlank) {
      lastBreak = i;
    }
    ++i;
    lineWidth += cache.Width(c, width);
    if (!hard && lineWidth <= width) continue;

    if (lastBreak < lineStart) {
      // No break position in the line: cut before the unit that overflows.
      --i;
      append(lineStart, i - lineStart);
      lastBreak = i - 1;
      lineStart = i;
      lineWidth = 0;
    } else {
      append(lineStart, hard ? -(lastBreak - lineStart) : lastBreak - lineStart);
      int32_t next = i;
      if (!hard) {
        // The blanks at a soft break, up to one past the scan position,
        // belong to neither line; a longer run starts the next line.
        next = lastBreak;
        while (next <= i && next < length && text[static_cast<size_t>(next)] == kBlank) ++next;
      }
      lineStart = next;
      lineWidth = 0;
      if (lineStart > i) {
        // The skipped blank not scanned yet is not scanned at all.
        i = lineStart;
      } else {
        for (int32_t k = lineStart; k < i; ++k)
          lineWidth += cache.Width(text[static_cast<size_t>(k)], width);
      }
      lastBreak = lineStart - 1;
    }
    hard = false;
  }
  if (lineStart != length) append(lineStart, -(length - lineStart));
}

void WrapTextToWidth(std::u16string_view text, int32_t maxWidth, const TFontMetrics& metrics,
                     TUnicodeStringList& lines) {
  TIntList starts;
  TIntList lengths;
  BreakLines(text, maxWidth, metrics, starts, lengths);
  std::u16string line;
  for (int32_t k = 0; k < starts.Count(); ++k) {
    const int32_t count = lengths.Get(k);
    line.clear();
    if (count < 0) line += kLineEndMark;
    line += text.substr(static_cast<size_t>(starts.Get(k)),
                        static_cast<size_t>(count < 0 ? -count : count));
    lines.Add(line);
  }
}
