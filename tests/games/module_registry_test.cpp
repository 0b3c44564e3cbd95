// The registry's exact name match and the step contract every module keeps.
#include <array>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "games/arithmetics_engine.h"
#include "games/autoslalom_engine.h"
#include "games/cook_engine.h"
#include "games/egg_engine.h"
#include "games/engine_module.h"
#include "games/fire_engine.h"
#include "games/game_module.h"
#include "games/octopus_engine.h"
#include "games/rhythm_engine.h"
#include "tests/games/allocation_counter.h"
#include "tests/games/engine_driver.h"
#include "tests/support/scripted_random.h"

using namespace std::string_literals;

namespace {

// Counts the optional Autoplay along with the five common routines, so a refused look-up that left
// only that one behind would still be noticed.
bool AllEmpty(const TGameModuleProcs& procs) {
  return procs.Create == nullptr && procs.Destroy == nullptr && procs.Step == nullptr &&
         procs.SetTime == nullptr && procs.ClearMisses == nullptr && procs.Autoplay == nullptr;
}

TGameModuleProcs Filled() {
  // Something in every field, so a failed look-up must clear them.
  TGameModuleProcs procs{};
  // The egg module fills the five common routines but leaves Autoplay null, so the next line adds
  // a do-nothing player by hand. The result of this look-up is not checked here; callers assert on
  // their own look-up.
  FindGameModule(u"EG26_Egg", procs);
  procs.Autoplay = [](TGameKeys&) {};
  return procs;
}

}  // namespace

TEST(ModuleRegistry, FindsTheEggModulesWithoutAnAutomaticPlayer) {
  for (const std::u16string name : {u"EG26_Egg", u"IM02_JustYouWait", u"IM50_SpaceFlight"}) {
    TGameModuleProcs procs = Filled();
    ASSERT_TRUE(FindGameModule(name, procs));
    EXPECT_NE(procs.Create, nullptr);
    EXPECT_NE(procs.Destroy, nullptr);
    EXPECT_NE(procs.Step, nullptr);
    EXPECT_NE(procs.SetTime, nullptr);
    EXPECT_NE(procs.ClearMisses, nullptr);
    // Autoplay was non-null going in, so a null here shows that the look-up overwrote the field
    // for a module without a player and did not simply skip it.
    EXPECT_EQ(procs.Autoplay, nullptr);
  }
}

TEST(ModuleRegistry, EveryFoundModuleHasItsFiveCommonRoutines) {
  const std::array<std::u16string, 10> names = {u"EG26_Egg",
                                                u"FR27_Fire",
                                                u"OC22_Octopus",
                                                u"IM50_SpaceFlight",
                                                u"IM50_MerryArithmetics",
                                                u"IM23_Autoslalom",
                                                u"IM04_MerryCook",
                                                u"IM03_MysteriesOfTheOcean",
                                                u"IM02_JustYouWait",
                                                u"CE01_Rhythm"};
  // Every one of the ten is found: a missing module is a failure here.
  for (const std::u16string& name : names) {
    TGameModuleProcs procs = Filled();
    // The names are plain ASCII, so copying the char16_t range into a narrow string for the
    // failure message loses nothing.
    ASSERT_TRUE(FindGameModule(name, procs)) << std::string(name.begin(), name.end());
    EXPECT_TRUE(procs.Create && procs.Destroy && procs.Step && procs.SetTime && procs.ClearMisses)
        << std::string(name.begin(), name.end());
  }
}

TEST(ModuleRegistry, RefusesAnythingButTheExactName) {
  // Each entry misses a real name by one thing: case, a space at either end, a dropped letter, a
  // trailing null character, a full-width E and so on. The s suffix matters for the null: built
  // from a plain pointer, the string would stop before it and equal the valid EG26_Egg.
  const std::vector<std::u16string> names = {u"eg26_egg", u"EG26_Egg ",        u" EG26_Egg",
                                             u"EG26_Eg",  u"EG26_Egg\0"s,      u"",
                                             u"Egg",      u"IM50_Spaceflight", u"\uFF25G26_Egg"};
  for (const std::u16string& name : names) {
    TGameModuleProcs procs = Filled();
    EXPECT_FALSE(FindGameModule(name, procs));
    // The pointers went in filled, so a caller that ignores the false result is left with nulls
    // and not with the routines of an earlier module.
    EXPECT_TRUE(AllEmpty(procs));
  }
}

