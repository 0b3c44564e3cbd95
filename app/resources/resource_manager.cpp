/*
 * Opens the packs when the program starts and afterwards resolves file names and language texts
 * against them. InitResourceManager sets the program directory, and the constructor then opens the
 * base pack and walks the two folders, where a callback adds each pack found to a sorted list. The
 * selected language is not kept here: lookups read its index from the shared Settings each time.
 * SetLanguage changes that index and refills the shared LanguageStrings, merging the language's
 * own texts with those of the base pack.
 */
#include "app/resources/resource_manager.h"

#include <span>

#include "app/resources/directory_walker.h"
#include "app/resources/picture_files.h"
#include "app/resources/settings.h"
#include "core/errors/fatal_error.h"
#include "core/lists/file_names.h"
#include "core/lists/integer_text.h"
#include "core/lists/program_directory.h"
#include "core/lists/quick_sort.h"
#include "core/lists/utf16_string.h"
#include "core/streams/memory_stream.h"
#include "core/zip/pack_file.h"

std::unique_ptr<TResourceManager> Resources;

namespace {

// The base pack's name, in any case, names the built-in language in
// "Base/" and is no game in "Games/".
bool IsBasePackName(std::u16string_view fileName) {
  // Only the last part of the path is compared, with both sides in upper case, so "Games/BASE.OVK"
  // matches too.
  return Utf16UpperCase(Utf16ExtractFileName(fileName)) == Utf16UpperCase(kBasePackName);
}

template <typename T>
int32_t CompareValues(T a, T b) {
  // Comparing rather than subtracting keeps the sign right where the difference of two int32_t
  // values would overflow.
  if (a > b) return 1;
  if (a < b) return -1;
  return 0;
}

template <typename T, typename Compare>
void SortOwned(std::vector<std::unique_ptr<T>>& items, Compare compare) {
  // The last function turns each owning pointer into a plain one, so the comparison works on the
  // objects and takes no ownership.
  QuickSort(
      std::span<std::unique_ptr<T>>(items),
      [&compare](const T* a, const T* b) { return compare(*a, *b); },
      [](const std::unique_ptr<T>& item) { return static_cast<const T*>(item.get()); });
}

// Keys the built-in language never lends to another one.
bool IsOwnLanguageKey(std::u16string_view key, bool languageHasHelp) {
  // The prefix is the first argument. "SInstructionNotFound" shares the prefix but is still lent.
  if (Utf16StartsWith(u"SInstruction", key) && key != u"SInstructionNotFound") return true;
  if (Utf16StartsWith(u"SCredits", key)) return true;
  return languageHasHelp && Utf16StartsWith(u"SNeedForHelp", key);
}

}  // namespace

TModelNumber ParseModelNumber(std::u16string_view model) {
  TModelNumber result;
  // The length test comes first because substr throws when its start lies past the end. For
  // "ABCDEFIM12" the result is IsIM with Number 12; with 8 characters or fewer Number stays 0.
  result.IsIM = model.size() >= 8 && model.substr(6, 2) == u"IM";
  if (model.size() > 8) result.Number = StrToIntOrZero(model.substr(8));
  return result;
}

int32_t CompareGamePacks(const TGamePack& a, const TGamePack& b) {
  const TModelNumber modelA = ParseModelNumber(GetModelText(a));
  const TModelNumber modelB = ParseModelNumber(GetModelText(b));
  // The numbers decide only within the same group: an IM model numbered 50 still sorts before
  // another model numbered 3.
  if (modelA.IsIM && !modelB.IsIM) return -1;
  if (modelB.IsIM && !modelA.IsIM) return 1;
  return CompareValues(modelA.Number, modelB.Number);
}

int32_t CompareLanguages(const TLanguagePack& a, const TLanguagePack& b) {
  return CompareValues(a.SortIndex, b.SortIndex);
}

