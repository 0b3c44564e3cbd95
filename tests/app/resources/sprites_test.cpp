#include "app/resources/sprites.h"

#include <gtest/gtest.h>

namespace {

void Fill(TSpriteBitmap& bitmap, uint32_t value) {
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    for (int32_t x = 0; x < bitmap.Width(); ++x) bitmap.Row(y)[x] = value;
  }
}

}  // namespace

TEST(SpritesTest, IndexesFollowCreationAndRestartAfterClear) {
  TSpriteLayer layer;
  EXPECT_EQ(layer.Sprites.AddSprite().Index, 0);
  EXPECT_EQ(layer.Sprites.AddSprite().Index, 1);
  TSprite& third = layer.Sprites.AddSprite();
  EXPECT_EQ(third.Index, 2);
  EXPECT_EQ(layer.Sprites.GetSprite(2), &third);
  layer.Sprites.ClearSprites();
  EXPECT_EQ(layer.Sprites.Count(), 0);
  EXPECT_EQ(layer.Sprites.AddSprite().Index, 0);
  // Stale and unset indexes find nothing.
  EXPECT_EQ(layer.Sprites.GetSprite(2), nullptr);
  EXPECT_EQ(layer.Sprites.GetSprite(-1), nullptr);
}

TEST(SpritesTest, SetBitmapFormatSizesTheBitmap) {
  TSprite sprite;
  SetBitmapFormat(*sprite.Bitmap, 5, 3, 24);
  EXPECT_EQ(SpriteWidth(sprite), 5);
  EXPECT_EQ(SpriteHeight(sprite), 3);
  EXPECT_EQ(sprite.Bitmap->Format, 24);
  EXPECT_EQ(sprite.Bitmap->Row(2)[4], 0u);
  // Resizing keeps what stays inside.
  sprite.Bitmap->Row(1)[1] = 0x123456;
  SetBitmapFormat(*sprite.Bitmap, 2, 2, 24);
  EXPECT_EQ(sprite.Bitmap->Row(1)[1], 0x123456u);
}

TEST(SpritesTest, DrawsOpaqueOrColourKeyedAndClipped) {
  TSpriteBitmap target;
  SetBitmapFormat(target, 4, 4, 24);
  Fill(target, 0x00111111);
  TSprite sprite;
  SetBitmapFormat(*sprite.Bitmap, 2, 2, 24);
  Fill(*sprite.Bitmap, 0x00FF00FF);  // magenta: blue and red full
  sprite.Bitmap->Row(0)[0] = 0x00000000;
  sprite.TransparentColor = 0x00FF00FF;

  // Not transparent: a full rectangle, key colour included.
  DrawSprite(sprite, target, 1, 1);
  EXPECT_EQ(target.Row(1)[1], 0u);
  EXPECT_EQ(target.Row(2)[2], 0x00FF00FFu);
  EXPECT_EQ(target.Row(0)[0], 0x00111111u);

  Fill(target, 0x00111111);
  sprite.Transparent = true;
  DrawSprite(sprite, target, 1, 1);
  EXPECT_EQ(target.Row(1)[1], 0u);
  EXPECT_EQ(target.Row(2)[2], 0x00111111u);

  // The key is 0x00BBGGRR: a key of pure red hides pixels whose red byte is
  // full, not those whose blue byte is.
  Fill(*sprite.Bitmap, 0x00FF0000);  // red in memory order blue, green, red
  sprite.TransparentColor = 0x000000FF;
  Fill(target, 0x00111111);
  DrawSprite(sprite, target, 0, 0);
  EXPECT_EQ(target.Row(0)[0], 0x00111111u);

  // Partly or wholly outside the target: only the pixels that overlap it
  // are drawn.
  sprite.Transparent = false;
  struct TCase {
    int32_t x;
    int32_t y;
    int drawn;  // pixels of the target that change
  };
  const TCase cases[] = {{-1, -1, 1}, {3, 3, 1}, {3, -1, 1}, {-1, 2, 2}, {-5, 0, 0},
                         {0, 9, 0},   {4, 0, 0}, {0, -2, 0}, {-2147483647, 2147483647, 0},
                         {2147483647, -2147483647, 0}};
  for (const TCase& c : cases) {
    Fill(target, 0);
    DrawSprite(sprite, target, c.x, c.y);
    int drawn = 0;
    for (int32_t y = 0; y < 4; ++y) {
      for (int32_t x = 0; x < 4; ++x) drawn += target.Row(y)[x] == 0x00FF0000u ? 1 : 0;
    }
    EXPECT_EQ(drawn, c.drawn) << c.x << "," << c.y;
  }
  Fill(target, 0);
  DrawSprite(sprite, target, 3, -1);
  EXPECT_EQ(target.Row(0)[3], 0x00FF0000u);
  EXPECT_EQ(target.Row(1)[3], 0u);
}
