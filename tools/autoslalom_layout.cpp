// The autoslalom engine's LCD: a road seen from behind the car, six rows
// from the far end to the car, three lanes of obstacles, posts on both
// edges and trees beside the road; the 24-hour clock at the top.
#include <string>

#include "games/autoslalom_engine.h"
#include "tools/layouts.h"

namespace {

// Heights at which the things of each row touch the road, from the far row 0 to the near row 5.
// The gaps widen towards the viewer, from 36 to 48, to give depth.
constexpr double kRowY[6] = {104, 140, 180, 222, 268, 316};
constexpr double kCarY = 352;

// Half the road's width at a height.
double HalfRoad(double y) { return 50 + (y - 80) * 0.5; }
// Lane 1 is the middle at x 260, and lanes 0 and 2 lie 0.66 of half the road to either side. At y
// 180 half the road is 100, so the lanes are at 194, 260 and 326.
double LaneX(int lane, double y) { return 260 + (lane - 1) * HalfRoad(y) * 0.66; }
// Row 0 is drawn at 0.45 of full size and row 5 at 1.10.
double RowScale(int row) { return 0.45 + row * 0.13; }

void ConeShape(cairo_t* cr, double cx, double bottomY, double scale) {
  Ink(cr);
  const double w = 26 * scale;
  const double h = 30 * scale;
  FillPolygon(cr, {cx - w / 2, bottomY, cx + w / 2, bottomY, cx + w * 0.12, bottomY - h,
                   cx - w * 0.12, bottomY - h});
  // The light band is slightly narrower than the cone at that height, 0.33 against about 0.37 of w
  // on each side, so a dark edge remains. Ink is set again afterwards so that later drawing does
  // not come out in the paper colour.
  Paper(cr);
  FillPolygon(cr, {cx - w * 0.33, bottomY - h * 0.35, cx + w * 0.33, bottomY - h * 0.35,
                   cx + w * 0.27, bottomY - h * 0.5, cx - w * 0.27, bottomY - h * 0.5});
  Ink(cr);
}

void CarShape(cairo_t* cr, double cx, double bottomY, bool driving) {
  Ink(cr);
  RoundedRect(cr, cx - 28, bottomY - 30, 56, 22, 6);
  cairo_fill(cr);
  RoundedRect(cr, cx - 18, bottomY - 44, 36, 18, 6);
  cairo_fill(cr);
  // Both wheels go into one path and one fill; they reach down to bottomY while the body ends 8
  // above it.
  cairo_rectangle(cr, cx - 32, bottomY - 12, 14, 12);
  cairo_rectangle(cr, cx + 18, bottomY - 12, 14, 12);
  cairo_fill(cr);
  Paper(cr);
  RoundedRect(cr, cx - 13, bottomY - 40, 26, 10, 3);
  cairo_fill(cr);
  Ink(cr);
  if (driving) {
    // Puffs behind the car on its left, each farther out, higher and larger: centres at cx - 20, -
    // 29 and - 38 with radii 3, 4 and 5.
    for (int k = 0; k < 3; ++k) {
      FillEllipse(cr, cx - 20 - k * 9, bottomY + 2 - k * 2, 3 + k, 3 + k);
    }
  }
}

}  // namespace

