// The shapes that LCD segments are made of. A shape draws in LCD
// coordinates with black ink; white paint inside a shape is a hole, since
// white is the segment pictures' transparent colour.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <cairo.h>

#include "games/engine_base.h"
#include "tools/canvas.h"

using TShape = std::function<void(cairo_t*)>;

// What one module's LCD shows: its size, one shape per segment in the
// engine's order, and the scene printed on the glass under the segments.
struct TLcdArt {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<TShape> Segments;
  // Drawn in colour, in LCD coordinates.
  TShape Scene;
};

void Ink(cairo_t* cr);
void Paper(cairo_t* cr);

// One cell (0 a .. 6 g) of a seven-segment digit in the box x, y, w, h.
void DigitCellShape(cairo_t* cr, double x, double y, double w, double h, int cell);
// Fills the clock's segments (AM, PM, colon, leading one, digits) of art,
// a row of digits of height h with its top-left corner at x, y.
void PlaceClock(TLcdArt& art, const TClockDisplay& display, const TFonts& fonts, double x,
                double y, double h);
// One seven-segment digit: cells a..g at x, y, w, h.
void PlaceDigit(TLcdArt& art, const std::array<int16_t, 7>& cells, double x, double y, double w,
                double h);

TShape TextShape(const TFonts& fonts, double size, double x, double y, std::string text,
                 bool bold = true);
// A bell of size s centred at cx, cy; ringing adds sound strokes.
TShape BellShape(double cx, double cy, double s, bool ringing);

// Helpers for figures.
void FillEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angle = 0);
void StrokeLine(cairo_t* cr, double x0, double y0, double x1, double y1, double width);
void FillPolygon(cairo_t* cr, std::initializer_list<double> points);