// How many bytes Step writes, for the count the caller passes.
TEST(ModuleRegistry, StepWritesTheSmallerOfCountAndTheModulesSegments) {
  struct TCase {
    std::u16string Module;
    int32_t Count;
    int32_t Written;
  };
  // Written is the smaller of Count and the module's segments, and 0 for a negative count. With 74
  // segments, 5 gives 5, 82 gives 74 and -1 gives 0. IM50_SpaceFlight runs on the egg engine too
  // but stops at 71, so the limit belongs to the module, not to the engine.
  const TCase cases[] = {
      {u"EG26_Egg", -1, 0},
      {u"EG26_Egg", 0, 0},
      {u"EG26_Egg", 5, 5},
      {u"EG26_Egg", 74, 74},
      {u"EG26_Egg", 82, 74},
      {u"IM02_JustYouWait", 90, 74},
      {u"IM50_SpaceFlight", 74, 71},
      {u"IM50_SpaceFlight", 70, 70},
      // Every other module hands out as many bytes as its device has segments.
      {u"FR27_Fire", 100, 67},
      {u"OC22_Octopus", 100, 69},
      {u"IM03_MysteriesOfTheOcean", 100, 69},
      {u"IM23_Autoslalom", 100, 70},
      {u"IM04_MerryCook", 100, 73},
      {u"CE01_Rhythm", 100, 26},
      {u"IM50_MerryArithmetics", 200, 149},
      {u"IM50_MerryArithmetics", 148, 148},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Module.begin(), c.Module.end()) + " " + std::to_string(c.Count));
    TGameModuleProcs procs{};
    ASSERT_TRUE(FindGameModule(c.Module, procs));
    procs.Create();
    // The buffer is longer than the largest count, 200, so a write past the count lands where the
    // loop below can see it. A segment is 0 or 1, so 0xAA can only be a byte Step left alone.
    std::vector<uint8_t> buffer(210, 0xAA);
    // Starts as a real sound, so the check after Step proves that it stores kNoSound even when the
    // count is 0 or negative.
    SoundNumber sound = 3;
    procs.Step(0, c.Count, buffer.data(), sound);
    EXPECT_EQ(sound, kNoSound);
    for (size_t i = 0; i < buffer.size(); ++i) {
      if (static_cast<int32_t>(i) < c.Written) {
        EXPECT_LE(buffer[i], 1) << i;
      } else {
        EXPECT_EQ(buffer[i], 0xAA) << i;
      }
    }
    // Leaves no live engine behind, so the next case, which may use the same engine type, begins
    // with its own Create.
    procs.Destroy();
  }
}

