// Scaling pictures once, when they are loaded, to their size on screen:
// nearest neighbour, bilinear enlargement, a cubic B-spline resampler, and
// the path for segment pictures whose white must stay exactly white.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "app/resources/pixel_buffer.h"
#include "app/resources/sprites.h"
#include "core/lists/rect.h"

// One source pixel feeding a destination pixel; a weight of 256 is 1.0.
struct TContributor {
  int32_t Pixel = 0;
  int32_t Weight = 0;
  bool operator==(const TContributor&) const = default;
};
using TContributorList = std::vector<TContributor>;

// Where a segment picture sits on the kept background, in its pixels.
struct TSegmentRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
};

// What ScaleToSize is asked to do beyond the size.
struct TScaleOptions {
  bool AllowMaskedScaling = false;
  bool Masked = false;
  // The scaling quality setting.
  bool HighQuality = true;
  TSegmentRect SegmentRect;
  // The device picture a segment is smoothed against; empty for others.
  const TPixelBuffer* Background = nullptr;
};

// The cubic B-spline of x.
float BSplineFilter(float x);

// For each of destSize destination pixels, the source pixels of the range
// [sourceStart, sourceEnd) of a sourceSize-pixel axis that feed it.
std::vector<TContributorList> ComputeContributors(int32_t destSize, int32_t sourceSize, int32_t sourceStart,
                                                  int32_t sourceEnd);

// The scalers write an allocated 32-bit dest from a 32-bit source.
// Rows from the top.
void ScaleNearest(const TPixelBuffer& source, TPixelBuffer& dest);
// 16.16 fixed point; rows counted from the bottom row up, whatever the
// orientation of either picture.
void ScaleBilinear(const TPixelBuffer& source, TPixelBuffer& dest);
// The B-spline resampler from sourceRect into destRect (rows from the top);
// leaves dest unchanged unless both rectangles are over 1 pixel each way.
void Resample(TPixelBuffer& dest, TRect destRect, const TPixelBuffer& source, TRect sourceRect);
// Nearest without high quality; else bilinear when enlarging, else Resample.
void ScaleSmooth(const TPixelBuffer& source, TPixelBuffer& dest, bool highQuality);
// A segment picture smoothed against the background, its transparent white
// restored afterwards. False when working memory cannot be had.
bool ScaleMasked(const TPixelBuffer& source, TPixelBuffer& dest, const TSegmentRect& segmentRect,
                 const TPixelBuffer& background);

// dest := source at width x height, picking the scaler by the options; a
// source at that size, or a masked picture without masked scaling, is
// copied at its own size. False when memory cannot be had or the size is
// negative or beyond the picture limits.
bool ScaleToSize(const TPixelBuffer& source, int32_t width, int32_t height, const TScaleOptions& options,
                 TPixelBuffer& dest);

// Draws a 32-bit picture on the bitmap with its top-left corner at (x, y),
// clipped; the fourth byte is dropped.
void PixelBufferToBitmap(TSpriteBitmap& bitmap, int32_t x, int32_t y, const TPixelBuffer& picture);

// ScaleToSize into bitmap, which gets the result's size and 24 bits per
// pixel. A failure is fatal error 3 naming fileName, the picture's file.
void ScalePicture(const TPixelBuffer& source, int32_t width, int32_t height,
                  const TScaleOptions& options, TSpriteBitmap& bitmap,
                  std::u16string_view fileName);