TLcdArt AutoslalomLayout(const TModuleLook& look, const TFonts& fonts,
                         std::span<const TSegmentInfo> map) {
  TLcdArt art = NewLcdArt(map.size());
  const double h = 38;
  const double w = h * 0.58;
  const double clockX = 238;
  PlaceClock(art, kAutoslalomClockDisplay, fonts, clockX, 12, h);
  // The leading digit sits where the clock's leading one would.
  const double leadX = clockX - w + h * 0.14 - 4;
  // The group name selects the shape and the order its row, lane or part. An entry that matches no
  // branch keeps what NewLcdArt gave it.
  for (size_t i = 0; i < map.size(); ++i) {
    const TSegmentInfo& s = map[i];
    const std::string group(s.Group);
    TShape& shape = art.Segments[i];
    if (group == "leading digit") {
      // A 2 is cells a, b, g, e, d; a 1 is b and c.
      shape = [=, order = s.Order](cairo_t* cr) {
        Ink(cr);
        // Cell b is shared by both digits and therefore has a segment of its own, order 1. A 2
        // lights orders 0 and 1, a 1 lights orders 1 and 2.
        if (order == 0) {
          for (const int cell : {0, 6, 4, 3}) {
            DigitCellShape(cr, leadX, 12, w, h, cell);
          }
        } else {
          DigitCellShape(cr, leadX, 12, w, h, order == 1 ? 1 : 2);
        }
      };
    } else if (group.rfind("lane ", 0) == 0) {
      // The name's last character is the lane, 0 to 2. The order indexes kRowY, so it must stay
      // within 0 to 5.
      const int lane = group.back() - '0';
      const double y = kRowY[s.Order];
      const double x = LaneX(lane, y);
      const double scale = RowScale(s.Order);
      shape = [=](cairo_t* cr) { ConeShape(cr, x, y, scale); };
    } else if (group.rfind("posts ", 0) == 0) {
      const int side = group.back() == '0' ? -1 : 1;
      const double y = kRowY[s.Order];
      // Posts stand 6 outside the road's edge: in row 2, at y 180, that is 260 - 106 = 154 and 260
      // + 106 = 366.
      const double x = 260 + side * (HalfRoad(y) + 6);
      const double scale = RowScale(s.Order);
      shape = [=](cairo_t* cr) {
        Ink(cr);
        RoundedRect(cr, x - 3 * scale - 1, y - 34 * scale, 6 * scale + 2, 34 * scale, 2);
        cairo_fill(cr);
        FillEllipse(cr, x, y - 36 * scale, 5 * scale + 1, 5 * scale + 1);
      };
    } else if (group == "scenery") {
      const double y = kRowY[s.Order];
      const double scale = RowScale(s.Order);
      // One segment holds a tree on each side. Its centre is 12 + 40 * scale from the road and its
      // widest branch reaches 26 * scale, so it stays off the road in each row. Row 0 gives x 260
      // - 62 - 12 - 18 = 168.
      const double x = 260 - HalfRoad(y) - 12 - 40 * scale;
      const double x2 = 260 + HalfRoad(y) + 12 + 40 * scale;
      shape = [=](cairo_t* cr) {
        Ink(cr);
        for (const double tx : {x, x2}) {
          FillPolygon(cr, {tx, y - 60 * scale, tx - 20 * scale, y - 18 * scale, tx + 20 * scale,
                           y - 18 * scale});
          FillPolygon(cr, {tx, y - 40 * scale, tx - 26 * scale, y - 6 * scale, tx + 26 * scale,
                           y - 6 * scale});
          // The trunk starts 2 * scale above the foot of the lower branches, so no gap shows
          // between them.
          cairo_rectangle(cr, tx - 4 * scale, y - 8 * scale, 8 * scale, 8 * scale);
          cairo_fill(cr);
        }
      };
    } else if (group == "car" || group == "car driving") {
      // For the car the order is the lane, not a row. Both states share the lane's position, but
      // the driving one is drawn 4 further right.
      const double x = LaneX(s.Order, kCarY);
      const bool driving = group == "car driving";
      shape = [=](cairo_t* cr) { CarShape(cr, x + (driving ? 4 : 0), kCarY + 18, driving); };
    } else if (group == "alarm") {
      shape = BellShape(352, 32, 22, false);
    } else if (group == "mode") {
      shape = TextShape(fonts, 11, 386, s.Order == 0 ? 26 : 44, s.Order == 0 ? "GAME A" : "GAME B");
    }
  }
  const uint32_t lcd = look.Lcd;
  art.Scene = [lcd](cairo_t* cr) {
    // Snow, the road and its lane marks.
    SetColour(cr, MixColour(lcd, 0x505860, 0.22));
    // HalfRoad is linear in the height, so straight edges between the two ends also fit the rows
    // between them: 208 to 312 at the top, 60 to 460 at the bottom.
    cairo_move_to(cr, 260 - HalfRoad(84), 84);
    cairo_line_to(cr, 260 + HalfRoad(84), 84);
    cairo_line_to(cr, 260 + HalfRoad(380), 380);
    cairo_line_to(cr, 260 - HalfRoad(380), 380);
    cairo_close_path(cr);
    cairo_fill(cr);
    SetColour(cr, MixColour(lcd, 0xFFFFFF, 0.5));
    for (int k = 0; k < 10; ++k) {
      const double y0 = 90 + k * 30;
      for (int side = -1; side <= 1; side += 2) {
        // A third of half the road lies midway between two lane centres. At y 180 the marks begin
        // at 227 and 293, between the lanes at 194, 260 and 326.
        const double x0 = 260 + side * HalfRoad(y0) * 0.33;
        // The lower end is worked out from its own height, so each mark slants along with the
        // road.
        const double x1 = 260 + side * HalfRoad(y0 + 14) * 0.33;
        StrokeLine(cr, x0, y0, x1, y0 + 14, 2);
      }
    }
    SetColour(cr, MixColour(lcd, 0x405070, 0.3));
    // A ridge of hills from edge to edge, closed along its flat foot at y 86. It is filled after
    // the road and so covers the road's far end where they meet.
    cairo_move_to(cr, 0, 86);
    cairo_line_to(cr, 70, 60);
    cairo_line_to(cr, 130, 80);
    cairo_line_to(cr, 190, 56);
    cairo_line_to(cr, 260, 84);
    cairo_line_to(cr, 330, 62);
    cairo_line_to(cr, 420, 82);
    cairo_line_to(cr, 470, 58);
    cairo_line_to(cr, 520, 80);
    cairo_line_to(cr, 520, 86);
    cairo_close_path(cr);
    cairo_fill(cr);
  };
  return art;
}
