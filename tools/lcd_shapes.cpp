/*
 * Builds the shapes that stand for LCD segments, and the cairo helpers they are drawn with. The
 * Place functions and shape makers draw nothing themselves: they store or return closures that
 * capture their numbers by value and run later on the context they are given. The Place functions
 * write to art.Segments by the engine's indexes, so that vector must be sized beforehand; a
 * negative index means the display lacks the part.
 */
#include "tools/lcd_shapes.h"

#include <cmath>

void Ink(cairo_t* cr) {
  cairo_set_source_rgb(cr, 0, 0, 0);
}

void Paper(cairo_t* cr) {
  cairo_set_source_rgb(cr, 1, 1, 1);
}

// Cells run clockwise from the top: 0 top, 1 and 2 right, 3 bottom, 4 and 5 left; other values
// give the middle bar. The colour must be set before the call.
void DigitCellShape(cairo_t* cr, double x, double y, double w, double h, int cell) {
  const double t = std::max(3.0, h * 0.12);  // stroke thickness
  const double g = t * 0.18;                 // gap between cells
  const double mid = y + h / 2;
  // Slanted digits, as on a pocket display.
  const double slant = h * 0.08;
  // Shifts x by the height above the middle: with h = 50 the box's top edge moves 4 to the right
  // and its bottom edge 4 to the left, so a digit slightly overhangs its box.
  auto sx = [&](double px, double py) { return px + slant * (mid - py) / (h / 2); };
  auto horizontal = [&](double cy) {
    const double l = x + g + t / 2;
    const double r = x + w - g - t / 2;
    cairo_move_to(cr, sx(l, cy), cy);
    cairo_line_to(cr, sx(l + t / 2, cy - t / 2), cy - t / 2);
    cairo_line_to(cr, sx(r - t / 2, cy - t / 2), cy - t / 2);
    cairo_line_to(cr, sx(r, cy), cy);
    cairo_line_to(cr, sx(r - t / 2, cy + t / 2), cy + t / 2);
    cairo_line_to(cr, sx(l + t / 2, cy + t / 2), cy + t / 2);
    cairo_close_path(cr);
  };
  auto vertical = [&](double cx, double top, double bottom) {
    const double a = top + g + t / 2;
    const double b = bottom - g - t / 2;
    cairo_move_to(cr, sx(cx, a), a);
    cairo_line_to(cr, sx(cx + t / 2, a + t / 2), a + t / 2);
    cairo_line_to(cr, sx(cx + t / 2, b - t / 2), b - t / 2);
    cairo_line_to(cr, sx(cx, b), b);
    cairo_line_to(cr, sx(cx - t / 2, b - t / 2), b - t / 2);
    cairo_line_to(cr, sx(cx - t / 2, a + t / 2), a + t / 2);
    cairo_close_path(cr);
  };
  const double top = y + t / 2;
  const double bottom = y + h - t / 2;
  const double left = x + t / 2;
  const double right = x + w - t / 2;
  switch (cell) {
    case 0: horizontal(top); break;
    case 1: vertical(right, top, mid); break;
    case 2: vertical(right, mid, bottom); break;
    case 3: horizontal(bottom); break;
    case 4: vertical(left, mid, bottom); break;
    case 5: vertical(left, top, mid); break;
    default: horizontal(mid); break;
  }
  cairo_fill(cr);
}

void PlaceDigit(TLcdArt& art, const std::array<int16_t, 7>& cells, double x, double y, double w,
                double h) {
  for (int cell = 0; cell < 7; ++cell) {
    if (cells[cell] >= 0) {
      art.Segments[cells[cell]] = [=](cairo_t* cr) { Ink(cr); DigitCellShape(cr, x, y, w, h, cell); };
    }
  }
}

