/*
 * Draws the menu's bitmaps: captions, buttons, arrows, slider, progress bar, intro, mouse cursors
 * and flags. The key tables drive the worded pictures: PictureWordKeys lists the words wanted,
 * DrawWordedPictures demands exactly those and draws them, and DrawMenuPictures adds the wordless
 * pictures and puts the set in its final order. Caption and button files are named after their
 * keys, so renaming a key renames its file. Cursors and flags stand apart and need no words. A
 * word that is missing, or too long for its picture, throws.
 */
#include "tools/menu_pictures.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>

#include "tools/lcd_shapes.h"

namespace {

constexpr uint32_t kGold = 0xFFD23C;
constexpr uint32_t kNavy = 0x14204A;

// Word keys of the captions, in the order of the base picture table; the
// picture of key K is "K.bmp".
constexpr const char* kCaptions[] = {
    "Captions/SelectGame",     "Captions/ExitGame",    "Captions/Settings",
    "Captions/SelectLanguage", "Captions/GameLoading", "Captions/Information",
    "Captions/Instructions",   "Captions/HallOfFame",
};
constexpr const char* kPleaseWait = "Captions/PleaseWait";

// Word keys of the buttons; the pictures of key K are "K_0.bmp" (normal)
// and "K_1.bmp" (focused).
constexpr const char* kButtons[] = {
    "Buttons/Yes",          "Buttons/No",       "Buttons/Credits",  "Buttons/Exit",
    "Buttons/Settings",     "Buttons/Random",   "Buttons/Play",     "Buttons/Information",
    "Buttons/Instructions", "Buttons/View",     "Buttons/Back",     "Buttons/GameA",
    "Buttons/GameB",        "Buttons/Pause",    "Buttons/Accept",   "Buttons/Graphics",
    "Buttons/Sound",        "Buttons/Controls", "Buttons/Advanced", "Buttons/Languages",
};
constexpr const char* kPaused = "Buttons/Paused";
constexpr const char* kIntroTagline = "Intro/Tagline";
constexpr const char* kIntroPrompt = "Intro/Prompt";

// Below these sizes (pixels at the design size) a word would read badly on
// the smallest screen, so a longer word must be found instead.
constexpr double kSmallestCaptionText = 20;
constexpr double kSmallestButtonText = 13;

// A missing word and an empty one are the same error. The reference points into words, which must
// outlive its use.
const std::string& Word(const TPictureWords& words, const std::string& key) {
  const auto found = words.find(key);
  if (found == words.end() || found->second.empty()) {
    throw std::runtime_error("no word for the picture " + key);
  }
  return found->second;
}

// Gets the size that DrawTextInBox reports for the text. The check follows the drawing, and the
// exception discards the unfinished picture.
void CheckTextSize(double size, double smallest, const std::string& text) {
  if (size < smallest) {
    throw std::runtime_error("\"" + text + "\" is too long for its picture");
  }
}

// The band leaves the picture's ends black: the paged screens print their
// counter at the left end in opaque glyphs on black, and a band that stops
// short keeps every caption alike.
TRgbImage DrawCaption(const TFonts& fonts, const std::string& text, int32_t height) {
  // The band spans x 96 to 544 of the 640. The gold outline is inset by 2 all round and its corner
  // radius is smaller by the same 2, so the curves stay parallel.
  TCanvas canvas(640, height, 0x000000);
  cairo_t* cr = canvas.Cr();
  SetVerticalGradient(cr, 0, height, 0x2A3C7A, kNavy);
  RoundedRect(cr, 96, 4, 448, height - 8, height / 4.0);
  cairo_fill(cr);
  SetColour(cr, kGold);
  cairo_set_line_width(cr, 2);
  RoundedRect(cr, 98, 6, 444, height - 12, height / 4.0 - 2);
  cairo_stroke(cr);
  // Small LCD-style marks on both ends of the band.
  for (int side = 0; side < 2; ++side) {
    const double x = side == 0 ? 114 : 522;
    for (int k = 0; k < 3; ++k) {
      SetColour(cr, MixColour(kGold, kNavy, k * 0.3));
      RoundedRect(cr, x + (side == 0 ? k * 5 : -k * 5), height / 2.0 - height * 0.2, 4,
                  height * 0.4, 1.5);
      cairo_fill(cr);
    }
  }
  // Centred between the marks.
  const double size = height * 0.52;
  // The shadow comes first, 2 pixels right and down. The size is checked once, for the white text,
  // since both use the same font, size and box.
  SetColour(cr, 0x000000, 0.6);
  DrawTextInBox(cr, fonts.Bold(), size, 138, 2, 364, height, text);
  SetColour(cr, 0xFFFFFF);
  // At height 64 the size asked for is 33.28 and the word may shrink to 20. At height 32 it is
  // 16.64, already below 20, so min() makes that the limit and the word may not shrink at all.
  CheckTextSize(DrawTextInBox(cr, fonts.Bold(), size, 136, 0, 364, height, text),
                std::min(size, kSmallestCaptionText), text);
  return canvas.ToImage();
}

// Normal and focused pictures differ in colour alone, so switching between them moves nothing.
TRgbImage DrawButton(const TFonts& fonts, const std::string& text, bool focused) {
  TCanvas canvas(128, 64, 0x000000);
  cairo_t* cr = canvas.Cr();
  const uint32_t top = focused ? 0xFFE27A : 0x3C4C80;
  const uint32_t bottom = focused ? 0xD08A10 : 0x18204A;
  SetVerticalGradient(cr, 6, 58, top, bottom);
  RoundedRect(cr, 4, 6, 120, 52, 14);
  cairo_fill(cr);
  SetColour(cr, focused ? 0xFFFFFF : 0x7C8CC0, 0.9);
  cairo_set_line_width(cr, 2);
  // The path lies 1 inside the face, so the 2 pixel line ends exactly on the face's edge.
  RoundedRect(cr, 5, 7, 118, 50, 13);
  cairo_stroke(cr);
  SetColour(cr, focused ? 0x2A1800 : 0xFFFFFF);
  CheckTextSize(DrawTextInBox(cr, fonts.Bold(), 19, 10, 6, 108, 52, text), kSmallestButtonText,
                text);
  return canvas.ToImage();
}

// Has the size and face of DrawButton's picture, in red. The word gets 84 pixels instead of 108
// because the bars use the left part, and starts from size 17 instead of 19.
TRgbImage DrawPaused(const TFonts& fonts, const std::string& text) {
  TCanvas canvas(128, 64, 0x000000);
  cairo_t* cr = canvas.Cr();
  SetVerticalGradient(cr, 6, 58, 0xE04848, 0x801010);
  RoundedRect(cr, 4, 6, 120, 52, 14);
  cairo_fill(cr);
  SetColour(cr, 0xFFFFFF);
  cairo_set_line_width(cr, 2);
  RoundedRect(cr, 5, 7, 118, 50, 13);
  cairo_stroke(cr);
  // Two bars, the sign of a pause; the word keeps as much room from the
  // right edge as the bars keep from the left one.
  cairo_rectangle(cr, 13, 20, 6, 24);
  cairo_rectangle(cr, 23, 20, 6, 24);
  cairo_fill(cr);
  CheckTextSize(DrawTextInBox(cr, fonts.Bold(), 17, 33, 6, 84, 52, text), kSmallestButtonText,
                text);
  return canvas.ToImage();
}

// The angle is in radians and, as y points down, grows clockwise: 0 points right, pi / 2 down. The
// head is sized by the shorter side, so 16 x 128 and 128 x 16 both give s = 6.72.
TRgbImage DrawArrow(int32_t width, int32_t height, double angle, bool focused) {
  TCanvas canvas(width, height, 0x000000);
  cairo_t* cr = canvas.Cr();
  SetColour(cr, focused ? 0x3A2A00 : 0x101830);
  RoundedRect(cr, 1, 1, width - 2, height - 2, 5);
  cairo_fill(cr);
  SetColour(cr, focused ? kGold : 0x8898D0);
  const double cx = width / 2.0;
  const double cy = height / 2.0;
  const double s = std::min(width, height) * 0.42;
  FillArrowHead(cr, cx, cy, angle, s, s * 0.7, s * 1.6);
  return canvas.ToImage();
}

TRgbImage DrawSlider() {
  TCanvas canvas(232, 24, 0x000000);
  cairo_t* cr = canvas.Cr();
  SetVerticalGradient(cr, 8, 16, 0x0A0E20, 0x3C4C80);
  RoundedRect(cr, 4, 8, 224, 8, 4);
  cairo_fill(cr);
  SetColour(cr, 0x8898D0);
  // Eleven ticks from x 12 to 220; those at k = 0, 5 and 10 are 5 long, the others 3. The upper
  // ones end at y 6 and the lower ones begin at 18, 2 pixels clear of the track.
  for (int k = 0; k <= 10; ++k) {
    const double x = 12 + k * 20.8;
    cairo_rectangle(cr, x - 0.5, k % 5 == 0 ? 1 : 3, 1, k % 5 == 0 ? 5 : 3);
    cairo_rectangle(cr, x - 0.5, 18, 1, k % 5 == 0 ? 5 : 3);
  }
  cairo_fill(cr);
  return canvas.ToImage();
}

TRgbImage DrawThumb(bool focused) {
  TCanvas canvas(16, 32, 0x000000);
  cairo_t* cr = canvas.Cr();
  SetVerticalGradient(cr, 1, 31, focused ? 0xFFF0A0 : 0xE0E4F0, focused ? 0xD08A10 : 0x6070A0);
  RoundedRect(cr, 1, 1, 14, 30, 5);
  cairo_fill(cr);
  SetColour(cr, focused ? 0x6A4000 : 0x202840);
  for (int k = 0; k < 3; ++k) {
    cairo_rectangle(cr, 4, 11 + k * 4, 8, 1.5);
  }
  cairo_fill(cr);
  return canvas.ToImage();
}

TRgbImage DrawProgress() {
  TCanvas canvas(640, 32, 0x000000);
  cairo_t* cr = canvas.Cr();
  // LCD-style blocks, green to gold from left to right.
  for (int k = 0; k < 40; ++k) {
    // Dividing by 39 makes the last block pure gold. The blocks stand on a 16 pixel grid, 40 to
    // the 640 pixels, with 3 pixels between neighbours.
    SetColour(cr, MixColour(0x40D060, kGold, k / 39.0));
    RoundedRect(cr, 2 + k * 16, 5, 13, 22, 3);
    cairo_fill(cr);
  }
  return canvas.ToImage();
}

// x, y is the centre, and most sizes are fractions of w, so the origin is moved there and turned
// first. Save and restore keep that transform from the rest of the intro.
void DrawMiniDevice(cairo_t* cr, double x, double y, double w, uint32_t body, double angle) {
  const double h = w * 0.66;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  SetColour(cr, 0x000000, 0.35);
  RoundedRect(cr, -w / 2 + 6, -h / 2 + 8, w, h, w * 0.08);
  cairo_fill(cr);
  SetVerticalGradient(cr, -h / 2, h / 2, MixColour(body, 0xFFFFFF, 0.25), MixColour(body, 0, 0.4));
  RoundedRect(cr, -w / 2, -h / 2, w, h, w * 0.08);
  cairo_fill(cr);
  SetColour(cr, 0x1C1C22);
  RoundedRect(cr, -w * 0.3, -h * 0.36, w * 0.6, h * 0.66, w * 0.03);
  cairo_fill(cr);
  SetColour(cr, 0xC8D2BA);
  cairo_rectangle(cr, -w * 0.27, -h * 0.32, w * 0.54, h * 0.58);
  cairo_fill(cr);
  SetColour(cr, 0x202020);
  for (int k = 0; k < 3; ++k) {
    RoundedRect(cr, -w * 0.12 + k * w * 0.09, -h * 0.24, w * 0.06, h * 0.2, 2);
  }
  cairo_fill(cr);
  SetColour(cr, MixColour(body, 0xFFFFFF, 0.6));
  for (int side = -1; side <= 1; side += 2) {
    // Without a new sub-path cairo would join the two circles by a line before the common fill.
    cairo_new_sub_path(cr);
    cairo_arc(cr, side * w * 0.4, h * 0.18, w * 0.06, 0, 2 * M_PI);
  }
  cairo_fill(cr);
  cairo_restore(cr);
}

TRgbImage DrawIntro(const TFonts& fonts, const std::string& tagline, const std::string& prompt) {
  TCanvas canvas(640, 480, 0x000000);
  cairo_t* cr = canvas.Cr();
  cairo_pattern_t* glow = cairo_pattern_create_radial(320, 200, 20, 320, 240, 420);
  cairo_pattern_add_color_stop_rgb(glow, 0, 0.18, 0.26, 0.55);
  cairo_pattern_add_color_stop_rgb(glow, 1, 0.02, 0.03, 0.08);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
  // A faint grid of LCD digits in the background.
  SetColour(cr, 0xFFFFFF, 0.05);
  cairo_set_font_face(cr, fonts.Bold());
  cairo_set_font_size(cr, 40);
  for (int row = 0; row < 10; ++row) {
    cairo_move_to(cr, (row % 2) * 30 - 20, 40 + row * 50);
    cairo_show_text(cr, "8:88  88:8  8:88  88:8  8:88");
  }
  // The middle device is drawn last so that it covers the inner edges of the tilted ones: it
  // begins at x 210, while the left one reaches to about 245.
  DrawMiniDevice(cr, 150, 300, 190, 0xC4302A, -0.18);
  DrawMiniDevice(cr, 490, 300, 190, 0x1F8A86, 0.18);
  DrawMiniDevice(cr, 320, 330, 220, 0xE0A420, 0);
  SetColour(cr, 0x000000, 0.55);
  DrawText(cr, fonts.Bold(), 96, 324, 144, "Orvane", TAlign::kCentre);
  SetVerticalGradient(cr, 60, 150, 0xFFF4B0, 0xE89A10);
  DrawText(cr, fonts.Bold(), 96, 320, 140, "Orvane", TAlign::kCentre);
  SetColour(cr, 0xDCE4FF);
  CheckTextSize(DrawTextInBox(cr, fonts.Regular(), 22, 40, 160, 560, 28, tagline), 18, tagline);
  SetColour(cr, 0xFFFFFF, 0.75);
  CheckTextSize(DrawTextInBox(cr, fonts.Regular(), 15, 40, 446, 560, 22, prompt), 13, prompt);
  return canvas.ToImage();
}

}  // namespace

