// The settings object over an outside settings file: LoadSettings reads
// "Base/OVConfig.cfg" with every key, the shortcut texts through
// TextToShortCut, and the screen size is fitted to a desktop size from the
// input. Every shortcut read must write back as a text that reads back to
// it, the menu index must be one the title screen has, the fitted size
// must lie in range, and writing the keys and reading them again must
// change nothing. Reading settings raises no fatal error, so this runs in
// process.
//
// Input: the desktop width and height (16 bits each), then the file.
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/platform_shortcut_texts.h"
#include "app/resources/settings.h"
#include "core/lists/program_directory.h"
#include "core/lists/system_encoding.h"
#include "core/lists/utf8.h"
#include "core/settings/text_config_reader.h"
#include "core/settings/text_config_writer.h"
#include "core/streams/memory_stream.h"
#include "fuzz/fuzz_files.h"

namespace {

const TPlatformShortCutTexts kShortCutTexts;

std::string WrittenKeys(const TSettings& settings) {
  TMemoryDataStream stream;
  {
    TTextConfigWriter writer(stream);
    settings.WriteSettingKeys(writer);
  }
  return std::string(reinterpret_cast<const char*>(stream.Data()), static_cast<size_t>(stream.Size()));
}

void CheckShortCut(TShortCut shortCut) {
  if (kShortCutTexts.TextToShortCut(kShortCutTexts.ShortCutToText(shortCut)) != shortCut) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::setlocale(LC_ALL, "C.UTF-8");
  SetProgramDirectory(SystemToUtf16(fuzz_files::PrivateFolder() + "/orvane"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_files::TInputReader input(data, size);
  const int32_t desktopWidth = input.U16();
  const int32_t desktopHeight = input.U16();
  const std::string_view file = input.Rest();

  // The shortcut parser on the whole file, as one text.
  const TShortCut parsed = kShortCutTexts.TextToShortCut(Utf8ToUtf16(file));
  if (parsed != 0) CheckShortCut(parsed);

  std::string path;
  if (!Utf16ToSystem(TSettings::FileName(), path)) __builtin_trap();
  fuzz_files::WriteFile(path, file);
  TSettings settings;
  settings.ShortCutTexts = &kShortCutTexts;
  settings.LoadSettings();

  if (settings.MenuIndex != 0 && settings.MenuIndex != 1) __builtin_trap();
  for (const TShortCut shortCut :
       {settings.GameAShortCut, settings.GameBShortCut, settings.TimeShortCut, settings.AlarmShortCut,
        settings.ResetShortCut, settings.LeftShortCut, settings.RightShortCut, settings.UpLeftShortCut,
        settings.UpRightShortCut, settings.DownLeftShortCut, settings.DownRightShortCut, settings.GameABShortCut,
        settings.UpShortCut, settings.DownShortCut, settings.FireShortCut}) {
    CheckShortCut(shortCut);
  }

  // What is written reads back to the same settings.
  const std::string written = WrittenKeys(settings);
  TMemoryDataStream stream;
  stream.Write(written.data(), static_cast<int32_t>(written.size()));
  stream.SetPosition(0);
  TTextConfigReader reader(stream);
  TSettings again;
  again.ShortCutTexts = &kShortCutTexts;
  again.ReadSettingKeys(reader);
  if (WrittenKeys(again) != written) __builtin_trap();

  settings.FitScreenSize(desktopWidth, desktopHeight);
  if (settings.ScreenWidth < kMinScreenSide || settings.ScreenWidth > kMaxScreenSide ||
      settings.ScreenHeight < kMinScreenSide || settings.ScreenHeight > kMaxScreenSide) {
    __builtin_trap();
  }
  return 0;
}
