// The program's settings environment: each call forwards to the main
// window's objects and does nothing while they are not there.
#include "app/menus/settings_environment.h"

#include "app/display_control.h"
#include "app/menus/menu_manager.h"
#include "app/resources/resource_manager.h"
#include "app/resources/settings.h"

namespace {

// Each method tests the global objects anew when it is called, so a screen can hold this
// environment before the main window has made them and gets the live answers afterwards.
class TAppSettingsEnvironment final : public TSettingsEnvironment {
 public:
  TSettings* AppSettings() const override { return Settings.get(); }

  void SaveSettings() override {
    if (Settings) Settings->SaveSettings();
  }

  int32_t LanguageCount() const override { return Resources ? Resources->LanguageCount() : 0; }

  // A missing pack or an index without a language gives a default choice: empty name, both flags
  // -1.
  TLanguageChoice Language(int32_t index) const override {
    const TLanguagePack* language = Resources ? Resources->GetLanguage(index) : nullptr;
    if (language == nullptr) return {};
    return TLanguageChoice{language->Name, language->FlagSprite1, language->FlagSprite2};
  }

  void SetLanguage(int32_t index) override {
    if (Resources) Resources->SetLanguage(index);
  }

  const TDisplayModeList* DisplayModes() const override {
    TDisplayControl* display = Display();
    return display != nullptr ? &display->Modes() : nullptr;
  }

  void LeaveDisplay() override {
    if (TDisplayControl* display = Display()) display->LeaveDisplay();
  }

  // The leading :: is needed: without it the name would find this method and call itself without
  // end.
  void ApplyScreenSettings() override { ::ApplyScreenSettings(); }

  void EnterDisplay() override {
    if (TDisplayControl* display = Display()) display->EnterDisplay();
  }

  void MenuSpriteSize(int32_t spriteIndex, int32_t& width, int32_t& height) const override {
    // Zeroed before the checks, so that each early return leaves 0 x 0.
    width = 0;
    height = 0;
    if (!MenuManager || MenuManager->MenuLayer == nullptr) return;
    const TSprite* sprite = MenuManager->MenuLayer->Sprites.GetSprite(spriteIndex);
    if (sprite == nullptr) return;
    width = SpriteWidth(*sprite);
    height = SpriteHeight(*sprite);
  }

 private:
  // Can be null even when Settings exists, so callers test the result.
  static TDisplayControl* Display() { return Settings ? Settings->DisplayControl : nullptr; }
};

}  // namespace

// Built on the first call; later calls return the same object, so screens may keep the reference.
TSettingsEnvironment& AppSettingsEnvironment() {
  // Holds no state of its own: every call reads the main window's objects.
  static TAppSettingsEnvironment environment;
  return environment;
}
