/*
 * Drives the test platform through scripted sessions on a virtual clock and checks what a listener
 * hears and when. Events are scheduled at millisecond times, then RunUntil moves the clock,
 * handing out events and ticks on a 10 ms grid. The recorder turns input and window calls into
 * text lines stamped with the clock and keeps tick times in a list of their own. Handlers may
 * advance the clock themselves, which is how the tests stage slow frames and nested event
 * processing.
 */
#include "platform/test_platform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/system/time_source.h"

namespace platform {
namespace {

using TKind = TPlatformEvent::TKind;

// The letters follow the order of the table, not the order of pressing: a double click with the
// right button reads "rd". An empty state gives an empty text, which leaves a trailing or double
// space in the log lines.
std::string ShiftText(TShiftState s) {
  std::string text;
  const std::pair<TShift, const char*> names[] = {{TShift::Shift, "S"}, {TShift::Alt, "A"},  {TShift::Ctrl, "C"},
                                                  {TShift::Left, "l"},  {TShift::Right, "r"}, {TShift::Middle, "m"},
                                                  {TShift::Double, "d"}, {TShift::Meta, "M"}};
  for (const auto& [member, name] : names) {
    if (s.Contains(member)) text += name;
  }
  return text;
}

// Writes down everything it hears, with the virtual time.
class TRecorder : public TPlatformListener {
 public:
  // Registers itself on construction, so the platform must already exist, and events run before
  // this point are not recorded.
  explicit TRecorder(TTestPlatform& platform) : platform_(platform) { platform.SetListener(this); }

  std::vector<std::string> Log;
  std::vector<uint64_t> TickTimes;
  std::function<void()> OnTick;

  void Tick() override {
    // The time is taken before OnTick runs, so a handler that advances the clock does not change
    // the entry of its own tick.
    TickTimes.push_back(platform_.TickCount());
    if (OnTick) OnTick();
  }
  void KeyDown(TKeyCode key, TShiftState shift) override { Write("down", key, shift); }
  void KeyUp(TKeyCode key, TShiftState shift) override { Write("up", key, shift); }
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override {
    WriteMouse("press", button, shift, x, y);
  }
  void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override {
    WriteMouse("release", button, shift, x, y);
  }
  // A move has no button; Left only fills the column and prints as 0.
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override { WriteMouse("move", TMouseButton::Left, shift, x, y); }
  void MouseWheel(TShiftState shift, int32_t delta, int32_t x, int32_t y) override {
    Log.push_back(Stamp() + "wheel " + std::to_string(delta) + " " + ShiftText(shift) + " " + std::to_string(x) +
                  "," + std::to_string(y));
  }
  void Expose() override { Log.push_back(Stamp() + "expose"); }
  void Activate() override { Log.push_back(Stamp() + "activate"); }
  void Deactivate() override { Log.push_back(Stamp() + "deactivate"); }
  void CloseRequested() override {
    Log.push_back(Stamp() + "close");
    // Ends the running RunUntil, so a script with a Close may be given a generous end time.
    platform_.Quit();
  }

