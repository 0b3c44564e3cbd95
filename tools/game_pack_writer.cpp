/*
 * Turns one look and engine into a finished pack file: the pictures are drawn once, the
 * description is built from them while the segment pictures are added, and the larger pictures and
 * previews follow. Names put into the description are the same strings the files are added under,
 * which is what links the two. The optional contact sheet is a separate PNG made after the pack is
 * closed.
 */
#include "tools/game_pack_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/description_writer.h"
#include "tools/pack_writer.h"

namespace {

constexpr int kJpegQuality = 92;

// Rounds to the nearest integer and keeps it in 16 bits: -3.2 becomes 0, 12.5 becomes 13 and 70000
// becomes 65535.
uint16_t Word(double value) {
  return static_cast<uint16_t>(std::clamp<long>(std::lround(value), 0, 65535));
}

void WriteContactSheet(const TDevicePictures& pictures, const std::string& fileName) {
  const int32_t gap = 12;
  TCanvas sheet(kDeviceWidth * 3 + gap * 4, kDeviceHeight + gap * 2, 0x303030);
  const TRgbImage* images[] = {&pictures.Device, &pictures.Lit, &pictures.Pressed};
  cairo_surface_t* surface = sheet.Surface();
  // Pixels are written straight into cairo's memory, so pending drawing is flushed first and the
  // surface is marked dirty afterwards; otherwise cairo could work with stale contents.
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int k = 0; k < 3; ++k) {
    const int32_t left = gap + k * (kDeviceWidth + gap);
    for (int32_t y = 0; y < kDeviceHeight; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y + gap) * stride);
      for (int32_t x = 0; x < kDeviceWidth; ++x) {
        row[left + x] = images[k]->At(x, y);
      }
    }
  }
  cairo_surface_mark_dirty(surface);
  sheet.WritePng(fileName);
}

}  // namespace

void WriteGamePack(const TModuleLook& look, const TEngineArt& engine, int32_t segmentCount,
                   const TFonts& fonts, const std::string& fileName,
                   const TGamePackOptions& options) {
  const TDevicePictures pictures = DrawDevicePictures(look, engine, fonts, segmentCount);
  TPackWriter pack(fileName);

  // Every picture form occurs in some pack: plain and packed, BMP and JPEG.
  const bool jpeg = options.Index % 2 == 0;
  // Over four indexes the forms run JPEG plain, BMP packed, JPEG packed, BMP plain.
  const bool packed = options.Index % 4 == 1 || options.Index % 4 == 2;
  auto encode = [&](const TRgbImage& image, bool asJpeg, bool asPacked) {
    TBytes file = asJpeg ? EncodeJpeg(image, kJpegQuality) : EncodeBmp(image);
    return asPacked ? PackPicture(file) : file;
  };
  const std::string extension = jpeg ? ".jpg" : ".bmp";

  TGameDescriptionData description;
  description.ModuleName = look.ModuleName;
  description.Info = {"SName" + look.Id,      look.ModelKey,      "SSeriesOrvane",
                      "SMakerOrvane",         look.Year,          look.SimilarTo,
                      "SPhotographerNone",    "SProgrammerOrvane"};
  description.BackgroundPicture = "Device" + extension;
  description.PressedPicture = "Pressed" + extension;
  description.SegmentOffsetX = kLcdLeft;
  description.SegmentOffsetY = kLcdTop;
  description.PictureWidth = kDeviceWidth;
  description.PictureHeight = kDeviceHeight;
  // Segment pictures stay BMP because JPEG loss would blur the pure black and white, and white is
  // the transparent colour. Numbers 5, 11, 17 and so on are packed. The drawn pictures must
  // include at least segmentCount segments.
  for (int32_t i = 0; i < segmentCount; ++i) {
    const TSegmentPicture& segment = pictures.Segments[i];
    char name[32];
    std::snprintf(name, sizeof name, "Lcd/Segment%03d.bmp", i);
    description.Segments.push_back({static_cast<uint16_t>(i), Word(segment.X), Word(segment.Y),
                                    Word(segment.Picture.Width), Word(segment.Picture.Height),
                                    name});
    pack.Add(name, encode(segment.Picture, false, i % 6 == 5));
  }
  // The margin is 6 pixels, 10 at the bottom, cut at the device's edges. A 60 x 40 button centred
  // at 100, 500 gets an area at 64, 474 of size 72 x 56.
  for (const TDeviceButton& button : pictures.Buttons) {
    // A little larger than the button, so that a hurried click still lands.
    const double left = std::max(0.0, button.X - button.Width / 2 - 6);
    const double top = std::max(0.0, button.Y - button.Height / 2 - 6);
    const double right = std::min<double>(kDeviceWidth, button.X + button.Width / 2 + 6);
    const double bottom = std::min<double>(kDeviceHeight, button.Y + button.Height / 2 + 10);
    // Key numbers start at 1 here: bit 0 becomes 1.
    description.TouchAreas.push_back({static_cast<uint16_t>(button.KeyBit + 1), Word(left),
                                      Word(top), Word(right - left), Word(bottom - top)});
  }
  pack.Add("Game.cfg", EncodeGameDescription(description));
  pack.Add(description.BackgroundPicture, encode(pictures.Device, jpeg, packed));
  pack.Add(description.PressedPicture, encode(pictures.Pressed, jpeg, packed));
  pack.Add("Preview1.bmp", encode(DrawPreview(pictures.Device, false), false, false));
  pack.Add("Preview2.bmp", encode(DrawPreview(pictures.Lit, true), false, options.Index % 2 == 1));
  pack.Close();

  if (!options.ContactSheetDir.empty()) {
    WriteContactSheet(pictures, options.ContactSheetDir + "/" + look.ModuleName + ".png");
  }
}
