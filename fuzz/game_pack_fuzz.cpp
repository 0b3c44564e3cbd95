// A game pack from outside bytes, the way the program meets it: the
// resource manager finds it in "Games/" beside two generated packs, reads
// its description (TGamePack), sorts the games (ParseModelNumber,
// CompareGamePacks), and a game session binds its module by name and plays
// it for a while. Each input runs in a child: the fatal errors of a pack
// (1, 8, 10, 11) end that input.
//
// Input: a flags byte (bit 0: the rest is a whole pack, else a game
// description that is packed as "GAME.CFG"; bits 1-7 pick the keys and
// the number of steps), then the pack or the description.
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/resources/language_strings.h"
#include "app/resources/resource_manager.h"
#include "core/lists/program_directory.h"
#include "core/lists/system_encoding.h"
#include "core/system/random_source.h"
#include "fuzz/fatal_error_child.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_program_tree.h"
#include "games/game_session.h"

namespace {

// Decimal digits only, up to nine of them: the value they spell; else -1.
int64_t PlainDecimal(std::u16string_view text) {
  if (text.empty() || text.size() > 9) return -1;
  int64_t value = 0;
  for (const char16_t c : text) {
    if (c < u'0' || c > u'9') return -1;
    value = value * 10 + (c - u'0');
  }
  return value;
}

void CheckModelNumber(std::u16string_view model) {
  const TModelNumber number = ParseModelNumber(model);
  const bool im = model.size() >= 8 && model[6] == u'I' && model[7] == u'M';
  if (number.IsIM != im) __builtin_trap();
  if (model.size() <= 8 && number.Number != 0) __builtin_trap();
  if (model.size() > 8) {
    const int64_t plain = PlainDecimal(model.substr(8));
    if (plain >= 0 && number.Number != plain) __builtin_trap();
  }
}

void PlayAndCheck(TGamePack& pack, uint8_t flags) {
  TGameSession session(pack.Archive, nullptr);
  const size_t segments = session.Description.Segments.size();
  // Guard bytes after the segments: Step writes no more than it is given.
  constexpr size_t kGuard = 16;
  std::vector<uint8_t> states(segments + kGuard, 0xA5);
  const int32_t count = static_cast<int32_t>(std::min<size_t>(segments, INT32_MAX));
  SeedRandom(flags);
  uint32_t keyState = 0x9E3779B9u ^ flags;
  const int32_t steps = 64 + (flags >> 1) * 24;
  TGameKeys keys = 0;
  for (int32_t step = 0; step < steps; ++step) {
    // A player holds a few keys for a while, or none.
    if (step % 16 == 0) {
      keyState = keyState * 1664525u + 1013904223u;
      keys = (keyState >> 24) < 96 ? (keyState & 0x1E7Fu) : 0;
    }
    TGameKeys autoKeys = keys;
    if ((flags & 2) != 0) session.Autoplay(autoKeys);
    SoundNumber sound = 99;
    session.Step(autoKeys, count, states.data(), sound);
    if (sound != kNoSound && (sound < 1 || sound > 8)) __builtin_trap();
    for (size_t i = 0; i < segments; ++i) {
      if (states[i] > 1 && states[i] != 0xA5) __builtin_trap();
    }
    for (size_t i = segments; i < states.size(); ++i) {
      if (states[i] != 0xA5) __builtin_trap();
    }
    if (step == 100) session.SetTime(static_cast<int32_t>(keyState % 24), static_cast<int32_t>(keyState % 60));
    if (step % 50 == 49 && (flags & 4) != 0) session.ClearMisses();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::setlocale(LC_ALL, "C.UTF-8");
  fuzz_tree::WriteSmallBasePack("SModelIM02 = \"IM-02\"\r\n");
  fuzz_tree::WriteGeneratedGames(2);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t flags = data[0];
  const std::string_view payload(reinterpret_cast<const char*>(data) + 1, size - 1);
  // The model text parser on its own, with the payload as Latin-1 text.
  std::u16string text(payload.substr(0, 24).begin(), payload.substr(0, 24).end());
  CheckModelNumber(text);

  const std::string packFile = fuzz_tree::GamesFolder() + "Fuzz.ovk";
  if ((flags & 1) != 0) {
    fuzz_files::WriteFile(packFile, payload);
  } else {
    fuzz_files::TStoredZip zip;
    zip.Add("GAME.CFG", payload);
    fuzz_files::WriteFile(packFile, zip.Finish());
  }

  fuzz_child::RunInChild(
      {kCannotUnpackFile, kCannotOpenGame, kCannotFindConfigFile, kCannotFindModule}, [&] {
        InitResourceManager(SystemToUtf16(fuzz_tree::ProgramFile()));
        // Sorted, by a comparison that orders consistently.
        const int32_t games = Resources->GameCount();
        for (int32_t i = 0; i < games; ++i) {
          CheckModelNumber(GetModelText(*Resources->GetGamePack(i)));
          for (int32_t j = 0; j < games; ++j) {
            const int32_t ab = CompareGamePacks(*Resources->GetGamePack(i), *Resources->GetGamePack(j));
            const int32_t ba = CompareGamePacks(*Resources->GetGamePack(j), *Resources->GetGamePack(i));
            if (ab != -ba || (i == j && ab != 0) || (i < j && ab > 0)) __builtin_trap();
          }
        }
        for (int32_t i = 0; i < games; ++i) {
          TGamePack& pack = *Resources->GetGamePack(i);
          if (pack.Archive.FileName == SystemToUtf16(packFile)) PlayAndCheck(pack, flags);
        }
        DoneResourceManager();
        std::u16string().swap(ProgramDirectory);
      });
  return 0;
}
