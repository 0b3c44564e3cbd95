// Sprite bitmaps, lists and the colour-keyed draw.
#include "app/resources/sprites.h"

#include <algorithm>
#include <cstring>

// Keeps sprite pixels in one row-by-row vector per bitmap, sprites in an indexed list, and copies
// a sprite into a target bitmap. Both size setters go through Resize, which moves the kept pixels
// into a new buffer. The short DrawSprite passes the whole target as clip to the long one, which
// cuts the rectangle first and then copies row by row.
void TSpriteBitmap::Resize(int32_t width, int32_t height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  const int32_t keepWidth = std::min(width, width_);
  const int32_t keepHeight = std::min(height, height_);
  for (int32_t y = 0; y < keepHeight; ++y) {
    // Row(y) still steps by the old width_, the destination by the new width, so the members may
    // change only after this loop.
    std::memcpy(pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width), Row(y),
                static_cast<size_t>(keepWidth) * 4);
  }
  pixels_ = std::move(pixels);
  width_ = width;
  height_ = height;
}

void TSpriteBitmap::SetWidth(int32_t width) { Resize(width, height_); }

void TSpriteBitmap::SetHeight(int32_t height) { Resize(width_, height); }

void SetBitmapFormat(TSpriteBitmap& bitmap, int32_t width, int32_t height, int32_t value) {
  bitmap.SetWidth(width);
  bitmap.SetHeight(height);
  bitmap.Format = value;
}

TSpriteList::~TSpriteList() { ClearSprites(); }

TSprite& TSpriteList::AddSprite() {
  sprites_.push_back(std::make_unique<TSprite>());
  TSprite& sprite = *sprites_.back();
  sprite.Index = static_cast<int32_t>(sprites_.size()) - 1;
  return sprite;
}

void TSpriteList::ClearSprites() {
  // In list order, as the sprites were made.
  for (auto& sprite : sprites_) sprite.reset();
  sprites_.clear();
}

TSprite* TSpriteList::GetSprite(int32_t index) const {
  if (index < 0 || index >= Count()) return nullptr;
  // The pointer stays valid while the list grows, since the vector holds pointers and not sprites;
  // ClearSprites ends it.
  return sprites_[static_cast<size_t>(index)].get();
}

int32_t SpriteWidth(const TSprite& sprite) { return sprite.Bitmap->Width(); }

int32_t SpriteHeight(const TSprite& sprite) { return sprite.Bitmap->Height(); }

void DrawSprite(const TSprite& sprite, TSpriteBitmap& target, int32_t x, int32_t y) {
  DrawSprite(sprite, target, x, y, MakeRect(0, 0, target.Width(), target.Height()));
}

void DrawSprite(const TSprite& sprite, TSpriteBitmap& target, int32_t x, int32_t y,
                const TRect& clip) {
  const TSpriteBitmap& source = *sprite.Bitmap;
  const int64_t left = std::max<int64_t>({x, 0, clip.Left});
  const int64_t top = std::max<int64_t>({y, 0, clip.Top});
  // The sums are 64-bit so that an x or y near the 32-bit limit cannot wrap. Right and bottom are
  // exclusive.
  const int64_t right =
      std::min<int64_t>({int64_t{x} + source.Width(), target.Width(), clip.Right});
  const int64_t bottom =
      std::min<int64_t>({int64_t{y} + source.Height(), target.Height(), clip.Bottom});
  // Must come before count: a negative difference would turn into a huge size_t.
  if (left >= right || top >= bottom) return;
  const size_t count = static_cast<size_t>(right - left);
  // The key as a pixel: 0x00BBGGRR turned into blue, green, red in memory.
  const uint32_t c = sprite.TransparentColor;
  // For example 0x00112233 gives the key 0x00332211.
  const uint32_t key = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
  // Runs for every sprite of every dirty frame: whole rows by memcpy when
  // opaque, one compare per pixel when keyed.
  for (int64_t row = top; row < bottom; ++row) {
    // With x = -5 and left = 0 the row is read from its pixel 5.
    const uint32_t* s = source.Row(static_cast<int32_t>(row - y)) + (left - x);
    uint32_t* d = target.Row(static_cast<int32_t>(row)) + left;
    if (!sprite.Transparent) {
      std::memcpy(d, s, count * 4);
      continue;
    }
    for (size_t i = 0; i < count; ++i) {
      // The top byte takes no part in the match but is copied with the pixel.
      if ((s[i] & 0xFFFFFF) != key) d[i] = s[i];
    }
  }
}
