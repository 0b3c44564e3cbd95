/*
 * Draws the people, animals and objects of the LCD pictures as simple Cairo shapes in two tones,
 * ink and holes of paper. Apart from the arm and the tentacle, which run between two points, a
 * shape is placed by one point, at its foot or its centre, and a size scales its fixed
 * proportions. y grows downwards, so heights are subtracted. A facing of 1 looks right and -1
 * left, and it multiplies the sideways offsets. Ink is chosen at the start of each shape and is
 * current again on return.
 */
#include "tools/figures.h"

#include <cmath>

#include "tools/lcd_shapes.h"

// Built from the feet up on a grid of 100 units, u being one of them: at height 118 a unit is
// 1.18. The bare head ends 96 units up, and headgear can go past the given height, the chef's hat
// up to 111. Parts touch or overlap so that the silhouette has no seams.
void PersonShape(cairo_t* cr, double cx, double footY, double height, int facing, THeadStyle head) {
  const double u = height / 100;
  Ink(cr);
  // Legs, a little apart.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The legs begin 34 units up, inside the body, which reaches down to 30.
  StrokeLine(cr, cx - 7 * u, footY - 34 * u, cx - 11 * u, footY - 3 * u, 8 * u);
  StrokeLine(cr, cx + 7 * u, footY - 34 * u, cx + 9 * u, footY - 3 * u, 8 * u);
  FillEllipse(cr, cx - 11 * u + facing * 4 * u, footY - 3 * u, 8 * u, 4 * u);
  FillEllipse(cr, cx + 9 * u + facing * 4 * u, footY - 3 * u, 8 * u, 4 * u);
  // Body.
  RoundedRect(cr, cx - 16 * u, footY - 72 * u, 32 * u, 42 * u, 10 * u);
  cairo_fill(cr);
  // Belt as a hole.
  Paper(cr);
  cairo_rectangle(cr, cx - 16 * u, footY - 44 * u, 32 * u, 3 * u);
  cairo_fill(cr);
  Ink(cr);
  // Head.
  const double hy = footY - 84 * u;
  FillEllipse(cr, cx, hy, 12 * u, 12 * u);
  FillEllipse(cr, cx + facing * 12 * u, hy + 2 * u, 4 * u, 3.5 * u);  // nose
  Paper(cr);
  FillEllipse(cr, cx + facing * 6 * u, hy - 2 * u, 2.6 * u, 2.6 * u);  // eye
  // Back to ink before the headgear, which would otherwise be drawn as holes.
  Ink(cr);
  switch (head) {
    case THeadStyle::kCap:
      FillEllipse(cr, cx, hy - 9 * u, 13 * u, 6 * u);
      FillEllipse(cr, cx + facing * 12 * u, hy - 7 * u, 9 * u, 2.5 * u);
      break;
    case THeadStyle::kStrawHat:
      // A wide brim with a low crown: the hen keeper.
      FillEllipse(cr, cx, hy - 9 * u, 18 * u, 3.5 * u);
      RoundedRect(cr, cx - 9 * u, hy - 19 * u, 18 * u, 11 * u, 4 * u);
      cairo_fill(cr);
      Paper(cr);
      cairo_rectangle(cr, cx - 9 * u, hy - 12.5 * u, 18 * u, 2 * u);  // hat band
      cairo_fill(cr);
      Ink(cr);
      break;
    case THeadStyle::kHelmet:
    case THeadStyle::kDivingHelmet:
      cairo_set_line_width(cr, 3 * u);
      // Without a new sub-path the arc could be joined by a line to a point left over from earlier
      // drawing.
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, hy, 17 * u, 0, 2 * M_PI);
      cairo_stroke(cr);
      // On the back, against the facing: from 17 to 23 units off the middle.
      cairo_rectangle(cr, cx - facing * 20 * u - 3 * u, hy + 2 * u, 6 * u, 18 * u);  // air pack
      cairo_fill(cr);
      break;
    case THeadStyle::kChefHat:
      FillEllipse(cr, cx, hy - 18 * u, 12 * u, 9 * u);
      cairo_rectangle(cr, cx - 9 * u, hy - 16 * u, 18 * u, 8 * u);
      cairo_fill(cr);
      break;
  }
}

