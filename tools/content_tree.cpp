/*
 * Builds the packs of a program directory in one pass: the base pack with English words, then one
 * pack for each further language, then one for each catalogue entry. WriteContentTree drives the
 * order and shares one set of fonts and the English texts among the helpers. English has to be
 * read first, since the other languages are checked against it and printed model names are looked
 * up in it. A failed check throws and ends the run; packs finished by then are not removed here.
 */
#include "tools/content_tree.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/canvas.h"
#include "tools/font_builder.h"
#include "tools/game_catalog.h"
#include "tools/game_pack_writer.h"
#include "tools/language_texts.h"
#include "tools/menu_pictures.h"
#include "tools/pack_writer.h"

namespace {

// Our own texts, in tools/texts of the source tree.
std::string TextsFile(const char* name) { return std::string(ORVANE_TEXTS_DIR) + "/" + name; }

// Some base pictures are stored packed, so that the program's unpacking
// runs on every start.
void AddPictures(TPackWriter& pack, const std::vector<TNamedPicture>& pictures, int packEvery) {
  int index = 0;
  for (const TNamedPicture& picture : pictures) {
    TBytes file = EncodeBmp(picture.Picture);
    // With packEvery 4 the pictures at index 3, 7, 11 and so on are packed; 0 packs none, and
    // testing it first keeps the remainder from dividing by zero.
    if (packEvery > 0 && index % packEvery == packEvery - 1) {
      file = PackPicture(file);
    }
    pack.Add(picture.Name, std::move(file));
    ++index;
  }
}

// The model a device has printed on its case is the one its information
// screen shows in English.
std::string ModelText(const TLanguageTexts& english, const TModuleLook& look) {
  // An empty key is treated like an unknown one, and an empty text is refused as well, so a blank
  // model name stops the run.
  const std::string* text = look.ModelKey.empty() ? nullptr : english.Find(look.ModelKey);
  if (text == nullptr || text->empty()) {
    throw std::runtime_error(look.ModuleName + ": no English text for its model key \"" +
                             look.ModelKey + "\"");
  }
  return *text;
}

// The words of the pictures; drawing them refuses a missing or unknown key.
TPictureWords ReadPictureWords(const std::string& fileName) {
  const TLanguageTexts texts = ReadLanguageTexts(fileName, "[PICTURES]");
  return TPictureWords(texts.Strings.begin(), texts.Strings.end());
}

// The worded pictures of one language side by side, to look at their words.
void WritePictureSheet(const std::vector<TNamedPicture>& pictures, const std::string& fileName) {
  const int32_t gap = 10;
  // Room for two pictures 640 wide with a gap at both edges and between them: 1310 in all.
  const int32_t width = 2 * 640 + 3 * gap;
  // Flow the pictures into rows, left to right.
  struct TPlace {
    // Points into the caller's list, which has to stay unchanged until the copying below is done.
    const TRgbImage* Picture;
    int32_t X;
    int32_t Y;
  };
  std::vector<TPlace> places;
  int32_t x = gap;
  int32_t y = gap;
  int32_t rowHeight = 0;
  for (const TNamedPicture& picture : pictures) {
    // Two pictures 640 wide just fit: the second starts at 660 and ends with its gap at 1310,
    // which is not above the width. The next x is then 1310, so a third wraps to a new row.
    if (x + picture.Picture.Width + gap > width) {
      x = gap;
      y += rowHeight + gap;
      rowHeight = 0;
    }
    places.push_back({&picture.Picture, x, y});
    x += picture.Picture.Width + gap;
    rowHeight = std::max(rowHeight, picture.Picture.Height);
  }
  // Made only now because the height depends on the finished rows; y is the top of the last one.
  TCanvas sheet(width, y + rowHeight + gap, 0x505050);
  cairo_surface_t* surface = sheet.Surface();
  // Cairo wants pending drawing flushed before its pixels are touched directly and the surface
  // marked dirty afterwards, or it may go on with stale contents.
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (const TPlace& place : places) {
    for (int32_t py = 0; py < place.Picture->Height; ++py) {
      // The stride counts bytes and may exceed four times the width, so the row is found in bytes
      // first and only then used as 32-bit pixels.
      auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(place.Y + py) * stride);
      for (int32_t px = 0; px < place.Picture->Width; ++px) {
        row[place.X + px] = place.Picture->At(px, py);
      }
    }
  }
  cairo_surface_mark_dirty(surface);
  sheet.WritePng(fileName);
}

void WriteBasePack(const TFonts& fonts, const TLanguageTexts& english, const TPictureWords& words,
                   const std::string& fileName) {
  TPackWriter pack(fileName);
  AddPictures(pack, DrawMenuPictures(fonts, words), 4);
  AddPictures(pack, DrawCursors(), 3);
  const TBitmapFont font = BuildBitmapFont(fonts);
  pack.Add("Font.inf", font.FontInfo);
  pack.Add("Font_0.bmp", EncodeBmp(font.Font0));
  pack.Add("Font_1.bmp", PackPicture(EncodeBmp(font.Font1)));
  pack.Add("Strings.txt", EncodeStringsFile(english, TTextEncoding::kUtf8WithMark));
  AddPictures(pack, DrawFlags(TFlag::kEnglish), 0);
  pack.Close();
}

