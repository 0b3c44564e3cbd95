// The cook engine's LCD: four places along the kitchen, the food of each
// place flying up and down over it, the cook with his pan below, the floor
// where dropped food lands, and a cat at the end of the floor.
#include <string>

#include "games/cook_engine.h"
#include "tools/figures.h"
#include "tools/layouts.h"

namespace {

constexpr double kPlaceX[4] = {92, 204, 316, 428};
constexpr double kItemY[5] = {238, 196, 158, 124, 94};  // in the pan, heights 1..3, top
constexpr double kFloorY = 362;

void FoodShape(cairo_t* cr, int item, double cx, double cy, double angle) {
  Ink(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  switch (item) {
    case 0:  // a sausage
      RoundedRect(cr, -16, -6, 32, 12, 6);
      cairo_fill(cr);
      break;
    case 1:  // a fish
      FillEllipse(cr, -3, 0, 13, 7);
      FillPolygon(cr, {8, 0, 18, -8, 18, 8});
      Paper(cr);
      FillEllipse(cr, -9, -2, 1.8, 1.8);
      Ink(cr);
      break;
    case 2:  // a drumstick
      FillEllipse(cr, -4, 0, 12, 8, 0.2);
      StrokeLine(cr, 6, 2, 16, 5, 4);
      FillEllipse(cr, 17, 3, 3.5, 3.5);
      FillEllipse(cr, 17, 7, 3.5, 3.5);
      break;
    default:  // a pancake
      FillEllipse(cr, 0, 0, 15, 6);
      Paper(cr);
      FillEllipse(cr, 3, -1, 5, 2);
      Ink(cr);
      break;
  }
  cairo_restore(cr);
}

void PanShape(cairo_t* cr, double cx, double y, bool raised) {
  Ink(cr);
  const double tilt = raised ? 0.3 : -0.05;
  cairo_save(cr);
  cairo_translate(cr, cx, y);
  cairo_rotate(cr, tilt);
  cairo_move_to(cr, -24, -4);
  cairo_line_to(cr, 24, -4);
  cairo_line_to(cr, 19, 6);
  cairo_line_to(cr, -19, 6);
  cairo_close_path(cr);
  cairo_fill(cr);
  StrokeLine(cr, -22, 0, -32, 3, 4);
  cairo_restore(cr);
}

}  // namespace

TLcdArt CookLayout(const TModuleLook& look, const TFonts& fonts,
                   std::span<const TSegmentInfo> map) {
  TLcdArt art = NewLcdArt(map.size());
  PlaceClock(art, kCookClockDisplay, fonts, 226, 10, 38);
  for (size_t i = 0; i < map.size(); ++i) {
    const TSegmentInfo& s = map[i];
    const std::string group(s.Group);
    TShape& shape = art.Segments[i];
    if (group.rfind("item ", 0) == 0) {
      const int item = group.back() - '1';
      const double x = kPlaceX[item] + (s.Order == 0 ? 0 : (s.Order % 2 == 0 ? 10 : -10));
      const double y = kItemY[s.Order];
      const double angle = s.Order * 0.9;
      shape = [=](cairo_t* cr) { FoodShape(cr, item, x, y, angle); };
    } else if (group == "cook") {
      // Left of his pan, so that neither arm crosses his head.
      const double x = kPlaceX[s.Order] - 52;
      shape = [=](cairo_t* cr) { PersonShape(cr, x, 352, 96, 1, THeadStyle::kChefHat); };
    } else if (group == "raised pan") {
      const double x = kPlaceX[s.Order];
      shape = [=](cairo_t* cr) {
        PanShape(cr, x, 232, true);
        StrokeLine(cr, x - 38, 292, x - 31, 226, 6);  // the raised arm
      };
    } else if (group == "low pan") {
      const double x = kPlaceX[s.Order];
      shape = [=](cairo_t* cr) {
        PanShape(cr, x, 252, false);
        StrokeLine(cr, x - 38, 292, x - 31, 257, 6);
      };
    } else if (group == "floor") {
      if (s.Order == 0) {
        shape = [](cairo_t* cr) {
          Ink(cr);
          for (int x = 20; x < 500; x += 40) {
            cairo_rectangle(cr, x, kFloorY + 4, 28, 4);
          }
          cairo_fill(cr);
        };
      } else if (s.Order <= 4) {
        const double x = kPlaceX[s.Order - 1] + 20;
        const int item = s.Order - 1;
        shape = [=](cairo_t* cr) { FoodShape(cr, item, x, kFloorY - 4, 0); };
      } else {
        shape = [](cairo_t* cr) {
          // A cat at the end of the floor takes the food.
          Ink(cr);
          FillEllipse(cr, 494, kFloorY - 14, 16, 10);
          FillEllipse(cr, 478, kFloorY - 26, 9, 8);
          FillPolygon(cr, {472, kFloorY - 32, 474, kFloorY - 42, 480, kFloorY - 33});
          FillPolygon(cr, {480, kFloorY - 33, 486, kFloorY - 42, 486, kFloorY - 30});
          StrokeLine(cr, 508, kFloorY - 14, 516, kFloorY - 34, 3);
          Paper(cr);
          FillEllipse(cr, 475, kFloorY - 27, 1.6, 1.6);
        };
      }
    } else if (group == "misses") {
      if (s.Order == 0) {
        shape = TextShape(fonts, 11, 380, 72, "MISS");
      } else {
        // Smaller sausages than the food, so that three stand apart.
        const double x = 410 + s.Order * 28;
        shape = [=](cairo_t* cr) {
          Ink(cr);
          cairo_save(cr);
          cairo_translate(cr, x, 66);
          cairo_rotate(cr, -0.4);
          RoundedRect(cr, -11, -4.5, 22, 9, 4.5);
          cairo_fill(cr);
          cairo_restore(cr);
        };
      }
    } else if (group == "hold") {
      // A mouse at the top left that holds item 1 back with its paw.
      const bool holding = s.Order == 1;
      shape = [=](cairo_t* cr) {
        Ink(cr);
        FillEllipse(cr, 36, 64, 16, 11);
        FillEllipse(cr, 52, 54, 6, 6);
        StrokeLine(cr, 20, 66, 6, 76, 2.5);
        if (holding) {
          StrokeLine(cr, 44, 60, 70, 80, 4);
        } else {
          StrokeLine(cr, 44, 62, 52, 74, 4);
        }
      };
    } else if (group == "alarm") {
      shape = BellShape(348, 30, 22, s.Order == 1);
    } else if (group == "mode") {
      shape = TextShape(fonts, 11, 380, s.Order == 0 ? 24 : 42, s.Order == 0 ? "GAME A" : "GAME B");
    }
  }
  const uint32_t lcd = look.Lcd;
  art.Scene = [lcd](cairo_t* cr) {
    // Tiles on the wall, a stove under the places, the floor.
    SetColour(cr, MixColour(lcd, 0x4080A0, 0.12));
    for (int y = 90; y < 300; y += 30) {
      for (int x = (y / 30) % 2 * 15; x < kLcdWidth; x += 30) {
        cairo_rectangle(cr, x, y, 28, 28);
      }
    }
    cairo_fill(cr);
    SetColour(cr, MixColour(lcd, 0x604030, 0.3));
    cairo_rectangle(cr, 0, 302, kLcdWidth, 52);
    cairo_fill(cr);
    SetColour(cr, MixColour(lcd, 0xC04020, 0.35));
    for (const double x : kPlaceX) {
      FillEllipse(cr, x, 304, 26, 4);
    }
    SetColour(cr, MixColour(lcd, 0x807060, 0.3));
    cairo_rectangle(cr, 0, kFloorY, kLcdWidth, kLcdHeight - kFloorY);
    cairo_fill(cr);
  };
  return art;
}
