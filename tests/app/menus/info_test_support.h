// A back buffer at a real window size for the game information and
// instructions pages, with a font whose pictures tell by their pixels which
// glyph of which font was copied where, so tests can read the text back;
// and the fixture both pages' tests build on.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/resources/bitmap_font.h"
#include "app/resources/language_strings.h"
#include "app/resources/screen_drawing.h"
#include "app/resources/sprites.h"
#include "tests/app/menus/game_select_test_support.h"
#include "tests/app/menus/game_shelf_test_support.h"

struct TPageFixture {
  // Logical glyph widths: letters, digits and the ellipsis 10, blank and
  // punctuation 5; all 20 high.
  static constexpr int32_t kGlyphHeight = 20;
  static constexpr int32_t kWideGlyph = 10;
  static constexpr int32_t kNarrowGlyph = 5;

  TPageFixture(int32_t width = 640, int32_t height = 480);
  // A new back buffer, font pictures scaled to it, everything dirty.
  void Resize(int32_t width, int32_t height);

  // A glyph whose top-left pixel is at (X, row).
  struct TDrawnGlyph {
    int32_t X = 0;
    char16_t Code = 0;
    bool Font1 = false;
    int32_t Width = 0;  // in pixels
  };
  std::vector<TDrawnGlyph> GlyphsOnRow(int32_t y) const;
  // The codes of GlyphsOnRow, blanks included where they were drawn.
  std::u16string TextOnRow(int32_t y) const;
  // Every row on which some glyph has its top.
  std::vector<int32_t> TextRows() const;

  TSelectHost Host;
  TSpriteBitmap BackBuffer;
  std::vector<TRect> Dirty;
  TSpriteLayer MenuLayer;
  TSpriteLayer OtherLayer;
  int32_t Font0Slot = 0;
  int32_t Font1Slot = 1;
  std::unique_ptr<TScreenPainter> Painter;
};

// A game page over a shelf of real packs, drawn on a page fixture, with a
// language of its own for each test.
template <typename TScreen>
class TGamePageTest : public testing::Test {
 protected:
  TGamePageTest() { LanguageStrings = std::make_unique<TLanguageStrings>(); }
  ~TGamePageTest() override { LanguageStrings.reset(); }

  // A new shelf of these games; the screen shows the one at gameIndex.
  TScreen& Make(const std::vector<TPackShelf::TGameTexts>& games, int32_t gameIndex = 0) {
    screen_.reset();
    shelf_ = std::make_unique<TPackShelf>(games);
    Settings->GameIndex = gameIndex;
    screen_ = std::make_unique<TScreen>(page_.Host, shelf_.get());
    screen_->Show();
    return *screen_;
  }
  void Press(platform::TKeyCode code, platform::TShiftState shift = {}) {
    PressKey(*screen_, code, shift);
  }
  void Paint() { screen_->Paint(*page_.Painter); }

  // Enter plays whatever has the focus, Space clicks the focused button of
  // the other page, Esc and Back go to the menu and Play plays; only the
  // clicks sound.
  void CheckButtonsAndKeys(TScreenId otherPage) {
    TSelectHost& host = page_.Host;
    screen_->SetFocus(&screen_->OtherPageButton);
    Press(platform::kKeyEnter);
    EXPECT_EQ(host.Shown, (std::vector<TScreenId>{TScreenId::Play}));
    Press(platform::kKeySpace);
    EXPECT_EQ(host.Shown.back(), otherPage);
    Press(platform::kKeyEsc);
    EXPECT_EQ(host.MenuCalls, 1);
    EXPECT_EQ(host.ClickSounds, 1);
    screen_->BackButton.Click();
    EXPECT_EQ(host.MenuCalls, 2);
    screen_->PlayButton.Click();
    EXPECT_EQ(host.Shown.back(), TScreenId::Play);
    EXPECT_EQ(host.ClickSounds, 3);
  }
  // The focus after each of four Tabs from none.
  std::vector<const TMenuWidget*> TabOrder() {
    screen_->SetFocus(nullptr);
    std::vector<const TMenuWidget*> order;
    for (int i = 0; i < 4; ++i) {
      Press(platform::kKeyTab);
      order.push_back(screen_->Focused());
    }
    return order;
  }

  TSettingsScope settings_;
  TPageFixture page_;
  std::unique_ptr<TPackShelf> shelf_;
  std::unique_ptr<TScreen> screen_;
};
