// The scalers and the rule that picks one.
#include "app/resources/picture_scaling.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/errors/fatal_error.h"

namespace {

uint32_t LoadPixel(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

void StorePixel(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// Storage row r: counted from the first row in memory, whatever the
// orientation (the bottom row of a bottom-up picture).
const uint8_t* StorageRow(const TPixelBuffer& buffer, int64_t r) { return buffer.Memory + r * buffer.Stride; }
uint8_t* StorageRow(TPixelBuffer& buffer, int64_t r) { return buffer.Memory + r * buffer.Stride; }

int32_t ClampIndex(int64_t j, int32_t last) {
  if (j <= 0) return 0;
  if (j >= last) return last;
  return static_cast<int32_t>(j);
}

int32_t RoundToEven(float value) { return static_cast<int32_t>(std::nearbyintf(value)); }

bool IsScalable(const TPixelBuffer& buffer) { return buffer.BitsPerPixel == 32 && buffer.Memory != nullptr; }

// Each pixel of the segment picture ANDed with the background pixel under
// it, so that its white takes the background's colour. Positions outside the
// background are left alone.
void AndWithBackground(TPixelBuffer& work, const TSegmentRect& rect, const TPixelBuffer& background) {
  if (work.Width <= 0 || work.Height <= 0 || !IsScalable(background)) return;
  for (int32_t y = 0; y < work.Height; ++y) {
    const int64_t by = rect.Top + int64_t{rect.Height} * y / work.Height;
    if (by < 0 || by >= background.Height) continue;
    uint8_t* row = work.Row(y);
    const uint8_t* backgroundRow = background.Row(static_cast<int32_t>(by));
    for (int32_t x = 0; x < work.Width; ++x) {
      const int64_t bx = rect.Left + int64_t{rect.Width} * x / work.Width;
      if (bx < 0 || bx >= background.Width) continue;
      StorePixel(row + 4 * x, LoadPixel(row + 4 * x) & LoadPixel(backgroundRow + 4 * bx));
    }
  }
}

// A non-zero mask pixel next to a zero one (eight neighbours, inside the
// picture) becomes zero; decided on a copy, so erosion goes one pixel deep.
bool ErodeMask(TPixelBuffer& mask) {
  TPixelBuffer original;
  if (!CopyPixelBuffer(mask, original)) return false;
  const int32_t w = mask.Width;
  const int32_t h = mask.Height;
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* out = mask.Row(y);
    for (int32_t x = 0; x < w; ++x) {
      if (LoadPixel(original.Row(y) + 4 * x) == 0) continue;
      bool nearZero = false;
      for (int32_t ny = std::max(y - 1, 0); ny <= std::min(y + 1, h - 1) && !nearZero; ++ny) {
        const uint8_t* row = original.Row(ny);
        for (int32_t nx = std::max(x - 1, 0); nx <= std::min(x + 1, w - 1); ++nx) {
          if (LoadPixel(row + 4 * nx) == 0) {
            nearZero = true;
            break;
          }
        }
      }
      if (nearZero) StorePixel(out + 4 * x, 0);
    }
  }
  return true;
}

void RestoreTransparentWhite(TPixelBuffer& dest, const TPixelBuffer& mask) {
  for (int32_t y = 0; y < dest.Height; ++y) {
    uint8_t* row = dest.Row(y);
    const uint8_t* maskRow = mask.Row(y);
    for (int32_t x = 0; x < dest.Width; ++x) {
      if (LoadPixel(maskRow + 4 * x) != 0) StorePixel(row + 4 * x, 0x00FFFFFF);
    }
  }
}

}  // namespace

float BSplineFilter(float x) {
  const float t = std::fabs(x);
  if (t < 1.0f) return t * t * t / 2.0f - t * t + 2.0f / 3.0f;
  if (t < 2.0f) {
    const float u = 2.0f - t;
    return u * u * u / 6.0f;
  }
  return 0.0f;
}

std::vector<TContributorList> ComputeContributors(int32_t destSize, int32_t sourceSize, int32_t sourceStart,
                                                  int32_t sourceEnd) {
  if (sourceSize <= 0) return {};
  std::vector<TContributorList> lists(static_cast<size_t>(std::max(destSize, 0)));
  if (destSize <= 1 || sourceStart >= sourceEnd) return lists;
  const int32_t last = sourceSize - 1;
  const float scale = static_cast<float>(destSize) / static_cast<float>(sourceEnd - sourceStart);
  const float step = 1.0f / scale;
  const bool reducing = scale < 1.0f;
  const float width = reducing ? 1.0f / scale : 1.0f;
  for (int32_t i = 0; i < destSize; ++i) {
    TContributorList& list = lists[static_cast<size_t>(i)];
    const float centre = static_cast<float>(i) * step + static_cast<float>(sourceStart);
    const int64_t first = static_cast<int64_t>(std::floor(centre - width));
    const int64_t end = static_cast<int64_t>(std::ceil(centre + width));
    float sum = 0.0f;
    for (int64_t j = first; j <= end; ++j) {
      const float distance = centre - static_cast<float>(j);
      const int32_t weight = reducing ? RoundToEven(BSplineFilter(distance * scale) * 256.0f * scale)
                                      : RoundToEven(BSplineFilter(distance) * 256.0f);
      if (weight == 0) continue;
      list.push_back(TContributor{ClampIndex(j, last), weight});
      sum += static_cast<float>(weight) / 256.0f;
    }
    if (reducing && sum > 0.0f && sum != 1.0f) {
      const float factor = 1.0f / sum;
      for (TContributor& c : list) c.Weight = RoundToEven(static_cast<float>(c.Weight) * factor);
    }
  }
  return lists;
}

void ScaleNearest(const TPixelBuffer& source, TPixelBuffer& dest) {
  const int32_t dw = dest.Width;
  const int32_t dh = dest.Height;
  if (dw <= 0 || dh <= 0 || source.Width <= 0 || source.Height <= 0) return;
  std::vector<int32_t> columns(static_cast<size_t>(dw));
  for (int32_t x = 0; x < dw; ++x) columns[static_cast<size_t>(x)] = static_cast<int32_t>(int64_t{source.Width} * x / dw);
  // Every picture passes here with quality off: one table look-up and one
  // 32-bit copy per pixel.
  for (int32_t y = 0; y < dh; ++y) {
    const uint8_t* s = source.Row(static_cast<int32_t>(int64_t{source.Height} * y / dh));
    uint8_t* d = dest.Row(y);
    for (int32_t x = 0; x < dw; ++x) std::memcpy(d + 4 * x, s + 4 * columns[static_cast<size_t>(x)], 4);
  }
}

void ScaleBilinear(const TPixelBuffer& source, TPixelBuffer& dest) {
  const int32_t sw = source.Width;
  const int32_t sh = source.Height;
  const int32_t dw = dest.Width;
  const int32_t dh = dest.Height;
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  const int64_t stepX = (int64_t{sw - 1} * 65536) / dw;
  const int64_t stepY = (int64_t{sh - 1} * 65536) / dh;
  struct TColumn {
    int32_t Left;   // byte offset of c0
    int32_t Right;  // byte offset of c1
    uint32_t Fraction;
  };
  std::vector<TColumn> columns(static_cast<size_t>(dw));
  for (int32_t i = 0; i < dw; ++i) {
    const int64_t fx = i * stepX;
    const int32_t c0 = static_cast<int32_t>(fx >> 16);
    const int32_t c1 = c0 >= sw - 1 ? c0 : c0 + 1;
    columns[static_cast<size_t>(i)] = TColumn{4 * c0, 4 * c1, static_cast<uint32_t>(fx & 65535)};
  }
  // Most pictures are enlarged on wide screens, so this runs over every
  // destination pixel: weights per column precomputed, unsigned 32-bit
  // products (F x W0 exceeds the signed range), three channels unrolled.
  for (int32_t j = 0; j < dh; ++j) {
    const int64_t fy = j * stepY;
    const int32_t r0 = static_cast<int32_t>(fy >> 16);
    const int32_t r1 = r0 >= sh - 1 ? r0 : r0 + 1;
    const uint32_t fraction = static_cast<uint32_t>(fy & 65535);
    const uint32_t w1 = fraction + 1;
    const uint32_t w0 = 65536 - fraction;
    const uint8_t* s0 = StorageRow(source, r0);
    const uint8_t* s1 = StorageRow(source, r1);
    uint8_t* d = StorageRow(dest, j);
    for (int32_t i = 0; i < dw; ++i) {
      const TColumn& c = columns[static_cast<size_t>(i)];
      const uint32_t w01 = (c.Fraction * w0) >> 16;
      const uint32_t w00 = w0 - w01;
      const uint32_t w11 = (c.Fraction * w1) >> 16;
      const uint32_t w10 = w1 - w11;
      const uint8_t* p00 = s0 + c.Left;
      const uint8_t* p01 = s0 + c.Right;
      const uint8_t* p10 = s1 + c.Left;
      const uint8_t* p11 = s1 + c.Right;
      for (int k = 0; k < 3; ++k) {
        const uint32_t v = (p00[k] * w00 + p01[k] * w01 + p10[k] * w10 + p11[k] * w11) >> 16;
        d[4 * i + k] = static_cast<uint8_t>(v);
      }
    }
  }
}

void Resample(TPixelBuffer& dest, TRect destRect, const TPixelBuffer& source, TRect sourceRect) {
  destRect.Left = std::max(destRect.Left, 0);
  destRect.Top = std::max(destRect.Top, 0);
  destRect.Right = std::min(destRect.Right, dest.Width);
  destRect.Bottom = std::min(destRect.Bottom, dest.Height);
  const int64_t dw = int64_t{destRect.Right} - destRect.Left;
  const int64_t dh = int64_t{destRect.Bottom} - destRect.Top;
  const int64_t sw = int64_t{sourceRect.Right} - sourceRect.Left;
  const int64_t sh = int64_t{sourceRect.Bottom} - sourceRect.Top;
  if (sw <= 1 || sh <= 1 || dw <= 1 || dh <= 1 || source.Width <= 0 || source.Height <= 0) return;
  const auto columns =
      ComputeContributors(static_cast<int32_t>(dw), source.Width, sourceRect.Left, sourceRect.Right);
  const auto rows = ComputeContributors(static_cast<int32_t>(dh), source.Height, sourceRect.Top, sourceRect.Bottom);
  int32_t firstColumn = source.Width;
  int32_t lastColumn = -1;
  for (const auto& list : columns) {
    for (const TContributor& c : list) {
      firstColumn = std::min(firstColumn, c.Pixel);
      lastColumn = std::max(lastColumn, c.Pixel);
    }
  }
  // The sum over rows and columns of channel x Wx x Wy is taken rows first:
  // integer sums regroup exactly, and this costs (rows + columns) per pixel
  // instead of their product. 255 x 257 x 257 fits 32 bits.
  std::vector<int32_t> sums(static_cast<size_t>(std::max(lastColumn + 1, 0)) * 3);
  for (int64_t j = 0; j < dh; ++j) {
    std::fill(sums.begin(), sums.end(), 0);
    for (const TContributor& r : rows[static_cast<size_t>(j)]) {
      const uint8_t* s = source.Row(r.Pixel);
      const int32_t wy = r.Weight;
      for (int32_t c = firstColumn; c <= lastColumn; ++c) {
        int32_t* sum = &sums[static_cast<size_t>(c) * 3];
        sum[0] += s[4 * c] * wy;
        sum[1] += s[4 * c + 1] * wy;
        sum[2] += s[4 * c + 2] * wy;
      }
    }
    uint8_t* d = dest.Row(static_cast<int32_t>(destRect.Top + j)) + 4 * static_cast<int64_t>(destRect.Left);
    for (int64_t i = 0; i < dw; ++i) {
      int32_t acc[3] = {0, 0, 0};
      for (const TContributor& c : columns[static_cast<size_t>(i)]) {
        const int32_t* sum = &sums[static_cast<size_t>(c.Pixel) * 3];
        acc[0] += sum[0] * c.Weight;
        acc[1] += sum[1] * c.Weight;
        acc[2] += sum[2] * c.Weight;
      }
      for (int k = 0; k < 3; ++k) {
        const int32_t limited = acc[k] > 0xFF0000 ? 0xFF0000 : (acc[k] & 0xFF0000);
        d[4 * i + k] = static_cast<uint8_t>(limited >> 16);
      }
      d[4 * i + 3] = 0;
    }
  }
}

void ScaleSmooth(const TPixelBuffer& source, TPixelBuffer& dest, bool highQuality) {
  if (!highQuality) {
    ScaleNearest(source, dest);
  } else if (source.Width <= dest.Width && source.Height <= dest.Height) {
    ScaleBilinear(source, dest);
  } else {
    Resample(dest, MakeRect(0, 0, dest.Width, dest.Height), source, MakeRect(0, 0, source.Width, source.Height));
  }
}

bool ScaleMasked(const TPixelBuffer& source, TPixelBuffer& dest, const TSegmentRect& segmentRect,
                 const TPixelBuffer& background) {
  {
    TPixelBuffer work;
    if (!CopyPixelBuffer(source, work)) return false;
    AndWithBackground(work, segmentRect, background);
    if (work.Width <= dest.Width && work.Height <= dest.Height) {
      ScaleBilinear(work, dest);
    } else {
      Resample(dest, MakeRect(0, 0, dest.Width, dest.Height), work, MakeRect(0, 0, work.Width, work.Height));
    }
  }
  TPixelBuffer mask;
  if (!InitPixelBuffer(dest.Width, dest.Height, 32, mask, false)) return false;
  ScaleNearest(source, mask);
  if (!ErodeMask(mask)) return false;
  RestoreTransparentWhite(dest, mask);
  return true;
}

bool ScaleToSize(const TPixelBuffer& source, int32_t width, int32_t height, const TScaleOptions& options,
                 TPixelBuffer& dest) {
  if ((source.Width == width && source.Height == height) || (options.Masked && !options.AllowMaskedScaling)) {
    return CopyPixelBuffer(source, dest);
  }
  if (!IsScalable(source) || width < 0 || height < 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
    FreePixelBuffer(dest);
    return false;
  }
  if (!InitPixelBuffer(width, height, 32, dest, false)) return false;
  const TPixelBuffer* background = options.Background;
  if (options.Masked && options.HighQuality && background != nullptr && background->Size > 0) {
    if (ScaleMasked(source, dest, options.SegmentRect, *background)) return true;
    FreePixelBuffer(dest);
    return false;
  }
  ScaleSmooth(source, dest, options.HighQuality);
  return true;
}

void PixelBufferToBitmap(TSpriteBitmap& bitmap, int32_t x, int32_t y, const TPixelBuffer& picture) {
  if (picture.BitsPerPixel != 32) return;
  const int64_t left = std::max<int64_t>(x, 0);
  const int64_t right = std::min<int64_t>(int64_t{x} + picture.Width, bitmap.Width());
  const int64_t top = std::max<int64_t>(y, 0);
  const int64_t bottom = std::min<int64_t>(int64_t{y} + picture.Height, bitmap.Height());
  for (int64_t row = top; row < bottom; ++row) {
    const uint8_t* s = picture.Row(static_cast<int32_t>(row - y));
    uint32_t* d = bitmap.Row(static_cast<int32_t>(row));
    for (int64_t col = left; col < right; ++col) d[col] = LoadPixel(s + 4 * (col - x)) & 0xFFFFFF;
  }
}

void ScalePicture(const TPixelBuffer& source, int32_t width, int32_t height, const TScaleOptions& options,
                  TSpriteBitmap& bitmap) {
  TPixelBuffer scaled;
  if (!ScaleToSize(source, width, height, options, scaled)) ResourceError(kCannotLoadGraphicFile);
  SetBitmapFormat(bitmap, scaled.Width, scaled.Height, 24);
  PixelBufferToBitmap(bitmap, 0, 0, scaled);
}
