// Drawing into the back buffer where it is dirty: glyph runs, sprites,
// rectangle copies and fills.
#include "app/resources/screen_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Paints one back buffer through a few shared steps. The free functions at the top clip and write
// pixels in a bitmap. The painter's public methods work out pixel positions and pass an area and a
// callback to DrawWhereDirty, which decides by scope whether the callback gets the dirty parts or
// the whole visible area as its clip. Text goes through DrawGlyphRun, sprites through
// DrawLayerSprite or CopyLayerSpriteRect. In a frame ClearBackBuffer has to run before the draws,
// because it paints over whatever the dirty rectangles hold.
uint32_t ColourToPixel(uint32_t colour) {
  return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

void FillBitmapRect(TSpriteBitmap& bitmap, const TRect& rect, uint32_t colour) {
  // Right and Bottom are exclusive: on a bitmap 8 pixels wide, a rect from column -5 to 10 and row
  // 2 to 4 fills columns 0 to 7 of rows 2 and 3.
  const int32_t left = std::max(rect.Left, 0);
  const int32_t top = std::max(rect.Top, 0);
  const int32_t right = std::min(rect.Right, bitmap.Width());
  const int32_t bottom = std::min(rect.Bottom, bitmap.Height());
  // Also catches a rect wholly outside the bitmap, where the clamped edges cross and std::fill
  // would get a reversed range.
  if (left >= right || top >= bottom) return;
  // Converted once for the whole fill; 0x00112233 is stored as 0x00332211, and the top byte is
  // dropped.
  const uint32_t pixel = ColourToPixel(colour);
  for (int32_t y = top; y < bottom; ++y)
    std::fill(bitmap.Row(y) + left, bitmap.Row(y) + right, pixel);
}

// Starts with rect as a single piece and cuts every covered rectangle out of all pieces left so
// far. The pieces never overlap, so no pixel is filled twice, and a repeated rectangle in covered
// finds nothing more to cut. With an empty covered list, rect is filled whole.
void FillUncoveredRect(TSpriteBitmap& bitmap, const TRect& rect, std::span<const TRect> covered,
                       uint32_t colour) {
  std::vector<TRect> parts{rect};
  std::vector<TRect> rest;
  for (const TRect& c : covered) {
    rest.clear();
    for (const TRect& p : parts) {
      TRect overlap;
      if (!IntersectRects(overlap, p, c)) {
        rest.push_back(p);
        continue;
      }
      // What is left of p: the bands above and below the overlap, then
      // the pieces beside it.
      if (p.Top < overlap.Top) rest.push_back(MakeRect(p.Left, p.Top, p.Right, overlap.Top));
      if (overlap.Bottom < p.Bottom)
        rest.push_back(MakeRect(p.Left, overlap.Bottom, p.Right, p.Bottom));
      if (p.Left < overlap.Left)
        rest.push_back(MakeRect(p.Left, overlap.Top, overlap.Left, overlap.Bottom));
      if (overlap.Right < p.Right)
        rest.push_back(MakeRect(overlap.Right, overlap.Top, p.Right, overlap.Bottom));
    }
    // The remainder becomes the input for the next covered rectangle; swapping lets both vectors
    // keep their storage.
    parts.swap(rest);
    if (parts.empty()) return;
  }
  for (const TRect& p : parts) FillBitmapRect(bitmap, p, colour);
}

namespace {

// A same-size copy of a w x h block from (sx, sy) of source to (dx, dy) of
// target, clipped to both bitmaps and to clip (target pixels). Every glyph
// of every dirty frame comes through here, so each row is one memcpy of its
// clipped span.
void CopyBlock(TSpriteBitmap& target, int64_t dx, int64_t dy, const TSpriteBitmap& source,
               int64_t sx, int64_t sy, int64_t w, int64_t h, const TRect& clip) {
  // The four bounds are offsets within the block, not bitmap coordinates, so one range serves
  // source and target alike. With dx = -3 and sx = 0, left is 3: source column 3 lands in target
  // column 0.
  const int64_t left = std::max({int64_t{0}, -dx, -sx, clip.Left - dx});
  const int64_t top = std::max({int64_t{0}, -dy, -sy, clip.Top - dy});
  const int64_t right = std::min({w, target.Width() - dx, source.Width() - sx, clip.Right - dx});
  const int64_t bottom =
      std::min({h, target.Height() - dy, source.Height() - sy, clip.Bottom - dy});
  // Has to come before the byte count, where a negative span would turn into a huge size_t.
  if (left >= right || top >= bottom) return;
  const size_t bytes = static_cast<size_t>(right - left) * sizeof(uint32_t);
  for (int64_t r = top; r < bottom; ++r) {
    // memcpy requires that the two spans do not overlap, so this cannot shift pixels within a
    // single row of one bitmap.
    std::memcpy(target.Row(static_cast<int32_t>(dy + r)) + (dx + left),
                source.Row(static_cast<int32_t>(sy + r)) + (sx + left), bytes);
  }
}

}  // namespace

void CopyBitmapRect(TSpriteBitmap& target, const TRect& dest, const TSpriteBitmap& source,
                    const TRect& sourceRect) {
  CopyBitmapRect(target, dest, source, sourceRect, MakeRect(0, 0, target.Width(), target.Height()));
}

void CopyBitmapRect(TSpriteBitmap& target, const TRect& dest, const TSpriteBitmap& source,
                    const TRect& sourceRect, const TRect& clip) {
  // Taken in 64 bits because the difference of two int32_t edges can need 33.
  const int64_t dw = int64_t{dest.Right} - dest.Left;
  const int64_t dh = int64_t{dest.Bottom} - dest.Top;
  const int64_t sw = int64_t{sourceRect.Right} - sourceRect.Left;
  const int64_t sh = int64_t{sourceRect.Bottom} - sourceRect.Top;
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  // Equal sizes would map every offset to itself in the stretching loop below, so the row copy
  // gives the same pixels for less work.
  if (dw == sw && dh == sh) {
    CopyBlock(target, dest.Left, dest.Top, source, sourceRect.Left, sourceRect.Top, dw, dh, clip);
    return;
  }
  // Nearest neighbour, each place from its offset in dest, so that a
  // clipped copy puts the same pixels where it writes. Offsets and sizes are
  // below 2^32, so their products fit unsigned 64 bits.
  const int64_t top = std::max<int64_t>({dest.Top, 0, clip.Top});
  const int64_t bottom = std::min<int64_t>({dest.Bottom, target.Height(), clip.Bottom});
  const int64_t left = std::max<int64_t>({dest.Left, 0, clip.Left});
  const int64_t right = std::min<int64_t>({dest.Right, target.Width(), clip.Right});
  for (int64_t y = top; y < bottom; ++y) {
    // y starts no higher than dest.Top, so the offset is never negative when cast to unsigned. The
    // largest offset, dh - 1, still maps below sh, so sy stays within sourceRect.
    const int64_t sy = sourceRect.Top +
                       static_cast<int64_t>(static_cast<uint64_t>(y - dest.Top) *
                                            static_cast<uint64_t>(sh) / static_cast<uint64_t>(dh));
    // Skips the row rather than ending the loop: rows above the source can be followed by rows
    // inside it.
    if (sy < 0 || sy >= source.Height()) continue;
    const uint32_t* s = source.Row(static_cast<int32_t>(sy));
    uint32_t* d = target.Row(static_cast<int32_t>(y));
    for (int64_t x = left; x < right; ++x) {
      // For sw = 4 and dw = 10, the offsets 0 to 9 read source columns 0, 0, 0, 1, 1, 2, 2, 2, 3,
      // 3.
      const int64_t sx =
          sourceRect.Left +
          static_cast<int64_t>(static_cast<uint64_t>(x - dest.Left) * static_cast<uint64_t>(sw) /
                               static_cast<uint64_t>(dw));
      if (sx >= 0 && sx < source.Width()) d[x] = s[sx];
    }
  }
}

// All arguments are bound by reference and must outlive the painter. That includes the two sprite
// indices, so pass variables there, not literals.
TScreenPainter::TScreenPainter(TSpriteBitmap& backBuffer, const std::vector<TRect>& dirtyRects,
                               const TSpriteLayer& menuLayer, const TSpriteLayer& backgroundLayer,
                               const TSpriteLayer& segmentLayer, const TFontInfo& font,
                               const int32_t& font0Sprite, const int32_t& font1Sprite)
    : backBuffer_(backBuffer),
      dirtyRects_(dirtyRects),
      menuLayer_(menuLayer),
      backgroundLayer_(backgroundLayer),
      segmentLayer_(segmentLayer),
      font_(font),
      font0Sprite_(font0Sprite),
      font1Sprite_(font1Sprite) {}

// Edges are exclusive, so rectangles that merely touch do not meet: columns 0 to 10 and 10 to 20
// give max 10 < min 10, which is false. An empty dirty rectangle matches nothing for the same
// reason.
bool TScreenPainter::IntersectsDirty64(int64_t left, int64_t top, int64_t right,
                                       int64_t bottom) const {
  for (const TRect& d : dirtyRects_) {
    if (std::max<int64_t>(left, d.Left) < std::min<int64_t>(right, d.Right) &&
        std::max<int64_t>(top, d.Top) < std::min<int64_t>(bottom, d.Bottom)) {
      return true;
    }
  }
  return false;
}

bool TScreenPainter::IntersectsDirty(const TRect& r) const {
  return IntersectsDirty64(r.Left, r.Top, r.Right, r.Bottom);
}

bool TScreenPainter::SpriteMeetsDirty(int32_t x, int32_t y, const TSprite& sprite) const {
  // The far edges are added in 64 bits, since a position near the int32_t limit plus the sprite's
  // size would overflow.
  return IntersectsDirty64(x, y, int64_t{x} + SpriteWidth(sprite),
                           int64_t{y} + SpriteHeight(sprite));
}

// draw may run not at all, once or several times for one call, so it must depend only on its clip
// and must not advance any state.
template <class TDraw>
void TScreenPainter::DrawWhereDirty(int64_t left, int64_t top, int64_t right, int64_t bottom,
                                    TDraw&& draw) {
  // Only the back buffer's pixels are ever copied to the window.
  const TRect area{static_cast<int32_t>(std::max<int64_t>(left, 0)),
                   static_cast<int32_t>(std::max<int64_t>(top, 0)),
                   static_cast<int32_t>(std::min<int64_t>(right, BackBufferWidth())),
                   static_cast<int32_t>(std::min<int64_t>(bottom, BackBufferHeight()))};
  if (area.Left >= area.Right || area.Top >= area.Bottom) return;
  if (scope_ == TPaintScope::WholeBuffer) {
    if (IntersectsDirty64(left, top, right, bottom)) draw(area);
    return;
  }
  // Overlapping rectangles draw their common part twice; every draw puts
  // the same pixels wherever it writes, so that changes nothing.
  for (const TRect& d : dirtyRects_) {
    TRect part;
    if (!IntersectRects(part, area, d)) continue;
    draw(part);
    // This rectangle covered the whole visible area, so the remaining ones could only repeat
    // pixels.
    if (part == area) return;
  }
}

// x is the pen position and moves by one cell width per glyph. It is 64 bits wide so that
// right-aligned or centred text may start left of the buffer and long text may run past it. Text
// is looked up one UTF-16 unit at a time, so a surrogate pair counts as two units.
void TScreenPainter::DrawGlyphRun(const TSprite* fontSprite, int64_t x, int64_t y,
                                  std::u16string_view text) {
  if (fontSprite == nullptr) return;
  const TSpriteBitmap& picture = *fontSprite->Bitmap;
  const TLogicalScale scale = Scale();
  for (const char16_t c : text) {
    const int32_t g = FindGlyph(font_, c);
    if (g < 0) continue;
    // The cell's size serves for both source and target, so glyphs are never stretched here.
    const TGlyphCell cell =
        GlyphCell(font_.FontGlyphs[static_cast<size_t>(g)], font_.Header.GlyphHeight, scale);
    // The callback captures x by reference and runs before x moves on; keep the advance after this
    // call.
    DrawWhereDirty(x, y, x + cell.Width, y + cell.Height, [&](const TRect& clip) {
      CopyBlock(backBuffer_, x, y, picture, cell.SourceLeft, cell.SourceTop, cell.Width,
                cell.Height, clip);
    });
    // The next glyph starts after this one, drawn or not.
    x += cell.Width;
  }
}

void TScreenPainter::DrawGlyphs(int32_t fontSprite, int32_t x, int32_t y,
                                std::u16string_view text) {
  DrawGlyphRun(menuLayer_.Sprites.GetSprite(fontSprite), x, y, text);
}

void TScreenPainter::DrawGlyphsRight(int32_t fontSprite, int32_t right, int32_t y,
                                     std::u16string_view text) {
  // With right = 200 and a width of 60 the run starts at 140 and its last column is 199. This
  // relies on GlyphTextWidth adding up the same cell widths by which DrawGlyphRun advances.
  DrawGlyphRun(menuLayer_.Sprites.GetSprite(fontSprite), int64_t{right} - GlyphTextWidth(text), y,
               text);
}

const TSprite* TScreenPainter::FontSprite(bool useFont1) const {
  return menuLayer_.Sprites.GetSprite(useFont1 ? font1Sprite_ : font0Sprite_);
}

void TScreenPainter::DrawFontText(int32_t x, int32_t y, std::u16string_view text, bool useFont1) {
  DrawGlyphRun(FontSprite(useFont1), x, y, text);
}

void TScreenPainter::DrawFontTextRight(int32_t right, int32_t y, std::u16string_view text,
                                       bool useFont1) {
  DrawGlyphRun(FontSprite(useFont1), int64_t{right} - GlyphTextWidth(text), y, text);
}

void TScreenPainter::DrawFontTextCentredIn(int32_t left, int32_t right, int32_t y,
                                           std::u16string_view text, bool useFont1) {
  // Between 100 and 200, a width of 61 starts at 100 + 39 / 2 = 119. Text wider than the span
  // spills over both sides: a width of 131 starts at 100 - 15 = 85.
  const int64_t x = int64_t{left} + (int64_t{right} - left - GlyphTextWidth(text)) / 2;
  DrawGlyphRun(FontSprite(useFont1), x, y, text);
}

void TScreenPainter::DrawFontTextCentred(int32_t y, std::u16string_view text, bool useFont1) {
  const int64_t x = (int64_t{BackBufferWidth()} - GlyphTextWidth(text)) / 2;
  DrawGlyphRun(FontSprite(useFont1), x, y, text);
}

// Measures all words first, because the gap depends on their total width, then draws them in a
// second pass.
void TScreenPainter::DrawJustifiedText(int32_t left, int32_t right, int32_t y,
                                       std::u16string_view text, bool useFont1) {
  if (text.empty()) return;
  struct TWord {
    // A view into the caller's text, valid only during this call.
    std::u16string_view Text;
    int32_t Width;
  };
  std::vector<TWord> words;
  int64_t total = 0;
  const auto isSeparator = [](char16_t c) { return c == u' ' || c == u'\t'; };
  // A run of separators counts as one break, and those at either end of the line add nothing.
  for (size_t i = 0; i < text.size();) {
    if (isSeparator(text[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && !isSeparator(text[end])) ++end;
    const std::u16string_view word = text.substr(i, end - i);
    words.push_back(TWord{word, GlyphTextWidth(word)});
    total += words.back().Width;
    i = end;
  }
  if (words.empty()) return;
  // Words of 30, 20 and 25 pixels between 0 and 100 leave 25 for two gaps, 12.5 each, and start at
  // 0, 42 and 75. Words too wide for the line make the gap negative and overlap. A single word
  // takes the other branch, which avoids dividing by zero; it is drawn at left.
  const double gap = words.size() > 1 ? static_cast<double>(int64_t{right} - left - total) /
                                            static_cast<double>(words.size() - 1)
                                      : static_cast<double>(GlyphTextWidth(u" "));
  double x = left;
  for (size_t k = 0; k < words.size(); ++k) {
    // The last word ends exactly at right.
    if (k + 1 == words.size() && words.size() > 1)
      x = static_cast<double>(int64_t{right} - words[k].Width);
    // Only the drawn position is cut to whole pixels; x keeps its fraction, so rounding does not
    // build up from word to word.
    DrawGlyphRun(FontSprite(useFont1), static_cast<int64_t>(std::trunc(x)), y, words[k].Text);
    x += words[k].Width + gap;
  }
}

void TScreenPainter::DrawLayerSprite(const TSpriteLayer& layer, int32_t x, int32_t y,
                                     int32_t spriteIndex) {
  const TSprite* sprite = layer.Sprites.GetSprite(spriteIndex);
  if (sprite == nullptr) return;
  // The sprite's position is passed on unclipped beside the clip, so each dirty part shows the
  // matching piece of the picture.
  DrawWhereDirty(x, y, int64_t{x} + SpriteWidth(*sprite), int64_t{y} + SpriteHeight(*sprite),
                 [&](const TRect& clip) { DrawSprite(*sprite, backBuffer_, x, y, clip); });
}

void TScreenPainter::DrawScreenSprite(int32_t x, int32_t y, int32_t spriteIndex) {
  const TSprite* sprite = menuLayer_.Sprites.GetSprite(spriteIndex);
  if (sprite == nullptr) return;
  const TLogicalScale scale = Scale();
  // Only the position is scaled; the sprite's size already counts in pixels. A 300-pixel sprite on
  // a buffer 1024 wide is centred at 362. Other negative values are scaled like any position.
  const int32_t px =
      x == -1 ? static_cast<int32_t>((int64_t{BackBufferWidth()} - SpriteWidth(*sprite)) / 2)
              : scale.ScaleLogicalX(x);
  const int32_t py =
      y == -1 ? static_cast<int32_t>((int64_t{BackBufferHeight()} - SpriteHeight(*sprite)) / 2)
              : scale.ScaleLogicalY(y);
  DrawLayerSprite(menuLayer_, px, py, spriteIndex);
}

void TScreenPainter::DrawMenuSpriteAt(int32_t x, int32_t y, int32_t spriteIndex) {
  DrawLayerSprite(menuLayer_, x, y, spriteIndex);
}

void TScreenPainter::DrawBackgroundSpriteAt(int32_t x, int32_t y, int32_t spriteIndex) {
  DrawLayerSprite(backgroundLayer_, x, y, spriteIndex);
}

void TScreenPainter::DrawSegmentSpriteAt(int32_t x, int32_t y, int32_t spriteIndex) {
  DrawLayerSprite(segmentLayer_, x, y, spriteIndex);
}

void TScreenPainter::CopyLayerSpriteRect(const TSpriteLayer& layer, const TRect& dest,
                                         const TRect& source, int32_t spriteIndex) {
  const TSprite* sprite = layer.Sprites.GetSprite(spriteIndex);
  if (sprite == nullptr) return;
  // The callback gets the full dest as well as the clip, because the stretch is computed from
  // dest; parts drawn separately therefore join without a seam. CopyBitmapRect tests no colour
  // key, so every source pixel it reaches is copied as it is.
  DrawWhereDirty(dest.Left, dest.Top, dest.Right, dest.Bottom, [&](const TRect& clip) {
    CopyBitmapRect(backBuffer_, dest, *sprite->Bitmap, source, clip);
  });
}

void TScreenPainter::CopyMenuSpriteRect(const TRect& dest, const TRect& source,
                                        int32_t spriteIndex) {
  CopyLayerSpriteRect(menuLayer_, dest, source, spriteIndex);
}

void TScreenPainter::CopyBackgroundSpriteRect(const TRect& dest, const TRect& source,
                                              int32_t spriteIndex) {
  CopyLayerSpriteRect(backgroundLayer_, dest, source, spriteIndex);
}

void TScreenPainter::ClearBackBuffer(uint32_t colour) {
  // Recorded even when the dirty list is empty and no pixel is filled.
  clearColour_ = colour;
  const TRect whole = MakeRect(0, 0, BackBufferWidth(), BackBufferHeight());
  // Looks for one rectangle equal to the buffer. Several that merely add up to it are filled one
  // by one, with the same result.
  if (scope_ == TPaintScope::WholeBuffer ||
      std::find(dirtyRects_.begin(), dirtyRects_.end(), whole) != dirtyRects_.end()) {
    FillBitmapRect(backBuffer_, whole, colour);
    return;
  }
  for (const TRect& d : dirtyRects_) FillBitmapRect(backBuffer_, d, colour);
}

void TScreenPainter::FillDirtyRect(const TRect& rect, uint32_t colour) {
  // The clip already lies within rect, so filling the clip alone is enough.
  DrawWhereDirty(rect.Left, rect.Top, rect.Right, rect.Bottom,
                 [&](const TRect& clip) { FillBitmapRect(backBuffer_, clip, colour); });
}

void TScreenPainter::MenuSpriteSize(int32_t spriteIndex, int32_t& width, int32_t& height) const {
  const TSprite* sprite = menuLayer_.Sprites.GetSprite(spriteIndex);
  // Both outputs are set in either case, so no earlier value of the caller's survives.
  width = sprite != nullptr ? SpriteWidth(*sprite) : 0;
  height = sprite != nullptr ? SpriteHeight(*sprite) : 0;
}
