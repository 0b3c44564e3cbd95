// The built program, started from a program directory of its own: fatal
// errors before and after the window exists end it with exit code 1 and
// the message on standard error when no message box can be shown.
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

// Runs the program linked into the tree, its standard error captured.
TRun RunProgram(const TContentTree& tree, const std::string& environment) {
  const std::string program = tree.File("orvane");
  if (!fs::exists(program)) fs::create_symlink(GeneratedProgramDirectory() + "/orvane", program);
  const std::string command =
      "env -u DISPLAY " + environment + " timeout 60 '" + program + "' 2>&1";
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

TEST(ProgramTest, AFatalErrorBeforeTheWindowEndsTheProgramWithCodeOne) {
  const TContentTree tree(false);
  const TRun run = RunProgram(tree, "SDL_VIDEODRIVER=dummy");
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Output, "Error: Cannot find games-files\n");
  EXPECT_FALSE(tree.SettingsExist());
}

// Started as a user starts it where no X display is: no video driver
// chosen, so no off-screen one that would run unseen for ever.
TEST(ProgramTest, WithoutADisplayTheProgramSaysSoAndEnds) {
  const TContentTree tree;
  for (const char* environment : {"-u SDL_VIDEODRIVER -u WAYLAND_DISPLAY", "-u WAYLAND_DISPLAY SDL_VIDEODRIVER="}) {
    const TRun run = RunProgram(tree, environment);
    EXPECT_EQ(run.ExitCode, 1) << environment;
    EXPECT_EQ(run.Output.rfind("Error: Cannot open the display: ", 0), 0u) << environment << ": " << run.Output;
  }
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
  const std::string command = "cd / && env -u DISPLAY SDL_VIDEODRIVER=dummy PATH='" + tree.Path() +
                              "':\"$PATH\" timeout 60 orvane 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int status = ::pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
  EXPECT_NE(output.find(tree.File("Base/Bad.ovk") + "\n"), std::string::npos) << output;
}

}  // namespace
