// The drawing operations through which every screen paints the back buffer:
// glyph runs of the bitmap font, sprites, rectangle copies and fills. Each
// one draws only when what it draws meets a dirty rectangle, so a screen may
// repaint its whole page on every frame and only the changed parts cost.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/resources/base_pictures.h"
#include "app/resources/bitmap_font.h"
#include "app/resources/logical_scale.h"
#include "app/resources/sprites.h"
#include "core/lists/rect.h"

// Colours are 0x00BBGGRR; pixels hold 0x00RRGGBB.
uint32_t ColourToPixel(uint32_t colour);

// Fills rect, clipped to the bitmap.
void FillBitmapRect(TSpriteBitmap& bitmap, const TRect& rect, uint32_t colour);
// Fills the parts of rect that no rectangle of covered overlaps.
void FillUncoveredRect(TSpriteBitmap& bitmap, const TRect& rect, std::span<const TRect> covered,
                       uint32_t colour);
// The source part of source into dest of target, stretched by nearest
// neighbour when the sizes differ. Pixels whose place lies outside target
// or outside clip, or whose source lies outside source, are left alone; an
// empty or inverted rectangle copies nothing.
void CopyBitmapRect(TSpriteBitmap& target, const TRect& dest, const TSpriteBitmap& source,
                    const TRect& sourceRect);
void CopyBitmapRect(TSpriteBitmap& target, const TRect& dest, const TSpriteBitmap& source,
                    const TRect& sourceRect, const TRect& clip);

// How far a painter writes. Only the dirty rectangles reach the window, so
// both put the same pixels there.
enum class TPaintScope : uint8_t {
  // ClearBackBuffer fills the dirty rectangles, and a draw writes only
  // where it meets them: a frame costs what changed.
  DirtyRectangles,
  // ClearBackBuffer fills the whole buffer, and a draw that meets a dirty
  // rectangle writes all of itself: the plain form, which the other is
  // checked against.
  WholeBuffer,
};

// Draws into one back buffer, checking every draw against the dirty list
// and reading sprites from the three layers by index. It keeps only
// references: the dirty list, the layers and the sprite-index variables are
// read afresh on every call, and the scale follows the back buffer's size.
class TScreenPainter {
 public:
  TScreenPainter(TSpriteBitmap& backBuffer, const std::vector<TRect>& dirtyRects,
                 const TSpriteLayer& menuLayer, const TSpriteLayer& backgroundLayer,
                 const TSpriteLayer& segmentLayer, const TFontInfo& font,
                 const int32_t& font0Sprite = Font0Sprite,
                 const int32_t& font1Sprite = Font1Sprite);
  virtual ~TScreenPainter() = default;
  TScreenPainter(const TScreenPainter&) = delete;
  TScreenPainter& operator=(const TScreenPainter&) = delete;

  void SetScope(TPaintScope scope) { scope_ = scope; }
  TPaintScope Scope() const { return scope_; }
  // The colour of this painter's ClearBackBuffer, once it has run: what is
  // marked dirty afterwards must be cleared with it before it is drawn.
  std::optional<uint32_t> ClearColour() const { return clearColour_; }

  TLogicalScale Scale() const { return TLogicalScale(backBuffer_.Width(), backBuffer_.Height()); }
  TFontMetrics Metrics() const { return TFontMetrics(font_, Scale()); }
  int32_t BackBufferWidth() const { return backBuffer_.Width(); }
  int32_t BackBufferHeight() const { return backBuffer_.Height(); }

  // Some dirty rectangle overlaps r; an empty r never does.
  bool IntersectsDirty(const TRect& r) const;
  bool SpriteMeetsDirty(int32_t x, int32_t y, const TSprite& sprite) const;

  // Measuring, all in back-buffer pixels.
  int32_t GlyphTextWidth(std::u16string_view text) const { return Metrics().GlyphTextWidth(text); }
  std::u16string EllipsisText(std::u16string_view text, int32_t maxWidth) const {
    return Metrics().EllipsisText(text, maxWidth);
  }
  void WidestCaption(int32_t& width, std::u16string_view key) const {
    Metrics().WidestCaption(width, key);
  }

