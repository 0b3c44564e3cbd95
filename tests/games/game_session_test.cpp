// A game session over a pack zipped at test time: it binds the module named
// by the description, steps it from its own hand-driven timer, and reports
// the fatal errors of a pack it cannot play.
#include "games/game_session.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "games/egg_engine.h"
#include "games/engine_module.h"
#include "games/game_pack.h"
#include "tests/games/engine_driver.h"
#include "tests/support/description_builder.h"
#include "tests/support/scripted_random.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int32_t kEggSegments = 74;

// What a timer went through, kept beyond its life.
struct TTimerLog {
  int32_t Interval = 0;
  bool Enabled = false;
  bool Destroyed = false;
  bool EnabledWhenDestroyed = false;
  bool EngineAliveWhenDestroyed = false;
};

// Fires only when the test says so.
class TManualTimer final : public TGameTimer {
 public:
  explicit TManualTimer(TTimerLog& log) : log_(log) {}
  ~TManualTimer() override {
    log_.Destroyed = true;
    log_.EnabledWhenDestroyed = log_.Enabled;
    log_.EngineAliveWhenDestroyed = EngineInstance<TEggGame> != nullptr;
  }

  void SetInterval(int32_t milliseconds) override { log_.Interval = milliseconds; }
  void SetEnabled(bool enabled) override { log_.Enabled = enabled; }
  void SetOnTimer(std::function<void()> onTimer) override { onTimer_ = std::move(onTimer); }

  // One tick, as the frame loop would deliver it; false when nothing fired.
  bool Fire() {
    if (!log_.Enabled || !onTimer_) return false;
    onTimer_();
    return true;
  }

 private:
  TTimerLog& log_;
  std::function<void()> onTimer_;
};

// What the play screen keeps between steps.
struct TPlayState {
  TGameKeys Keys = 0;
  SegmentStates Segments = SegmentStates(kEggSegments, 0);
  std::vector<SoundNumber> Sounds;
};

class GameSessionTest : public ::testing::Test {
 protected:
  GameSessionTest() : random_(7, {4}) {}

  std::u16string MakePack(const std::string& name, const TSimpleDescription& d) {
    EXPECT_TRUE(
        WriteTestZip(dir_.File(name), {{"Back.bmp", "BM"}, {"GAME.CFG", SimpleDescription(d)}}));
    return dir_.File16(name);
  }

  // A session whose timer steps the module into play.
  std::unique_ptr<TGameSession> StartSession(TZipArchive& archive) {
    auto timer = std::make_unique<TManualTimer>(log_);
    timer_ = timer.get();
    auto session = std::make_unique<TGameSession>(archive, std::move(timer));
    TGameSession* s = session.get();
    session->GameTimer().SetOnTimer([this, s] {
      SoundNumber sound = 99;
      s->Step(play_.Keys, static_cast<int32_t>(play_.Segments.size()), play_.Segments.data(),
              sound);
      play_.Sounds.push_back(sound);
    });
    return session;
  }

  TCheckedRandom random_;
  TTempDir dir_;
  TTimerLog log_;
  TManualTimer* timer_ = nullptr;
  TPlayState play_;
};

std::string Display(const SegmentStates& segments) {
  return DecodeDisplay(segments, kEggClockDisplay);
}

// Game A to start, then the wolf's basket up-left and down-right in turn.
TGameKeys EggKeysAt(int step) {
  if (step >= 3 && step < 6) return kKeyGameA;
  if (step % 200 < 20) return step % 400 < 200 ? kKeyUpLeft : kKeyDownRight;
  return 0;
}

// The sounds of the egg module driven directly with EggKeysAt, as a session
// would drive it, from the fixture's first draws again.
std::vector<SoundNumber> DirectEggSounds(int steps) {
  TCheckedRandom sameDraws(7, {4});
  TGameModuleProcs procs;
  EXPECT_TRUE(FindGameModule(u"EG26_Egg", procs));
  procs.Create();
  SegmentStates segments(kEggSegments, 0);
  std::vector<SoundNumber> sounds;
  for (int step = 0; step < steps; ++step) {
    SoundNumber sound = 99;
    procs.Step(EggKeysAt(step), kEggSegments, segments.data(), sound);
    sounds.push_back(sound);
  }
  procs.Destroy();
  return sounds;
}

}  // namespace