// No Create comes before the loop, so this needs the tests that ran earlier in the process to have
// destroyed their engines. One module stands for each of the seven engine types.
TEST(ModuleRegistry, RoutinesWithoutALiveEngineDoNothing) {
  for (const std::u16string name :
       {u"EG26_Egg", u"FR27_Fire", u"OC22_Octopus", u"IM50_MerryArithmetics", u"IM23_Autoslalom",
        u"IM04_MerryCook", u"CE01_Rhythm"}) {
    SCOPED_TRACE(std::string(name.begin(), name.end()));
    TGameModuleProcs procs{};
    ASSERT_TRUE(FindGameModule(name, procs));
    std::vector<uint8_t> buffer(160, 0xAA);
    SoundNumber sound = 5;
    procs.Step(kKeyGameA, 160, buffer.data(), sound);
    procs.SetTime(10, 10);
    procs.ClearMisses();
    procs.Destroy();
    // Without an engine Step still reports its sound, turning 5 into kNoSound, but it leaves the
    // whole buffer as it was.
    EXPECT_EQ(sound, kNoSound);
    EXPECT_EQ(buffer, std::vector<uint8_t>(160, 0xAA));
    if (procs.Autoplay != nullptr) {
      // Autoplay has to overwrite the mask even with no engine: kKeyLeft goes in and 0 comes out,
      // so a stale key does not stay with the caller.
      TGameKeys keys = kKeyLeft;
      procs.Autoplay(keys);
      EXPECT_EQ(keys, 0u);
    }
  }

  TGameModuleProcs procs{};
  ASSERT_TRUE(FindGameModule(u"EG26_Egg", procs));
  std::vector<uint8_t> buffer(74, 0xAA);
  SoundNumber sound = 5;

  // A second Create replaces the engine; one Destroy then frees it.
  procs.Create();
  // The Score of 77 marks the first engine. Comparing addresses would not do, because the
  // allocator may give the second engine the same one. The second Create ends the first engine, so
  // this pointer must not be used after it.
  TEggGame* first = EngineInstance<TEggGame>.get();
  first->Score = 77;
  procs.Create();
  ASSERT_NE(EngineInstance<TEggGame>, nullptr);
  EXPECT_EQ(EngineInstance<TEggGame>->Score, 0);
  procs.Destroy();
  EXPECT_EQ(EngineInstance<TEggGame>, nullptr);
  procs.Step(0, 74, buffer.data(), sound);
  EXPECT_EQ(sound, kNoSound);
}

TEST(ModuleRegistry, ModulesOfOneEngineShareItsInstance) {
  TGameModuleProcs egg{};
  TGameModuleProcs spaceFlight{};
  ASSERT_TRUE(FindGameModule(u"EG26_Egg", egg));
  ASSERT_TRUE(FindGameModule(u"IM50_SpaceFlight", spaceFlight));
  egg.Create();
  // MissTiming[1] tells which module set up the shared TEggGame: 1000 after the egg module's
  // Create, 2700 after the space flight's. The one Destroy at the end empties the slot for both
  // modules, so egg.Destroy is not called.
  EXPECT_EQ(EngineInstance<TEggGame>->MissTiming[1], 1000);
  spaceFlight.Create();
  EXPECT_EQ(EngineInstance<TEggGame>->MissTiming[1], 2700);
  spaceFlight.Destroy();
  EXPECT_EQ(EngineInstance<TEggGame>, nullptr);
}

// Bits no engine reads leave every step as it was.
TEST(ModuleRegistry, UnreadKeyBitsChangeNothing) {
  const TKeyScript script = TKeyScript()
                                .Hold(5, 8, kKeyTime)
                                .Hold(200, 203, kKeyGameA)
                                .Hold(400, 420, kKeyUpRight)
                                .Hold(600, 610, kKeyDownLeft);
  const TGameKeys unread = (1u << 7) | (1u << 8) | (1u << 13) | (1u << 31);
  std::vector<SegmentStates> plain;
  std::vector<SoundNumber> plainSounds;
  {
    // The block ends the first driver and its random source before the second pair is made,
    // because both runs use the one TEggGame slot. The same fixed answers to the draws in both
    // runs leave the extra key bits as the only difference.
    TScriptedRandom random;
    random.Otherwise(4, 0);
    TModuleDriver driver(u"EG26_Egg", 74);
    for (int64_t step = 1; step <= 2000; ++step) {
      plainSounds.push_back(driver.Step(script.MaskAt(step)));
      plain.push_back(driver.Segments());
    }
  }
  TScriptedRandom random;
  random.Otherwise(4, 0);
  TModuleDriver driver(u"EG26_Egg", 74);
  for (int64_t step = 1; step <= 2000; ++step) {
    // Steps count from 1 and the recorded vectors from 0, hence step - 1. Comparing at every step
    // stops the test at the first one that differs.
    ASSERT_EQ(driver.Step(script.MaskAt(step) | unread), plainSounds[static_cast<size_t>(step - 1)])
        << step;
    ASSERT_EQ(driver.Segments(), plain[static_cast<size_t>(step - 1)]) << step;
  }
}

