// Drawing with Cairo: an opaque canvas, the two DejaVu Sans faces and a few
// shape and text helpers shared by every picture of the generator.
#pragma once

#include <cstdint>
#include <string>

#include <cairo.h>

#include "tools/picture_writer.h"

// DejaVu Sans, regular and bold, loaded once per run.
class TFonts {
 public:
  TFonts();
  ~TFonts();
  TFonts(const TFonts&) = delete;
  TFonts& operator=(const TFonts&) = delete;

  cairo_font_face_t* Regular() const { return regular_; }
  cairo_font_face_t* Bold() const { return bold_; }

 private:
  void* library_ = nullptr;  // FT_Library
  void* regularFace_ = nullptr;
  void* boldFace_ = nullptr;
  cairo_font_face_t* regular_ = nullptr;
  cairo_font_face_t* bold_ = nullptr;
};

class TCanvas {
 public:
  TCanvas(int32_t width, int32_t height, uint32_t background = 0xFFFFFF);
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  cairo_t* Cr() const { return cr_; }
  cairo_surface_t* Surface() const { return surface_; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  TRgbImage ToImage();
  void WritePng(const std::string& fileName);

 private:
  int32_t width_;
  int32_t height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// 0xRRGGBB.
void SetColour(cairo_t* cr, uint32_t rgb, double alpha = 1.0);
uint32_t MixColour(uint32_t a, uint32_t b, double t);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A vertical gradient from top to bottom colour as the source.
void SetVerticalGradient(cairo_t* cr, double y0, double y1, uint32_t top, uint32_t bottom);

// Fills a triangle pointing along angle: the tip length ahead of (cx, cy),
// the base back behind it, halfWidth to each side.
void FillArrowHead(cairo_t* cr, double cx, double cy, double angle, double length, double back,
                   double halfWidth);

enum class TAlign { kLeft, kCentre, kRight };

double TextWidth(cairo_t* cr, cairo_font_face_t* face, double size, const std::string& text);
// Draws at the baseline y; x is the left, centre or right edge.
void DrawText(cairo_t* cr, cairo_font_face_t* face, double size, double x, double y,
              const std::string& text, TAlign align = TAlign::kLeft);
// Centred in the box, at most maxSize, smaller when the text is too wide;
// returns the size drawn.
double DrawTextInBox(cairo_t* cr, cairo_font_face_t* face, double maxSize, double x, double y,
                     double w, double h, const std::string& text);

// Every pixel becomes pure black or pure white by its brightness.
void ThresholdToBlackAndWhite(TRgbImage& image);