TEST_F(GameSessionTest, StepsItsModuleFromItsTimer) {
  TZipArchive archive(MakePack("Egg.ovk", {}));
  {
    const std::unique_ptr<TGameSession> session = StartSession(archive);
    EXPECT_EQ(session->Description.ModuleName, u"EG26_Egg");
    EXPECT_EQ(session->Description.Segments.size(), static_cast<size_t>(kEggSegments));
    EXPECT_EQ(session->LayoutRect, session->Description.SegmentBounds);
    EXPECT_EQ(session->LayoutRect, MakeRect(10, 20, 10 + 5 * 73 + 4, 26));
    EXPECT_EQ(session->BackgroundSprite, -1);
    EXPECT_EQ(log_.Interval, 10);
    EXPECT_TRUE(log_.Enabled);

    // The first step lights every figure and shows the clock.
    ASSERT_TRUE(timer_->Fire());
    EXPECT_EQ(Display(play_.Segments), "12:00 AM");
    EXPECT_EQ(play_.Segments[0], 1);
    EXPECT_EQ(play_.Segments[44], 0);  // PM
    EXPECT_EQ(play_.Sounds, std::vector<SoundNumber>{kNoSound});

    // SetTime reaches the engine; 25 steps later the clock shows it.
    session->SetTime(21, 5);
    for (int i = 0; i < 25; ++i) timer_->Fire();
    EXPECT_EQ(Display(play_.Segments), "9:05 PM");

    // The egg engine has no automatic player.
    TGameKeys keys = kKeyGameA;
    session->Autoplay(keys);
    EXPECT_EQ(keys, 0u);
    session->ClearMisses();
  }
  EXPECT_TRUE(log_.Destroyed);
  EXPECT_FALSE(log_.EnabledWhenDestroyed);
  // The timer went first: the engine was still there when it was freed.
  EXPECT_TRUE(log_.EngineAliveWhenDestroyed);
  EXPECT_EQ(EngineInstance<TEggGame>, nullptr);
}

TEST_F(GameSessionTest, HandsBackWhatTheModuleReportsStepByStep) {
  // A game is played through the session's timer, then the same keys go to
  // the module directly: segments and sounds must agree at every step.
  constexpr int kSteps = 3000;
  std::vector<SegmentStates> viaSession;
  TZipArchive archive(MakePack("Egg.ovk", {}));
  {
    const std::unique_ptr<TGameSession> session = StartSession(archive);
    for (int step = 0; step < kSteps; ++step) {
      play_.Keys = EggKeysAt(step);
      ASSERT_TRUE(timer_->Fire());
      viaSession.push_back(play_.Segments);
    }
  }
  int sounds = 0;
  for (const SoundNumber sound : play_.Sounds) sounds += sound != kNoSound ? 1 : 0;
  EXPECT_GT(sounds, 0);

  TCheckedRandom sameDraws(7, {4});
  TGameModuleProcs procs;
  ASSERT_TRUE(FindGameModule(u"EG26_Egg", procs));
  procs.Create();
  SegmentStates segments(kEggSegments, 0);
  for (int step = 0; step < kSteps; ++step) {
    SoundNumber sound = 99;
    procs.Step(EggKeysAt(step), kEggSegments, segments.data(), sound);
    ASSERT_EQ(segments, viaSession[static_cast<size_t>(step)]) << step;
    ASSERT_EQ(sound, play_.Sounds[static_cast<size_t>(step)]) << step;
  }
  procs.Destroy();
}

TEST_F(GameSessionTest, UnboundSessionStepsNothingAndReportsNoSound) {
  TZipArchive archive(MakePack("Egg.ovk", {}));
  const std::unique_ptr<TGameSession> session = StartSession(archive);
  session->UnbindModule();
  EXPECT_EQ(EngineInstance<TEggGame>, nullptr);
  EXPECT_EQ(session->Procs().Step, nullptr);
  SegmentStates segments(4, 7);
  SoundNumber sound = 3;
  session->Step(0, 4, segments.data(), sound);
  EXPECT_EQ(sound, kNoSound);
  EXPECT_EQ(segments, SegmentStates(4, 7));
  session->SetTime(1, 2);
  TGameKeys keys = kKeyGameB;
  session->Autoplay(keys);
  EXPECT_EQ(keys, 0u);

  session->BindModule(u"EG26_Egg");
  EXPECT_NE(EngineInstance<TEggGame>, nullptr);
}

