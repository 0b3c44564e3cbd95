// A language pack and its merging with the built-in language, the way the
// program meets them: the resource manager finds "Base.ovk" and the
// language in "Base/" (TLanguagePack: "Strings.txt", its size limit, the
// flag pictures), sorts them, and SetLanguage loads the language's texts
// followed by those the built-in language lends it. Each input runs in a
// child: the fatal errors of a language (1, 12) end that input.
//
// The merged table must be the language's own pairs in file order, then the
// built-in language's, with its instructions and credits blanked, and its
// exit help too when the language has help of its own.
//
// Input: a flags byte, a 32-bit length, the language's "Strings.txt" of
// that length (bit 0: a whole pack instead), then the built-in language's
// "Strings.txt". Flags: bit 1 the language pack has no "Strings.txt";
// bits 2 and 3 "Flag1.bmp" and "Flag2.bmp"; bit 4 the strings file padded
// with blanks to one byte beyond the size limit (a file just within it is
// parsed as any other, only slowly here); bit 6 the base pack without
// "Strings.txt"; bit 7 the default language asked for rather than this one.
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "app/resources/language_pack.h"
#include "app/resources/language_strings.h"
#include "app/resources/resource_manager.h"
#include "app/resources/settings.h"
#include "core/lists/program_directory.h"
#include "core/lists/system_encoding.h"
#include "core/lists/utf16_string.h"
#include "core/streams/memory_stream.h"
#include "core/zip/pack_file.h"
#include "fuzz/fatal_error_child.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_program_tree.h"