void PlaceClock(TLcdArt& art, const TClockDisplay& display, const TFonts& fonts, double x,
                double y, double h) {
  // With h = 50 a digit is 29 wide and the digits start at x + 15, x + 59 and x + 94.
  const double w = h * 0.58;
  const double oneX = x;
  const double d1 = oneX + h * 0.3;
  const double d2 = d1 + w + h * 0.3;
  const double d3 = d2 + w + h * 0.12;
  if (display.LeadingOne >= 0) {
    // The one is the right-hand pair of cells of a digit box moved left, so it ends near x + 0.14
    // h, and both cells light as one segment.
    art.Segments[display.LeadingOne] = [=](cairo_t* cr) {
      Ink(cr);
      DigitCellShape(cr, oneX - w + h * 0.14, y, w, h, 1);
      DigitCellShape(cr, oneX - w + h * 0.14, y, w, h, 2);
    };
  }
  PlaceDigit(art, display.Digits[0], d1, y, w, h);
  PlaceDigit(art, display.Digits[1], d2, y, w, h);
  PlaceDigit(art, display.Digits[2], d3, y, w, h);
  if (display.Colon >= 0) {
    const double cx = d1 + w + h * 0.15;
    art.Segments[display.Colon] = [=](cairo_t* cr) {
      Ink(cr);
      FillEllipse(cr, cx, y + h * 0.3, h * 0.06, h * 0.06);
      FillEllipse(cr, cx - h * 0.04, y + h * 0.7, h * 0.06, h * 0.06);
    };
  }
  // The labels begin 0.75 h left of x, so the caller must leave room there.
  const double labelSize = std::max(9.0, h * 0.26);
  if (display.Am >= 0) {
    art.Segments[display.Am] = TextShape(fonts, labelSize, oneX - h * 0.75, y + h * 0.35, "AM");
  }
  if (display.Pm >= 0) {
    art.Segments[display.Pm] = TextShape(fonts, labelSize, oneX - h * 0.75, y + h * 0.9, "PM");
  }
}

TShape TextShape(const TFonts& fonts, double size, double x, double y, std::string text,
                 bool bold) {
  // The shape captures the bare pointer and takes no reference, so the face must outlive it. x, y
  // is the start of the baseline, not a corner.
  cairo_font_face_t* face = bold ? fonts.Bold() : fonts.Regular();
  return [=](cairo_t* cr) {
    Ink(cr);
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
  };
}

TShape BellShape(double cx, double cy, double s, bool ringing) {
  return [=](cairo_t* cr) {
    Ink(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    if (ringing) {
      cairo_rotate(cr, -0.35);
    }
    cairo_move_to(cr, -s * 0.5, s * 0.35);
    cairo_curve_to(cr, -s * 0.35, s * 0.2, -s * 0.4, -s * 0.45, 0, -s * 0.45);
    cairo_curve_to(cr, s * 0.4, -s * 0.45, s * 0.35, s * 0.2, s * 0.5, s * 0.35);
    cairo_close_path(cr);
    cairo_fill(cr);
    FillEllipse(cr, 0, s * 0.45, s * 0.12, s * 0.1);
    FillEllipse(cr, 0, -s * 0.5, s * 0.08, s * 0.08);
    cairo_restore(cr);
    // Drawn after the restore, so the strokes stay level while the bell is tilted. Their radii are
    // 0.65 s and 0.87 s on both sides.
    if (ringing) {
      cairo_set_line_width(cr, std::max(1.5, s * 0.08));
      for (int side = -1; side <= 1; side += 2) {
        for (int k = 0; k < 2; ++k) {
          const double r = s * (0.65 + 0.22 * k);
          cairo_new_sub_path(cr);
          cairo_arc(cr, cx, cy, r, side < 0 ? M_PI - 0.4 : -0.4, side < 0 ? M_PI + 0.4 : 0.4);
          cairo_stroke(cr);
        }
      }
    }
  };
}

// The path keeps the transform it was built under, so the fill can follow the restore. Radii must
// not be zero, since cairo rejects such a scale. A path still pending in cr is filled along with
// the ellipse.
void FillEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angle) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_fill(cr);
}

// Leaves the width and the round cap set in cr for later strokes.
void StrokeLine(cairo_t* cr, double x0, double y0, double x1, double y1, double width) {
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
}

// Takes x, y pairs and needs at least one. The outline closes itself, and an odd last number is
// ignored.
void FillPolygon(cairo_t* cr, std::initializer_list<double> points) {
  const double* p = points.begin();
  cairo_move_to(cr, p[0], p[1]);
  for (size_t i = 2; i + 1 < points.size(); i += 2) {
    cairo_line_to(cr, p[i], p[i + 1]);
  }
  cairo_close_path(cr);
  cairo_fill(cr);
}