TResourceManager::TResourceManager() {
  try {
    // This must be open before FindLanguagePacks runs, since the built-in language is given a
    // pointer to it.
    basePack_ = std::make_unique<TZipArchive>(ProgramDirectory + std::u16string(kBaseFolder) +
                                              std::u16string(kBasePackName));
  } catch (...) {
    ResourceErrorWithName(kCannotOpenZipFile, kBasePackName);
  }
  // Games first: languages are looked for once every game is known.
  FindGamePacks();
  FindLanguagePacks();
}

TResourceManager::~TResourceManager() {
  languages_.clear();
  gamePacks_.clear();
  basePack_.reset();
}

TGamePack* TResourceManager::GetGamePack(int32_t index) const {
  if (index < 0 || index >= GameCount()) return nullptr;
  return gamePacks_[static_cast<size_t>(index)].get();
}

TLanguagePack* TResourceManager::GetLanguage(int32_t index) const {
  if (index < 0 || index >= LanguageCount()) return nullptr;
  return languages_[static_cast<size_t>(index)].get();
}

TLanguagePack* TResourceManager::CurrentLanguage() const {
  // The index is looked up on each call, so a change in Settings takes effect at once, and an
  // index outside the list gives nullptr.
  return Settings ? GetLanguage(Settings->LanguageIndex) : nullptr;
}

bool TResourceManager::LanguageHasFile(std::u16string_view name) const {
  const TLanguagePack* language = CurrentLanguage();
  if (language == nullptr) return false;
  for (int32_t i = 0; i < language->EntryNames.Count(); ++i) {
    if (Utf16CompareText(language->EntryNames.Get(i), name) == 0) return true;
  }
  return false;
}

TZipArchive& TResourceManager::FilePack(std::u16string_view name) const {
  // LanguageHasFile is true only when there is a current language, so the pointer can be
  // dereferenced here.
  if (LanguageHasFile(name)) return *CurrentLanguage()->Pack;
  return *basePack_;
}

void TResourceManager::ReadResourceFile(std::u16string_view name, TBaseStream& target) const {
  ReadPackFile(FilePack(name), name, target);
}

// Only regular files (links to them included) are packs: a FIFO, socket or
// device named like one would hold up or break the start.
void TResourceManager::FindGamePacks() {
  try {
    TDirectoryWalker walker;
    walker.Mask = kPackMask;
    walker.OnFile = [this](TDirectoryWalker&, std::u16string_view fileName,
                           const TFileSearchRec& entry) {
      // An entry that is not a regular file yields true without AddGamePack being called, the same
      // result as for an added pack.
      return !entry.IsRegularFile || AddGamePack(fileName);
    };
    walker.Walk(ProgramDirectory + std::u16string(kGamesFolder));
  } catch (...) {
    ResourceError(kCannotOpenGames);
  }
  // The base pack is skipped during the walk, so a folder holding nothing else also ends here.
  if (gamePacks_.empty()) ResourceError(kCannotFindGamesFiles);
  SortOwned(gamePacks_, CompareGamePacks);
}

bool TResourceManager::AddGamePack(std::u16string_view fileName) {
  if (IsBasePackName(fileName)) return true;
  try {
    gamePacks_.push_back(std::make_unique<TGamePack>(fileName));
  } catch (...) {
    ResourceErrorWithName(kCannotOpenGame, fileName);
  }
  return true;
}

void TResourceManager::FindLanguagePacks() {
  try {
    TDirectoryWalker walker;
    walker.Mask = kPackMask;
    walker.OnFile = [this](TDirectoryWalker&, std::u16string_view fileName,
                           const TFileSearchRec& entry) {
      return !entry.IsRegularFile || AddLanguagePack(fileName);
    };
    walker.Walk(ProgramDirectory + std::u16string(kBaseFolder));
  } catch (...) {
    ResourceError(kCannotOpenBaseFiles);
  }
  // Without a language there is no text to show.
  if (languages_.empty()) ResourceError(kCannotOpenBaseFiles);
}

