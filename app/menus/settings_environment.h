// What the language and settings screens reach beyond the menu host: the
// settings, the languages, the display modes, the menu sprites' sizes and
// the display control's leave, resize and enter. The program's environment
// forwards to the main window's objects; tests put a fake in its place.
#pragma once

#include <cstdint>
#include <string>

class TSettings;
class TDisplayModeList;

// What a language tile shows of one language.
struct TLanguageChoice {
  std::u16string Name;
  int32_t FlagSprite1 = -1;
  int32_t FlagSprite2 = -1;
};

class TSettingsEnvironment {
 public:
  virtual ~TSettingsEnvironment() = default;

  // nullptr until the main window has made them.
  virtual TSettings* AppSettings() const = 0;
  // Writes the settings file.
  virtual void SaveSettings() = 0;

  virtual int32_t LanguageCount() const = 0;
  // No name and no flags outside the list.
  virtual TLanguageChoice Language(int32_t index) const = 0;
  // Stores the language in the settings and loads its texts.
  virtual void SetLanguage(int32_t index) = 0;

  // nullptr without a display control.
  virtual const TDisplayModeList* DisplayModes() const = 0;
  virtual void LeaveDisplay() = 0;
  // Fits the settings' screen size and sizes the back buffer to it.
  virtual void ApplyScreenSettings() = 0;
  // Loads every picture again and redraws.
  virtual void EnterDisplay() = 0;

  // The size of a menu sprite in back-buffer pixels; 0 x 0 when there is
  // none.
  virtual void MenuSpriteSize(int32_t spriteIndex, int32_t& width, int32_t& height) const = 0;
};

// The program's one environment: Settings, Resources, the display control
// of the settings and the menu manager's menu layer.
TSettingsEnvironment& AppSettingsEnvironment();