  // Text in pixels; y is the top of the glyph cells. Glyphs are copied
  // opaquely, edge to edge; code units without a glyph take no room.
  void DrawGlyphs(int32_t fontSprite, int32_t x, int32_t y, std::u16string_view text);
  void DrawGlyphsRight(int32_t fontSprite, int32_t right, int32_t y, std::u16string_view text);
  // From the Font_1 picture when useFont1, else from Font_0.
  void DrawFontText(int32_t x, int32_t y, std::u16string_view text, bool useFont1);
  void DrawFontTextRight(int32_t right, int32_t y, std::u16string_view text, bool useFont1);
  void DrawFontTextCentredIn(int32_t left, int32_t right, int32_t y, std::u16string_view text,
                             bool useFont1);
  // Centred on the back buffer's width.
  void DrawFontTextCentred(int32_t y, std::u16string_view text, bool useFont1);
  // The words of one line (split at blanks and tabs) spread so that the
  // first starts at left and the last ends at right.
  void DrawJustifiedText(int32_t left, int32_t right, int32_t y, std::u16string_view text,
                         bool useFont1);

  // A menu sprite at a logical position; -1 centres it on that axis of the
  // back buffer. Transparent sprites keep their colour key.
  void DrawScreenSprite(int32_t x, int32_t y, int32_t spriteIndex);
  // Sprites at pixel positions, unscaled.
  void DrawMenuSpriteAt(int32_t x, int32_t y, int32_t spriteIndex);
  void DrawBackgroundSpriteAt(int32_t x, int32_t y, int32_t spriteIndex);
  void DrawSegmentSpriteAt(int32_t x, int32_t y, int32_t spriteIndex);
  // The source part of a sprite into dest of the back buffer, when dest
  // meets a dirty rectangle; stretched when the sizes differ.
  void CopyMenuSpriteRect(const TRect& dest, const TRect& source, int32_t spriteIndex);
  void CopyBackgroundSpriteRect(const TRect& dest, const TRect& source, int32_t spriteIndex);

  // Every dirty rectangle; the whole back buffer at once when it is all
  // dirty (or, in the whole-buffer scope, whatever is dirty).
  void ClearBackBuffer(uint32_t colour);
  void FillDirtyRect(const TRect& rect, uint32_t colour);

  // 0 x 0 for an index that names no sprite.
  void MenuSpriteSize(int32_t spriteIndex, int32_t& width, int32_t& height) const;
  static bool PointInScreenRect(int32_t x, int32_t y, const TRect& rect) {
    return PointInRect(rect, x, y);
  }

 private:
  bool IntersectsDirty64(int64_t left, int64_t top, int64_t right, int64_t bottom) const;
  // Calls draw(clip) for the parts of the area that dirty rectangles cover
  // (once for the whole area on the back buffer in the whole-buffer scope).
  template <class TDraw>
  void DrawWhereDirty(int64_t left, int64_t top, int64_t right, int64_t bottom, TDraw&& draw);
  void DrawGlyphRun(const TSprite* fontSprite, int64_t x, int64_t y, std::u16string_view text);
  void DrawLayerSprite(const TSpriteLayer& layer, int32_t x, int32_t y, int32_t spriteIndex);
  void CopyLayerSpriteRect(const TSpriteLayer& layer, const TRect& dest, const TRect& source,
                           int32_t spriteIndex);
  const TSprite* FontSprite(bool useFont1) const;

  TSpriteBitmap& backBuffer_;
  const std::vector<TRect>& dirtyRects_;
  const TSpriteLayer& menuLayer_;
  const TSpriteLayer& backgroundLayer_;
  const TSpriteLayer& segmentLayer_;
  const TFontInfo& font_;
  const int32_t& font0Sprite_;
  const int32_t& font1Sprite_;
  TPaintScope scope_ = TPaintScope::DirtyRectangles;
  std::optional<uint32_t> clearColour_;
};
