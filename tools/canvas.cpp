/*
 * Puts cairo and FreeType behind a pair of owning types and a set of drawing helpers. TFonts opens
 * the faces that the text helpers are given, and TCanvas owns an image surface with its context,
 * painted with the background from the start. The helpers work on the current state of the
 * context: a colour or gradient is set first, then a path is built and filled. A finished canvas
 * leaves as a TRgbImage or a PNG file.
 */
#include "tools/canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

TFonts::TFonts() {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    throw std::runtime_error("cannot start FreeType");
  }
  library_ = library;
  FT_Face regular = nullptr;
  FT_Face bold = nullptr;
  if (FT_New_Face(library, ORVANE_FONT_FILE, 0, &regular) != 0 ||
      FT_New_Face(library, ORVANE_BOLD_FONT_FILE, 0, &bold) != 0) {
    throw std::runtime_error("cannot open DejaVu Sans (" ORVANE_FONT_FILE ")");
  }
  regularFace_ = regular;
  boldFace_ = bold;
  // cairo refers to the FreeType face and does not take it over, so the FT_Face is kept in a
  // member and released by the destructor.
  regular_ = cairo_ft_font_face_create_for_ft_face(regular, 0);
  bold_ = cairo_ft_font_face_create_for_ft_face(bold, 0);
}

TFonts::~TFonts() {
  // The release runs against the order of creation: cairo's faces refer to the FreeType faces, and
  // those belong to the library, which goes last.
  cairo_font_face_destroy(regular_);
  cairo_font_face_destroy(bold_);
  if (regularFace_ != nullptr) {
    FT_Done_Face(static_cast<FT_Face>(regularFace_));
  }
  if (boldFace_ != nullptr) {
    FT_Done_Face(static_cast<FT_Face>(boldFace_));
  }
  if (library_ != nullptr) {
    FT_Done_FreeType(static_cast<FT_Library>(library_));
  }
}

// cr_ is made from surface_, and members are initialised in the order of their declaration, so the
// class has to declare surface_ before cr_.
TCanvas::TCanvas(int32_t width, int32_t height, uint32_t background)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)),
      cr_(cairo_create(surface_)) {
  SetColour(cr_, background);
  cairo_paint(cr_);
}

TCanvas::~TCanvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

TRgbImage TCanvas::ToImage() {
  // cairo may hold back drawing; the flush brings it into memory before the pixels are read
  // directly.
  cairo_surface_flush(surface_);
  TRgbImage image(width_, height_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  for (int32_t y = 0; y < height_; ++y) {
    // The stride counts bytes and may be larger than four times the width, so each row is found
    // through it.
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int32_t x = 0; x < width_; ++x) {
      // An RGB24 pixel is a 32-bit word whose top byte is undefined, hence the mask.
      image.Set(x, y, row[x] & 0xFFFFFF);
    }
  }
  return image;
}

void TCanvas::WritePng(const std::string& fileName) {
  if (cairo_surface_write_to_png(surface_, fileName.c_str()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot write " + fileName);
  }
}

void SetColour(cairo_t* cr, uint32_t rgb, double alpha) {
  cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                        (rgb & 0xFF) / 255.0, alpha);
}

// Blends each colour channel on its own, from a at t = 0 to b at t = 1: 200 and 100 at 0.16 give
// 184. The cap at 255 keeps a channel from running into the next one.
uint32_t MixColour(uint32_t a, uint32_t b, double t) {
  uint32_t result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const double ca = (a >> shift) & 0xFF;
    const double cb = (b >> shift) & 0xFF;
    const auto c = static_cast<uint32_t>(std::lround(ca + (cb - ca) * t));
    result |= std::min<uint32_t>(c, 255) << shift;
  }
  return result;
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // The radius is held to half the shorter side, so the corner arcs cannot overlap: a 20 by 6 box
  // asked for radius 10 gets 3.
  r = std::min({r, w / 2, h / 2});
  // Without a new sub-path cairo would draw a line from the current point to the first arc. The
  // function only adds to the path; filling or stroking is left to the caller.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

void SetVerticalGradient(cairo_t* cr, double y0, double y1, uint32_t top, uint32_t bottom) {
  cairo_pattern_t* pattern = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgb(pattern, 0, ((top >> 16) & 0xFF) / 255.0,
                                   ((top >> 8) & 0xFF) / 255.0, (top & 0xFF) / 255.0);
  cairo_pattern_add_color_stop_rgb(pattern, 1, ((bottom >> 16) & 0xFF) / 255.0,
                                   ((bottom >> 8) & 0xFF) / 255.0, (bottom & 0xFF) / 255.0);
  cairo_set_source(cr, pattern);
  // The context keeps its own reference to the pattern, so this one can be given up at once.
  cairo_pattern_destroy(pattern);
}

// The tip lies length ahead of (cx, cy) along the angle, in radians, and the base lies back behind
// it; angle 0 points right.
void FillArrowHead(cairo_t* cr, double cx, double cy, double angle, double length, double back,
                   double halfWidth) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  cairo_move_to(cr, length, 0);
  cairo_line_to(cr, -back, -halfWidth);
  cairo_line_to(cr, -back, halfWidth);
  cairo_close_path(cr);
  // The path is stored already transformed and is not part of the saved state, so it survives the
  // restore. The fill then runs in the caller's coordinates.
  cairo_restore(cr);
  cairo_fill(cr);
}

// Measures the advance, which includes the space around the letters, not just the inked width. The
// face and size stay set on the context, and DrawText relies on that when it shows the text.
double TextWidth(cairo_t* cr, cairo_font_face_t* face, double size, const std::string& text) {
  cairo_set_font_face(cr, face);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  return extents.x_advance;
}

void DrawText(cairo_t* cr, cairo_font_face_t* face, double size, double x, double y,
              const std::string& text, TAlign align) {
  const double width = TextWidth(cr, face, size, text);
  if (align == TAlign::kCentre) {
    x -= width / 2;
  } else if (align == TAlign::kRight) {
    x -= width;
  }
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
}

double DrawTextInBox(cairo_t* cr, cairo_font_face_t* face, double maxSize, double x, double y,
                     double w, double h, const std::string& text) {
  double size = maxSize;
  const double width = TextWidth(cr, face, size, text);
  if (width > w) {
    // Text is only ever shrunk, and only by its width: 200 wide in a box of 100 halves the size.
    // The height is not a limit. The size used is returned so that callers can judge it.
    size *= w / width;
  }
  cairo_set_font_face(cr, face);
  cairo_set_font_size(cr, size);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  // Centres the font's ascent and descent, not the letters of this text, so different words share
  // a baseline. With h 64, ascent 20 and descent 5 the baseline is y + 39.5, which leaves 19.5
  // above and below.
  const double baseline = y + (h + font.ascent - font.descent) / 2;
  DrawText(cr, face, size, x + w / 2, baseline, text, TAlign::kCentre);
  return size;
}

void ThresholdToBlackAndWhite(TRgbImage& image) {
  for (int32_t y = 0; y < image.Height; ++y) {
    for (int32_t x = 0; x < image.Width; ++x) {
      const uint32_t c = image.At(x, y);
      // The weights 3, 6 and 1 add up to 10, so the sum is compared with 128 * 10 instead of being
      // divided. Pure green gives 1530 and turns white, pure red gives 765 and turns black.
      const uint32_t brightness = ((c >> 16) & 0xFF) * 3 + ((c >> 8) & 0xFF) * 6 + (c & 0xFF);
      image.Set(x, y, brightness < 128 * 10 ? 0x000000 : 0xFFFFFF);
    }
  }
}
