// The octopus engine's LCD: the boat at the top left, the diver's way
// along the sea floor to the treasure at the right, and the octopus above
// the treasure reaching down with its arms towards the diver's places.
#include <cmath>
#include <string>

#include "games/octopus_engine.h"
#include "tools/figures.h"
#include "tools/layouts.h"

namespace {

// The divers on the floor, the bags and the arm tips all take their x from here, so a changed
// entry moves them together. The chest, the weeds and the grabbing arm's end at x = 478 have their
// own numbers and stay put. The index is unchecked and must lie in 0 to 5.
constexpr double kPlaceX[6] = {96, 150, 212, 276, 340, 420};  // 0 the boat, 5 the treasure
constexpr double kFloorY = 352;
constexpr double kHeadX = 438;
constexpr double kHeadY = 126;

struct TPoint {
  double X;
  double Y;
};

// The tip of the arm that catches at a place.
TPoint ArmTip(int place) {
  return {kPlaceX[place] + 6, kFloorY - 74};
}

// A point along an arm that leaves the body sideways and bends down to its
// tip (a quadratic curve).
TPoint ArmPoint(TPoint from, TPoint to, double t, double sway) {
  // The curve starts exactly at from and ends exactly at to, whatever the sway. The control point
  // lies a quarter of the way back from the tip and only 8 below the start, so the arm leaves
  // nearly level and drops steeply at the end. Sway counts at most half, in the middle: 20 shifts
  // the curve there by 10.
  const TPoint control{to.X + (from.X - to.X) * 0.25 + sway, from.Y + 8};
  const double u = 1 - t;
  return {u * u * from.X + 2 * u * t * control.X + t * t * to.X,
          u * u * from.Y + 2 * u * t * control.Y + t * t * to.Y};
}

// piece counts from 1 to pieces. A piece ends at the point and thickness where the next one
// begins, so neighbouring segments join without a step: piece 2 of 5 covers t = 0.2 to 0.4 and
// thins from 14.2 to 12.4. The lambda holds copies, because it runs after this call has returned.
TShape ArmPieceShape(TPoint from, TPoint to, int piece, int pieces, double sway) {
  const TPoint a = ArmPoint(from, to, static_cast<double>(piece - 1) / pieces, sway);
  const TPoint b = ArmPoint(from, to, static_cast<double>(piece) / pieces, sway);
  const double thickA = 16 - 9.0 * (piece - 1) / pieces;
  const double thickB = 16 - 9.0 * piece / pieces;
  return [=](cairo_t* cr) { TentaclePiece(cr, a.X, a.Y, b.X, b.Y, thickA, thickB); };
}

// facing is 1 or -1; it also multiplies the offset of the fins, so they turn with the figure.
void DiverShape(cairo_t* cr, double cx, double footY, int facing) {
  PersonShape(cr, cx, footY, 70, facing, THeadStyle::kDivingHelmet);
  Ink(cr);
  FillEllipse(cr, cx + facing * 10, footY - 2, 9, 3);  // fins
}

void BagShape(cairo_t* cr, double cx, double cy) {
  Ink(cr);
  FillEllipse(cr, cx, cy, 9, 10);
  FillPolygon(cr, {cx - 4, cy - 9, cx + 4, cy - 9, cx + 6, cy - 15, cx - 6, cy - 15});
  Paper(cr);
  FillEllipse(cr, cx - 2, cy + 1, 2.5, 2.5);
  // Sets ink again after the paper spot, so that drawing which follows does not inherit the paper
  // colour.
  Ink(cr);
}

}  // namespace