bool TResourceManager::AddLanguagePack(std::u16string_view fileName) {
  if (IsBasePackName(fileName)) {
    // The built-in language works on the pack the manager already holds, so the base pack has to
    // outlive it.
    languages_.push_back(std::make_unique<TLanguagePack>(fileName, true, basePack_.get()));
  } else {
    try {
      languages_.push_back(std::make_unique<TLanguagePack>(fileName, false, nullptr));
    } catch (...) {
      ResourceErrorWithName(kCannotOpenBaseFile, fileName);
    }
  }
  // Sorting after each addition can move languages already in the list, so an index has a lasting
  // meaning only once the walk is over.
  SortOwned(languages_, CompareLanguages);
  return true;
}

void TResourceManager::SetLanguage(int32_t index) {
  if (!Settings) return;
  if (languages_.empty()) ResourceError(kCannotOpenBaseFiles);
  // This has to come before the clamping, which would turn -1 into 0. With three languages, 7
  // becomes 2 and -5 becomes 0.
  if (index == -1) index = DefaultLanguageIndex();
  if (index < 0) index = 0;
  if (index >= LanguageCount()) index = LanguageCount() - 1;
  // The index is stored before the texts are loaded because LoadLanguageStrings finds its language
  // through Settings.
  Settings->LanguageIndex = index;
  if (LanguageStrings) LoadLanguageStrings(u"Strings.txt", *LanguageStrings);
}

int32_t TResourceManager::DefaultLanguageIndex() const {
  for (int32_t i = 0; i < LanguageCount(); ++i) {
    // Only the low byte counts, so 0x0409 and 0x0809 both match. The list is sorted, so the match
    // with the lowest SortIndex wins.
    if ((languages_[static_cast<size_t>(i)]->Locale & 0xFF) == 9) return i;
  }
  return 0;
}

void TResourceManager::LoadLanguageStrings(std::u16string_view fileName,
                                           TLanguageStrings& target) const {
  // Clearing first means the table ends up empty, not stale, when no language is selected.
  target.Clear();
  const TLanguagePack* language = CurrentLanguage();
  if (language == nullptr) return;

  bool hasHelp = false;
  if (LanguageHasFile(fileName)) {
    TMemoryDataStream file;
    ReadStringsFile(*language->Pack, fileName, file);
    ParseStringsSection(target, file);
    // This scan has to run before the base texts are added, or their help keys would be taken for
    // the language's own.
    for (int32_t i = 0; i < target.Count() && !hasHelp; ++i) {
      hasHelp = Utf16StartsWith(u"SNeedForHelp", target.Names().Get(i));
    }
  }
  // The built-in language has its texts from the base pack already; going on would add them a
  // second time.
  if (language->UseBase) return;

  TMemoryDataStream baseFile;
  ReadStringsFile(*basePack_, fileName, baseFile);
  TLanguageStrings base;
  ParseStringsSection(base, baseFile);
  // Blanked rather than left out, so the table keeps its shape.
  for (int32_t i = 0; i < base.Count(); ++i) {
    // No check is made whether target already has the key. The language's own entries simply come
    // first, and the base entries follow in their own order.
    const std::u16string& key = base.Names().Get(i);
    if (IsOwnLanguageKey(key, hasHelp)) {
      target.Add(u"", u"");
    } else {
      target.Add(key, base.Values().Get(i));
    }
  }
}

void InitResourceManager(std::u16string_view argument0) {
  // The constructor builds its paths from ProgramDirectory, so this must come first.
  SetProgramDirectory(argument0);
  Resources = std::make_unique<TResourceManager>();
}

void DoneResourceManager() {
  // Pack and language pointers obtained from the manager are invalid after this.
  Resources.reset();
}

void LoadLocalizedPicture(std::u16string_view fileName, TPixelBuffer& picture) {
  // Resources is dereferenced unchecked, so InitResourceManager must have run.
  LoadPicture(Resources->FilePack(fileName), fileName, picture);
}
