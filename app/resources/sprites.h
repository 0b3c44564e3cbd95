// Sprites: pictures at their final size in back-buffer pixels, with an
// optional colour key, kept in layers and addressed by their index there.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/lists/rect.h"

// A plain 32-bit picture, rows top-down, each pixel 0x00RRGGBB in memory
// order blue, green, red, 0. Sprites, the scratch bitmap of the picture
// loader and the back buffer all have this form.
class TSpriteBitmap {
 public:
  TSpriteBitmap() = default;
  virtual ~TSpriteBitmap() = default;
  TSpriteBitmap(const TSpriteBitmap&) = delete;
  TSpriteBitmap& operator=(const TSpriteBitmap&) = delete;

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  // Sizes keep the pixels that stay inside; new pixels are black. A
  // negative size counts as 0.
  void SetWidth(int32_t width);
  void SetHeight(int32_t height);

  uint32_t* Row(int32_t y) { return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_); }
  const uint32_t* Row(int32_t y) const {
    return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
  }

  // The bitmap's own extra field, the pixel format it was given.
  int32_t Format = 0;

 private:
  void Resize(int32_t width, int32_t height);

  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<uint32_t> pixels_;
};

// Sets the width, then the height, then the extra field.
void SetBitmapFormat(TSpriteBitmap& bitmap, int32_t width, int32_t height, int32_t value);

class TSprite {
 public:
  TSprite() : Bitmap(std::make_unique<TSpriteBitmap>()) {}
  virtual ~TSprite() = default;
  TSprite(const TSprite&) = delete;
  TSprite& operator=(const TSprite&) = delete;

  const std::unique_ptr<TSpriteBitmap> Bitmap;
  int32_t Index = 0;
  bool Transparent = false;
  uint32_t TransparentColor = 0;  // 0x00BBGGRR
};

// Owns its sprites, in index order.
class TSpriteList {
 public:
  TSpriteList() = default;
  virtual ~TSpriteList();
  TSpriteList(const TSpriteList&) = delete;
  TSpriteList& operator=(const TSpriteList&) = delete;

  // A new sprite at the end; its Index is its position.
  TSprite& AddSprite();
  // Frees every sprite; indexes start again at 0.
  void ClearSprites();
  // The sprite at index, or null for -1 and every other index out of range.
  TSprite* GetSprite(int32_t index) const;
  int32_t Count() const { return static_cast<int32_t>(sprites_.size()); }

 private:
  std::vector<std::unique_ptr<TSprite>> sprites_;
};

class TSpriteLayer {
 public:
  TSpriteLayer() = default;
  virtual ~TSpriteLayer() = default;
  TSpriteLayer(const TSpriteLayer&) = delete;
  TSpriteLayer& operator=(const TSpriteLayer&) = delete;

  TSpriteList Sprites;
};

int32_t SpriteWidth(const TSprite& sprite);
int32_t SpriteHeight(const TSprite& sprite);

// Draws the sprite unscaled with its top-left corner at (x, y), clipped to
// the target; a transparent sprite leaves the target where its pixels have
// its colour key.
void DrawSprite(const TSprite& sprite, TSpriteBitmap& target, int32_t x, int32_t y);
// The same, writing only inside clip (target pixels).
void DrawSprite(const TSprite& sprite, TSpriteBitmap& target, int32_t x, int32_t y,
                const TRect& clip);
