// The registry's exact name match and the step contract every module keeps.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "games/egg_engine.h"
#include "games/engine_module.h"
#include "games/game_module.h"
#include "tests/games/allocation_counter.h"
#include "tests/games/engine_driver.h"
#include "tests/support/scripted_random.h"

using namespace std::string_literals;

namespace {

bool AllEmpty(const TGameModuleProcs& procs) {
  return procs.Create == nullptr && procs.Destroy == nullptr && procs.Step == nullptr &&
         procs.SetTime == nullptr && procs.ClearMisses == nullptr && procs.Autoplay == nullptr;
}

TGameModuleProcs Filled() {
  // Something in every field, so a failed look-up must clear them.
  TGameModuleProcs procs{};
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
  for (const std::u16string& name : names) {
    TGameModuleProcs procs = Filled();
    if (FindGameModule(name, procs)) {
      EXPECT_TRUE(procs.Create && procs.Destroy && procs.Step && procs.SetTime &&
                  procs.ClearMisses);
    } else {
      EXPECT_TRUE(AllEmpty(procs));
    }
  }
}

TEST(ModuleRegistry, RefusesAnythingButTheExactName) {
  const std::vector<std::u16string> names = {u"eg26_egg", u"EG26_Egg ",        u" EG26_Egg",
                                             u"EG26_Eg",  u"EG26_Egg\0"s,      u"",
                                             u"Egg",      u"IM50_Spaceflight", u"\uFF25G26_Egg"};
  for (const std::u16string& name : names) {
    TGameModuleProcs procs = Filled();
    EXPECT_FALSE(FindGameModule(name, procs));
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
  const TCase cases[] = {
      {u"EG26_Egg", -1, 0},          {u"EG26_Egg", 0, 0},           {u"EG26_Egg", 5, 5},
      {u"EG26_Egg", 74, 74},         {u"EG26_Egg", 82, 74},         {u"IM02_JustYouWait", 90, 74},
      {u"IM50_SpaceFlight", 74, 71}, {u"IM50_SpaceFlight", 70, 70},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Count);
    TGameModuleProcs procs{};
    ASSERT_TRUE(FindGameModule(c.Module, procs));
    procs.Create();
    std::vector<uint8_t> buffer(100, 0xAA);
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
    procs.Destroy();
  }
}

TEST(ModuleRegistry, RoutinesWithoutALiveEngineDoNothing) {
  TGameModuleProcs procs{};
  ASSERT_TRUE(FindGameModule(u"EG26_Egg", procs));
  std::vector<uint8_t> buffer(74, 0xAA);
  SoundNumber sound = 5;
  procs.Step(kKeyGameA, 74, buffer.data(), sound);
  procs.SetTime(10, 10);
  procs.ClearMisses();
  procs.Destroy();
  EXPECT_EQ(sound, kNoSound);
  EXPECT_EQ(buffer, std::vector<uint8_t>(74, 0xAA));

  // A second Create replaces the engine; one Destroy then frees it.
  procs.Create();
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
    ASSERT_EQ(driver.Step(script.MaskAt(step) | unread), plainSounds[static_cast<size_t>(step - 1)])
        << step;
    ASSERT_EQ(driver.Segments(), plain[static_cast<size_t>(step - 1)]) << step;
  }
}

TEST(ModuleRegistry, AStepAllocatesNothing) {
  TCheckedRandom random(7, {4});
  TModuleDriver driver(u"EG26_Egg", 74);
  const TKeyScript script =
      TKeyScript().Hold(3, 3, kKeyTime).Hold(300, 301, kKeyGameB).Hold(500, 520, kKeyUpRight);
  std::vector<TGameKeys> masks;
  for (int64_t step = 1; step <= 20000; ++step) {
    masks.push_back(script.MaskAt(step));
  }
  const TAllocationCounter counter;
  for (const TGameKeys mask : masks) {
    driver.Step(mask);
  }
  driver.SetTime(3, 4);
  driver.ClearMisses();
  EXPECT_EQ(counter.Count(), 0);
}
