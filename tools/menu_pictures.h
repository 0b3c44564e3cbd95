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

// The words of the worded base pictures in one language, by word key:
// "Captions/SelectGame", "Buttons/Yes", "Buttons/Paused", "Intro/Tagline"...
using TPictureWords = std::map<std::string, std::string>;

// Every word key the pictures use.
std::vector<std::string> PictureWordKeys();

// The 63 fixed base pictures (every row with a design size), their words in
// the base language. Throws when a word is missing or too long for its
// picture.
std::vector<TNamedPicture> DrawMenuPictures(const TFonts& fonts, const TPictureWords& words);
// The pictures that hold words (every caption, every button and the title
// picture), as a language pack carries them.
std::vector<TNamedPicture> DrawWordedPictures(const TFonts& fonts, const TPictureWords& words);
// "Mouses/MouseCursorN.bmp" for N = 24, 32, 48, 64, 96: ink on magenta.
std::vector<TNamedPicture> DrawCursors();

enum class TFlag { kEnglish, kGerman, kFrench };
// "Flag1.bmp" (normal) and "Flag2.bmp" (selected).
std::vector<TNamedPicture> DrawFlags(TFlag flag);
