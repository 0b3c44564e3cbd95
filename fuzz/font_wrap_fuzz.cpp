// "Font.inf" files followed by a text: the font is parsed, the text measured,
// shortened, wrapped and drawn into a small back buffer. Every input must
// end without a crash, a hang or a read outside a picture, and every line
// must lie inside the text, in order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/resources/bitmap_font.h"
#include "app/resources/screen_drawing.h"
#include "app/resources/text_wrapping.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4 || size > (1 << 16)) return 0;
  // Byte 0: the back-buffer shape; byte 1: the width to wrap to; bytes 2-3:
  // the length of the font description; then the font, then UTF-16 text.
  const int32_t shapes[][2] = {{64, 48}, {80, 30}, {50, 90}, {1024, 768}};
  const int32_t* shape = shapes[data[0] & 3];
  const int32_t maxWidth = static_cast<int32_t>(data[1]) - 16;
  const size_t fontSize = std::min<size_t>(size - 4, data[2] | size_t{data[3]} << 8);
  const uint8_t* font = data + 4;
  TFontInfo info;
  ParseFontInfo(font, fontSize, info);
  std::u16string text;
  for (size_t i = 4 + fontSize; i + 1 < size; i += 2)
    text += static_cast<char16_t>(data[i] | data[i + 1] << 8);

  const TLogicalScale scale(shape[0], shape[1]);
  const TFontMetrics metrics(info, scale);
  TIntList starts;
  TIntList lengths;
  BreakLines(text, maxWidth, metrics, starts, lengths);
  if (starts.Count() != lengths.Count()) __builtin_trap();
  int64_t previousEnd = 0;
  for (int32_t k = 0; k < starts.Count(); ++k) {
    const int64_t start = starts.Get(k);
    const int64_t length = lengths.Get(k) < 0 ? -int64_t{lengths.Get(k)} : lengths.Get(k);
    if (start < previousEnd || start + length > static_cast<int64_t>(text.size())) __builtin_trap();
    previousEnd = start + length;
  }
  TUnicodeStringList lines;
  WrapTextToWidth(text, maxWidth, metrics, lines);
  if (lines.Count() != starts.Count()) __builtin_trap();
  const std::u16string shortened = metrics.EllipsisText(text, maxWidth);
  if (shortened.size() > text.size() + 1) __builtin_trap();

  // A font picture of its declared size when that is small, else a small one.
  TSpriteBitmap backBuffer;
  SetBitmapFormat(backBuffer, std::min(shape[0], 128), std::min(shape[1], 128), 32);
  TSpriteLayer menu, background, segments;
  TSprite& picture = menu.Sprites.AddSprite();
  const int64_t pictureWidth = scale.Scale(info.Header.PictureWidth);
  const int64_t pictureHeight = scale.Scale(info.Header.PictureHeight);
  // Sides from the file reach billions: each is bounded before the product.
  const bool small = pictureWidth > 0 && pictureHeight > 0 && pictureWidth <= 4096 &&
                     pictureHeight <= 4096 && pictureWidth * pictureHeight <= 4096;
  SetBitmapFormat(*picture.Bitmap, small ? static_cast<int32_t>(pictureWidth) : 7,
                  small ? static_cast<int32_t>(pictureHeight) : 5, 32);
  const std::vector<TRect> dirty = {MakeRect(0, 0, 20, 20), MakeRect(30, 10, 128, 128)};
  const int32_t fontSprite = 0;
  TScreenPainter painter(backBuffer, dirty, menu, background, segments, info, fontSprite,
                         fontSprite);
  int32_t y = -4;
  for (int32_t k = 0; k < lines.Count() && k < 64; ++k) {
    painter.DrawJustifiedText(-3, maxWidth, y, lines.Get(k), true);
    painter.DrawFontTextCentred(y + 1, lines.Get(k), false);
    y += 3;
  }
  painter.DrawFontTextRight(maxWidth, 5, shortened, true);
  return 0;
}