// The arm goes from the shoulder at (sx, sy) over an elbow to the hand at (hx, hy), around which
// the net or basket is drawn. size scales the arm's thickness and what it holds, not its length.
void ArmWithBasket(cairo_t* cr, double sx, double sy, double hx, double hy, double size, bool net) {
  Ink(cr);
  // The elbow bends out below the shoulder.
  const double mx = sx + (hx - sx) * 0.55;
  // The elbow's height depends on the shoulder and size only: size 30 puts it 6 lower, even when
  // the hand is held high.
  const double my = sy + size * 0.2;
  cairo_set_line_width(cr, size * 0.22);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, sx, sy);
  cairo_line_to(cr, mx, my);
  cairo_line_to(cr, hx, hy);
  cairo_stroke(cr);
  if (net) {
    cairo_set_line_width(cr, size * 0.1);
    cairo_new_sub_path(cr);
    cairo_arc(cr, hx, hy - size * 0.35, size * 0.45, 0, 2 * M_PI);
    cairo_stroke(cr);
    for (int k = -1; k <= 1; ++k) {
      StrokeLine(cr, hx + k * size * 0.22, hy - size * 0.75, hx + k * size * 0.22, hy + size * 0.05,
                 size * 0.05);
    }
    return;
  }
  // A basket: a bowl with a woven band of holes.
  cairo_move_to(cr, hx - size * 0.6, hy - size * 0.45);
  cairo_line_to(cr, hx + size * 0.6, hy - size * 0.45);
  cairo_line_to(cr, hx + size * 0.42, hy + size * 0.15);
  cairo_line_to(cr, hx - size * 0.42, hy + size * 0.15);
  cairo_close_path(cr);
  cairo_fill(cr);
  Paper(cr);
  // Five holes, each 0.1 of size wide and 0.2 apart from centre to centre, reach 0.45 to either
  // side. The bowl is wider than that at their height, so its edge stays whole.
  for (int k = -2; k <= 2; ++k) {
    cairo_rectangle(cr, hx + k * size * 0.2 - size * 0.05, hy - size * 0.3, size * 0.1, size * 0.14);
  }
  cairo_fill(cr);
  Ink(cr);
}

void ChickShape(cairo_t* cr, double cx, double footY, double size, int facing, bool running) {
  Ink(cr);
  FillEllipse(cr, cx, footY - size * 0.45, size * 0.42, size * 0.33);
  FillEllipse(cr, cx + facing * size * 0.3, footY - size * 0.8, size * 0.22, size * 0.22);
  FillPolygon(cr, {cx + facing * size * 0.48, footY - size * 0.84, cx + facing * size * 0.68,
                   footY - size * 0.78, cx + facing * size * 0.48, footY - size * 0.72});
  // At size 22 a running chick sets its feet 5.5 to either side, a standing one 2.2.
  const double spread = running ? size * 0.25 : size * 0.1;
  StrokeLine(cr, cx, footY - size * 0.2, cx - spread, footY, size * 0.08);
  StrokeLine(cr, cx, footY - size * 0.2, cx + spread, footY, size * 0.08);
  Paper(cr);
  FillEllipse(cr, cx + facing * size * 0.36, footY - size * 0.84, size * 0.05, size * 0.05);
  Ink(cr);
}

