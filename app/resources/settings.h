// The user's settings in memory, and their file "Base/OVConfig.cfg" below
// the program directory: 31 keys, always written in the same order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/resources/shortcut_texts.h"
#include "core/settings/config_reader.h"

class TDisplayControl;
class TSoundDevice;

// The range of a back-buffer side in pixels. At the largest size every
// picture of the packs still scales within the picture limits, so no saved
// size can keep the program from starting.
inline constexpr int32_t kMinScreenSide = 160;
inline constexpr int32_t kMaxScreenSide = 8192;

class TSettings {
 public:
  // Every field at its default.
  TSettings() = default;
  virtual ~TSettings() = default;
  TSettings(const TSettings&) = delete;
  TSettings& operator=(const TSettings&) = delete;

  // The file's full name: ProgramDirectory + "Base/OVConfig.cfg".
  static std::u16string FileName();

  // Reads the file when it exists; keys it lacks keep their values. Never
  // reports a failure: what was read before it stays.
  void LoadSettings();
  // Writes the whole file anew through "OVConfig.cfg.tmp", renamed over the
  // old one, so that a failed write leaves the old file; where the folder
  // takes no such file, the file is written in place. A read-only file is
  // left alone, and so is everything while ShortCutTexts is not set (the
  // shortcut lines would be lost). Never reports a failure.
  void SaveSettings();

  // The screen part of ApplyScreenSettings, which the display control runs
  // before sizing its back buffer and itself to ScreenWidth x ScreenHeight:
  // in full screen both become the desktop size, and both are then kept in
  // kMinScreenSide..kMaxScreenSide.
  void FitScreenSize(int32_t desktopWidth, int32_t desktopHeight);

  // The 31 keys in their order, without a group. Shortcut keys are skipped
  // while ShortCutTexts is not set.
  void WriteSettingKeys(TConfigWriter& writer) const;
  // Every key reads with its field's value as the default. A MenuIndex other
  // than 0 or 1 becomes 0.
  void ReadSettingKeys(TConfigReader& reader);
  void WriteShortCutKey(TConfigWriter& writer, std::string_view key, TShortCut value) const;
  // The shortcut the key's text names; current when the text names none.
  TShortCut ReadShortCutKey(TConfigReader& reader, std::string_view key, TShortCut current) const;

  // Not owned; set by the main window.
  TDisplayControl* DisplayControl = nullptr;
  // Not owned; nothing reads it.
  TSoundDevice* SoundDevice = nullptr;
  // Not owned; the platform layer's shortcut texts.
  const TShortCutTexts* ShortCutTexts = nullptr;

  int32_t GameIndex = 0;
  int32_t LanguageIndex = -1;  // -1: the default language
  int32_t MenuIndex = 0;       // 0 picture grid, 1 text list
  int32_t ScreenWidth = 1024;
  int32_t ScreenHeight = 768;
  int32_t ScreenDepth = 32;
  bool Fullscreen = true;
  int32_t SoundVolume = 100;
  bool SoundInGame = true;
  bool SoundInMenu = true;
  TShortCut GameAShortCut = 0x41;           // A
  TShortCut GameBShortCut = 0x42;           // B
  TShortCut TimeShortCut = 0x54;            // T
  TShortCut AlarmShortCut = scCtrl | 0x4C;  // Ctrl+L
  TShortCut ResetShortCut = scCtrl | 0x52;  // Ctrl+R
  TShortCut LeftShortCut = 0x25;            // Left
  TShortCut RightShortCut = 0x27;           // Right
  TShortCut UpLeftShortCut = 0x24;          // Home
  TShortCut UpRightShortCut = 0x21;         // PgUp
  TShortCut DownLeftShortCut = 0x23;        // End
  TShortCut DownRightShortCut = 0x22;       // PgDn
  TShortCut GameABShortCut = 0x43;          // C
  TShortCut UpShortCut = 0x26;              // Up
  TShortCut DownShortCut = 0x28;            // Down
  TShortCut FireShortCut = 0x20;            // Space
  bool ShowFramePerSecond = false;
  bool HighQualityScaling = true;
  bool SystemTime = false;
  bool CheatMode = false;
  bool GodMode = false;
  bool AutoplayMode = false;
};

// The one instance, made and freed by the main window.
extern std::unique_ptr<TSettings> Settings;