TEST_F(GameSessionTest, NextSessionOnTheSameArchiveReadsTheDescriptionAgain) {
  TZipArchive archive(MakePack("Egg.ovk", {}));
  StartSession(archive).reset();
  EXPECT_EQ(EngineInstance<TEggGame>, nullptr);
  const std::unique_ptr<TGameSession> session = StartSession(archive);
  EXPECT_EQ(session->Description.Info[kInfoName], u"SNameEgg");
  EXPECT_EQ(archive.EntryNames.Count(), 2);
  ASSERT_TRUE(timer_->Fire());
  EXPECT_EQ(Display(play_.Segments), "12:00 AM");
}

TEST_F(GameSessionTest, TimerlessSessionStillPlays) {
  constexpr int kSteps = 1000;
  TZipArchive archive(MakePack("Egg.ovk", {}));
  std::vector<SoundNumber> sounds;
  {
    TGameSession session(archive, nullptr);
    for (int step = 0; step < kSteps; ++step) {
      SoundNumber sound = 99;
      session.Step(EggKeysAt(step), kEggSegments, play_.Segments.data(), sound);
      sounds.push_back(sound);
    }
    EXPECT_EQ(session.Description.ModuleName, u"EG26_Egg");
  }
  // The game ran: it made sounds, and they are the module's own.
  EXPECT_NE(std::count(sounds.begin(), sounds.end(), kNoSound), kSteps);
  EXPECT_EQ(sounds, DirectEggSounds(kSteps));
}

TEST_F(GameSessionTest, PackItCannotPlayIsFatal) {
  TSimpleDescription unknown;
  unknown.Module = "EG26_egg";  // matched exactly
  const std::u16string unknownFile = MakePack("unknown.ovk", unknown);
  TZipArchive unknownArchive(unknownFile);
  EXPECT_EXIT(TGameSession(unknownArchive, nullptr), testing::ExitedWithCode(1),
              "^Error: Cannot find module EG26_egg\n$");

  struct TCase {
    const char* What;
    TSimpleDescription Description;
  };
  std::vector<TCase> cases(3);
  cases[0] = {"negative segment count", {}};
  cases[0].Description.SegmentCount = -1;
  cases[1] = {"huge sound count", {}};
  cases[1].Description.SoundCount = 2147483647;
  cases[2] = {"zero height", {}};
  cases[2].Description.PictureHeight = 0;
  int index = 0;
  for (const TCase& c : cases) {
    const std::string name = "bad" + std::to_string(index++) + ".ovk";
    TZipArchive archive(MakePack(name, c.Description));
    EXPECT_EXIT(TGameSession(archive, nullptr), testing::ExitedWithCode(1),
                "^Error: Cannot open game " + dir_.File(name) + "\n$")
        << c.What;
  }

  ASSERT_TRUE(WriteTestZip(dir_.File("nocfg.ovk"), {{"GAME.CFG.BMP", SimpleDescription({})}}));
  TZipArchive noDescription(dir_.File16("nocfg.ovk"));
  EXPECT_EXIT(TGameSession(noDescription, nullptr), testing::ExitedWithCode(1),
              "^Error: Cannot find config file in zip-file\n" + dir_.File("nocfg.ovk") + "\n$");
}

// A description entry whose data is damaged is fatal error 1 with the entry
// name and the pack, for the session as for the pack, and not reported as a
// malformed description.
TEST_F(GameSessionTest, DescriptionThatCannotBeUnpackedIsFatalError1) {
  const std::string name = "damaged.ovk";
  ASSERT_TRUE(WriteTestZip(dir_.File(name), {{"GAME.CFG", SimpleDescription({})}}));
  std::fstream file(dir_.File(name), std::ios::in | std::ios::out | std::ios::binary);
  std::vector<char> header(30);
  file.read(header.data(), 30);
  ASSERT_EQ(std::string(header.data(), 4), std::string("PK\x03\x04", 4));
  const auto word = [&](size_t at) {
    return static_cast<uint8_t>(header[at]) | static_cast<uint8_t>(header[at + 1]) << 8;
  };
  // Damage the compressed data; its CRC-32 then no longer matches.
  const std::streamoff data = 30 + word(26) + word(28);
  for (std::streamoff at = data + 2; at < data + 10; ++at) {
    file.seekg(at);
    const int byte = file.get();
    file.seekp(at);
    file.put(static_cast<char>(byte ^ 0x5A));
  }
  file.close();
  TZipArchive archive(dir_.File16(name));
  const std::string expected = "^Error: Cannot unpack file GAME.CFG\n" + dir_.File(name) + "\n$";
  EXPECT_EXIT(TGameSession(archive, nullptr), testing::ExitedWithCode(1), expected);
  EXPECT_EXIT(TGamePack{dir_.File16(name)}, testing::ExitedWithCode(1), expected);
}
