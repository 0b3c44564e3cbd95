// The language screen: every language as a flag tile with its name, six
// to a page. The highlighted language becomes the program's language only
// when it is accepted: its texts are loaded, the settings file is written
// and the display is entered again, which loads every picture anew.
#pragma once

#include <array>
#include <cstdint>

#include "app/menus/bitmap_button.h"
#include "app/menus/menu_screen.h"
#include "app/menus/settings_environment.h"

class TLanguageScreen;

// One of the six places of a page; it shows language FirstVisible + Slot.
class TLanguageTile final : public TMenuWidget {
 public:
  TLanguageTile(TMenuScreen& owner, int32_t x, int32_t y, int32_t width, int32_t height,
                int32_t slot, TNotifyEvent onClick, TNotifyEvent onDoubleClick);

  int32_t Slot() const { return slot_; }
  bool Selected() const { return selected_; }
  void SetSelected(bool selected);

  // Without a focus sound.
  void FocusEnter() override;
  void Draw(TScreenPainter& painter) override;
  void Click() override;

 private:
  int32_t slot_;
  bool selected_ = false;
};

inline constexpr int32_t kLanguageTilesPerPage = 6;

class TLanguageScreen final : public TMenuPage {
 public:
  explicit TLanguageScreen(TMenuHost& manager,
                           TSettingsEnvironment& environment = AppSettingsEnvironment());

  void Show() override;
  void Paint(TScreenPainter& painter) override;
  void KeyDown(platform::TKeyCode& key, platform::TShiftState shift) override;
  void MouseWheel(int32_t wheelDelta) override;

  // Clamped to the languages; turns to the language's page.
  void SelectLanguage(int32_t index);
  // Clamped to the languages; shows the page that starts there.
  void SetFirstVisible(int32_t index);
  // Makes the highlighted language the program's when it is another one.
  void AcceptLanguage();

  int32_t SelectedLanguage() const { return selectedLanguage_; }
  int32_t FirstVisible() const { return firstVisible_; }
  int32_t LanguageCount() const { return environment_.LanguageCount(); }
  TLanguageChoice Language(int32_t index) const { return environment_.Language(index); }

  TBitmapButton& BackButton() const { return backButton_; }
  TBitmapButton& AcceptButton() const { return acceptButton_; }
  TBitmapButton& PrevPageArrow() const { return prevPageArrow_; }
  TBitmapButton& NextPageArrow() const { return nextPageArrow_; }
  TLanguageTile& Tile(int32_t slot) const { return *tiles_.at(static_cast<size_t>(slot)); }

 private:
  int32_t ConfiguredLanguage() const;
  void BackClick();
  void PlaceTiles();

  TSettingsEnvironment& environment_;
  TBitmapButton& backButton_;
  TBitmapButton& acceptButton_;
  TBitmapButton& prevPageArrow_;
  TBitmapButton& nextPageArrow_;
  std::array<TLanguageTile*, kLanguageTilesPerPage> tiles_{};
  int32_t selectedLanguage_ = 0;
  int32_t firstVisible_ = 0;
};
