// The fire engine's LCD: the burning house on the left, the jumpers' path
// of 23 places bouncing over three landing places, the rescuers below them
// and the ambulance on the right.
#include <cmath>
#include <string>

#include "games/fire_engine.h"
#include "tools/figures.h"
#include "tools/layouts.h"

namespace {

constexpr double kLanding[3] = {118, 262, 406};
constexpr double kLandingY = 292;
constexpr double kWindowX = 62;
constexpr double kWindowY = 120;

struct TPoint {
  double X;
  double Y;
};

// Position 1..23 along the path: the upper window's start (1, which goes
// on to 4), a fall from the lower window to the first landing (2..6), two
// bounces (6..14, 14..20) and a short hop into the ambulance (20..23).
TPoint PathPoint(int position) {
  auto arc = [](double x0, double x1, double peak, double t) {
    return TPoint{x0 + (x1 - x0) * t, kLandingY - peak * 4 * t * (1 - t)};
  };
  if (position == 1) {
    return {kWindowX + 4, kWindowY - 44};
  }
  if (position <= 6) {
    const double t = (position - 2) / 4.0;
    return {kWindowX + 12 + (kLanding[0] - kWindowX - 12) * t,
            kWindowY + (kLandingY - kWindowY) * t * t};
  }
  if (position <= 14) {
    return arc(kLanding[0], kLanding[1], 190, (position - 6) / 8.0);
  }
  if (position <= 20) {
    return arc(kLanding[1], kLanding[2], 170, (position - 14) / 6.0);
  }
  return arc(kLanding[2], 492, 120, (position - 20) / 3.6);
}

}  // namespace

TLcdArt FireLayout(const TModuleLook& look, const TFonts& fonts,
                   std::span<const TSegmentInfo> map) {
  TLcdArt art = NewLcdArt(map.size());
  PlaceClock(art, kFireClockDisplay, fonts, 232, 12, 40);
  for (size_t i = 0; i < map.size(); ++i) {
    const TSegmentInfo& s = map[i];
    const std::string group(s.Group);
    TShape& shape = art.Segments[i];
    if (group == "path") {
      const TPoint p = PathPoint(s.Order);
      const double angle = s.Order * 0.7;
      shape = [=](cairo_t* cr) { JumperShape(cr, p.X, p.Y - 12, 34, angle); };
    } else if (group == "catcher") {
      const double cx = kLanding[s.Order];
      shape = [=](cairo_t* cr) { RescuersShape(cr, cx, 350, 92); };
    } else if (group == "fallen") {
      const double cx = kLanding[s.Order - 1];
      shape = [=](cairo_t* cr) { FallenShape(cr, cx, 370, 40); };
    } else if (group == "flicker") {
      const double spots[4][2] = {{20, 100}, {32, 58}, {24, 196}, {54, 252}};
      const double x = spots[s.Order][0];
      const double y = spots[s.Order][1];
      shape = [=](cairo_t* cr) { FlameShape(cr, x, y, 26); };
    } else if (group == "alarm") {
      if (s.Order == 0) {
        shape = BellShape(364, 34, 22, false);
      } else {
        const double side = s.Order == 1 ? 1 : -1;
        shape = [=](cairo_t* cr) {
          Ink(cr);
          for (int k = -1; k <= 1; ++k) {
            StrokeLine(cr, 364 + side * 17, 34 + k * 8, 364 + side * 25, 34 + k * 10, 2.2);
          }
        };
      }
    } else if (group == "mode") {
      shape = TextShape(fonts, 11, 404, s.Order == 0 ? 26 : 44, s.Order == 0 ? "GAME A" : "GAME B");
    } else if (group == "misses") {
      if (s.Order == 0) {
        shape = TextShape(fonts, 11, 404, 72, "MISS");
      } else {
        const double x = 424 + s.Order * 26;
        shape = [=](cairo_t* cr) {
          // A small angel: the jumper who did not make it.
          Ink(cr);
          FillEllipse(cr, x, 70, 5, 5);
          FillEllipse(cr, x, 82, 4.5, 6.5);
          cairo_set_line_width(cr, 1.6);
          cairo_new_sub_path(cr);
          cairo_arc(cr, x, 62, 5, 0, 2 * M_PI);
          cairo_stroke(cr);
          FillPolygon(cr, {x - 3, 78, x - 11, 72, x - 9, 84});
          FillPolygon(cr, {x + 3, 78, x + 11, 72, x + 9, 84});
        };
      }
    }
  }
  const uint32_t lcd = look.Lcd;
  art.Scene = [lcd](cairo_t* cr) {
    // The house, its windows and the smoke.
    SetColour(cr, MixColour(lcd, 0x904030, 0.35));
    cairo_rectangle(cr, 0, 40, 74, 326);
    cairo_fill(cr);
    SetColour(cr, MixColour(lcd, 0x402010, 0.35));
    for (int row = 0; row < 5; ++row) {
      for (int col = 0; col < 2; ++col) {
        cairo_rectangle(cr, 10 + col * 32, 70 + row * 56, 20, 30);
      }
    }
    cairo_fill(cr);
    SetColour(cr, MixColour(lcd, 0x606060, 0.18));
    FillEllipse(cr, 40, 30, 50, 22);
    FillEllipse(cr, 90, 18, 40, 16);
    // The ambulance.
    SetColour(cr, MixColour(lcd, 0xFFFFFF, 0.6));
    // Clear of the rescuers at the last landing place.
    RoundedRect(cr, 462, 264, 58, 70, 6);
    cairo_fill(cr);
    SetColour(cr, MixColour(lcd, 0xC02020, 0.45));
    cairo_rectangle(cr, 481, 276, 20, 6);
    cairo_rectangle(cr, 488, 269, 6, 20);
    cairo_rectangle(cr, 462, 304, 58, 5);
    cairo_fill(cr);
    SetColour(cr, MixColour(lcd, 0x202020, 0.4));
    FillEllipse(cr, 476, 338, 9, 9);
    FillEllipse(cr, 508, 338, 9, 9);
    // Ground.
    SetColour(cr, MixColour(lcd, 0x707060, 0.3));
    cairo_rectangle(cr, 0, 366, kLcdWidth, 14);
    cairo_fill(cr);
  };
  return art;
}
