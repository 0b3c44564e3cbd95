// The scalers and the rule that picks one.
#include "app/resources/picture_scaling.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/errors/fatal_error.h"

namespace {

uint32_t LoadPixel(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

void StorePixel(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// Row r counted from the bottom: the storage order of a bottom-up picture,
// and the same rows when a picture is stored top-down.
const uint8_t* RowFromBottom(const TPixelBuffer& buffer, int32_t r) { return buffer.Row(buffer.Height - 1 - r); }
uint8_t* RowFromBottom(TPixelBuffer& buffer, int32_t r) { return buffer.Row(buffer.Height - 1 - r); }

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

namespace {

// Eight 32-bit lanes; the compiler maps them onto whatever vector unit the
// machine has.
typedef uint32_t TLanes __attribute__((vector_size(32)));
constexpr size_t kLaneCount = 8;

// One source row gathered at every destination column's two neighbours, as
// six planes: blue, green, red of the left neighbour, then of the right one.
// Planes are padded to whole lane groups with zeros.
struct TGatheredRow {
  int32_t Row = -1;
  std::vector<uint32_t> Planes;
};

// One destination row from two gathered source rows. Every product and sum
// is exact in 32 bits: a channel's four weights add up to 65537, so a sum
// stays below 255 x 65537 < 2^24; F x 65537 fits since F < 65536.
#if defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void BlendBilinearRow(const uint32_t* row0, const uint32_t* row1, size_t stride, const uint32_t* fractions,
                      uint32_t w0, uint32_t w1, uint32_t* out, size_t count) {
  for (size_t i = 0; i < count; i += kLaneCount) {
    TLanes f;
    std::memcpy(&f, fractions + i, sizeof f);
    // W0 + W1 = 65537, so F x W1 = F x 65537 - F x W0.
    const TLanes fw0 = f * w0;
    const TLanes w01 = fw0 >> 16;
    const TLanes w00 = w0 - w01;
    const TLanes w11 = ((f << 16) + f - fw0) >> 16;
    const TLanes w10 = w1 - w11;
    TLanes pixel = {};
    for (size_t k = 0; k < 3; ++k) {
      TLanes p00;
      TLanes p01;
      TLanes p10;
      TLanes p11;
      std::memcpy(&p00, row0 + k * stride + i, sizeof p00);
      std::memcpy(&p01, row0 + (3 + k) * stride + i, sizeof p01);
      std::memcpy(&p10, row1 + k * stride + i, sizeof p10);
      std::memcpy(&p11, row1 + (3 + k) * stride + i, sizeof p11);
      pixel |= ((p00 * w00 + p01 * w01 + p10 * w10 + p11 * w11) >> 16) << (8 * static_cast<uint32_t>(k));
    }
    // The fourth byte stays 0, as the destination came.
    std::memcpy(out + i, &pixel, sizeof pixel);
  }
}

}  // namespace

void ScaleBilinear(const TPixelBuffer& source, TPixelBuffer& dest) {
  const int32_t sw = source.Width;
  const int32_t sh = source.Height;
  const int32_t dw = dest.Width;
  const int32_t dh = dest.Height;
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  const int64_t stepX = (int64_t{sw - 1} * 65536) / dw;
  const int64_t stepY = (int64_t{sh - 1} * 65536) / dh;
  const size_t width = static_cast<size_t>(dw);
  const size_t padded = (width + kLaneCount - 1) / kLaneCount * kLaneCount;
  std::vector<int32_t> left(width);
  std::vector<int32_t> right(width);
  std::vector<uint32_t> fractions(padded);
  for (size_t i = 0; i < width; ++i) {
    const int64_t fx = static_cast<int64_t>(i) * stepX;
    const int32_t c0 = static_cast<int32_t>(fx >> 16);
    left[i] = 4 * c0;
    right[i] = 4 * (c0 >= sw - 1 ? c0 : c0 + 1);
    fractions[i] = static_cast<uint32_t>(fx & 65535);
  }
  TGatheredRow cache[2];
  const auto gathered = [&](int32_t r, const TGatheredRow* keep) -> const TGatheredRow& {
    for (const TGatheredRow& g : cache) {
      if (g.Row == r) return g;
    }
    TGatheredRow& g = &cache[0] == keep ? cache[1] : cache[0];
    g.Row = r;
    g.Planes.assign(6 * padded, 0);
    const uint8_t* s = RowFromBottom(source, r);
    uint32_t* planes = g.Planes.data();
    for (size_t i = 0; i < width; ++i) {
      const uint8_t* a = s + left[i];
      const uint8_t* b = s + right[i];
      for (size_t k = 0; k < 3; ++k) {
        planes[k * padded + i] = a[k];
        planes[(3 + k) * padded + i] = b[k];
      }
    }
    return g;
  };
  // Most pictures are enlarged on wide screens, so this runs over every
  // destination pixel: source rows are gathered into channel planes once
  // (enlarging reuses each for several rows), then a row is blended eight
  // pixels at a time in vector lanes, with unsigned 32-bit products since
  // F x W0 exceeds the signed range.
  std::vector<uint32_t> out(padded);
  for (int32_t j = 0; j < dh; ++j) {
    const int64_t fy = j * stepY;
    const int32_t r0 = static_cast<int32_t>(fy >> 16);
    const int32_t r1 = r0 >= sh - 1 ? r0 : r0 + 1;
    const uint32_t fraction = static_cast<uint32_t>(fy & 65535);
    const TGatheredRow& g0 = gathered(r0, nullptr);
    const TGatheredRow& g1 = gathered(r1, &g0);
    BlendBilinearRow(g0.Planes.data(), g1.Planes.data(), padded, fractions.data(), 65536 - fraction, fraction + 1,
                     out.data(), padded);
    std::memcpy(RowFromBottom(dest, j), out.data(), width * 4);
  }
}

namespace {

// Contributor lists laid out flat: list i is Pixels/Weights[Start[i] ..
// Start[i + 1]).
struct TFlatContributors {
  std::vector<int32_t> Start;
  std::vector<int32_t> Pixels;
  std::vector<uint32_t> Weights;
  int32_t First = 0;  // the lowest and highest source pixel used
  int32_t Last = -1;
  size_t Longest = 0;
};

TFlatContributors Flatten(const std::vector<TContributorList>& lists) {
  TFlatContributors flat;
  flat.Start.push_back(0);
  flat.First = std::numeric_limits<int32_t>::max();
  for (const TContributorList& list : lists) {
    for (const TContributor& c : list) {
      flat.Pixels.push_back(c.Pixel);
      // Weights are never negative: the filter is not.
      flat.Weights.push_back(static_cast<uint32_t>(c.Weight));
      flat.First = std::min(flat.First, c.Pixel);
      flat.Last = std::max(flat.Last, c.Pixel);
    }
    flat.Longest = std::max(flat.Longest, list.size());
    flat.Start.push_back(static_cast<int32_t>(flat.Pixels.size()));
  }
  if (flat.Last < 0) flat.First = 0;
  return flat;
}

// A pixel's channels 21 bits apart: a weighted sum over one list stays
// below 255 x 512 < 2^21 per lane (the weights of one list never sum above
// 512: a rounded weight is 0 unless its share is at least half a unit).
uint64_t SpreadChannels21(uint32_t v) {
  return (v & 0xFF) | (static_cast<uint64_t>(v & 0xFF00) << 13) | (static_cast<uint64_t>(v & 0xFF0000) << 26);
}

#if defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void AddWeightedPlanes(uint32_t* sums, const uint32_t* planes, uint32_t weight, size_t count) {
  for (size_t i = 0; i < count; i += kLaneCount) {
    TLanes sum;
    TLanes value;
    std::memcpy(&sum, sums + i, sizeof sum);
    std::memcpy(&value, planes + i, sizeof value);
    sum += value * weight;
    std::memcpy(sums + i, &sum, sizeof sum);
  }
}

// Each channel sum keeps bits 16 to 23, or 255 above 0xFF0000.
#if defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void FinishResampledRow(const uint32_t* sums, size_t stride, uint32_t* out, size_t count) {
  for (size_t i = 0; i < count; i += kLaneCount) {
    TLanes pixel = {};
    for (size_t k = 0; k < 3; ++k) {
      TLanes sum;
      std::memcpy(&sum, sums + k * stride + i, sizeof sum);
      const TLanes over = sum > 0xFF0000;
      const TLanes limited = (over & 0xFF0000) | (~over & (sum & 0xFF0000));
      pixel |= (limited >> 16) << (8 * static_cast<uint32_t>(k));
    }
    std::memcpy(out + i, &pixel, sizeof pixel);
  }
}

}  // namespace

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
  const TFlatContributors columns = Flatten(
      ComputeContributors(static_cast<int32_t>(dw), source.Width, sourceRect.Left, sourceRect.Right));
  const TFlatContributors rows = Flatten(
      ComputeContributors(static_cast<int32_t>(dh), source.Height, sourceRect.Top, sourceRect.Bottom));
  const size_t width = static_cast<size_t>(dw);
  const size_t padded = (width + kLaneCount - 1) / kLaneCount * kLaneCount;
  const int32_t first = columns.First;
  const size_t span = static_cast<size_t>(std::max(columns.Last - first + 1, 0));
  // The sum over rows and columns of channel x Wx x Wy is taken columns
  // first (integer sums regroup exactly): each source row is resampled
  // across once, one multiply weighing its three channels, into channel
  // planes kept in a ring that holds every row one destination row needs
  // (rows are visited in rising order). Destination rows then add weighted
  // planes eight pixels at a time; a full sum stays below
  // 255 x 512 x 512 < 2^32, though it may pass 2^24 before it is limited.
  const size_t ringSize = std::max<size_t>(rows.Longest, 1);
  std::vector<std::vector<uint32_t>> ring(ringSize, std::vector<uint32_t>(3 * padded));
  std::vector<int32_t> ringRow(ringSize, -1);
  std::vector<uint64_t> spread(span);
  const auto resampledRow = [&](int32_t r) -> const uint32_t* {
    const size_t slot = static_cast<size_t>(r) % ringSize;
    uint32_t* planes = ring[slot].data();
    if (ringRow[slot] == r) return planes;
    ringRow[slot] = r;
    const uint8_t* s = source.Row(r) + 4 * static_cast<int64_t>(first);
    for (size_t c = 0; c < span; ++c) spread[c] = SpreadChannels21(LoadPixel(s + 4 * c));
    const int32_t* pixels = columns.Pixels.data();
    const uint32_t* weights = columns.Weights.data();
    for (size_t i = 0; i < width; ++i) {
      uint64_t sum = 0;
      for (int32_t k = columns.Start[i]; k < columns.Start[i + 1]; ++k) {
        sum += spread[static_cast<size_t>(pixels[k] - first)] * weights[k];
      }
      planes[i] = static_cast<uint32_t>(sum & 0x1FFFFF);
      planes[padded + i] = static_cast<uint32_t>((sum >> 21) & 0x1FFFFF);
      planes[2 * padded + i] = static_cast<uint32_t>(sum >> 42);
    }
    return planes;
  };
  std::vector<uint32_t> sums(3 * padded);
  std::vector<uint32_t> out(padded);
  for (size_t j = 0; j < static_cast<size_t>(dh); ++j) {
    std::fill(sums.begin(), sums.end(), 0);
    for (int32_t k = rows.Start[j]; k < rows.Start[j + 1]; ++k) {
      AddWeightedPlanes(sums.data(), resampledRow(rows.Pixels[static_cast<size_t>(k)]),
                        rows.Weights[static_cast<size_t>(k)], 3 * padded);
    }
    FinishResampledRow(sums.data(), padded, out.data(), padded);
    std::memcpy(dest.Row(static_cast<int32_t>(destRect.Top + static_cast<int64_t>(j))) +
                    4 * static_cast<int64_t>(destRect.Left),
                out.data(), width * 4);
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

void ScalePicture(const TPixelBuffer& source, int32_t width, int32_t height,
                  const TScaleOptions& options, TSpriteBitmap& bitmap,
                  std::u16string_view fileName) {
  TPixelBuffer scaled;
  if (!ScaleToSize(source, width, height, options, scaled)) {
    ResourceErrorWithName(kCannotLoadGraphicFile, fileName);
  }
  SetBitmapFormat(bitmap, scaled.Width, scaled.Height, 24);
  PixelBufferToBitmap(bitmap, 0, 0, scaled);
}
