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

  // Partly or wholly outside the target.
  sprite.Transparent = false;
  for (const auto& [x, y] : {std::pair{-1, -1}, std::pair{3, 3}, std::pair{-5, 0}, std::pair{0, 9},
                             std::pair{-2147483647, 2147483647}}) {
    Fill(target, 0);
    DrawSprite(sprite, target, x, y);
  }
  Fill(target, 0);
  DrawSprite(sprite, target, 3, -1);
  EXPECT_EQ(target.Row(0)[3], 0x00FF0000u);
  EXPECT_EQ(target.Row(1)[3], 0u);
}
