// The egg engine's LCD: four chutes, two on each side, a catcher in the
// middle who holds his basket at one of the four chute ends, the miss
// pictures at the bottom corners and the clock at the top.
#include <cmath>
#include <stdexcept>
#include <string>

#include "games/egg_engine.h"
#include "tools/figures.h"
#include "tools/layouts.h"

namespace {

constexpr double kChuteTop[2] = {104, 204};  // upper, lower
constexpr double kChuteInner = 168;          // x of a left chute's lower end
constexpr double kChuteOuter = 36;
constexpr double kChuteDrop = 50;

struct TPoint {
  double X;
  double Y;
};

// Chute 0 upper left, 1 upper right, 2 lower left, 3 lower right.
bool ChuteOnLeft(int chute) { return chute == 0 || chute == 2; }
double ChuteTopY(int chute) { return kChuteTop[chute >= 2 ? 1 : 0]; }

// A point on a chute, with t running from 0 at the outer upper end to 1 at the inner lower end.
// Chute 0 at 0.5 gives x 36 + 132 * 0.5 = 102 and y 104 + 25 = 129; a right chute gets the same
// point mirrored across the LCD. t is not clamped, so a value below 0 lies further out and higher.
TPoint ChutePoint(int chute, double t) {
  const double x = kChuteOuter + (kChuteInner - kChuteOuter) * t;
  const double y = ChuteTopY(chute) + kChuteDrop * t;
  return {ChuteOnLeft(chute) ? x : kLcdWidth - x, y};
}

int Mirror(int side) { return side == 0 ? 1 : -1; }

}  // namespace

