// Finds and holds every pack the program reads: the base pack, one game
// pack per file of "Games/" and one language per pack of "Base/", and
// decides which pack a file is read from: the selected language's copy of
// a file wins over the base pack's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/resources/language_pack.h"
#include "app/resources/language_strings.h"
#include "app/resources/pixel_buffer.h"
#include "core/streams/base_stream.h"
#include "core/zip/zip_archive.h"
#include "games/game_pack.h"

// Folders below the program directory, and the pack names found there.
inline constexpr std::u16string_view kBaseFolder = u"Base/";
inline constexpr std::u16string_view kGamesFolder = u"Games/";
inline constexpr std::u16string_view kBasePackName = u"Base.ovk";
inline constexpr std::u16string_view kPackMask = u"*.ovk";

// A game's place in the game order, read from its model text.
struct TModelNumber {
  bool IsIM = false;   // characters 7 and 8 (from 1) are "IM"
  int32_t Number = 0;  // the integer text from character 9 on, or 0
};
TModelNumber ParseModelNumber(std::u16string_view model);
// IM models first, then by number; -1, 0 or 1.
int32_t CompareGamePacks(const TGamePack& a, const TGamePack& b);
// By SortIndex; -1, 0 or 1.
int32_t CompareLanguages(const TLanguagePack& a, const TLanguagePack& b);

class TResourceManager {
 public:
  // Opens the base pack, every game pack and every language pack below
  // ProgramDirectory. Every failure is fatal (0, 5, 6, 7, 8, 9, or the
  // errors of the packs themselves), so a manager that exists is complete.
  TResourceManager();
  virtual ~TResourceManager();
  TResourceManager(const TResourceManager&) = delete;
  TResourceManager& operator=(const TResourceManager&) = delete;

  TZipArchive& BasePack() const { return *basePack_; }

  int32_t GameCount() const { return static_cast<int32_t>(gamePacks_.size()); }
  // nullptr outside 0..GameCount()-1.
  TGamePack* GetGamePack(int32_t index) const;
  int32_t LanguageCount() const { return static_cast<int32_t>(languages_.size()); }
  // nullptr outside 0..LanguageCount()-1.
  TLanguagePack* GetLanguage(int32_t index) const;
  // The language at Settings->LanguageIndex; nullptr when there is none.
  TLanguagePack* CurrentLanguage() const;

  // True when the current language's pack holds name ("/" separators, any
  // case); False while no language is selected.
  bool LanguageHasFile(std::u16string_view name) const;
  // The pack name is read from: the current language's when it holds the
  // file, else the base pack.
  TZipArchive& FilePack(std::u16string_view name) const;
  // ReadPackFile of name from FilePack(name).
  void ReadResourceFile(std::u16string_view name, TBaseStream& target) const;

  // Selects language index (-1: the default language; others clamped to the
  // list) into Settings->LanguageIndex and loads its "Strings.txt" into
  // LanguageStrings. Needs Settings.
  void SetLanguage(int32_t index);
  // The first language whose locale is English (low byte 9), else 0.
  int32_t DefaultLanguageIndex() const;
  // Fills target with the current language's texts, followed by the built-in
  // language's for the keys it lacks: never its instructions or credits, and
  // its help lines only when the language has none of its own.
  void LoadLanguageStrings(std::u16string_view fileName, TLanguageStrings& target) const;

 private:
  void FindGamePacks();
  bool AddGamePack(std::u16string_view fileName);
  void FindLanguagePacks();
  bool AddLanguagePack(std::u16string_view fileName);

  // Languages share the base pack, so they go first when the manager goes.
  std::unique_ptr<TZipArchive> basePack_;
  std::vector<std::unique_ptr<TGamePack>> gamePacks_;
  std::vector<std::unique_ptr<TLanguagePack>> languages_;
};

// The one manager, made by InitResourceManager and freed by
// DoneResourceManager.
extern std::unique_ptr<TResourceManager> Resources;

// Sets ProgramDirectory from argument 0, then creates Resources.
void InitResourceManager(std::u16string_view argument0);
void DoneResourceManager();

// LoadPicture from Resources->FilePack(fileName).
void LoadLocalizedPicture(std::u16string_view fileName, TPixelBuffer& picture);
