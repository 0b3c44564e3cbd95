// The base pictures of the menus: captions, buttons, arrows, slider,
// progress bar, title picture, the cursors and the language flags.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/canvas.h"
#include "tools/picture_writer.h"

struct TNamedPicture {
  std::string Name;
  TRgbImage Picture;
};

// The 63 fixed base pictures (every row with a design size), with the
// captions and button texts of the given labels; missing labels fall back
// to English.
std::vector<TNamedPicture> DrawMenuPictures(const TFonts& fonts,
                                            const std::map<std::string, std::string>& labels);
// Only the pictures whose labels are given: a language's replacements.
std::vector<TNamedPicture> DrawLabelledPictures(const TFonts& fonts,
                                                const std::map<std::string, std::string>& labels);
// "Mouses/MouseCursorN.bmp" for N = 24, 32, 48, 64, 96: ink on magenta.
std::vector<TNamedPicture> DrawCursors();

enum class TFlag { kEnglish, kGerman, kFrench };
// "Flag1.bmp" (normal) and "Flag2.bmp" (selected).
std::vector<TNamedPicture> DrawFlags(TFlag flag);
