// The built program, started from a program directory of its own: fatal
// errors before and after the window exists end it with exit code 1 and
// the message on standard error when no message box can be shown, and a
// session ended on a display exits with 0.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/content_tree.h"

namespace {

namespace fs = std::filesystem;

struct TRun {
  int ExitCode = -1;
  std::string Output;
};

// The exit code of a sanitizer report in a sanitizer build, so that a
// finding cannot pass for the program's own fatal-error exit (1).
constexpr int kSanitizerExitCode = 23;

// The sanitizers' options of this test, with their own exit code after them.
std::string SanitizerEnvironment() {
  std::string environment;
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
    const char* options = std::getenv(name);
    environment += std::string(name) + "='" + (options != nullptr && *options != '\0' ? std::string(options) + ":" : "") +
                   "exitcode=" + std::to_string(kSanitizerExitCode) + "' ";
  }
  return environment;
}

// Runs a shell command, its output captured; the exit code of its last
// command.
TRun RunCommand(const std::string& command) {
  TRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[256];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.Output.append(buffer, n);
  const int status = ::pclose(pipe);
  run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string LinkProgram(const TContentTree& tree) {
  const std::string program = tree.File("orvane");
  if (!fs::exists(program)) fs::create_symlink(GeneratedProgramDirectory() + "/orvane", program);
  return program;
}

// Runs the program linked into the tree without a display, its standard
// error captured.
TRun RunProgram(const TContentTree& tree, const std::string& environment) {
  const std::string program = LinkProgram(tree);
  return RunCommand("env -u DISPLAY " + SanitizerEnvironment() + environment + " timeout 60 '" + program +
                    "' 2>&1");
}

TEST(ProgramTest, AFatalErrorBeforeTheWindowEndsTheProgramWithCodeOne) {
  const TContentTree tree(false);
  const TRun run = RunProgram(tree, "SDL_VIDEODRIVER=dummy");
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Output, "Error: Cannot find games-files\n");
  EXPECT_FALSE(tree.SettingsExist());
}

TEST(ProgramTest, WithoutADisplayTheProgramSaysSoAndEnds) {
  const TContentTree tree;
  const TRun run = RunProgram(tree, "SDL_VIDEODRIVER=x11");
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Output.rfind("Error: Cannot open the display: ", 0), 0u) << run.Output;
}

// A base pack without the title picture: the window opens, the first entry
// of the display fails, and the shutdown still saves the settings.
TEST(ProgramTest, AFatalErrorWhileLoadingStillSavesTheSettings) {
  const TContentTree tree;
  const std::string base = tree.File("Base/Base.ovk");
  fs::remove(base);
  const std::string command =
      "python3 -c 'import sys, zipfile\n"
      "source = zipfile.ZipFile(sys.argv[1])\n"
      "with zipfile.ZipFile(sys.argv[2], \"w\", zipfile.ZIP_DEFLATED) as z:\n"
      "    for item in source.infolist():\n"
      "        if item.filename != \"Intro.bmp\": z.writestr(item, source.read(item.filename))\n' "
      "'" +
      GeneratedProgramDirectory() + "/Base/Base.ovk' '" + base + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  tree.WriteSettings({"Fullscreen = 0", "ScreenWidth = 640", "ScreenHeight = 480"});
  const TRun run = RunProgram(tree, "SDL_VIDEODRIVER=dummy");
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Output, "Error: File not found in zip-archive Intro.bmp\n");
  // Written anew: all 31 keys, the values read from the file kept.
  const std::string saved = tree.ReadSettings();
  EXPECT_NE(saved.find("Fullscreen = 0\r\n"), std::string::npos);
  EXPECT_NE(saved.find("AutoplayMode = 0\r\n"), std::string::npos);
}

// Started by its bare name through PATH, the program still finds the
// packs below its own file, not below the working directory: the error
// names the language pack of the program's tree.
TEST(ProgramTest, StartedByNameItFindsThePacksBelowItsOwnFile) {
  const TContentTree tree;
  fs::remove(tree.File("Base/Base.ovk"));
  {
    std::ofstream bad(tree.File("Base/Bad.ovk"), std::ios::binary);
    bad << "not a zip archive";
  }
  fs::copy_file(GeneratedProgramDirectory() + "/orvane", tree.File("orvane"));
  const TRun run = RunCommand("cd / && env -u DISPLAY " + SanitizerEnvironment() + "SDL_VIDEODRIVER=dummy PATH='" +
                               tree.Path() + "':\"$PATH\" timeout 60 orvane 2>&1");
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_NE(run.Output.find(tree.File("Base/Bad.ovk") + "\n"), std::string::npos) << run.Output;
}

// On a display, a session that the window system ends (SDL turns the
// signal into a quit request, as it does the window's close button) shuts
// down cleanly: code 0, nothing on standard error, the settings saved. In a
// sanitizer build nothing may be left for the leak checker either.
TEST(ProgramTest, ASessionEndedByTheWindowSystemExitsWithCodeZero) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  const TContentTree tree;
  tree.WriteSettings({"Fullscreen = 0", "ScreenWidth = 640", "ScreenHeight = 480"});
  const std::string program = LinkProgram(tree);
  // The quit request goes once the window is there, so that SDL has its
  // signal handler.
  const TRun run = RunCommand(
      SanitizerEnvironment() + "SDL_VIDEODRIVER=x11 timeout 120 '" + program + "' 2>&1 & program=$!\n"
      "for i in $(seq 600); do\n"
      "  xwininfo -root -tree 2>/dev/null | grep -q 'Orvane (Linux 32)' && break\n"
      "  sleep 0.1\n"
      "done\n"
      "sleep 1\n"
      "kill -TERM $program\n"
      "wait $program");
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_EQ(run.Output, "");
  EXPECT_NE(tree.ReadSettings().find("ScreenWidth = 640\r\n"), std::string::npos);
}

}  // namespace