// Gives each map entry the shape its Group and Order select, at the same index as in the map, then
// sets the background scene. An entry whose group matches no branch keeps what NewLcdArt put
// there. The shapes outlive the loop that makes them, so they capture by value; a captured
// reference to a local would dangle.
TLcdArt EggLayout(const TModuleLook& look, const TFonts& fonts, std::span<const TSegmentInfo> map) {
  TLcdArt art = NewLcdArt(map.size());
  const bool space = look.Variant == 2;
  const THeadStyle head =
      space ? THeadStyle::kHelmet : look.Variant == 1 ? THeadStyle::kStrawHat : THeadStyle::kCap;
  const double clockX = 216;
  PlaceClock(art, kEggClockDisplay, fonts, clockX, 10, 40);

  for (size_t i = 0; i < map.size(); ++i) {
    const TSegmentInfo& s = map[i];
    const std::string group(s.Group);
    TShape& shape = art.Segments[i];
    if (group.rfind("chute ", 0) == 0) {
      // The last character of the group is the chute number, counted from 0.
      const int chute = group.back() - '0';
      // Orders 1 to 5 fall in the middle of five equal steps, at 0.1, 0.3, 0.5, 0.7 and 0.9 of the
      // way.
      const TPoint p = ChutePoint(chute, (s.Order - 0.5) / 5.0);
      // Each step turns the shape by another 1.1 radians, the other way round on the right, so
      // that both sides roll towards the middle.
      const double angle = s.Order * 1.1 * (ChuteOnLeft(chute) ? 1 : -1);
      shape = [=](cairo_t* cr) {
        // The point lies on the chute. An egg of size 20 reaches at most 10.4 from its centre, so
        // raising it by 11 lets it rest on top.
        if (space) {
          MeteorShape(cr, p.X, p.Y - 11, 20, angle);
        } else {
          EggShape(cr, p.X, p.Y - 11, 20, angle);
        }
      };
    } else if (group == "catcher") {
      // Orders from 4 up are the body, 4 facing left and the rest right; 0 to 3 are the arms, one
      // for each chute.
      if (s.Order >= 4) {
        const int facing = s.Order == 4 ? -1 : 1;
        const double cx = s.Order == 4 ? 238 : 282;
        shape = [=](cairo_t* cr) { PersonShape(cr, cx, 338, 118, facing, head); };
      } else {
        const int chute = s.Order == 0 ? 0 : s.Order == 1 ? 1 : s.Order == 2 ? 2 : 3;
        const TPoint end = ChutePoint(chute, 1.0);
        const bool left = ChuteOnLeft(chute);
        // Both shoulders lie inside the body that faces their side, so arm and body join without a
        // gap: the left body spans about 219 to 257.
        const double shoulderX = left ? 228 : 292;
        // The hand is 12 past the chute's end towards the middle and 20 below it, at (180, 174)
        // for chute 0, which brings the basket's rim just under the end.
        const double handX = end.X + (left ? 12 : -12);
        const double handY = end.Y + 20;
        shape = [=](cairo_t* cr) { ArmWithBasket(cr, shoulderX, 262, handX, handY, 30, space); };
      }
    } else if (group == "alarm") {
      const double bx = 344;
      const double by = 30;
      if (s.Order <= 1) {
        shape = BellShape(bx, by, 20, s.Order == 1);
      } else {
        const double side = s.Order == 2 ? 1 : -1;
        shape = [=](cairo_t* cr) {
          Ink(cr);
          for (int k = -1; k <= 1; ++k) {
            StrokeLine(cr, bx + side * 15, by + k * 7, bx + side * 22, by + k * 9, 2);
          }
        };
      }
    } else if (group == "mode") {
      shape = TextShape(fonts, 11, 372, s.Order == 0 ? 24 : 42, s.Order == 0 ? "GAME A" : "GAME B");
    } else if (group == "misses") {
      if (s.Order == 3) {
        shape = TextShape(fonts, 11, 372, 72, "MISS");
      } else {
        const double x = 420 + s.Order * 28;
        shape = [=](cairo_t* cr) {
          if (space) {
            SaucerShape(cr, x, 66, 26);
          } else {
            ChickShape(cr, x, 76, 24, -1, false);
          }
        };
      }
    } else if (group == "figure") {
      shape = [=](cairo_t* cr) {
        if (space) {
          SaucerShape(cr, 72, 42, 44);
        } else {
          HenShape(cr, 70, 66, 44, 1, false);
        }
      };
    } else if (group == "miss left" || group == "miss right") {
      const int side = group == "miss left" ? 0 : 1;
      // Outwards: -1 on the left and 1 on the right, so the figures face the edge they run to.
      const int facing = -Mirror(side);
      // Positions are given for the left side and mirrored for the right one.
      auto x = [side](double leftX) { return side == 0 ? leftX : kLcdWidth - leftX; };
      if (s.Order == 0) {
        const double cx = x(154);
        shape = [=](cairo_t* cr) {
          if (space) {
            MeteorShape(cr, cx, 340, 22, 0.4);
            Ink(cr);
            for (int k = 0; k < 6; ++k) {
              const double a = k * M_PI / 3;
              StrokeLine(cr, cx + std::cos(a) * 14, 340 + std::sin(a) * 14, cx + std::cos(a) * 20,
                         340 + std::sin(a) * 20, 2);
            }
          } else {
            BrokenEggShape(cr, cx, 352, 34);
          }
        };
      } else if (s.Order <= 4) {
        // Orders 1 to 4 step towards the edge: 126, 101, 76 and 51 on the left.
        const double cx = x(126 - (s.Order - 1) * 25);
        const bool running = s.Order % 2 == 1;
        shape = [=](cairo_t* cr) {
          if (space) {
            Ink(cr);
            FillEllipse(cr, cx, 350, 6, 6);
            StrokeLine(cr, cx, 350, cx - facing * 12, 352, 3);
          } else {
            ChickShape(cr, cx, 364, 22, facing, running);
          }
        };
      } else {
        const double cx = x(54);
        shape = [=](cairo_t* cr) {
          if (space) {
            SaucerShape(cr, cx, 296, 40);
          } else {
            HenShape(cr, cx, 318, 40, facing, true);
          }
        };
      }
    }
  }

  // Copied because the scene is kept in the returned art and must not refer to look, which may be
  // gone by then.
  const uint32_t lcd = look.Lcd;
  const int variant = look.Variant;
  art.Scene = [lcd, variant](cairo_t* cr) {
    const uint32_t wood = MixColour(lcd, variant == 2 ? 0x3050A0 : 0x8A5A20, 0.4);
    const uint32_t grass = MixColour(lcd, variant == 2 ? 0x404060 : 0x3C8030, 0.35);
    if (variant == 1) {
      // Barn boards behind everything.
      SetColour(cr, MixColour(lcd, 0x8A5A20, 0.12));
      for (int x = 0; x < kLcdWidth; x += 26) {
        cairo_rectangle(cr, x, 90, 1.5, 270);
      }
      cairo_fill(cr);
    }
    if (variant == 2) {
      SetColour(cr, MixColour(lcd, 0x203070, 0.35));
      const double stars[][2] = {{120, 40},  {160, 70},  {250, 80},  {300, 92}, {380, 100},
                                 {430, 150}, {90, 170},  {260, 120}, {470, 200}, {40, 290},
                                 {200, 300}, {330, 310}, {480, 300}, {150, 250}, {380, 250}};
      for (const auto& star : stars) {
        FillEllipse(cr, star[0], star[1], 1.6, 1.6);
      }
      SetColour(cr, MixColour(lcd, 0x203070, 0.22));
      FillEllipse(cr, 455, 330, 60, 60);
    }
    // The chutes.
    for (int chute = 0; chute < 4; ++chute) {
      // A little beyond the outer end, so that the chute starts before the first step: about (25,
      // 100) for chute 0.
      const TPoint a = ChutePoint(chute, -0.08);
      const TPoint b = ChutePoint(chute, 1.0);
      SetColour(cr, wood);
      StrokeLine(cr, a.X, a.Y + 2, b.X, b.Y + 2, 5);
      if (variant != 2) {
        // A nest at the top of each chute.
        SetColour(cr, MixColour(lcd, 0xA07A30, 0.45));
        FillEllipse(cr, a.X, a.Y - 2, 22, 9);
        SetColour(cr, MixColour(lcd, 0xA07A30, 0.25));
        FillEllipse(cr, a.X, a.Y - 5, 14, 4);
      } else {
        SetColour(cr, MixColour(lcd, 0x3050A0, 0.3));
        FillEllipse(cr, a.X, a.Y - 2, 12, 12);
      }
      StrokeLine(cr, b.X, b.Y + 2, b.X, 360, 2);
    }
    // Ground.
    SetColour(cr, grass);
    cairo_rectangle(cr, 0, 366, kLcdWidth, 14);
    cairo_fill(cr);
    for (int x = 8; x < kLcdWidth; x += 17) {
      StrokeLine(cr, x, 366, x - 3, 358, 1.5);
      StrokeLine(cr, x + 4, 366, x + 6, 359, 1.5);
    }
  };
  return art;
}