void HenShape(cairo_t* cr, double cx, double footY, double size, int facing, bool flapping) {
  Ink(cr);
  // The tilt changes sign with the facing, so a hen looking left mirrors one looking right.
  FillEllipse(cr, cx, footY - size * 0.42, size * 0.45, size * 0.3, facing * -0.2);
  FillEllipse(cr, cx + facing * size * 0.35, footY - size * 0.8, size * 0.16, size * 0.2);
  // Comb, beak and tail.
  FillEllipse(cr, cx + facing * size * 0.33, footY - size * 1.0, size * 0.09, size * 0.06);
  FillPolygon(cr, {cx + facing * size * 0.48, footY - size * 0.84, cx + facing * size * 0.64,
                   footY - size * 0.78, cx + facing * size * 0.48, footY - size * 0.72});
  FillPolygon(cr, {cx - facing * size * 0.35, footY - size * 0.5, cx - facing * size * 0.62,
                   footY - size * 0.85, cx - facing * size * 0.5, footY - size * 0.42});
  // A raised wing stands out over the back and is ink; a folded one lies within the body and can
  // show only as a hole.
  if (flapping) {
    FillPolygon(cr, {cx, footY - size * 0.55, cx - facing * size * 0.2, footY - size * 1.05,
                     cx + facing * size * 0.15, footY - size * 0.6});
  } else {
    Paper(cr);
    FillEllipse(cr, cx - facing * size * 0.05, footY - size * 0.44, size * 0.2, size * 0.1,
                facing * -0.3);
    Ink(cr);
  }
  StrokeLine(cr, cx - size * 0.08, footY - size * 0.15, cx - size * 0.12, footY, size * 0.06);
  StrokeLine(cr, cx + size * 0.08, footY - size * 0.15, cx + size * 0.1, footY, size * 0.06);
  Paper(cr);
  FillEllipse(cr, cx + facing * size * 0.4, footY - size * 0.84, size * 0.04, size * 0.04);
  Ink(cr);
}

void EggShape(cairo_t* cr, double cx, double cy, double size, double angle) {
  Ink(cr);
  FillEllipse(cr, cx, cy, size * 0.4, size * 0.52, angle);
  Paper(cr);
  FillEllipse(cr, cx - size * 0.12 * std::cos(angle) + size * 0.1 * std::sin(angle),
              cy - size * 0.2 * std::cos(angle) - size * 0.12 * std::sin(angle), size * 0.08,
              size * 0.13, angle);
  Ink(cr);
}

void BrokenEggShape(cairo_t* cr, double cx, double bottomY, double size) {
  Ink(cr);
  FillEllipse(cr, cx, bottomY - size * 0.08, size * 0.7, size * 0.1);  // splash
  FillPolygon(cr, {cx - size * 0.65, bottomY - size * 0.1, cx - size * 0.6, bottomY - size * 0.45,
                   cx - size * 0.48, bottomY - size * 0.3, cx - size * 0.38, bottomY - size * 0.5,
                   cx - size * 0.25, bottomY - size * 0.1});
  FillPolygon(cr, {cx + size * 0.25, bottomY - size * 0.1, cx + size * 0.32, bottomY - size * 0.48,
                   cx + size * 0.45, bottomY - size * 0.3, cx + size * 0.56, bottomY - size * 0.46,
                   cx + size * 0.66, bottomY - size * 0.1});
  FillEllipse(cr, cx, bottomY - size * 0.16, size * 0.2, size * 0.13);  // yolk
}

void MeteorShape(cairo_t* cr, double cx, double cy, double size, double angle) {
  Ink(cr);
  // Everything up to the restore is drawn around the origin, so the craters turn with the rock and
  // the caller's transformation comes back afterwards.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  // Distances of the eight corners from the centre as shares of size; their unevenness makes the
  // outline rough. At size 20 they run from 7.2 to 10.4.
  const double r[] = {0.5, 0.38, 0.47, 0.42, 0.52, 0.36, 0.46, 0.4};
  for (int k = 0; k < 8; ++k) {
    const double a = k * M_PI / 4;
    const double x = std::cos(a) * r[k] * size;
    const double y = std::sin(a) * r[k] * size;
    if (k == 0) {
      cairo_move_to(cr, x, y);
    } else {
      cairo_line_to(cr, x, y);
    }
  }
  cairo_close_path(cr);
  cairo_fill(cr);
  Paper(cr);
  FillEllipse(cr, size * 0.12, -size * 0.1, size * 0.09, size * 0.07);
  FillEllipse(cr, -size * 0.15, size * 0.12, size * 0.06, size * 0.06);
  Ink(cr);
  cairo_restore(cr);
}