// A language pack is whole: its texts, its flags and its own copy of every
// picture that holds words.
void WriteLanguagePack(const std::string& fileName, const TLanguageTexts& texts,
                       TTextEncoding encoding, TFlag flag,
                       const std::vector<TNamedPicture>& wordedPictures) {
  TPackWriter pack(fileName);
  pack.Add("Strings.txt", EncodeStringsFile(texts, encoding));
  AddPictures(pack, DrawFlags(flag), 2);
  AddPictures(pack, wordedPictures, 3);
  pack.Close();
}

// Every text key of the built-in language is there; names of things may
// be left to it, though ours are given in every language.
void CheckWholeTexts(const TLanguageTexts& english, const TLanguageTexts& texts,
                     const std::string& name) {
  // Both directions are needed: this loop finds keys the translation lacks, the next one finds
  // keys the built-in language does not know. Only presence is compared, not the text itself.
  for (const auto& [key, text] : english.Strings) {
    if (texts.Find(key) == nullptr) {
      throw std::runtime_error(name + " lacks the text " + key);
    }
  }
  for (const auto& [key, text] : texts.Strings) {
    if (english.Find(key) == nullptr) {
      throw std::runtime_error(name + ": " + key + " is no key of the built-in language");
    }
  }
}

}  // namespace

void WriteContentTree(const TContentOptions& options) {
  const std::filesystem::path root(options.ProgramDir);
  std::filesystem::create_directories(root / "Base");
  std::filesystem::create_directories(root / "Games");
  for (const std::string& dir : {options.ContactSheetDir, options.PictureSheetDir}) {
    if (!dir.empty()) {
      std::filesystem::create_directories(dir);
    }
  }
  std::vector<TCatalogEntry> catalog = GameCatalog();
  const TLanguageTexts english = ReadLanguageTexts(TextsFile("english.txt"));
  TFonts fonts;
  const TPictureWords englishWords = ReadPictureWords(TextsFile("english_pictures.txt"));
  WriteBasePack(fonts, english, englishWords, (root / "Base" / "Base.ovk").string());
  if (!options.PictureSheetDir.empty()) {
    WritePictureSheet(DrawWordedPictures(fonts, englishWords),
                      options.PictureSheetDir + "/English.png");
  }

  const struct {
    const char* Pack;
    const char* Texts;
    const char* Words;
    TTextEncoding Encoding;
    TFlag Flag;
  } languages[] = {
      {"German", "german.txt", "german_pictures.txt", TTextEncoding::kUtf16LeWithMark,
       TFlag::kGerman},
      {"French", "french.txt", "french_pictures.txt", TTextEncoding::kUtf8WithMark, TFlag::kFrench},
  };
  for (const auto& language : languages) {
    const TLanguageTexts texts = ReadLanguageTexts(TextsFile(language.Texts));
    // Checked before the pictures are drawn, so an incomplete translation stops the run before its
    // pack is begun.
    CheckWholeTexts(english, texts, language.Texts);
    const std::vector<TNamedPicture> pictures =
        DrawWordedPictures(fonts, ReadPictureWords(TextsFile(language.Words)));
    WriteLanguagePack((root / "Base" / (std::string(language.Pack) + ".ovk")).string(), texts,
                      language.Encoding, language.Flag, pictures);
    if (!options.PictureSheetDir.empty()) {
      WritePictureSheet(pictures, options.PictureSheetDir + "/" + language.Pack + ".png");
    }
  }

  int32_t index = 0;
  for (TCatalogEntry& entry : catalog) {
    // Has to be set before WriteGamePack receives the look below.
    entry.Look.ModelText = ModelText(english, entry.Look);
    const int32_t count = ModuleSegmentCount(entry.Look.ModuleName);
    if (count <= 0) {
      throw std::runtime_error(entry.Look.ModuleName + " is not bound by the module registry");
    }
    // The map may describe more segments than the module hands out, but not fewer: with a count of
    // 80, a map of 90 entries passes and one of 79 throws.
    if (count > static_cast<int32_t>(entry.Engine.Map.size())) {
      throw std::runtime_error(entry.Look.ModuleName + " hands out more segments than its map has");
    }
    TGamePackOptions packOptions;
    packOptions.Index = index++;
    packOptions.ContactSheetDir = options.ContactSheetDir;
    WriteGamePack(entry.Look, entry.Engine, count, fonts,
                  (root / "Games" / (entry.Look.ModuleName + ".ovk")).string(), packOptions);
  }
}
