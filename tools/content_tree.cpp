#include "tools/content_tree.h"

#include <filesystem>
#include <map>
#include <stdexcept>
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
  const std::string key = look.ModelKey.empty() ? "SModelIM02" : look.ModelKey;
  const std::string* text = english.Find(key);
  if (text == nullptr) {
    throw std::runtime_error(look.ModuleName + ": no English text for " + key);
  }
  return *text;
}

void WriteBasePack(const TFonts& fonts, const TLanguageTexts& english,
                   const std::string& fileName) {
  TPackWriter pack(fileName);
  AddPictures(pack, DrawMenuPictures(fonts, {}), 4);
  AddPictures(pack, DrawCursors(), 3);
  const TBitmapFont font = BuildBitmapFont(fonts);
  pack.Add("Font.inf", font.FontInfo);
  pack.Add("Font_0.bmp", EncodeBmp(font.Font0));
  pack.Add("Font_1.bmp", PackPicture(EncodeBmp(font.Font1)));
  pack.Add("Strings.txt", EncodeStringsFile(english, TTextEncoding::kUtf8WithMark));
  AddPictures(pack, DrawFlags(TFlag::kEnglish), 0);
  pack.Close();
}

void WriteLanguagePack(const TFonts& fonts, const std::string& fileName,
                       const std::string& textsFile, TTextEncoding encoding, TFlag flag,
                       const std::map<std::string, std::string>& replacedPictures) {
  TPackWriter pack(fileName);
  pack.Add("Strings.txt", EncodeStringsFile(ReadLanguageTexts(textsFile), encoding));
  AddPictures(pack, DrawFlags(flag), 2);
  AddPictures(pack, DrawLabelledPictures(fonts, replacedPictures), 3);
  pack.Close();
}

}  // namespace

void WriteContentTree(const TContentOptions& options) {
  const std::filesystem::path root(options.ProgramDir);
  std::filesystem::create_directories(root / "Base");
  std::filesystem::create_directories(root / "Games");
  if (!options.ContactSheetDir.empty()) {
    std::filesystem::create_directories(options.ContactSheetDir);
  }
  std::vector<TCatalogEntry> catalog = GameCatalog();
  const TLanguageTexts english = ReadLanguageTexts(TextsFile("english.txt"));
  TFonts fonts;
  WriteBasePack(fonts, english, (root / "Base" / "Base.ovk").string());
  // German replaces a few base pictures; French only brings its texts and flags.
  WriteLanguagePack(fonts, (root / "Base" / "German.ovk").string(), TextsFile("german.txt"),
                    TTextEncoding::kUtf16LeWithMark, TFlag::kGerman,
                    {{"Captions/SelectGame.bmp", "Spiel wählen"},
                     {"Captions/Settings.bmp", "Einstellungen"},
                     {"Captions/ExitGame.bmp", "Orvane verlassen"},
                     {"Buttons/Play", "Spielen"},
                     {"Buttons/Exit", "Ende"}});
  WriteLanguagePack(fonts, (root / "Base" / "French.ovk").string(), TextsFile("french.txt"),
                    TTextEncoding::kUtf8WithMark, TFlag::kFrench, {});
  int32_t index = 0;
  for (TCatalogEntry& entry : catalog) {
    entry.Look.ModelText = ModelText(english, entry.Look);
    const int32_t count = ModuleSegmentCount(entry.Look.ModuleName);
    if (count <= 0) {
      throw std::runtime_error(entry.Look.ModuleName + " is not bound by the module registry");
    }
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
