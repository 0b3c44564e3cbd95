// Small figures for LCD segments, in black ink with white holes.
#pragma once

#include <cairo.h>

enum class THeadStyle { kCap, kStrawHat, kHelmet, kChefHat, kDivingHelmet };

// A standing person facing left (-1) or right (+1); feet at footY.
void PersonShape(cairo_t* cr, double cx, double footY, double height, int facing, THeadStyle head);
// An arm from the shoulder to the hand; the hand holds a basket (or net).
void ArmWithBasket(cairo_t* cr, double sx, double sy, double hx, double hy, double size, bool net);
void ChickShape(cairo_t* cr, double cx, double footY, double size, int facing, bool running);
void HenShape(cairo_t* cr, double cx, double footY, double size, int facing, bool flapping);
void EggShape(cairo_t* cr, double cx, double cy, double size, double angle);
void BrokenEggShape(cairo_t* cr, double cx, double bottomY, double size);
void MeteorShape(cairo_t* cr, double cx, double cy, double size, double angle);
void SaucerShape(cairo_t* cr, double cx, double cy, double size);
// A jumper in the air, turned by angle.
void JumperShape(cairo_t* cr, double cx, double cy, double size, double angle);
// A jumper lying on the ground.
void FallenShape(cairo_t* cr, double cx, double groundY, double size);
// Two firemen holding a trampoline between them, centred at cx.
void RescuersShape(cairo_t* cr, double cx, double footY, double size);
void FlameShape(cairo_t* cr, double cx, double bottomY, double size);
// A tentacle piece from a to b, thick at a.
void TentaclePiece(cairo_t* cr, double ax, double ay, double bx, double by, double thickA,
                   double thickB);
