// The exit screen: asks whether to leave the program, with a scrollable help
// text between the caption and the Yes, Credits and No buttons.
#pragma once

#include <cstdint>

#include "app/menus/bitmap_button.h"
#include "app/menus/menu_screen.h"
#include "core/lists/unicode_string_list.h"

class TExitScreen : public TMenuPage {
 public:
  explicit TExitScreen(TMenuHost& manager);

  // Builds the help lines from the language and window size of the moment.
  void Show() override;
  void Paint(TScreenPainter& painter) override;
  void KeyDown(platform::TKeyCode& key, platform::TShiftState shift) override;
  void MouseWheel(int32_t wheelDelta) override;

  // Moves the first shown line, kept inside the text; the focus stays.
  void ScrollBy(int32_t count);

  int32_t FirstLine() const { return firstLine_; }
  int32_t VisibleLines() const { return visibleLines_; }
  int32_t TextWidth() const { return textWidth_; }
  bool FitsOnePage() const { return fitsOnePage_; }
  const TUnicodeStringList& Lines() const { return lines_; }

  TBitmapButton& YesButton() const { return *yesButton_; }
  TBitmapButton& CreditsButton() const { return *creditsButton_; }
  TBitmapButton& NoButton() const { return *noButton_; }
  TBitmapButton& ScrollUpArrow() const { return *scrollUpArrow_; }
  TBitmapButton& ScrollDownArrow() const { return *scrollDownArrow_; }

 private:
  TBitmapButton* yesButton_ = nullptr;
  TBitmapButton* creditsButton_ = nullptr;
  TBitmapButton* noButton_ = nullptr;
  TBitmapButton* scrollUpArrow_ = nullptr;
  TBitmapButton* scrollDownArrow_ = nullptr;
  int32_t firstLine_ = 0;
  TUnicodeStringList lines_;
  int32_t visibleLines_ = 0;
  int32_t textWidth_ = 0;
  bool fitsOnePage_ = true;
};