// The order is captions, the waiting caption, buttons, the paused button, then the two intro
// texts: 8 + 1 + 20 + 1 + 2 = 32 keys.
std::vector<std::string> PictureWordKeys() {
  std::vector<std::string> keys(std::begin(kCaptions), std::end(kCaptions));
  keys.push_back(kPleaseWait);
  keys.insert(keys.end(), std::begin(kButtons), std::end(kButtons));
  keys.push_back(kPaused);
  keys.push_back(kIntroTagline);
  keys.push_back(kIntroPrompt);
  return keys;
}

// Collects 63 pictures, 51 of them worded. Their order is laid down here alone; the order in which
// DrawWordedPictures returns its pictures does not matter.
std::vector<TNamedPicture> DrawMenuPictures(const TFonts& fonts, const TPictureWords& words) {
  std::vector<TNamedPicture> worded = DrawWordedPictures(fonts, words);
  std::vector<TNamedPicture> pictures;
  // Moves the picture out of worded, so a name may be taken once. An unknown name throws, which
  // catches a picture that the two functions name differently.
  auto take = [&worded, &pictures](const std::string& name) {
    for (TNamedPicture& picture : worded) {
      if (picture.Name == name) {
        pictures.push_back(std::move(picture));
        return;
      }
    }
    throw std::runtime_error("no worded picture " + name);
  };
  pictures.push_back({"Slider.bmp", DrawSlider()});
  pictures.push_back({"SliderThumb_0.bmp", DrawThumb(false)});
  pictures.push_back({"SliderThumb_1.bmp", DrawThumb(true)});
  for (const char* caption : kCaptions) {
    take(std::string(caption) + ".bmp");
  }
  take(std::string(kPleaseWait) + ".bmp");
  pictures.push_back({"Progress.bmp", DrawProgress()});
  for (const char* button : kButtons) {
    take(std::string(button) + "_0.bmp");
    take(std::string(button) + "_1.bmp");
    // The paused picture goes directly behind the two Pause pictures; it has no focused form, so
    // it is not in kButtons.
    if (std::string(button) == "Buttons/Pause") {
      take(std::string(kPaused) + ".bmp");
    }
  }
  take("Intro.bmp");
  pictures.push_back({"Left_0.bmp", DrawArrow(16, 128, M_PI, false)});
  pictures.push_back({"Left_1.bmp", DrawArrow(16, 128, M_PI, true)});
  pictures.push_back({"Right_0.bmp", DrawArrow(16, 128, 0, false)});
  pictures.push_back({"Right_1.bmp", DrawArrow(16, 128, 0, true)});
  pictures.push_back({"Up_0.bmp", DrawArrow(128, 16, -M_PI / 2, false)});
  pictures.push_back({"Up_1.bmp", DrawArrow(128, 16, -M_PI / 2, true)});
  pictures.push_back({"Down_0.bmp", DrawArrow(128, 16, M_PI / 2, false)});
  pictures.push_back({"Down_1.bmp", DrawArrow(128, 16, M_PI / 2, true)});
  return pictures;
}

