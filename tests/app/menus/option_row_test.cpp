/*
 * Drives an option row with keys, mouse presses and direct calls, and checks its texts, the steps
 * it reports, the click sounds and the pixels it draws. The fixture puts one row on a test screen,
 * and its OnChange handler writes each step as a word into a list that the input tests compare.
 * The drawing tests read pixels back from a small buffer. At the end a tiny page ties a row to a
 * value, so a key press goes through the handler into the value and returns as text on the next
 * Update.
 */
#include "app/menus/option_row.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/menus/menu_test_support.h"

using platform::TKeyCode;
using platform::TMouseButton;
using platform::TShift;
using platform::TShiftState;

namespace {

constexpr uint32_t kBg = TPaintFixture::kBackground;

// The columns of the test glyphs are numbered through: A is 0 to 1, B is 2 to 4, C is 5 to 6 and
// the ellipsis is 8 to 9. A run of pixels thus tells which part of which letter was drawn.
uint32_t Font0(int32_t column) {
  return TPaintFixture::Glyph(TPaintFixture::kFont0Base, column);
}
uint32_t Font1(int32_t column) {
  return TPaintFixture::Glyph(TPaintFixture::kFont1Base, column);
}

class OptionRowTest : public testing::Test {
 protected:
  OptionRowTest() {
    row.OnChange = [this](TMenuWidget& sender, bool forward) {
      EXPECT_EQ(&sender, &row);
      steps.push_back(forward ? "forward" : "backward");
    };
  }

  // The order of these members matters: the screen takes the host out of paint, and the row is
  // created by the screen. The constructor body runs after them, when the row can take its
  // handler.
  TPaintFixture paint;
  TTestScreen screen{paint.Host};
  // At (100, 50) logical: pixel (10, 5) of the 64 x 48 buffer.
  TOptionRow& row = screen.CreateItem<TOptionRow>(100, 50, 448, 40);
  std::vector<std::string> steps;
};

TEST_F(OptionRowTest, SetTextsMarksTheRowDirtyOnlyWhenSomethingChanged) {
  row.SetTexts(5, u"AB", u"C");
  // Clears the mark left by the first SetTexts, so the table starts from a row that is not dirty.
  screen.Update();
  ASSERT_FALSE(row.Dirty());
  struct {
    int32_t column;
    const char16_t* caption;
    const char16_t* value;
    bool dirty;
  } const calls[] = {
      {5, u"AB", u"C", false}, {6, u"AB", u"C", true}, {6, u"AB", u"C", false},
      {6, u"A", u"C", true},   {6, u"A", u"CC", true}, {6, u"A", u"CC", false},
  };
  for (const auto& c : calls) {
    row.SetTexts(c.column, c.caption, c.value);
    EXPECT_EQ(row.Dirty(), c.dirty);
    screen.Update();
  }
  EXPECT_EQ(row.ValueColumn(), 6);
  EXPECT_EQ(row.Caption(), u"A");
  EXPECT_EQ(row.ValueText(), u"CC");
}

TEST_F(OptionRowTest, LeftStepsBackRightAndSpaceForwardOtherKeysNothing) {
  screen.SetFocus(&row);
  struct {
    TKeyCode key;
    const char* step;
  } const cases[] = {
      {platform::kKeyLeft, "backward"}, {platform::kKeyRight, "forward"},
      {platform::kKeySpace, "forward"}, {platform::kKeyEnter, nullptr},
      {platform::kKeyUp, nullptr},      {platform::kKeyEsc, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.key);
    steps.clear();
    // The counter runs on over the cases, so each case compares the difference.
    const int32_t sounds = paint.Host.ClickSounds;
    TKeyCode key = c.key;
    screen.KeyDown(key, TShiftState{});
    EXPECT_EQ(steps,
              c.step != nullptr ? std::vector<std::string>{c.step} : std::vector<std::string>{});
    EXPECT_EQ(paint.Host.ClickSounds - sounds, c.step != nullptr ? 1 : 0);
    EXPECT_EQ(key, c.key);  // the key is not used up
  }
}

TEST_F(OptionRowTest, ADoubleClickStepsTwiceForward) {
  int32_t clicks = 0;
  row.OnClick = [&](TMenuWidget&) { ++clicks; };
  // Pixel rectangle (10, 5, 54, 9).
  screen.MouseDown(TMouseButton::Left, TShiftState{TShift::Left}, 10, 5);
  // The scale is 10 to 1, so the row ends before pixel (54, 9). (53, 8) is its last pixel, and x =
  // 54 below already misses it.
  screen.MouseDown(TMouseButton::Left, TShiftState{TShift::Left, TShift::Double}, 53, 8);
  EXPECT_EQ(steps, (std::vector<std::string>{"forward", "forward"}));
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(paint.Host.ClickSounds, 2);
  screen.MouseDown(TMouseButton::Right, TShiftState{TShift::Right}, 54, 5);  // outside
  EXPECT_EQ(steps.size(), 2u);
}

TEST_F(OptionRowTest, RowWithoutHandlersStillClicksAndSounds) {
  row.OnChange = nullptr;
  screen.SetFocus(&row);
  TKeyCode key = platform::kKeyRight;
  screen.KeyDown(key, TShiftState{});
  row.Click();
  row.DoubleClick();
  EXPECT_EQ(paint.Host.ClickSounds, 3);
}

TEST_F(OptionRowTest, CaptionEndsAtTheValueColumnAndTheValueStartsThere) {
  // Column 5: "AB" (2 + 3) fills 10..14, the value "C" 15..16.
  row.SetTexts(5, u"AB", u"C");
  row.Draw(*paint.Painter);
  EXPECT_EQ(paint.Run(9, 5, 9), (std::vector<uint32_t>{kBg, Font0(0), Font0(1), Font0(2), Font0(3),
                                                       Font0(4), Font0(5), Font0(6), kBg}));
}

TEST_F(OptionRowTest, ALongCaptionIsShortenedToTheColumn) {
  // "ABA" is 7 wide; "A" and the ellipsis (2 + 2) fit in 5, right-aligned.
  row.SetTexts(5, u"ABA", u"A");
  row.Draw(*paint.Painter);
  EXPECT_EQ(paint.Run(10, 5, 7), (std::vector<uint32_t>{kBg, Font0(0), Font0(1), Font0(8), Font0(9),
                                                        Font0(0), Font0(1)}));
}

TEST_F(OptionRowTest, TheFocusedRowUsesTheHighlightFont) {
  // "A" fills the two columns before the value and "B" the three after, so the run of five covers
  // both texts.
  row.SetTexts(2, u"A", u"B");
  screen.SetFocus(&row);
  screen.PaintItems(*paint.Painter);
  EXPECT_EQ(paint.Run(10, 5, 5),
            (std::vector<uint32_t>{Font1(0), Font1(1), Font1(2), Font1(3), Font1(4)}));
}

// A settings page in miniature: the handler steps a value through a
// cycle, and Update shows it, as the settings screens do.
class TCycleScreen : public TMenuPage {
 public:
  explicit TCycleScreen(TMenuHost& host) : TMenuPage(host) {
    Row.OnChange = [this](TMenuWidget&, bool forward) {
      // Adding kValues - 1 steps back without a negative operand, for which % would give a
      // negative index: from 0, (0 + 2) % 3 = 2, which is "C".
      Value = (Value + (forward ? 1 : kValues - 1)) % kValues;
    };
  }
  void Update() override {
    // The base pass comes before SetTexts, so a text changed here is marked too late for it and is
    // sent with the next Update.
    TMenuPage::Update();
    static const char16_t* const kTexts[kValues] = {u"A", u"B", u"C"};
    Row.SetTexts(2, u"A", kTexts[Value]);
  }