// Each module is played for a while (a demonstration, a game, its keys) with
// a seeded source that accepts only the draws its engine makes; the steps,
// the automatic player's calls and the other routines allocate nothing.
TEST(ModuleRegistry, AStepAllocatesNothing) {
  struct TCase {
    std::u16string Module;
    int32_t Segments;
    // The draw sizes the random source accepts. An empty list also states that the engine draws
    // nothing, which the check after the run holds it to.
    std::vector<int32_t> Draws;
    TKeyScript Script;
  };
  // Takes the script by value, so start stays unchanged and each module gets its own copy. The
  // presses begin 97 steps apart: from 500 they come at 500, 597, 694 and so on up to 20000.
  const auto taps = [](TKeyScript script, TGameKeys keys, int64_t from) {
    for (int64_t step = from; step <= 20000; step += 97) {
      script.Hold(step, step + 3, keys);
    }
    return script;
  };
  const TKeyScript start = TKeyScript().Press(3, kKeyTime).Hold(400, 402, kKeyGameB);
  const TCase cases[] = {
      {u"EG26_Egg", 74, {4}, taps(start, kKeyUpRight, 500)},
      {u"FR27_Fire", 67, {2}, taps(start, kKeyRight, 500)},
      {u"OC22_Octopus", 69, {2, 5}, taps(start, kKeyRight, 500)},
      {u"IM50_SpaceFlight", 71, {4}, taps(start, kKeyDownLeft, 500)},
      {u"IM50_MerryArithmetics", 149, {4, 1000}, taps(start, kKeyUpLeft, 500)},
      {u"IM23_Autoslalom", 70, {2, 3, 4, 5}, TKeyScript(start).Hold(450, 452, kKeyUpRight)},
      {u"IM04_MerryCook", 73, {2, 3, 4, 5}, start},
      {u"IM03_MysteriesOfTheOcean", 69, {2, 5}, taps(start, kKeyLeft, 500)},
      {u"IM02_JustYouWait", 74, {4}, taps(start, kKeyDownRight, 500)},
      {u"CE01_Rhythm",
       26,
       {},
       taps(TKeyScript().Press(3, kKeyTime).Press(300, kKeyAlarm), kKeyRight, 400)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Module.begin(), c.Module.end()));
    TCheckedRandom random(7, c.Draws);
    TModuleDriver driver(c.Module, c.Segments);
    const TGameModuleProcs& procs = driver.Procs();
    int64_t autoplayPresses = 0;
    // Made after the source and the driver, whose set-up may allocate, and read before the later
    // checks. Only the loop and the two routine calls after it fall under the count.
    const TAllocationCounter counter;
    for (int64_t step = 1; step <= 20000; ++step) {
      TGameKeys keys = c.Script.MaskAt(step);
      if (procs.Autoplay != nullptr) {
        TGameKeys played = 0;
        procs.Autoplay(played);
        autoplayPresses += played != 0 ? 1 : 0;
        keys |= played;
      }
      driver.Step(keys);
    }
    driver.SetTime(3, 4);
    driver.ClearMisses();
    EXPECT_EQ(counter.Count(), 0);
    // The run reached the engine's random play, and the automatic player
    // made decisions.
    EXPECT_EQ(random.Draws() > 0, !c.Draws.empty());
    EXPECT_EQ(autoplayPresses > 0, procs.Autoplay != nullptr);
  }
}

