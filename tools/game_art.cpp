/*
 * Draws a handheld device with its buttons, LCD glass and segments, and scales a finished picture
 * down to a preview tile. DrawDevicePictures leads the work: the engine's layout supplies one
 * shape per segment, RenderSegment turns each into a cropped black and white picture, and
 * OverlaySegment darkens the device image through it. Segment positions count from the top left
 * corner of the LCD, while buttons and body use device coordinates, so kLcdLeft and kLcdTop are
 * added wherever the two meet. The same button list is drawn and returned with the pictures.
 */
#include "tools/game_art.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "games/game_types.h"

namespace {

// Turns a key mask into its bit number, so 0x20 gives 5. The key must not be zero, since the loop
// ends only when the shifted value is 1.
int32_t BitOf(TGameKeys key) {
  int32_t bit = 0;
  while ((key >> bit) != 1) {
    ++bit;
  }
  return bit;
}

// X and Y are the button's centre. Pressing moves the face down by 2.5, removes the side below it
// and swaps the shading, so that the top becomes the darker end. The well reaches 6 below the
// resting face, which leaves room for both the lowered face and the side.
void DrawButton(cairo_t* cr, const TModuleLook& look, const TDeviceButton& button, bool pressed) {
  const double x = button.X - button.Width / 2;
  const double y = button.Y - button.Height / 2;
  // Half the width makes a square button a full circle; the others get half the height, which
  // rounds their short ends.
  const double r = button.Round ? button.Width / 2 : button.Height / 2;
  const double sink = pressed ? 2.5 : 0;
  // Well around the button.
  SetColour(cr, MixColour(look.BodyShade, 0x000000, 0.45));
  RoundedRect(cr, x - 4, y - 3, button.Width + 8, button.Height + 9, r + 4);
  cairo_fill(cr);
  const uint32_t face = button.Round ? look.Trim : MixColour(look.BodyShade, 0x202020, 0.5);
  const uint32_t top = pressed ? MixColour(face, 0x000000, 0.35) : MixColour(face, 0xFFFFFF, 0.35);
  const uint32_t bottom = pressed ? MixColour(face, 0x000000, 0.15) : MixColour(face, 0x000000, 0.3);
  // A darker copy 4 lower shows beneath the face as the side of a raised button. It has to be
  // drawn before the face, which covers the rest of it.
  if (!pressed) {
    SetColour(cr, MixColour(face, 0x000000, 0.55));
    RoundedRect(cr, x, y + 4, button.Width, button.Height, r);
    cairo_fill(cr);
  }
  SetVerticalGradient(cr, y + sink, y + sink + button.Height, top, bottom);
  RoundedRect(cr, x, y + sink, button.Width, button.Height, r);
  cairo_fill(cr);
  SetColour(cr, MixColour(face, 0xFFFFFF, pressed ? 0.1 : 0.6), 0.7);
  cairo_set_line_width(cr, 1.5);
  RoundedRect(cr, x + 2, y + sink + 2, button.Width - 4, button.Height - 4, std::max(1.0, r - 2));
  cairo_stroke(cr);
}

// Everything but the LCD glass: the same in the plain and the pressed picture.
void DrawBody(cairo_t* cr, const TModuleLook& look, const TFonts& fonts,
              const std::vector<TDeviceButton>& buttons) {
  // Black fills the corners that the rounded body leaves uncovered.
  SetColour(cr, 0x000000);
  cairo_paint(cr);
  SetVerticalGradient(cr, 0, kDeviceHeight, MixColour(look.Body, 0xFFFFFF, 0.18), look.BodyShade);
  RoundedRect(cr, 6, 6, kDeviceWidth - 12, kDeviceHeight - 12, 46);
  cairo_fill(cr);
  // Face plate.
  SetColour(cr, MixColour(look.Body, 0xFFFFFF, 0.1));
  RoundedRect(cr, 28, 26, kDeviceWidth - 56, kDeviceHeight - 52, 32);
  cairo_fill(cr);
  SetColour(cr, look.Trim);
  cairo_set_line_width(cr, 3);
  RoundedRect(cr, 36, 34, kDeviceWidth - 72, kDeviceHeight - 68, 26);
  cairo_stroke(cr);
  // Title above the glass.
  SetColour(cr, MixColour(look.Trim, 0x000000, 0.2));
  // The darker copy, 1.5 to the right and down, is the title's shadow and must come before the
  // title itself.
  DrawText(cr, fonts.Bold(), 30, kDeviceWidth / 2.0 + 1.5, 71.5, look.Title, TAlign::kCentre);
  SetColour(cr, look.Trim);
  DrawText(cr, fonts.Bold(), 30, kDeviceWidth / 2.0, 70, look.Title, TAlign::kCentre);
  // Bezel.
  SetColour(cr, 0x1C1C22);
  RoundedRect(cr, kLcdLeft - 18, kLcdTop - 14, kLcdWidth + 36, kLcdHeight + 28, 14);
  cairo_fill(cr);
  SetColour(cr, look.Trim);
  cairo_set_line_width(cr, 2);
  RoundedRect(cr, kLcdLeft - 10, kLcdTop - 7, kLcdWidth + 20, kLcdHeight + 14, 8);
  cairo_stroke(cr);
  // Speaker grilles on both sides of the maker's name.
  SetColour(cr, MixColour(look.BodyShade, 0x000000, 0.35));
  for (int side = -1; side <= 1; side += 2) {
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 6; ++col) {
        // Columns run outwards from the centre on both sides, and the middle row is shifted by
        // half a column step, 6.5 of 13, to stagger the holes.
        const double x = kDeviceWidth / 2.0 + side * (120 + col * 13) + (row % 2) * 6.5 * side;
        // Without a new sub-path, cairo_arc would join each hole to the previous one with a line.
        // All the holes are filled together after the loops.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, kLcdTop + kLcdHeight + 34 + row * 10, 3, 0, 2 * M_PI);
      }
    }
  }
  cairo_fill(cr);
  // Maker and model below the glass.
  SetColour(cr, MixColour(look.Body, 0x000000, 0.55));
  DrawText(cr, fonts.Bold(), 17, kDeviceWidth / 2.0, kLcdTop + kLcdHeight + 50, "ORVANE",
           TAlign::kCentre);
  DrawText(cr, fonts.Regular(), 13, kDeviceWidth - 60, kDeviceHeight - 46, look.ModelText,
           TAlign::kRight);
  DrawText(cr, fonts.Regular(), 13, 60, kDeviceHeight - 46, "POCKET LCD", TAlign::kLeft);
  // Button captions and direction marks.
  for (const TDeviceButton& button : buttons) {
    SetColour(cr, MixColour(look.Body, 0x000000, 0.6));
    if (!button.Label.empty()) {
      DrawText(cr, fonts.Bold(), 11, button.X, button.Y - button.Height / 2 - 9, button.Label,
               TAlign::kCentre);
    }
    // A value outside the range of real angles, meaning that the button gets no arrow.
    double angle = -10;
    // The cases are bit numbers as BitOf returns them, so they must follow any change to the key
    // masks. The y axis points down, so negative angles point up: -0.75 pi is up and to the left.
    switch (button.KeyBit) {
      case 5: angle = M_PI; break;
      case 6: angle = 0; break;
      case 9: angle = -0.75 * M_PI; break;
      case 10: angle = -0.25 * M_PI; break;
      case 11: angle = 0.75 * M_PI; break;
      case 12: angle = 0.25 * M_PI; break;
      default: break;
    }
    if (angle > -10) {
      // The arrow sits 12 beyond the button's edge. For a round button 84 wide, d is 54, so bit 9
      // puts the arrow about 38 left of and 38 above the centre.
      const double d = button.Width / 2 + 12;
      FillArrowHead(cr, button.X + std::cos(angle) * d, button.Y + std::sin(angle) * d, angle, 7,
                    7 * 0.6, 7 * 0.75);
    }
  }
}