 private:
  std::string Stamp() { return std::to_string(platform_.TickCount()) + " "; }
  void Write(const char* what, TKeyCode key, TShiftState shift) {
    // Keys are written as numbers: 'L' appears as 76.
    Log.push_back(Stamp() + what + " " + std::to_string(key) + " " + ShiftText(shift));
  }
  void WriteMouse(const char* what, TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
    Log.push_back(Stamp() + what + " " + std::to_string(static_cast<int>(button)) + " " + ShiftText(shift) + " " +
                  std::to_string(x) + "," + std::to_string(y));
  }
  TTestPlatform& platform_;
};

TEST(TestPlatform, TicksEveryTenMillisecondsOfVirtualTime) {
  TTestPlatform platform;
  TRecorder recorder(platform);
  platform.RunUntil(100);
  // The first tick comes one period after the start, not at 0, and a tick due exactly at the end
  // time still runs.
  EXPECT_EQ(recorder.TickTimes, (std::vector<uint64_t>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
  EXPECT_EQ(platform.TickCount(), 100u);
}

TEST(TestPlatform, TickTimeKeepsTheGridWhenATickRunsLate) {
  TTestPlatform platform;
  TRecorder recorder(platform);
  std::vector<uint64_t> tickTimes;
  recorder.OnTick = [&] {
    // Must be read before Advance below. In the late tick the clock says 35, while TickTime gives
    // 32, the moment the tick was due.
    tickTimes.push_back(platform.TickTime());
    // The tick at 22 works for 13 ms: the next one wakes 3 ms late.
    if (platform.TickCount() == 22) platform.Advance(13);
  };
  // Outside the loop it is the clock.
  platform.Advance(2);
  // Starting the loop at 2 puts the grid at 12, 22, 32 and so on.
  EXPECT_EQ(platform.TickTime(), 2u);
  platform.RunUntil(52);
  // The late tick does not move the ones after it: 42 follows 35, not 45.
  EXPECT_EQ(recorder.TickTimes, (std::vector<uint64_t>{12, 22, 35, 42, 52}));
  EXPECT_EQ(tickTimes, (std::vector<uint64_t>{12, 22, 32, 42, 52}));
  EXPECT_EQ(platform.TickCountNs(), 52'000'000u);
}

TEST(TestPlatform, RunsAScriptedSessionInOrder) {
  TTestPlatform platform;
  TRecorder recorder(platform);
  platform.Schedule(0, TPlatformEvent{TKind::FocusGained});
  // The left Ctrl key reaches the listener as the general Ctrl code, 17 in the log.
  platform.ScheduleKey(3, kKeyLeftCtrl, true);
  platform.ScheduleKey(5, 'L', true);
  // A second press without a release is passed on as another key down.
  platform.ScheduleKey(5, 'L', true);  // auto-repeat
  platform.ScheduleKey(12, 'L', false);
  platform.ScheduleKey(14, kKeyLeftCtrl, false);
  platform.ScheduleMouse(21, TKind::MouseMove, 7, 8);
  platform.ScheduleMouse(22, TKind::MouseDown, 7, 8, TMouseButton::Right);
  // Built by hand to set DoubleClick, which shows up as the d in the log.
  TPlatformEvent secondPress{TKind::MouseDown};
  secondPress.Button = TMouseButton::Right;
  secondPress.DoubleClick = true;
  secondPress.X = 7;
  secondPress.Y = 8;
  platform.Schedule(23, secondPress);
  platform.ScheduleMouse(24, TKind::MouseUp, 7, 9, TMouseButton::Right);
  TPlatformEvent wheel{TKind::MouseWheel};
  wheel.WheelDelta = -240;
  wheel.X = 7;
  wheel.Y = 9;
  platform.Schedule(26, wheel);
  platform.Schedule(27, TPlatformEvent{TKind::Expose});
  platform.Schedule(40, TPlatformEvent{TKind::Close});
  platform.RunUntil(1000);

  // The state is updated before the listener is called: a Ctrl press already carries C, and the
  // releases of Ctrl and of the right button no longer carry their own mark.
  EXPECT_EQ(recorder.Log, (std::vector<std::string>{
                              "0 activate",
                              "3 down 17 C",
                              "5 down 76 C",
                              "5 down 76 C",
                              "12 up 76 C",
                              "14 up 17 ",
                              "21 move 0  7,8",
                              "22 press 1 r 7,8",
                              "23 press 1 rd 7,8",
                              "24 release 1  7,9",
                              "26 wheel -240  7,9",
                              "27 expose",
                              "40 close",
                          }));
  // Closing quit the loop at once, before the tick due at the same time;
  // ticks ran on their grid until then.
  EXPECT_EQ(recorder.TickTimes, (std::vector<uint64_t>{10, 20, 30}));
  EXPECT_TRUE(platform.ScriptDone());
}

TEST(TestPlatform, TheKeyStateFollowsTheEventsAndForgetsAllOnFocusLoss) {
  TTestPlatform platform;
  TRecorder recorder(platform);
  std::vector<bool> alarmHeld;
  // Samples at each tick, at 10, 20, 30 and 40, whether Ctrl+L is held.
  recorder.OnTick = [&] { alarmHeld.push_back(platform.KeyState().IsShortCutDown(scCtrl | 'L')); };
  platform.Schedule(0, TPlatformEvent{TKind::FocusGained});
  // The right-hand key must satisfy scCtrl just as the left one would.
  platform.ScheduleKey(1, kKeyRightCtrl, true);
  platform.ScheduleKey(2, kKeyLeftShift, true);
  platform.ScheduleKey(3, 'L', true);
  platform.ScheduleMouse(4, TKind::MouseDown, 0, 0);
  platform.Schedule(25, TPlatformEvent{TKind::FocusLost});
  platform.RunUntil(40);
  // Held at 10 and 20 (Shift held as well does not matter), gone after the
  // focus went: no key-up ever came.
  EXPECT_EQ(alarmHeld, (std::vector<bool>{true, true, false, false}));
  // Asked for the general Ctrl code, though it was the right key that went down: losing focus
  // clears both kinds, and the mouse button with them.
  EXPECT_FALSE(platform.KeyState().IsDown(kKeyCtrl));
  EXPECT_TRUE(platform.ShiftState().Empty());
  EXPECT_FALSE(platform.IsActive());
  EXPECT_EQ(recorder.Log.back(), "25 deactivate");
}

TEST(TestPlatform, InputCanBeHeldBackWhileTheKeyStateStillFollows) {
  TTestPlatform platform;
  TRecorder recorder(platform);
  // Key and mouse events are withheld from the listener from here on, but window events such as
  // Expose still get through.
  platform.SetInputEnabled(false);
  platform.ScheduleKey(1, kKeyLeftAlt, true);
  platform.ScheduleKey(2, kKeyEnter, true);
  platform.ScheduleMouse(3, TKind::MouseMove, 5, 5);
  platform.Schedule(4, TPlatformEvent{TKind::Expose});
  platform.RunUntil(5);
  EXPECT_EQ(recorder.Log, (std::vector<std::string>{"4 expose"}));
  EXPECT_TRUE(platform.KeyState().IsShortCutDown(scAlt | kKeyEnter));

  platform.SetInputEnabled(true);
  platform.ScheduleKey(6, kKeyEnter, false);
  platform.RunUntil(7);
  // The A comes from the Alt press made while input was off. The withheld presses themselves are
  // not delivered later.
  EXPECT_EQ(recorder.Log.back(), "6 up 13 A");
}

TEST(TestPlatform, ASlowTickIsFollowedByTheGridAndAStallDropsTicks) {
  TTestPlatform platform;
  TRecorder recorder(platform);
  recorder.OnTick = [&] {
    // Read once, so that the first Advance cannot influence the second test.
    const uint64_t now = platform.TickCount();
    if (now == 20) platform.Advance(25);   // this frame took 25 ms
    // Leaves the clock at 600 with 50 ticks due, 110 to 600. Four of them run and the other 46 are
    // dropped.
    if (now == 100) platform.Advance(500);  // a stall
  };
  platform.RunUntil(640);
  const std::vector<uint64_t> expected = {
      10, 20,
      45, 45,                 // the ticks of 30 and 40, late
      50, 60, 70, 80, 90, 100,
      600, 600, 600, 600,     // 570..600: the due one and three to catch up
      610, 620, 630, 640,
  };
  EXPECT_EQ(recorder.TickTimes, expected);
}

TEST(TestPlatform, PendingEventsAndNestedTicksRunFromInsideAHandler) {
  TTestPlatform platform;
  TRecorder recorder(platform);
  int depth = 0;
  int deepest = 0;
  recorder.OnTick = [&] {
    // Counts how many Tick calls are active at once; the nested one raises it to 2.
    ++depth;
    deepest = std::max(deepest, depth);
    // Holds for the outer tick alone. The nested tick sees 22 and so does not start a second job.
    if (platform.TickCount() == 10) {
      // A long job that lets the events run now and then.
      for (int i = 0; i < 3; ++i) {
        // The clock reads 16, 22 and 28 at the three calls. The press due at 13 is heard at 16 and
        // the release due at 19 at 22, so the log shows delivery times, not scheduled ones.
        platform.Advance(6);
        platform.ProcessPendingEvents();
      }
    }
    --depth;
  };
  platform.ScheduleKey(13, kKeySpace, true);
  platform.ScheduleKey(19, kKeySpace, false);
  platform.RunUntil(40);
  EXPECT_EQ(recorder.Log, (std::vector<std::string>{"16 down 32 ", "22 up 32 "}));
  // The tick of 20 came inside the first one, at 22; then the grid went on.
  EXPECT_EQ(recorder.TickTimes, (std::vector<uint64_t>{10, 22, 30, 40}));
  EXPECT_EQ(deepest, 2);
}

TEST(TestPlatform, KeepsTheWindowAndItsPixels) {
  TTestPlatform platform;
  platform.SetScreen(TSize{1280, 1024}, MakeRect(0, 24, 1280, 1024));
  // Left, top, right and bottom widths of the frame around the client area.
  platform.SetFrame(MakeRect(2, 20, 2, 2));
  platform.SetApplicationTitle(u"Orvane");
  platform.SetCaption(u"Orvane (Linux 32)");
  platform.SetBorderStyle(TBorderStyle::Single);
  // Takes left, top, width and height of the whole window. The client area is what the frame
  // leaves: 324 - 2 - 2 = 320 by 262 - 20 - 2 = 240.
  platform.SetBounds(100, 50, 324, 262);
  EXPECT_EQ(platform.ClientSize(), (TSize{320, 240}));
  EXPECT_EQ(platform.Bounds(), MakeRect(100, 50, 424, 312));
  platform.SetPointer(TPoint{112, 80});
  // Relative to the client area: 112 - 100 - 2 = 10 and 80 - 50 - 20 = 10.
  EXPECT_EQ(platform.PointerPos(), (TPoint{10, 10}));

  TSurface frame(320, 240);
  FillRect(frame, MakeRect(0, 0, 320, 240), 0x0000FF);
  // The second rectangle reaches beyond the 320 x 240 frame and has to be clipped to it.
  const TRect dirty[] = {MakeRect(10, 10, 20, 20), MakeRect(300, 230, 400, 400)};
  platform.Present(frame.View(), dirty);
  EXPECT_EQ(platform.WindowPixels().Pixel(10, 10), 0x0000FFu);
  EXPECT_EQ(platform.WindowPixels().Pixel(19, 19), 0x0000FFu);
  // Outside both dirty rectangles, as right and bottom are exclusive, so Present must leave it
  // alone although the frame is blue there.
  EXPECT_EQ(platform.WindowPixels().Pixel(20, 20), 0u);
  EXPECT_EQ(platform.WindowPixels().Pixel(319, 239), 0x0000FFu);
  platform.FillWindowRect(MakeRect(0, 0, 5, 5), 0xFFFFFF);
  EXPECT_EQ(platform.WindowPixels().Pixel(4, 4), 0xFFFFFFu);

  // Covers the whole screen, not the area from row 24 down, and drops the border, so client size
  // and bounds agree.
  platform.SetFullScreenBounds();
  EXPECT_EQ(platform.BorderStyle(), TBorderStyle::None);
  EXPECT_EQ(platform.Bounds(), MakeRect(0, 0, 1280, 1024));
  EXPECT_EQ(platform.ClientSize(), (TSize{1280, 1024}));
  EXPECT_EQ(platform.FrameExtents(), TRect{});

  platform.ShowErrorMessage(u"Error", u"Cannot open games");
  ASSERT_EQ(platform.Messages().size(), 1u);
  EXPECT_EQ(platform.Messages()[0].Caption, u"Error");
  EXPECT_EQ(platform.Messages()[0].Text, u"Cannot open games");
}

TEST(TestPlatform, ItsClockCanBeTheProgramsTimeSource) {
  TTestPlatform platform;
  SetTimeSource(&platform.TimeSource());
  platform.RunUntil(30);
  EXPECT_EQ(GetTickCount64(), 30u);
  platform.Advance(5);
  EXPECT_EQ(GetTickCount64(), 35u);
  // The source belongs to the local platform, so it has to be taken out before the platform is
  // destroyed; otherwise later users of the clock would follow a dangling pointer.
  SetTimeSource(nullptr);
}

TEST(TestPlatform, RunsEveryEventDueAtTheEndTimeAndNoLaterOne) {
  TTestPlatform platform;
  TRecorder recorder(platform);
  // Events due at the same time run in the order they were scheduled.
  platform.ScheduleKey(100, kKeySpace, true);
  platform.ScheduleKey(100, kKeySpace, false);
  platform.ScheduleKey(100, kKeyEnter, true);
  platform.ScheduleKey(101, kKeyEnter, false);
  platform.RunUntil(100);
  EXPECT_EQ(recorder.Log, (std::vector<std::string>{"100 down 32 ", "100 up 32 ", "100 down 13 "}));
  EXPECT_EQ(recorder.TickTimes.back(), 100u);
  // The event at 101 is still waiting, and a second RunUntil picks it up from there.
  EXPECT_FALSE(platform.ScriptDone());
  platform.RunUntil(101);
  EXPECT_EQ(recorder.Log.back(), "101 up 13 ");
}

TEST(TestPlatform, WithoutAListenerClosingQuits) {
  TTestPlatform platform;
  platform.Schedule(15, TPlatformEvent{TKind::Close});
  platform.RunUntil(1000);
  // The clock stays at the time of the Close instead of going on to 1000.
  EXPECT_EQ(platform.TickCount(), 15u);
}

}  // namespace
}  // namespace platform