std::vector<TNamedPicture> DrawWordedPictures(const TFonts& fonts, const TPictureWords& words) {
  const std::vector<std::string> keys = PictureWordKeys();
  // Refuses surplus keys, so a misspelt one is reported by name; the Word calls below refuse
  // missing ones. Together they make the key set exact.
  for (const auto& [key, word] : words) {
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
      throw std::runtime_error("no picture uses the word key " + key);
    }
  }
  std::vector<TNamedPicture> pictures;
  for (const char* caption : kCaptions) {
    pictures.push_back(
        {std::string(caption) + ".bmp", DrawCaption(fonts, Word(words, caption), 64)});
  }
  pictures.push_back(
      {std::string(kPleaseWait) + ".bmp", DrawCaption(fonts, Word(words, kPleaseWait), 32)});
  for (const char* button : kButtons) {
    const std::string& text = Word(words, button);
    pictures.push_back({std::string(button) + "_0.bmp", DrawButton(fonts, text, false)});
    pictures.push_back({std::string(button) + "_1.bmp", DrawButton(fonts, text, true)});
  }
  pictures.push_back({std::string(kPaused) + ".bmp", DrawPaused(fonts, Word(words, kPaused))});
  pictures.push_back(
      {"Intro.bmp", DrawIntro(fonts, Word(words, kIntroTagline), Word(words, kIntroPrompt))});
  return pictures;
}