namespace {

void ParseBytes(std::string_view bytes, TLanguageStrings& strings) {
  TMemoryDataStream stream;
  if (!bytes.empty()) stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  stream.SetPosition(0);
  ParseStringsSection(strings, stream);
}

bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// What the built-in language may not lend.
bool Withheld(std::u16string_view key, bool ownHelp) {
  if (StartsWith(key, u"SInstruction") && key != u"SInstructionNotFound") return true;
  if (StartsWith(key, u"SCredits")) return true;
  return ownHelp && StartsWith(key, u"SNeedForHelp");
}

void CheckMergedTable(const TLanguageStrings& own, const TLanguageStrings& base, bool lends) {
  const TLanguageStrings& table = *LanguageStrings;
  bool ownHelp = false;
  for (int32_t i = 0; i < own.Count(); ++i) ownHelp = ownHelp || StartsWith(own.Names().Get(i), u"SNeedForHelp");
  const int32_t lent = lends ? base.Count() : 0;
  if (table.Count() != own.Count() + lent) __builtin_trap();
  for (int32_t i = 0; i < own.Count(); ++i) {
    if (table.Names().Get(i) != own.Names().Get(i) || table.Values().Get(i) != own.Values().Get(i)) __builtin_trap();
  }
  for (int32_t i = 0; i < lent; ++i) {
    const std::u16string& key = base.Names().Get(i);
    const bool blank = Withheld(key, ownHelp);
    const int32_t at = own.Count() + i;
    if (table.Names().Get(at) != (blank ? u"" : key)) __builtin_trap();
    if (table.Values().Get(at) != (blank ? u"" : base.Values().Get(i))) __builtin_trap();
  }
  // The first pair of a key answers it.
  std::unordered_map<std::u16string, int32_t> first;
  for (int32_t i = 0; i < table.Count(); ++i) first.emplace(table.Names().Get(i), i);
  for (const auto& [key, index] : first) {
    const std::u16string* text = table.Lookup(key);
    if (text == nullptr || *text != table.Values().Get(index)) __builtin_trap();
    if (!key.empty() && GetString(key) != *text) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::setlocale(LC_ALL, "C.UTF-8");
  fuzz_tree::WriteGeneratedGames(1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_files::TInputReader input(data, size);
  const uint8_t flags = input.U8();
  const uint32_t ownSize = input.U32();
  std::string own(input.Bytes(ownSize));
  const std::string base(input.Rest());
  const bool rawPack = (flags & 1) != 0;
  const bool ownStrings = (flags & 2) == 0;
  const bool padded = !rawPack && ownStrings && (flags & 16) != 0;
  const bool baseStrings = (flags & 64) == 0;
  if (padded) {
    const size_t target = static_cast<size_t>(kMaxStringsFileSize) + 1;
    if (own.size() > target) return 0;
    own.append(target - own.size(), ' ');
  }

  const std::string languageFile = fuzz_tree::BaseFolder() + "Language.ovk";
  if (rawPack) {
    fuzz_files::WriteFile(languageFile, own);
  } else {
    fuzz_files::TStoredZip zip;
    if (ownStrings) zip.Add("Strings.txt", own);
    if ((flags & 4) != 0) zip.Add("Flag1.bmp", "BM");
    if ((flags & 8) != 0) zip.Add("Flag2.bmp", "BM");
    fuzz_files::WriteFile(languageFile, zip.Finish());
  }
  {
    fuzz_files::TStoredZip zip;
    if (baseStrings) zip.Add("Strings.txt", base);
    fuzz_files::WriteFile(fuzz_tree::BaseFolder() + "Base.ovk", zip.Finish());
  }
  const bool mustFail = padded || (!rawPack && !ownStrings) || !baseStrings;

  fuzz_child::RunInChild({kCannotUnpackFile, kCannotFindStringsFile}, [&] {
    InitResourceManager(SystemToUtf16(fuzz_tree::ProgramFile()));
    if (mustFail) __builtin_trap();
    // Sorted by INDEX; the built-in language and this one are found.
    int32_t language = -1;
    int32_t builtIn = -1;
    for (int32_t i = 0; i < Resources->LanguageCount(); ++i) {
      const TLanguagePack& pack = *Resources->GetLanguage(i);
      if (i > 0 && Resources->GetLanguage(i - 1)->SortIndex > pack.SortIndex) __builtin_trap();
      if (pack.UseBase) builtIn = i;
      if (pack.Pack->FileName == SystemToUtf16(languageFile)) language = i;
      const bool flag1 = pack.HasEntry(u"FLAG1.BMP");
      if (pack.FlagFile1.empty() == flag1 || pack.FlagFile2.empty() == flag1) __builtin_trap();
    }
    if (language < 0 || builtIn < 0 || Resources->LanguageCount() != 2) __builtin_trap();

    Settings = std::make_unique<TSettings>();
    LanguageStrings = std::make_unique<TLanguageStrings>();
    const int32_t asked = (flags & 128) != 0 ? -1 : language;
    Resources->SetLanguage(asked);
    const int32_t selected = Settings->LanguageIndex;
    if (asked >= 0 && selected != asked) __builtin_trap();
    if (asked < 0 && selected != Resources->DefaultLanguageIndex()) __builtin_trap();

    TLanguageStrings ownTable;
    TLanguageStrings baseTable;
    ParseBytes(base, baseTable);
    if (selected == language) {
      if (rawPack) {
        TMemoryDataStream file;
        ReadPackFile(*Resources->GetLanguage(language)->Pack, u"Strings.txt", file);
        ParseStringsSection(ownTable, file);
      } else {
        ParseBytes(own, ownTable);
      }
      CheckMergedTable(ownTable, baseTable, true);
      if (Resources->LanguageHasFile(u"flag1.BMP") != Resources->GetLanguage(language)->HasEntry(u"FLAG1.BMP")) {
        __builtin_trap();
      }
    } else {
      // The built-in language lends nothing: its table is its own file.
      CheckMergedTable(baseTable, ownTable, false);
    }

    LanguageStrings.reset();
    Settings.reset();
    DoneResourceManager();
    std::u16string().swap(ProgramDirectory);
  });
  return 0;
}