// The content generator draws one picture per map entry and names it by the
// entry, so every map is as long as its modules' segments and says what each
// one shows.
TEST(ModuleRegistry, EverySegmentMapNamesEachSegmentOfItsModules) {
  struct TCase {
    const char* Engine;
    std::span<const TSegmentInfo> Map;
    int32_t Segments;
  };
  const TCase cases[] = {
      {"egg", kEggSegmentMap, 74},
      {"fire", kFireSegmentMap, 67},
      {"octopus", kOctopusSegmentMap, 69},
      {"arithmetics", kArithmeticsSegmentMap, 149},
      {"autoslalom", kAutoslalomSegmentMap, 70},
      {"cook", kCookSegmentMap, 73},
      {"rhythm", kRhythmSegmentMap, 26},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Engine);
    EXPECT_EQ(static_cast<int32_t>(c.Map.size()), c.Segments);
    std::set<std::string_view> names;
    for (const TSegmentInfo& info : c.Map) {
      EXPECT_FALSE(info.Name.empty());
      EXPECT_FALSE(info.Group.empty()) << info.Name;
      EXPECT_TRUE(names.insert(info.Name).second) << "twice: " << info.Name;
      // Row and Column are places on a grid of three by three, 0 to 2, and -1 is the one value
      // allowed outside it.
      EXPECT_GE(info.Row, -1);
      EXPECT_LE(info.Row, 2);
      EXPECT_GE(info.Column, -1);
      EXPECT_LE(info.Column, 2);
    }
  }
}

// The places the engines rely on: the fire catcher stands under its landing
// point and its fallen jumper; each arithmetics number, its digits and its
// marker sit in their corner.
TEST(ModuleRegistry, SegmentMapsPlaceWhatTheRulesTieTogether) {
  // The landing segments are not evenly spaced, so they are listed. The other two groups are
  // consecutive, 41 to 43 and 38 to 40, and are reached by adding the place.
  const std::array<int32_t, 3> landings = {49, 57, 63};
  for (int32_t place = 0; place < 3; ++place) {
    SCOPED_TRACE(place);
    EXPECT_EQ(kFireSegmentMap[static_cast<size_t>(41 + place)].Column, place);
    EXPECT_EQ(kFireSegmentMap[static_cast<size_t>(38 + place)].Column, place);
    EXPECT_EQ(kFireSegmentMap[static_cast<size_t>(landings[static_cast<size_t>(place)])].Column,
              place);
  }
  // Path positions count from 1, and each one's segment must carry that same number as its Order.
  for (int32_t position = 1; position <= kFirePathEnd; ++position) {
    EXPECT_EQ(kFireSegmentMap[static_cast<size_t>(FireJumperSegment(position))].Order, position);
  }
  // The four numbers run row by row: number 1 belongs to row 0, column 2, and its marker is
  // segment 42.
  const std::array<std::pair<int8_t, int8_t>, 4> corners = {{{0, 0}, {0, 2}, {2, 0}, {2, 2}}};
  for (size_t number = 0; number < 4; ++number) {
    SCOPED_TRACE(number);
    const auto [row, column] = corners[number];
    const TSegmentInfo& marker = kArithmeticsSegmentMap[41 + number];
    EXPECT_EQ(marker.Row, row);
    EXPECT_EQ(marker.Column, column);
    const TCornerNumber& corner = kArithmeticsNumbers[number];
    for (const TDigitCells& digit : corner.Digits) {
      for (size_t cell = 0; cell < digit.size(); ++cell) {
        const TSegmentInfo& info = kArithmeticsSegmentMap[static_cast<size_t>(digit[cell])];
        EXPECT_EQ(info.Row, row) << info.Name;
        EXPECT_EQ(info.Column, column) << info.Name;
        // Order has to equal the cell's index in its TDigitCells, so the map and the digit table
        // agree on which cell is which.
        EXPECT_EQ(info.Order, static_cast<int8_t>(cell)) << info.Name;
      }
    }
    for (int32_t k = 0; k < 5; ++k) {
      const TSegmentInfo& info = kArithmeticsSegmentMap[static_cast<size_t>(corner.Group + k)];
      EXPECT_EQ(info.Row, row) << info.Name;
      EXPECT_EQ(info.Column, column) << info.Name;
    }
  }
}