// Makes five sizes from one outline, painted pixel by pixel instead of through cairo. Pixels
// outside the arrow keep the background's 0xFF00FF.
std::vector<TNamedPicture> DrawCursors() {
  std::vector<TNamedPicture> cursors;
  // The arrow's outline in units of a 16-unit cell; the tip is the hot spot
  // at the top-left pixel.
  const double outline[][2] = {{0, 0},      {0, 13},    {3.2, 10}, {5.6, 15.2},
                               {7.6, 14.4}, {5.3, 9.4}, {9.6, 9.4}};
  for (const int size : {24, 32, 48, 64, 96}) {
    TRgbImage image(size, size, 0xFF00FF);
    const double unit = size / 16.0;
    // Inside test per pixel keeps every colour exact (no blending).
    auto inside = [&](double px, double py) {
      bool in = false;
      const size_t n = std::size(outline);
      // j trails i by one and starts at the last point, so the edge that closes the outline is
      // tested too.
      for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const double xi = outline[i][0] * unit;
        const double yi = outline[i][1] * unit;
        const double xj = outline[j][0] * unit;
        const double yj = outline[j][1] * unit;
        // Counts the edges to the right of the point; an odd number means inside. The first
        // condition also drops horizontal edges, so yj - yi is not zero in the division.
        if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) {
          in = !in;
        }
      }
      return in;
    };
    // Sizes 24 and 32 give 1, 48 and 64 give 2, 96 gives 4.
    const int border = std::max(1, size / 24);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        if (!inside(x + 0.5, y + 0.5)) {
          continue;
        }
        bool edge = false;
        // A pixel is edge when some pixel within border of it, diagonals included, lies outside.
        // So the black line grows inwards and the arrow keeps its outline.
        for (int dy = -border; dy <= border && !edge; ++dy) {
          for (int dx = -border; dx <= border && !edge; ++dx) {
            edge = !inside(x + dx + 0.5, y + dy + 0.5);
          }
        }
        image.Set(x, y, edge || x < border || y < border ? 0x000000 : 0xFFFFFF);
      }
    }
    // The tip's pixel centre lies very close to the outline, so the hot spot is set outright and
    // does not hang on the inside test.
    image.Set(0, 0, 0x000000);
    cursors.push_back({"Mouses/MouseCursor" + std::to_string(size) + ".bmp", std::move(image)});
  }
  return cursors;
}