// The scene draws in LCD coordinates and is clipped to the glass, so it cannot spill onto the
// bezel. The restore matters because the buttons are drawn next on the same context in device
// coordinates.
void DrawGlass(cairo_t* cr, const TModuleLook& look, const TLcdArt& art) {
  cairo_save(cr);
  cairo_translate(cr, kLcdLeft, kLcdTop);
  cairo_rectangle(cr, 0, 0, kLcdWidth, kLcdHeight);
  cairo_clip(cr);
  SetVerticalGradient(cr, 0, kLcdHeight, MixColour(look.Lcd, 0xFFFFFF, 0.12),
                      MixColour(look.Lcd, 0x000000, 0.06));
  cairo_paint(cr);
  if (art.Scene) {
    art.Scene(cr);
  }
  cairo_restore(cr);
}

// Darkens the device where a segment's ink is, as the program draws lit
// segments: black is ink, white is see-through.
void OverlaySegment(TRgbImage& device, const TSegmentPicture& segment, double strength) {
  for (int32_t y = 0; y < segment.Picture.Height; ++y) {
    for (int32_t x = 0; x < segment.Picture.Width; ++x) {
      // Only pure black counts as ink, which relies on RenderSegment having thresholded the
      // picture.
      if (segment.Picture.At(x, y) == 0) {
        // RenderSegment clamps its pictures to the LCD, so these positions stay on the glass
        // without a check here.
        const int32_t dx = kLcdLeft + segment.X + x;
        const int32_t dy = kLcdTop + segment.Y + y;
        device.Set(dx, dy, MixColour(device.At(dx, dy), 0x101010, strength));
      }
    }
  }
}

}  // namespace