void SaucerShape(cairo_t* cr, double cx, double cy, double size) {
  Ink(cr);
  FillEllipse(cr, cx, cy, size * 0.6, size * 0.16);
  FillEllipse(cr, cx, cy - size * 0.12, size * 0.26, size * 0.2);
  Paper(cr);
  for (int k = -2; k <= 2; ++k) {
    FillEllipse(cr, cx + k * size * 0.2, cy + size * 0.02, size * 0.04, size * 0.04);
  }
  Ink(cr);
  StrokeLine(cr, cx - size * 0.3, cy + size * 0.12, cx - size * 0.42, cy + size * 0.32, size * 0.05);
  StrokeLine(cr, cx + size * 0.3, cy + size * 0.12, cx + size * 0.42, cy + size * 0.32, size * 0.05);
}

void JumperShape(cairo_t* cr, double cx, double cy, double size, double angle) {
  Ink(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  // The turned frame is about 40 units high: the head ends 18.5 units above the centre and the
  // legs end 18 below it.
  const double u = size / 40;
  FillEllipse(cr, 0, -13 * u, 5.5 * u, 5.5 * u);
  FillEllipse(cr, 0, 0, 6 * u, 9 * u);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  StrokeLine(cr, -3 * u, -5 * u, -14 * u, -12 * u, 3.4 * u);
  StrokeLine(cr, 3 * u, -5 * u, 14 * u, -12 * u, 3.4 * u);
  StrokeLine(cr, -3 * u, 7 * u, -10 * u, 18 * u, 3.8 * u);
  StrokeLine(cr, 3 * u, 7 * u, 10 * u, 18 * u, 3.8 * u);
  cairo_restore(cr);
}

void FallenShape(cairo_t* cr, double cx, double groundY, double size) {
  Ink(cr);
  const double u = size / 40;
  FillEllipse(cr, cx - 14 * u, groundY - 5 * u, 5 * u, 5 * u);
  FillEllipse(cr, cx, groundY - 4 * u, 10 * u, 4.5 * u);
  StrokeLine(cr, cx + 8 * u, groundY - 3 * u, cx + 20 * u, groundY - 1 * u, 3.5 * u);
  StrokeLine(cr, cx + 8 * u, groundY - 5 * u, cx + 18 * u, groundY - 9 * u, 3.5 * u);
  StrokeLine(cr, cx - 6 * u, groundY - 7 * u, cx - 4 * u, groundY - 15 * u, 3 * u);
  // Stars of the fall.
  for (int k = 0; k < 3; ++k) {
    const double sx = cx - 18 * u + k * 9 * u;
    const double sy = groundY - 18 * u - (k % 2) * 4 * u;
    StrokeLine(cr, sx - 2 * u, sy, sx + 2 * u, sy, 1.5 * u);
    StrokeLine(cr, sx, sy - 2 * u, sx, sy + 2 * u, 1.5 * u);
  }
}

void RescuersShape(cairo_t* cr, double cx, double footY, double size) {
  Ink(cr);
  const double u = size / 100;
  // side is -1 for the left rescuer and 1 for the right one. Subtracting it points each arm
  // inwards, from 34 to 14 units off the middle.
  for (int side = -1; side <= 1; side += 2) {
    const double x = cx + side * 34 * u;
    FillEllipse(cr, x, footY - 58 * u, 8 * u, 8 * u);
    FillEllipse(cr, x, footY - 64 * u, 10 * u, 4 * u);  // helmet
    RoundedRect(cr, x - 9 * u, footY - 50 * u, 18 * u, 26 * u, 5 * u);
    cairo_fill(cr);
    StrokeLine(cr, x - 4 * u, footY - 26 * u, x - 7 * u, footY, 6 * u);
    StrokeLine(cr, x + 4 * u, footY - 26 * u, x + 7 * u, footY, 6 * u);
    StrokeLine(cr, x, footY - 44 * u, x - side * 20 * u, footY - 34 * u, 5 * u);
  }
  // The trampoline.
  cairo_set_line_width(cr, 5 * u);
  cairo_move_to(cr, cx - 44 * u, footY - 36 * u);
  // The ends are 36 units up and the inner control points 26, so the cloth sags to 28.5 units in
  // the middle.
  cairo_curve_to(cr, cx - 20 * u, footY - 26 * u, cx + 20 * u, footY - 26 * u, cx + 44 * u,
                 footY - 36 * u);
  cairo_stroke(cr);
}

void FlameShape(cairo_t* cr, double cx, double bottomY, double size) {
  Ink(cr);
  // Two mirrored curves meet in the tip at bottomY - size, and closing the path adds the straight
  // foot.
  cairo_move_to(cr, cx - size * 0.35, bottomY);
  cairo_curve_to(cr, cx - size * 0.5, bottomY - size * 0.5, cx - size * 0.1, bottomY - size * 0.6,
                 cx, bottomY - size);
  cairo_curve_to(cr, cx + size * 0.15, bottomY - size * 0.6, cx + size * 0.5, bottomY - size * 0.5,
                 cx + size * 0.35, bottomY);
  cairo_close_path(cr);
  cairo_fill(cr);
  Paper(cr);
  FillEllipse(cr, cx, bottomY - size * 0.22, size * 0.12, size * 0.18);
  Ink(cr);
}

// One piece from a towards b, thickA wide at its start and thickB at its end. The outline follows
// one side, crosses at the end and comes back along the other side, with widths measured along the
// unit normal (nx, ny).
void TentaclePiece(cairo_t* cr, double ax, double ay, double bx, double by, double thickA,
                   double thickB) {
  Ink(cr);
  const double dx = bx - ax;
  const double dy = by - ay;
  const double length = std::hypot(dx, dy);
  // Equal points have no direction, and the normal below would divide by zero.
  if (length <= 0) {
    return;
  }
  const double nx = -dy / length;
  const double ny = dx / length;
  // Slightly bent, with a gap at its end so that pieces read as steps.
  const double ex = ax + dx * 0.86;
  const double ey = ay + dy * 0.86;
  // Added to the half width on one side and taken off on the other, which shifts both sides the
  // same way and so curves the piece. With length 50 the shift is 6 and the piece ends at 43.
  const double bend = length * 0.12;
  cairo_move_to(cr, ax + nx * thickA / 2, ay + ny * thickA / 2);
  cairo_curve_to(cr, ax + dx * 0.5 + nx * (thickA / 2 + bend), ay + dy * 0.5 + ny * (thickA / 2 + bend),
                 ex + nx * thickB / 2, ey + ny * thickB / 2, ex + nx * thickB / 2,
                 ey + ny * thickB / 2);
  cairo_arc(cr, ex, ey, thickB / 2, std::atan2(ny, nx), std::atan2(ny, nx) + M_PI);
  cairo_curve_to(cr, ex - nx * thickB / 2, ey - ny * thickB / 2,
                 ax + dx * 0.5 - nx * (thickA / 2 - bend), ay + dy * 0.5 - ny * (thickA / 2 - bend),
                 ax - nx * thickA / 2, ay - ny * thickA / 2);
  cairo_close_path(cr);
  cairo_fill(cr);
  Paper(cr);
  FillEllipse(cr, ax + dx * 0.45 + nx * thickA * 0.1, ay + dy * 0.45 + ny * thickA * 0.1,
              thickA * 0.13, thickA * 0.13);
  Ink(cr);
}
