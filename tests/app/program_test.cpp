// The built program, started from a program directory of its own: fatal
// errors before and after the window exists end it with exit code 1 and
// the message on standard error when no message box can be shown, a session
// ended on a display exits with 0, and odd files in its folders neither hang
// it nor hide which file is at fault.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/content_tree.h"
#include "tests/support/zip_builder.h"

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
  return RunCommand("env -u DISPLAY " + environment + " " + SanitizerEnvironment() + "timeout 60 '" + program +
                    "' 2>&1");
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
    EXPECT_EQ(run.Output.rfind("Error: Cannot open the display\n", 0), 0u) << environment << ": " << run.Output;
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
  EXPECT_EQ(run.Output, "Error: File not found in zip-archive Intro.bmp\n" + base + "\n");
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

// Packs that are damaged, missing or no files at all: the program ends at
// once, and where the text names no pack the one at fault follows on a
// second line. A FIFO is passed over in "Games/" (it sorts before the
// garbage pack) and is a missing base pack in "Base/"; neither may block
// the start in open().
TEST(ProgramTest, OddPacksEndTheProgramNamingTheFileToMend) {
  const struct {
    const char* label;
    void (*arrange)(const TContentTree& tree);
    std::string expected;  // "@" stands for the program folder
  } cases[] = {
      {"a garbage pack in Games after a FIFO",
       [](const TContentTree& t) {
         ASSERT_EQ(::mkfifo(t.File("Games/fifo.ovk").c_str(), 0644), 0);
         std::ofstream(t.File("Games/zz-garbage.ovk"), std::ios::binary) << "not a zip archive";
       },
       "Error: Cannot find config file in zip-file\n@/Games/zz-garbage.ovk\n"},
      {"a truncated game pack",
       [](const TContentTree& t) {
         const std::string pack = t.File("Games/OC22_Octopus.ovk");
         fs::remove(pack);
         fs::copy_file(GeneratedProgramDirectory() + "/Games/OC22_Octopus.ovk", pack);
         fs::resize_file(pack, fs::file_size(pack) - 100);
       },
       "Error: Cannot find config file in zip-file\n@/Games/OC22_Octopus.ovk\n"},
      {"no base pack", [](const TContentTree& t) { fs::remove(t.File("Base/Base.ovk")); },
       "Error: File not found in zip-archive Strings.txt\n@/Base/Base.ovk\n"},
      {"a FIFO in place of the base pack",
       [](const TContentTree& t) {
         fs::remove(t.File("Base/Base.ovk"));
         ASSERT_EQ(::mkfifo(t.File("Base/Base.ovk").c_str(), 0644), 0);
       },
       "Error: File not found in zip-archive Strings.txt\n@/Base/Base.ovk\n"},
  };
  for (const auto& c : cases) {
    const TContentTree tree;
    c.arrange(tree);
    std::string expected = c.expected;
    expected.replace(expected.find('@'), 1, tree.Path());
    const TRun run = RunProgram(tree, "SDL_VIDEODRIVER=dummy");
    EXPECT_EQ(run.ExitCode, 1) << c.label;
    EXPECT_EQ(run.Output, expected) << c.label;
  }
}

// A settings file written by hand with LF line ends (what an editor makes of
// a new file) is read line by line, and the save at the end writes the same
// values back with CR LF. The run ends on a language whose flag is no
// picture, once the settings are loaded.
TEST(ProgramTest, ReadsAHandWrittenLfSettingsFileAndSavesItsValuesBack) {
  const TContentTree tree;
  TZipBuilder pack;
  pack.AddDeflated("Strings.txt",
                   "NAME = \"Nederlands\"\r\nLOCALE = 0413\r\nINDEX = 4\r\n[STRINGS]\r\n");
  pack.AddStored("Flag1.bmp", "no picture");
  pack.AddStored("Flag2.bmp", "no picture");
  std::ofstream(tree.File("Base/Dutch.ovk"), std::ios::binary) << pack.Finish();
  std::ofstream(tree.File("Base/OVConfig.cfg"), std::ios::binary)
      << "GameIndex = 3\nLanguageIndex = 1\nFullscreen = 0\nScreenWidth = 800\n"
         "ScreenHeight = 600\nSoundVolume = 35\nTimeShortCut = \"F5\"\nGodMode = 1\n";
  const TRun run = RunProgram(tree, "SDL_VIDEODRIVER=dummy");
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Output, "Error: Cannot load graphic-file Flag1.bmp\n");
  const std::string saved = tree.ReadSettings();
  for (const char* line :
       {"GameIndex = 3\r\n", "LanguageIndex = 1\r\n", "Fullscreen = 0\r\n", "ScreenWidth = 800\r\n",
        "ScreenHeight = 600\r\n", "SoundVolume = 35\r\n", "TimeShortCut = \"F5\"\r\n",
        "GodMode = 1\r\n", "AutoplayMode = 0\r\n"}) {
    EXPECT_NE(saved.find(line), std::string::npos) << line << "in\n" << saved;
  }
  size_t lineEnds = 0;
  for (size_t i = 0; i < saved.size(); ++i) {
    if (saved[i] == '\n') {
      ++lineEnds;
      EXPECT_TRUE(i > 0 && saved[i - 1] == '\r') << "a bare LF at " << i;
    }
  }
  EXPECT_EQ(lineEnds, 31u);
}

}  // namespace
