// The rhythm clock: a large time display with AM, PM and the alarm bell.
#include "games/rhythm_engine.h"
#include "tools/layouts.h"

TLcdArt RhythmLayout(const TModuleLook& look, const TFonts& fonts,
                     std::span<const TSegmentInfo> map) {
  TLcdArt art = NewLcdArt(map.size());
  PlaceClock(art, kRhythmClockDisplay, fonts, 104, 118, 150);
  // Entries that match none of these tests stay as they are, among them the clock digits placed
  // just before.
  for (size_t i = 0; i < map.size(); ++i) {
    const TSegmentInfo& segment = map[i];
    if (segment.Name == "AM") {
      art.Segments[i] = TextShape(fonts, 30, 34, 160, "AM");
    } else if (segment.Name == "PM") {
      art.Segments[i] = TextShape(fonts, 30, 34, 262, "PM");
    } else if (segment.Group == "alarm") {
      art.Segments[i] = BellShape(462, 70, 46, false);
    }
  }
  const uint32_t ink = MixColour(look.Lcd, 0x000000, 0.28);
  // fonts is held by reference and used when the scene is drawn, so it must outlive the returned
  // art; ink is a copy.
  art.Scene = [ink, &fonts](cairo_t* cr) {
    // A staff of music along the top and a beat bar along the bottom.
    SetColour(cr, ink, 0.55);
    for (int k = 0; k < 5; ++k) {
      StrokeLine(cr, 20, 22 + k * 7, 380, 22 + k * 7, 1);
    }
    // Each y is that of a staff line (22, 29, 36, 43 or 50), so the heads sit on the lines.
    const double notes[][2] = {{60, 43}, {110, 36}, {160, 29}, {210, 36}, {260, 22}, {310, 29}};
    for (const auto& note : notes) {
      FillEllipse(cr, note[0], note[1], 6, 4.2, -0.4);
      StrokeLine(cr, note[0] + 5.5, note[1] - 1, note[0] + 5.5, note[1] - 26, 1.6);
    }
    for (int k = 0; k < 16; ++k) {
      // Every fourth bar is taller. Subtracting h from 350 keeps all the feet on one line, and one
      // fill paints all 16.
      const double h = k % 4 == 0 ? 22 : 12;
      cairo_rectangle(cr, 40 + k * 28, 350 - h, 10, h);
    }
    cairo_fill(cr);
    SetColour(cr, ink, 0.8);
    DrawText(cr, fonts.Bold(), 13, 462, 112, "ALARM", TAlign::kCentre);
  };
  return art;
}