TLcdArt OctopusLayout(const TModuleLook& look, const TFonts& fonts,
                      std::span<const TSegmentInfo> map) {
  TLcdArt art = NewLcdArt(map.size());
  PlaceClock(art, kOctopusClockDisplay, fonts, 214, 12, 38);
  const TPoint root{kHeadX - 44, kHeadY + 30};
  // Both branches of arm 1 start where its trunk ends: 0.3 along the curve from root (394, 156) to
  // the tip at place 1 (156, 278), which is about (298, 170).
  const TPoint split = ArmPoint(root, ArmTip(1), 0.3, 0);
  // Segments and map share one index. An entry whose group has no branch below keeps its shape, so
  // the clock placed before the loop is not overwritten.
  for (size_t i = 0; i < map.size(); ++i) {
    const TSegmentInfo& s = map[i];
    const std::string group(s.Group);
    const std::string name(s.Name);
    TShape& shape = art.Segments[i];
    if (group == "diver") {
      // Divers with Order 0 are told apart only by words in Name; a reworded name falls through to
      // the last branch without an error.
      if (s.Order > 0) {
        const double x = kPlaceX[s.Order];
        shape = [=](cairo_t* cr) { DiverShape(cr, x, kFloorY, 1); };
      } else if (name.find("third life") != std::string::npos) {
        shape = [](cairo_t* cr) { PersonShape(cr, 84, 78, 44, 1, THeadStyle::kDivingHelmet); };
      } else if (name.find("delivering") != std::string::npos) {
        shape = [](cairo_t* cr) {
          PersonShape(cr, 120, 150, 60, -1, THeadStyle::kDivingHelmet);
          BagShape(cr, 104, 90);
        };
      } else {
        shape = [](cairo_t* cr) { DiverShape(cr, 120, 214, 1); };
      }
    } else if (group == "spare") {
      // Order starts at 1 here: 1 stands at x = 28 and 2 at 52, on the same foot line as the third
      // life at 84.
      const double x = 28 + (s.Order - 1) * 24;
      shape = [=](cairo_t* cr) { PersonShape(cr, x, 78, 40, 1, THeadStyle::kDivingHelmet); };
    } else if (group == "bag") {
      const double x = kPlaceX[s.Order] - 16;
      shape = [=](cairo_t* cr) { BagShape(cr, x, kFloorY - 30); };
    } else if (group == "scene") {
      // The octopus itself.
      shape = [](cairo_t* cr) {
        Ink(cr);
        // The order of painting matters: the paper eyes must cover the ink body, and the ink
        // pupils must cover the eyes.
        FillEllipse(cr, kHeadX, kHeadY, 58, 46);
        FillEllipse(cr, kHeadX - 30, kHeadY + 32, 28, 16);
        Paper(cr);
        FillEllipse(cr, kHeadX - 22, kHeadY + 2, 10, 12);
        FillEllipse(cr, kHeadX + 6, kHeadY + 2, 10, 12);
        Ink(cr);
        FillEllipse(cr, kHeadX - 25, kHeadY + 5, 4.5, 6);
        FillEllipse(cr, kHeadX + 3, kHeadY + 5, 4.5, 6);
      };
    } else if (group == "arm 1") {
      shape = [=](cairo_t* cr) { TentaclePiece(cr, root.X, root.Y, split.X, split.Y, 17, 14); };
    } else if (group == "arm 1 branch A") {
      // The branches count on from the trunk, so Order 2 is piece 1 of a branch. The opposite
      // sways, -10 here and 10 for branch B, help to spread the two apart.
      shape = ArmPieceShape(split, ArmTip(1), s.Order - 1, 2, -10);
    } else if (group == "arm 1 branch B") {
      shape = ArmPieceShape(split, ArmTip(2), s.Order - 1, 3, 10);
    } else if (group == "arm 2") {
      shape = ArmPieceShape({kHeadX - 26, kHeadY + 40}, ArmTip(3), s.Order, 5, 20);
    } else if (group == "arm 3") {
      shape = ArmPieceShape({kHeadX - 6, kHeadY + 44}, ArmTip(4), s.Order, 4, 16);
    } else if (group == "arm 4") {
      shape = ArmPieceShape({kHeadX + 14, kHeadY + 44}, ArmTip(5), s.Order, 3, 8);
    } else if (group == "grab") {
      // A higher Order ends the arm 14 further up: y = 296 for Order 0, 282 for Order 1.
      const double lift = s.Order * 14.0;
      shape = [=](cairo_t* cr) {
        TentaclePiece(cr, kHeadX + 40, kHeadY + 36, 478, kFloorY - 56 - lift, 14, 8);
      };
    } else if (group == "caught") {
      const double tilt = s.Order == 0 ? 0 : s.Order == 1 ? -0.35 : 0.35;
      shape = [=](cairo_t* cr) {
        cairo_save(cr);
        // The origin moves into the figure, whose feet are 30 below it, so the tilt of about 20
        // degrees swings the body about its middle. The arm is given in LCD coordinates and
        // therefore has to wait for cairo_restore.
        cairo_translate(cr, 360, 226);
        cairo_rotate(cr, tilt);
        PersonShape(cr, 0, 30, 62, -1, THeadStyle::kDivingHelmet);
        cairo_restore(cr);
        TentaclePiece(cr, kHeadX - 46, kHeadY + 30, 356, 232, 12, 8);
      };
    } else if (group == "alarm") {
      shape = BellShape(334, 32, 22, s.Order == 1);
    } else if (group == "mode") {
      shape = TextShape(fonts, 11, 362, s.Order == 0 ? 26 : 44, s.Order == 0 ? "GAME A" : "GAME B");
    }
  }
  // Copied out of look so that the stored scene does not depend on look staying alive.
  const uint32_t lcd = look.Lcd;
  const int variant = look.Variant;
  art.Scene = [lcd, variant](cairo_t* cr) {
    // Sea below the surface, the boat on it, the floor with weeds.
    SetColour(cr, MixColour(lcd, 0x2070A0, 0.16));
    cairo_rectangle(cr, 0, 84, kLcdWidth, 300);
    cairo_fill(cr);
    SetColour(cr, MixColour(lcd, 0x2070A0, 0.4));
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 0, 84);
    for (int x = 0; x <= kLcdWidth; x += 20) {
      cairo_curve_to(cr, x + 5, 80, x + 15, 88, x + 20, 84);
    }
    cairo_stroke(cr);
    SetColour(cr, MixColour(lcd, 0x805030, 0.42));
    cairo_move_to(cr, 6, 72);
    cairo_line_to(cr, 140, 72);
    cairo_line_to(cr, 124, 92);
    cairo_line_to(cr, 20, 92);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The rope the diver climbs down.
    SetColour(cr, MixColour(lcd, 0x806040, 0.4));
    StrokeLine(cr, 134, 90, 134, kFloorY, 2);
    SetColour(cr, MixColour(lcd, 0x907040, 0.35));
    cairo_rectangle(cr, 0, kFloorY + 2, kLcdWidth, kLcdHeight - kFloorY);
    cairo_fill(cr);
    SetColour(cr, MixColour(lcd, 0x308040, 0.4));
    // Apart from the clump at the left edge, the weeds stand between the diver's places. The
    // blades of a clump rise 26, 30 and 34 above the floor line.
    for (const double x : {20.0, 184.0, 246.0, 308.0, 372.0}) {
      for (int k = 0; k < 3; ++k) {
        cairo_move_to(cr, x + k * 5, kFloorY + 2);
        cairo_curve_to(cr, x + k * 5 - 6, kFloorY - 12, x + k * 5 + 6, kFloorY - 18, x + k * 5,
                       kFloorY - 26 - k * 4);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
      }
    }
    // Painted before the chest, which must stay in front of the wreck.
    if (variant == 1) {
      // A sunken ship behind the treasure.
      SetColour(cr, MixColour(lcd, 0x604020, 0.35));
      cairo_move_to(cr, 380, kFloorY);
      cairo_line_to(cr, 520, kFloorY - 40);
      cairo_line_to(cr, 520, kFloorY);
      cairo_close_path(cr);
      cairo_fill(cr);
      StrokeLine(cr, 470, kFloorY - 22, 490, kFloorY - 110, 4);
    }
    SetColour(cr, MixColour(lcd, variant == 1 ? 0xE0E0F0 : 0xC09020, 0.5));
    RoundedRect(cr, 440, kFloorY - 30, 56, 32, 5);
    cairo_fill(cr);
    SetColour(cr, MixColour(lcd, 0x503010, 0.45));
    cairo_rectangle(cr, 440, kFloorY - 18, 56, 3);
    cairo_fill(cr);
  };
  return art;
}