// Positions are button centres. The clock keys are present in every arrangement; the key reading
// decides the game buttons and the large control buttons.
std::vector<TDeviceButton> DeviceButtons(TKeyReading keys) {
  std::vector<TDeviceButton> buttons;
  const double right = 805;
  const double left = 95;
  if (keys != TKeyReading::kClockOnly) {
    buttons.push_back({BitOf(kKeyGameA), "GAME A", right, 118, 92, 28, false});
    buttons.push_back({BitOf(kKeyGameB), "GAME B", right, 170, 92, 28, false});
  }
  buttons.push_back({BitOf(kKeyTime), "TIME", right, 222, 92, 28, false});
  buttons.push_back({BitOf(kKeyAlarm), "ALARM", left, 118, 92, 28, false});
  buttons.push_back({BitOf(kKeyReset), "RESET", left, 176, 26, 26, true});
  switch (keys) {
    case TKeyReading::kDiagonal:
      buttons.push_back({BitOf(kKeyUpLeft), "", left, 318, 84, 84, true});
      buttons.push_back({BitOf(kKeyDownLeft), "", left, 448, 84, 84, true});
      buttons.push_back({BitOf(kKeyUpRight), "", right, 318, 84, 84, true});
      buttons.push_back({BitOf(kKeyDownRight), "", right, 448, 84, 84, true});
      break;
    case TKeyReading::kAutoslalom:
      buttons.push_back({BitOf(kKeyUpLeft), "", left, 318, 72, 72, true});
      buttons.push_back({BitOf(kKeyLeft), "", left, 448, 92, 92, true});
      buttons.push_back({BitOf(kKeyUpRight), "", right, 318, 72, 72, true});
      buttons.push_back({BitOf(kKeyRight), "", right, 448, 92, 92, true});
      break;
    case TKeyReading::kLeftRight:
    // A clock-only device has no game buttons but keeps the left and right pair.
    case TKeyReading::kClockOnly:
      buttons.push_back({BitOf(kKeyLeft), "", left, 420, 100, 100, true});
      buttons.push_back({BitOf(kKeyRight), "", right, 420, 100, 100, true});
      break;
  }
  return buttons;
}

// Records the shape first to find where its ink lies, then replays it onto a white canvas just
// large enough. The crop adds one pixel on each side and is clamped to the LCD: ink from 10.3 to
// 30.3 gives left 9 and right 32, a picture 23 wide.
TSegmentPicture RenderSegment(const TShape& shape) {
  // Null extents make the recording unbounded, so ink outside the LCD is measured too.
  cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
  cairo_t* cr = cairo_create(recording);
  shape(cr);
  cairo_destroy(cr);
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;
  cairo_recording_surface_ink_extents(recording, &x, &y, &w, &h);
  const int32_t left = std::max(0, static_cast<int32_t>(std::floor(x)) - 1);
  const int32_t top = std::max(0, static_cast<int32_t>(std::floor(y)) - 1);
  const int32_t right = std::min(kLcdWidth, static_cast<int32_t>(std::ceil(x + w)) + 1);
  const int32_t bottom = std::min(kLcdHeight, static_cast<int32_t>(std::ceil(y + h)) + 1);
  // Catches both an empty shape and one wholly off the LCD: ink from -30 to -10 gives left 0 and
  // right -9. The surface is released by hand before the throw, as nothing else owns it.
  if (w <= 0 || h <= 0 || right <= left || bottom <= top) {
    cairo_surface_destroy(recording);
    throw std::runtime_error("a segment shape draws nothing on the LCD");
  }
  TCanvas canvas(right - left, bottom - top, 0xFFFFFF);
  // The negative offset brings the LCD point (left, top) to pixel (0, 0) of the canvas.
  cairo_set_source_surface(canvas.Cr(), recording, -left, -top);
  cairo_paint(canvas.Cr());
  cairo_surface_destroy(recording);
  TSegmentPicture segment{left, top, canvas.ToImage()};
  ThresholdToBlackAndWhite(segment.Picture);
  return segment;
}

