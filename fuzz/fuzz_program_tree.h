// A program directory of the fuzz process's own ("Base/" and "Games/" in a
// private folder), for the targets that start the resource manager as the
// program does. Packs of the generated tree are copied in by position in
// their folder, so that the targets do not depend on what the generator
// makes.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/lists/system_encoding.h"
#include "core/streams/memory_stream.h"
#include "core/zip/pack_file.h"
#include "core/zip/zip_archive.h"
#include "fuzz/fuzz_files.h"
#include "games/game_pack.h"

namespace fuzz_tree {

// The program's own file name in the tree (argument 0 of the program).
inline std::string ProgramFile() { return fuzz_files::PrivateFolder() + "/orvane"; }
inline std::string BaseFolder() { return fuzz_files::PrivateFolder() + "/Base/"; }
inline std::string GamesFolder() { return fuzz_files::PrivateFolder() + "/Games/"; }

// The generated packs of one folder ("Base" or "Games"), sorted by name.
inline std::vector<std::filesystem::path> GeneratedPacks(const std::string& folder) {
  std::vector<std::filesystem::path> packs;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(ORVANE_CONTENT_DIR) + "/" + folder, error)) {
    if (entry.path().extension() == ".ovk") packs.push_back(entry.path());
  }
  std::sort(packs.begin(), packs.end());
  if (packs.empty()) {
    std::fprintf(stderr, "no generated packs in %s/%s: build the content first\n", ORVANE_CONTENT_DIR,
                 folder.c_str());
    std::exit(1);
  }
  return packs;
}

// The game description of the index-th generated game pack.
inline std::string GeneratedDescription(size_t index) {
  const std::vector<std::filesystem::path> packs = GeneratedPacks("Games");
  TZipArchive archive(SystemToUtf16(packs[index % packs.size()].string()));
  TMemoryDataStream description;
  ReadPackFile(archive, FindDescriptionEntry(archive), description);
  return std::string(reinterpret_cast<const char*>(description.Data()), static_cast<size_t>(description.Size()));
}

// Game packs in "Games/" of `count` generated descriptions (every fifth),
// as Generated0.ovk, Generated1.ovk and so on: the games to sort among,
// without the pictures that would only slow every input down.
inline void WriteGeneratedGames(size_t count) {
  for (size_t i = 0; i < count; ++i) {
    fuzz_files::TStoredZip zip;
    zip.Add("GAME.CFG", GeneratedDescription(i * 5));
    fuzz_files::WriteFile(GamesFolder() + "Generated" + std::to_string(i) + ".ovk", zip.Finish());
  }
}

// A base pack of one small English "Strings.txt" with the given body lines.
inline void WriteSmallBasePack(std::string_view body) {
  fuzz_files::TStoredZip zip;
  std::string strings = "NAME = \"English\"\r\nLOCALE = 0409\r\nINDEX = 1\r\n[STRINGS]\r\n";
  strings += body;
  zip.Add("Strings.txt", strings);
  fuzz_files::WriteFile(BaseFolder() + "Base.ovk", zip.Finish());
}

}  // namespace fuzz_tree