namespace {

// Clips to the flag's box first, because the stripes and diagonals below run past it. The restore
// at the end lifts the clip, which DrawFlags needs for the frame it draws outside that box.
void PaintFlag(cairo_t* cr, TFlag flag, double x, double y, double w, double h) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  switch (flag) {
    case TFlag::kGerman: {
      const uint32_t stripes[] = {0x000000, 0xDD0000, 0xFFCE00};
      for (int k = 0; k < 3; ++k) {
        SetColour(cr, stripes[k]);
        // A third of the height can be a fraction (68 / 3 = 22.67). The extra pixel closes the
        // seam, and the next stripe paints over the surplus.
        cairo_rectangle(cr, x, y + k * h / 3, w, h / 3 + 1);
        cairo_fill(cr);
      }
      break;
    }
    case TFlag::kFrench: {
      const uint32_t stripes[] = {0x0055A4, 0xFFFFFF, 0xEF4135};
      for (int k = 0; k < 3; ++k) {
        SetColour(cr, stripes[k]);
        cairo_rectangle(cr, x + k * w / 3, y, w / 3 + 1, h);
        cairo_fill(cr);
      }
      break;
    }
    case TFlag::kEnglish: {
      SetColour(cr, 0x012169);
      cairo_paint(cr);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
      // White under red, first the diagonals, then the upright cross.
      const struct {
        uint32_t Colour;
        double Diagonal;
        double Upright;
      } layers[] = {{0xFFFFFF, 0.2, 0.34}, {0xC8102E, 0.07, 0.2}};
      // Both diagonal layers are finished before the upright cross starts, so its white border
      // covers the red diagonals. For h = 68 the diagonals are 13.6 and 4.76 wide, the cross 23.12
      // and 13.6.
      for (const auto& layer : layers) {
        SetColour(cr, layer.Colour);
        cairo_set_line_width(cr, h * layer.Diagonal);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + w, y + h);
        cairo_move_to(cr, x + w, y);
        cairo_line_to(cr, x, y + h);
        cairo_stroke(cr);
      }
      for (const auto& layer : layers) {
        SetColour(cr, layer.Colour);
        const double half = h * layer.Upright / 2;
        cairo_rectangle(cr, x + w / 2 - half, y, 2 * half, h);
        cairo_rectangle(cr, x, y + h / 2 - half, w, 2 * half);
        cairo_fill(cr);
      }
      break;
    }
  }
  cairo_restore(cr);
}

}  // namespace

std::vector<TNamedPicture> DrawFlags(TFlag flag) {
  std::vector<TNamedPicture> flags;
  for (int selected = 0; selected < 2; ++selected) {
    TCanvas canvas(144, 96, 0x000000);
    cairo_t* cr = canvas.Cr();
    // The selected flag is larger, 124 x 76 against 116 x 68, on a picture of the same size.
    const double inset = selected ? 10 : 14;
    // A waving shadow under the flag, and a gold frame when selected.
    SetColour(cr, 0x000000);
    cairo_paint(cr);
    PaintFlag(cr, flag, inset, inset, 144 - 2 * inset, 96 - 2 * inset);
    SetColour(cr, selected ? kGold : 0x5060A0);
    cairo_set_line_width(cr, selected ? 4 : 2);
    // The frame's path runs 3 outside the flag, so even the 4 pixel line stays 1 clear of it.
    RoundedRect(cr, inset - 3, inset - 3, 144 - 2 * inset + 6, 96 - 2 * inset + 6, 5);
    cairo_stroke(cr);
    flags.push_back({selected ? "Flag2.bmp" : "Flag1.bmp", canvas.ToImage()});
  }
  return flags;
}
