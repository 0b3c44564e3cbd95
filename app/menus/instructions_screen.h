// The instructions screen: the selected game's instructions from numbered
// language keys, wrapped to the screen width, justified and scrollable.
#pragma once

#include <cstdint>
#include <string>

#include "app/menus/bitmap_button.h"
#include "app/menus/game_page_screen.h"
#include "core/lists/unicode_string_list.h"

class TInstructionsScreen : public TGamePageScreen {
 public:
  explicit TInstructionsScreen(TMenuHost& manager, const TGameShelf* games = nullptr);

  // Builds the title and the wrapped lines for the language and window size
  // of the moment, from the top.
  void Show() override;
  void Paint(TScreenPainter& painter) override;
  // The game arrows' keys work only while the arrow is shown; Enter plays,
  // Esc goes back, Up, Down, Page Up, Page Down, Ctrl+Home and Ctrl+End
  // scroll.
  void KeyDown(platform::TKeyCode& key, platform::TShiftState shift) override;
  // One line up or down per call, by the sign alone.
  void MouseWheel(int32_t wheelDelta) override;
  // A new window size wraps the text again, keeping the place in it.
  void DisplayEnter() override;

  // Moves the first shown line, kept inside the text, and clears the focus.
  void ScrollBy(int32_t count);

  const std::u16string& GameTitle() const { return gameTitle_; }
  int32_t FirstLine() const { return firstLine_; }
  const TUnicodeStringList& Lines() const { return lines_; }
  int32_t VisibleLines() const { return visibleLines_; }
  // The width of the text column in logical units.
  int32_t TextWidth() const { return textWidth_; }

  TBitmapButton& InformationButton;
  TBitmapButton& ScrollUpArrow;
  TBitmapButton& ScrollDownArrow;

 private:
  // The shared items and the scroll arrows on the logical size.
  void LayOutScreen();
  void BuildText();

  std::u16string gameTitle_;
  int32_t firstLine_ = 0;
  TUnicodeStringList lines_;
  int32_t visibleLines_ = 0;
  int32_t textWidth_ = 0;
};