// Each segment is rendered once and reused for the plain, pressed and lit images. Pressed shows
// every button down at once, and Lit shows every segment inked with the buttons up.
TDevicePictures DrawDevicePictures(const TModuleLook& look, const TEngineArt& engine,
                                   const TFonts& fonts, int32_t segmentCount) {
  const TLcdArt art = engine.Layout(look, fonts, engine.Map);
  // Extra shapes in the layout are allowed and ignored; only the first segmentCount are used.
  if (static_cast<int32_t>(art.Segments.size()) < segmentCount) {
    throw std::runtime_error(look.ModuleName + ": the layout has fewer segments than the module");
  }
  TDevicePictures pictures;
  pictures.Buttons = DeviceButtons(engine.Keys);
  for (int32_t i = 0; i < segmentCount; ++i) {
    // A layout can leave a shape empty, for instance for a group it does not handle. Stopping here
    // names the segment in the error.
    if (!art.Segments[i]) {
      throw std::runtime_error(look.ModuleName + ": no shape for segment " + std::to_string(i) +
                               " (" + std::string(engine.Map[i].Name) + ")");
    }
    pictures.Segments.push_back(RenderSegment(art.Segments[i]));
  }
  for (int pass = 0; pass < 2; ++pass) {
    TCanvas canvas(kDeviceWidth, kDeviceHeight);
    DrawBody(canvas.Cr(), look, fonts, pictures.Buttons);
    DrawGlass(canvas.Cr(), look, art);
    for (const TDeviceButton& button : pictures.Buttons) {
      DrawButton(canvas.Cr(), look, button, pass == 1);
    }
    // The overlay works on image pixels, so it has to wait until all Cairo drawing on the canvas
    // is finished.
    TRgbImage image = canvas.ToImage();
    // Unlit segments show faintly through the glass, as on a real display.
    for (const TSegmentPicture& segment : pictures.Segments) {
      OverlaySegment(image, segment, 0.05);
    }
    (pass == 0 ? pictures.Device : pictures.Pressed) = std::move(image);
  }
  // Starts from the finished plain image, so this must stay after both passes.
  pictures.Lit = pictures.Device;
  for (const TSegmentPicture& segment : pictures.Segments) {
    OverlaySegment(pictures.Lit, segment, 1.0);
  }
  return pictures;
}

// Scales the device into a 144 by 96 tile. Width and height are scaled separately, so the picture
// fills the space inside the inset even if its proportions differ.
TRgbImage DrawPreview(const TRgbImage& device, bool selected) {
  TCanvas source(device.Width, device.Height);
  {
    // Copy the picture into a Cairo surface to scale it with filtering.
    cairo_surface_t* surface = source.Surface();
    // Cairo requires a flush before its pixels are touched directly and mark_dirty afterwards;
    // otherwise it may work from stale contents.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int32_t y = 0; y < device.Height; ++y) {
      // Rows are found by the stride in bytes, which may be larger than the width times four.
      auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
      for (int32_t x = 0; x < device.Width; ++x) {
        row[x] = device.At(x, y);
      }
    }
    cairo_surface_mark_dirty(surface);
  }
  TCanvas tile(144, 96, 0x000000);
  cairo_t* cr = tile.Cr();
  // The selection frame is 4 wide and centred 2 from the edge, so it covers pixels 0 to 4. An
  // inset of 5 leaves one black pixel between it and the picture.
  const double inset = selected ? 5 : 3;
  cairo_save(cr);
  cairo_translate(cr, inset, inset);
  cairo_scale(cr, (144 - 2 * inset) / device.Width, (96 - 2 * inset) / device.Height);
  cairo_set_source_surface(cr, source.Surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
  cairo_paint(cr);
  // Drops the scaling, so that the frame is drawn in tile pixels.
  cairo_restore(cr);
  if (selected) {
    SetColour(cr, 0xFFD23C);
    cairo_set_line_width(cr, 4);
    RoundedRect(cr, 2, 2, 140, 92, 6);
    cairo_stroke(cr);
  }
  return tile.ToImage();
}