  static constexpr int32_t kValues = 3;
  int32_t Value = 0;
  TOptionRow& Row = CreateItem<TOptionRow>(100, 50, 448, 40);
};

TEST(OptionRowScreen, ValuesWrapBothWaysAndEachChangeRepaintsTheRow) {
  TFakeHost host(1280, 720);
  TCycleScreen screen(host);
  screen.Update();
  screen.Update();
  host.DirtyRects.clear();
  screen.SetFocus(&screen.Row);
  screen.Update();  // the focus change
  // 720 lines for 480 units is a factor of 1.5: (100, 50)-(548, 90) becomes (150, 75)-(822, 135).
  const TRect rowRect{150, 75, 822, 135};
  EXPECT_EQ(host.DirtyRects, (std::vector<TRect>{rowRect}));

  const struct {
    TKeyCode key;
    const char16_t* shown;
  } steps[] = {{platform::kKeyLeft, u"C"},
               {platform::kKeyLeft, u"B"},
               {platform::kKeyRight, u"C"},
               {platform::kKeyRight, u"A"},
               {platform::kKeySpace, u"B"}};
  for (const auto& step : steps) {
    host.DirtyRects.clear();
    TKeyCode key = step.key;
    screen.KeyDown(key, TShiftState{});
    screen.Update();  // the new text; marked dirty
    screen.Update();  // sent to the frame as the row's rectangle
    EXPECT_EQ(screen.Row.ValueText(), step.shown);
    EXPECT_EQ(host.DirtyRects, (std::vector<TRect>{rowRect}));
  }
}

}  // namespace
