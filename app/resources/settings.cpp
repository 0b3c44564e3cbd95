#include "app/resources/settings.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "core/lists/program_directory.h"
#include "core/lists/system_encoding.h"
#include "core/settings/text_config_reader.h"
#include "core/settings/text_config_writer.h"
#include "core/streams/file_stream.h"
#include "core/streams/memory_stream.h"

std::unique_ptr<TSettings> Settings;

namespace {

enum class TSettingType : uint8_t { kInteger, kBoolean, kShortCut };

struct TSettingKey {
  const char* Name;
  TSettingType Type;
  int32_t TSettings::*Integer = nullptr;
  bool TSettings::*Boolean = nullptr;
  TShortCut TSettings::*ShortCut = nullptr;
};

constexpr TSettingKey IntegerKey(const char* name, int32_t TSettings::*field) {
  return {name, TSettingType::kInteger, field, nullptr, nullptr};
}
constexpr TSettingKey BooleanKey(const char* name, bool TSettings::*field) {
  return {name, TSettingType::kBoolean, nullptr, field, nullptr};
}
constexpr TSettingKey ShortCutKey(const char* name, TShortCut TSettings::*field) {
  return {name, TSettingType::kShortCut, nullptr, nullptr, field};
}

// The order of writing and of reading.
constexpr std::array<TSettingKey, 31> kSettingKeys = {{
    IntegerKey("GameIndex", &TSettings::GameIndex),
    IntegerKey("LanguageIndex", &TSettings::LanguageIndex),
    IntegerKey("MenuIndex", &TSettings::MenuIndex),
    IntegerKey("ScreenWidth", &TSettings::ScreenWidth),
    IntegerKey("ScreenHeight", &TSettings::ScreenHeight),
    IntegerKey("ScreenDepth", &TSettings::ScreenDepth),
    BooleanKey("Fullscreen", &TSettings::Fullscreen),
    IntegerKey("SoundVolume", &TSettings::SoundVolume),
    BooleanKey("SoundInGame", &TSettings::SoundInGame),
    BooleanKey("SoundInMenu", &TSettings::SoundInMenu),
    ShortCutKey("GameAShortCut", &TSettings::GameAShortCut),
    ShortCutKey("GameBShortCut", &TSettings::GameBShortCut),
    ShortCutKey("TimeShortCut", &TSettings::TimeShortCut),
    ShortCutKey("AlarmShortCut", &TSettings::AlarmShortCut),
    ShortCutKey("ResetShortCut", &TSettings::ResetShortCut),
    ShortCutKey("LeftShortCut", &TSettings::LeftShortCut),
    ShortCutKey("RightShortCut", &TSettings::RightShortCut),
    ShortCutKey("UpLeftShortCut", &TSettings::UpLeftShortCut),
    ShortCutKey("UpRightShortCut", &TSettings::UpRightShortCut),
    ShortCutKey("DownLeftShortCut", &TSettings::DownLeftShortCut),
    ShortCutKey("DownRightShortCut", &TSettings::DownRightShortCut),
    ShortCutKey("GameABShortCut", &TSettings::GameABShortCut),
    ShortCutKey("UpShortCut", &TSettings::UpShortCut),
    ShortCutKey("DownShortCut", &TSettings::DownShortCut),
    ShortCutKey("FireShortCut", &TSettings::FireShortCut),
    BooleanKey("ShowFramePerSecond", &TSettings::ShowFramePerSecond),
    BooleanKey("HighQualityScaling", &TSettings::HighQualityScaling),
    BooleanKey("SystemTime", &TSettings::SystemTime),
    BooleanKey("CheatMode", &TSettings::CheatMode),
    BooleanKey("GodMode", &TSettings::GodMode),
    BooleanKey("AutoplayMode", &TSettings::AutoplayMode),
}};

// A file the user made read-only stays as it is, even for root, who could
// write it anyway.
bool IsReadOnlyFile(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return false;
  return (info.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0;
}

}  // namespace

std::u16string TSettings::FileName() {
  return ProgramDirectory + u"Base/OVConfig.cfg";
}

void TSettings::LoadSettings() {
  try {
    std::string path;
    if (!Utf16ToSystem(FileName(), path)) return;
    // Only a plain file: opening a pipe of that name would wait forever.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    TFileDataStream stream(FileName(), kFileRead, 1);
    if (stream.Failed()) return;
    TTextConfigReader reader(stream);
    ReadSettingKeys(reader);
  } catch (...) {
    // An unreadable file leaves the keys read so far.
  }
}

namespace {

// Writes text over the file's old bytes and cuts what is left of them: for a
// folder that will not take a new file. Only an existing regular file is
// written, so a FIFO under the name cannot hold up the exit.
void WriteInPlace(std::u16string_view fileName, const TMemoryDataStream& text) {
  TFileDataStream file(fileName, kFileWrite, 1, TFileKind::kRegular);
  if (file.Failed()) return;
  if (file.Write(text.Data(), text.Size()) != text.Size()) return;
  file.SetSize(text.Size());
  fsync(file.Handle());
}

}  // namespace

void TSettings::SaveSettings() {
  if (ShortCutTexts == nullptr) return;
  std::string path;
  std::string tempPath;
  const std::u16string tempName = FileName() + u".tmp";
  try {
    if (!Utf16ToSystem(FileName(), path) || !Utf16ToSystem(tempName, tempPath)) return;
    if (IsReadOnlyFile(path)) return;

    TMemoryDataStream text;
    {
      TTextConfigWriter writer(text);
      WriteSettingKeys(writer);
    }

    // Whatever lies under the temporary name (a link, say) is replaced, not
    // written through.
    unlink(tempPath.c_str());
    bool written = false;
    {
      TFileDataStream file(tempName, kFileCreateReadWrite, 1);
      if (file.Failed()) {
        // No new file can be made beside the old one (a read-only folder):
        // the file itself is still the user's to write.
        WriteInPlace(FileName(), text);
        return;
      }
      written = file.Write(text.Data(), text.Size()) == text.Size();
      struct stat old {};
      if (written && stat(path.c_str(), &old) == 0) {
        fchmod(file.Handle(), old.st_mode & 07777);
      }
      written = written && fsync(file.Handle()) == 0;
    }
    // A failed write keeps the old file as it was.
    if (!written) {
      unlink(tempPath.c_str());
    } else if (std::rename(tempPath.c_str(), path.c_str()) != 0) {
      unlink(tempPath.c_str());
      WriteInPlace(FileName(), text);
    }
  } catch (...) {
    // The old file stays; a settings file that cannot be written is not
    // worth a message.
    if (!tempPath.empty()) unlink(tempPath.c_str());
  }
}

void TSettings::FitScreenSize(int32_t desktopWidth, int32_t desktopHeight) {
  if (Fullscreen) {
    ScreenWidth = desktopWidth;
    ScreenHeight = desktopHeight;
  }
  ScreenWidth = std::clamp(ScreenWidth, kMinScreenSide, kMaxScreenSide);
  ScreenHeight = std::clamp(ScreenHeight, kMinScreenSide, kMaxScreenSide);
}

void TSettings::WriteSettingKeys(TConfigWriter& writer) const {
  for (const TSettingKey& key : kSettingKeys) {
    switch (key.Type) {
      case TSettingType::kInteger:
        writer.WriteInteger(key.Name, this->*key.Integer);
        break;
      case TSettingType::kBoolean:
        writer.WriteBool(key.Name, this->*key.Boolean);
        break;
      case TSettingType::kShortCut:
        if (ShortCutTexts != nullptr) WriteShortCutKey(writer, key.Name, this->*key.ShortCut);
        break;
    }
  }
}

void TSettings::ReadSettingKeys(TConfigReader& reader) {
  for (const TSettingKey& key : kSettingKeys) {
    switch (key.Type) {
      case TSettingType::kInteger:
        this->*key.Integer = reader.ReadInteger(key.Name, this->*key.Integer);
        break;
      case TSettingType::kBoolean:
        this->*key.Boolean = reader.ReadBool(key.Name, this->*key.Boolean);
        break;
      case TSettingType::kShortCut:
        this->*key.ShortCut = ReadShortCutKey(reader, key.Name, this->*key.ShortCut);
        break;
    }
  }
  // Any other value would leave the title screen with nowhere to go.
  if (MenuIndex != 0 && MenuIndex != 1) MenuIndex = 0;
}

void TSettings::WriteShortCutKey(TConfigWriter& writer, std::string_view key,
                                 TShortCut value) const {
  if (ShortCutTexts == nullptr) return;
  std::string text;
  Utf16ToSystem(ShortCutTexts->ShortCutToText(value), text);
  writer.WriteString(key, text);
}

TShortCut TSettings::ReadShortCutKey(TConfigReader& reader, std::string_view key,
                                     TShortCut current) const {
  if (ShortCutTexts == nullptr) return current;
  std::string currentText;
  Utf16ToSystem(ShortCutTexts->ShortCutToText(current), currentText);
  const std::string text = reader.ReadString(key, currentText);
  const TShortCut shortCut = ShortCutTexts->TextToShortCut(SystemToUtf16(text));
  return shortCut != 0 ? shortCut : current;
}
