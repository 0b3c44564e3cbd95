// The arithmetics engine's LCD: a four-digit clock at the top, one
// three-digit number in each corner, a pupil in the middle who points at
// the chosen number, and sums printed around them.
#include <cmath>
#include <string>

#include "games/arithmetics_engine.h"
#include "tools/figures.h"
#include "tools/layouts.h"

namespace {

// Index 0 is top left, 1 top right, 2 bottom left and 3 bottom right, the order that
// kArithmeticsNumbers and the marker arrows below must share. The y values are top edges.
constexpr double kNumberX[4] = {36, 362, 36, 362};
constexpr double kNumberY[4] = {112, 112, 252, 252};
constexpr double kNumberHeight = 58;
constexpr double kNumberWidth = 34;

}  // namespace

TLcdArt ArithmeticsLayout(const TModuleLook& look, const TFonts& fonts,
                          std::span<const TSegmentInfo> map) {
  // One shape for each map entry, at the same index. The clock and number digits are placed
  // through the engine's index tables, the rest by group name and order in the loop below. The
  // shapes are stored and drawn later, so they capture their coordinates by value.
  TLcdArt art = NewLcdArt(map.size());
  // The four-digit clock: hour tens, hour units, colon, minute tens, units.
  const double h = 42;
  const double w = h * 0.58;
  const double left = 196;
  PlaceDigit(art, kArithmeticsDisplay.Digits[0], left, 12, w, h);
  PlaceDigit(art, kArithmeticsDisplay.Digits[1], left + w + 6, 12, w, h);
  PlaceDigit(art, kArithmeticsDisplay.Digits[2], left + 2 * w + 24, 12, w, h);
  PlaceDigit(art, kArithmeticsDisplay.Digits[3], left + 3 * w + 30, 12, w, h);
  // The second digit ends at left + 2 * w + 6 and the third begins at left + 2 * w + 24, so the
  // colon falls about in the middle of that wider gap.
  const double colonX = left + 2 * w + 14;
  art.Segments[kArithmeticsDisplay.Colon] = [=](cairo_t* cr) {
    Ink(cr);
    FillEllipse(cr, colonX + 1, 12 + h * 0.3, 2.6, 2.6);
    FillEllipse(cr, colonX - 1, 12 + h * 0.7, 2.6, 2.6);
  };
  art.Segments[kArithmeticsDisplay.Am] = TextShape(fonts, 11, left - 30, 28, "AM");
  art.Segments[kArithmeticsDisplay.Pm] = TextShape(fonts, 11, left - 30, 50, "PM");
  for (int n = 0; n < 4; ++n) {
    const TCornerNumber& number = kArithmeticsNumbers[n];
    for (int d = 0; d < 3; ++d) {
      // Digits are 34 + 6 = 40 apart, so the first number's stand at 36, 76 and 116.
      PlaceDigit(art, number.Digits[d], kNumberX[n] + d * (kNumberWidth + 6), kNumberY[n],
                 kNumberWidth, kNumberHeight);
    }
  }
  for (size_t i = 0; i < map.size(); ++i) {
    const TSegmentInfo& s = map[i];
    const std::string group(s.Group);
    TShape& shape = art.Segments[i];
    // Matches names like "number 1 group": 7 characters, the digit, a space and 5 more make 14.
    // The length is tested first, so that group[7] and substr(9) stay inside the text.
    if (group.size() == 14 && group.rfind("number ", 0) == 0 && group.substr(9) == "group") {
      // Five stars under the number, lit with the whole display.
      const int n = group[7] - '1';
      // For the first number the stars start at x 46 and follow every 24, at y 112 + 58 + 16 =
      // 186.
      const double x = kNumberX[n] + 10 + s.Order * 24;
      const double y = kNumberY[n] + kNumberHeight + 16;
      shape = [=](cairo_t* cr) {
        Ink(cr);
        for (int k = 0; k < 5; ++k) {
          const double a = -M_PI / 2 + k * 4 * M_PI / 5;
          const double b = a + 2 * M_PI / 5;
          FillPolygon(cr, {x, y, x + std::cos(a) * 8, y + std::sin(a) * 8, x + std::cos(b) * 3,
                           y + std::sin(b) * 3});
        }
      };
    } else if (group == "marker") {
      // Order 0 is the pupil; orders 1 to 4 are the arrows to numbers 0 to 3. Even numbers lie on
      // the left and those below 2 at the top, so order 2 gives n = 1 and points up and to the
      // right.
      if (s.Order == 0) {
        shape = [](cairo_t* cr) { PersonShape(cr, 260, 352, 110, 1, THeadStyle::kCap); };
      } else {
        const int n = s.Order - 1;
        const double tx = n % 2 == 0 ? 190 : 330;
        const double ty = n < 2 ? 178 : 262;
        const double fx = n % 2 == 0 ? 246 : 274;
        const double fy = 272;
        shape = [=](cairo_t* cr) {
          Ink(cr);
          StrokeLine(cr, fx, fy, tx, ty, 6);
          // The head's tip lies 12 beyond the line's end, and its other corners are turned 2.4
          // radians, about 137 degrees, either way, which puts them behind that end.
          const double a = std::atan2(ty - fy, tx - fx);
          FillPolygon(cr, {tx + std::cos(a) * 12, ty + std::sin(a) * 12,
                           tx + std::cos(a + 2.4) * 12, ty + std::sin(a + 2.4) * 12,
                           tx + std::cos(a - 2.4) * 12, ty + std::sin(a - 2.4) * 12});
        };
      }
    } else if (group == "decoration") {
      // The order indexes this table directly, so the map may use 0 to 4 here. The two escaped
      // texts are the UTF-8 forms of the multiplication and division signs.
      static const char* const kSigns[] = {"+", "-", "\xC3\x97", "\xC3\xB7", "="};
      shape = TextShape(fonts, 30, 22 + s.Order * 106, 372, kSigns[s.Order]);
    } else if (group == "misses") {
      // Crosses are 16 wide and 26 apart: order 0 is centred on 420, order 1 on 446.
      const double x = 420 + s.Order * 26;
      shape = [=](cairo_t* cr) {
        Ink(cr);
        StrokeLine(cr, x - 8, 20, x + 8, 36, 4);
        StrokeLine(cr, x + 8, 20, x - 8, 36, 4);
      };
    } else if (group == "alarm") {
      shape = BellShape(364, 32, 22, true);
    }
  }
  // The colour is copied because the scene is drawn after this function returns. The fonts are
  // held by reference and must outlive the art.
  const uint32_t lcd = look.Lcd;
  art.Scene = [lcd, &fonts](cairo_t* cr) {
    // A school board behind the numbers.
    SetColour(cr, MixColour(lcd, 0x306040, 0.16));
    RoundedRect(cr, 20, 96, 480, 236, 10);
    cairo_fill(cr);
    SetColour(cr, MixColour(lcd, 0x805020, 0.4));
    cairo_set_line_width(cr, 4);
    // cairo_fill has used up the path, so the outline needs it built again.
    RoundedRect(cr, 20, 96, 480, 236, 10);
    cairo_stroke(cr);
    SetColour(cr, MixColour(lcd, 0x306040, 0.35));
    DrawText(cr, fonts.Bold(), 12, 260, 112, "WHICH IS THE LARGEST?", TAlign::kCentre);
  };
  return art;
}
