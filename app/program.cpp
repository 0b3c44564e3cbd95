// The program body.
#include "app/program.h"

#include <chrono>
#include <clocale>
#include <memory>
#include <string>

#include "app/main_form.h"
#include "app/resources/bitmap_font.h"
#include "app/resources/resource_manager.h"
#include "core/errors/fatal_error.h"
#include "core/lists/program_args.h"
#include "core/lists/utf8.h"
#include "core/system/random_source.h"
#include "platform/fatal_error_box.h"
#include "platform/sdl_platform.h"

namespace {

inline constexpr std::u16string_view kApplicationTitle = u"Orvane";

// The application object: the platform with the main window.
std::unique_ptr<platform::TPlatform> Application;

// The finalisations, in the reverse order of the initialisations: the
// packs go first, then the font table; destroying the application destroys
// the main window, whose destroy handler saves the settings.
void FinishProgram() {
  DoneResourceManager();
  FreeFontInfo();
  MainForm.reset();
  Application.reset();
}

uint32_t ClockSeed() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto ticks =
      static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
  return static_cast<uint32_t>(ticks ^ (ticks >> 32));
}

}  // namespace

int ProgramMain(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  InitProgramArguments(argc, argv);
  // From here on a fatal error shows its box (or goes to standard error
  // without a display), shuts down what exists and exits with 1.
  SetFatalErrorPresenter(platform::PresentFatalErrorInMessageBox);
  SetFatalErrorShutdownHook(FinishProgram);

  InitResourceManager(Utf16ParamStr(0));
  SeedRandom(ClockSeed());

  std::string error;
  std::unique_ptr<platform::TSdlPlatform> sdl = platform::TSdlPlatform::Create(error);
  // SDL's reason goes on a second line, as a pack's name does after its error.
  if (!sdl) ShowFatalError(u"Cannot open the display\n" + Utf8ToUtf16(error));
  Application = std::move(sdl);
  Application->SetApplicationTitle(kApplicationTitle);

  MainForm = std::make_unique<TMainForm>(*Application);
  MainForm->FormCreate();
  Application->ShowWindow();
  Application->Run();

  FinishProgram();
  return 0;
}
