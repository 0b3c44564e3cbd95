/*
 * Checks that settings survive the trip between a TSettings object, its key text and the settings
 * file on disk. Written and ReadInto pass the text through a memory stream, so key order, parsing
 * and fallbacks are tested without a file, while the SettingsFileTest cases save and load inside a
 * program tree. The default text serves as the yardstick for both groups. Cases that need lowered
 * rights or a file size limit do their work in a forked child, so the test process keeps its own.
 * Shortcut keys take part only where ShortCutTexts is set, which TTestSettings does and a plain
 * TSettings does not.
 */
#include "app/resources/settings.h"

#include <algorithm>
#include <csignal>
#include <functional>
#include <string>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/settings/text_config_reader.h"
#include "core/settings/text_config_writer.h"
#include "core/streams/memory_stream.h"
#include "tests/app/resources/resource_fixtures.h"

namespace {

// Every TTestSettings stores this object's address, so it must outlive them all; hence namespace
// scope.
const TTestShortCutTexts kShortCutTexts;

// Every key with its default, in the order of the file.
const char kDefaultFile[] =
    "GameIndex = 0\r\n"
    "LanguageIndex = -1\r\n"
    "MenuIndex = 0\r\n"
    "ScreenWidth = 1024\r\n"
    "ScreenHeight = 768\r\n"
    "ScreenDepth = 32\r\n"
    "Fullscreen = 1\r\n"
    "SoundVolume = 100\r\n"
    "SoundInGame = 1\r\n"
    "SoundInMenu = 1\r\n"
    "GameAShortCut = \"A\"\r\n"
    "GameBShortCut = \"B\"\r\n"
    "TimeShortCut = \"T\"\r\n"
    "AlarmShortCut = \"Ctrl+L\"\r\n"
    "ResetShortCut = \"Ctrl+R\"\r\n"
    "LeftShortCut = \"Left\"\r\n"
    "RightShortCut = \"Right\"\r\n"
    "UpLeftShortCut = \"Home\"\r\n"
    "UpRightShortCut = \"PgUp\"\r\n"
    "DownLeftShortCut = \"End\"\r\n"
    "DownRightShortCut = \"PgDn\"\r\n"
    "GameABShortCut = \"C\"\r\n"
    "UpShortCut = \"Up\"\r\n"
    "DownShortCut = \"Down\"\r\n"
    "FireShortCut = \"Space\"\r\n"
    "ShowFramePerSecond = 0\r\n"
    "HighQualityScaling = 1\r\n"
    "SystemTime = 0\r\n"
    "CheatMode = 0\r\n"
    "GodMode = 0\r\n"
    "AutoplayMode = 0\r\n";

// Relative to the root of the program tree; the tree_ methods turn it into a full path.
const char kSettingsFile[] = "Base/OVConfig.cfg";

std::string Written(const TSettings& settings) {
  TMemoryDataStream stream;
  {
    // The inner block ends the writer's life before the bytes are taken, so anything it hands over
    // as late as its destructor still counts.
    TTextConfigWriter writer(stream);
    settings.WriteSettingKeys(writer);
  }
  return std::string(reinterpret_cast<const char*>(stream.Data()),
                     static_cast<size_t>(stream.Size()));
}

// Applies text on top of what settings already holds. Keys the text does not name keep their
// values, so a test can pass a single line.
void ReadInto(TSettings& settings, const std::string& text) {
  TMemoryDataStream stream;
  stream.Write(text.data(), static_cast<int32_t>(text.size()));
  // Writing leaves the position behind the text; without going back, the reader would start at the
  // end and find no keys.
  stream.SetPosition(0);
  TTextConfigReader reader(stream);
  settings.ReadSettingKeys(reader);
}

// Every field away from its default.
void ChangeEverything(TSettings& s) {
  s.GameIndex = 7;
  s.LanguageIndex = 2;
  // The only value besides the default 0 that reading keeps: a 2 would come back as 0 and break
  // the round trip.
  s.MenuIndex = 1;
  s.ScreenWidth = 800;
  s.ScreenHeight = 600;
  s.ScreenDepth = 16;
  s.Fullscreen = false;
  s.SoundVolume = 35;
  s.SoundInGame = false;
  s.SoundInMenu = false;
  // The fifteen fields get 0x44 to 0x52, D to R. Each value is different, so two keys swapped on
  // the way would show up, and none is its own field's default.
  TShortCut next = 0x44;  // D, E, F, ...
  for (TShortCut* field : {&s.GameAShortCut, &s.GameBShortCut, &s.TimeShortCut, &s.AlarmShortCut,
                           &s.ResetShortCut, &s.LeftShortCut, &s.RightShortCut, &s.UpLeftShortCut,
                           &s.UpRightShortCut, &s.DownLeftShortCut, &s.DownRightShortCut,
                           &s.GameABShortCut, &s.UpShortCut, &s.DownShortCut, &s.FireShortCut}) {
    *field = next++;
  }
  // Replaces the plain G (0x47) from the loop, so that modifiers are carried through text as well.
  s.AlarmShortCut = scShift | scAlt | 0x71;  // Shift+Alt+F2
  s.ShowFramePerSecond = true;
  s.HighQualityScaling = false;
  s.SystemTime = true;
  s.CheatMode = true;
  s.GodMode = true;
  s.AutoplayMode = true;
}

// Settings with the shortcut texts the main window would give them.
struct TTestSettings : TSettings {
  TTestSettings() { ShortCutTexts = &kShortCutTexts; }
};

// GoogleTest builds a new fixture object for each test, so each has its own tree_. Tests such as
// the load without a file count on no settings file being there at the start.
class SettingsFileTest : public testing::Test {
 protected:
  TProgramTree tree_;
};

// Runs work in a child process and returns its exit code (-1 when it did not
// exit). Root may write anywhere, so an unprivileged child run as root drops
// to the user 65534 first, as a desktop user would be.
int RunInChild(const std::function<void()>& work, bool unprivileged) {
  // The child works on a copy of memory, so changed variables and failed expectations do not reach
  // the parent. Only files and the exit code do, which is why work reports trouble with _exit.
  const pid_t child = fork();
  if (child == 0) {
    // The order matters: after setuid the process may no longer change its groups, so those go
    // first.
    if (unprivileged && geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
      // Going on as root would make the permission bits under test meaningless, so a failed drop
      // ends with its own code.
      _exit(2);
    }
    work();
    // Unlike exit, _exit runs no exit handlers and does not flush output buffers copied from the
    // parent, which would print their text twice.
    _exit(0);
  }
  int status = 0;
  // A failed fork short-circuits before waitpid. A child killed by a signal also gives -1, so it
  // can't be taken for a success.
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace

TEST(SettingsTest, DefaultsAreWrittenAsAllKeysInOrder) {
  TTestSettings settings;
  EXPECT_EQ(settings.DisplayControl, nullptr);
  EXPECT_EQ(settings.SoundDevice, nullptr);
  EXPECT_EQ(Written(settings), kDefaultFile);
}

TEST(SettingsTest, EveryKeyReadsBackWhatWasWritten) {
  TTestSettings changed;
  ChangeEverything(changed);
  const std::string text = Written(changed);
  EXPECT_NE(text.find("AlarmShortCut = \"Shift+Alt+F2\"\r\n"), std::string::npos);

  TTestSettings read;
  ReadInto(read, text);
  // read began with the defaults, and every line of text differs from its default, so a key
  // skipped on reading would show here.
  EXPECT_EQ(Written(read), text);
  // Direct checks as well, since writing and reading could agree on a wrong value.
  EXPECT_EQ(read.AlarmShortCut, scShift | scAlt | 0x71);
  EXPECT_EQ(read.LanguageIndex, 2);
  EXPECT_FALSE(read.Fullscreen);
}

TEST(SettingsTest, KeysMissingFromTheFileKeepTheirValues) {
  TTestSettings settings;
  ChangeEverything(settings);
  const std::string before = Written(settings);
  ReadInto(settings, "GameIndex = 3\r\n");
  EXPECT_EQ(settings.GameIndex, 3);
  std::string expected = before;
  // GameIndex is the first key, so its text starts at 0. The 13 characters are swapped and the
  // line end stays.
  expected.replace(0, std::string("GameIndex = 7").size(), "GameIndex = 3");
  EXPECT_EQ(Written(settings), expected);
}

TEST(SettingsTest, ReadsValuesAsTheSettingsReaderDoes) {
  TTestSettings settings;
  ReadInto(settings,
           "gameindex = 4\r\n"       // keys ignore case
           "ScreenWidth = wide\r\n"  // not a number: 0
           "Fullscreen = 5\r\n"      // any non-zero number is True
           "SoundInGame = 0\r\n"
           "ScreenHeight = 100000\r\n"  // no range on reading
           "LanguageIndex = -7\r\n");
  EXPECT_EQ(settings.GameIndex, 4);
  // The default is 1024, so 0 shows that bad text counts as a value here, whereas a bad shortcut
  // leaves the old one.
  EXPECT_EQ(settings.ScreenWidth, 0);
  EXPECT_TRUE(settings.Fullscreen);
  EXPECT_FALSE(settings.SoundInGame);
  EXPECT_EQ(settings.ScreenHeight, 100000);
  EXPECT_EQ(settings.LanguageIndex, -7);
}

TEST(SettingsTest, ShortCutThatNamesNoKeyKeepsThePreviousOne) {
  const struct {
    const char* line;
    TShortCut expected;
  } cases[] = {
      {"TimeShortCut = \"\"\r\n", 0x54},
      {"TimeShortCut = \"NoSuchKey\"\r\n", 0x54},
      {"TimeShortCut = \"Ctrl+\"\r\n", 0x54},
      {"TimeShortCut = 12\r\n", 0x54},  // not quoted: "" after the quotes go
      {"TimeShortCut = \"Ctrl+Shift+F2\"\r\n", scCtrl | scShift | 0x71},
      {"TimeShortCut = \"Z\"\r\n", 0x5A},
  };
  for (const auto& c : cases) {
    // A new object per line puts TimeShortCut back to T (0x54), so no case sees the shortcut read
    // by the one before.
    TTestSettings settings;
    ReadInto(settings, c.line);
    EXPECT_EQ(settings.TimeShortCut, c.expected) << c.line;
  }
}

TEST(SettingsTest, MenuIndexOtherThanZeroOrOneBecomesZero) {
  const struct {
    const char* value;
    int32_t expected;
  } cases[] = {{"0", 0}, {"1", 1}, {"2", 0}, {"-1", 0}, {"list", 0}};
  for (const auto& c : cases) {
    TSettings settings;
    // Starting from 1 makes the expected zeros meaningful: a value merely ignored would leave 1.
    settings.MenuIndex = 1;
    ReadInto(settings, std::string("MenuIndex = ") + c.value + "\r\n");
    EXPECT_EQ(settings.MenuIndex, c.expected) << c.value;
  }
}

TEST(SettingsTest, WithoutShortCutTextsShortCutsAreNeitherWrittenNorRead) {
  TSettings settings;
  const std::string text = Written(settings);
  EXPECT_EQ(text.find("ShortCut"), std::string::npos);
  // Of the 31 keys, 15 are shortcuts, so 16 lines remain.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 31 - 15);
  ReadInto(settings, "GameAShortCut = \"Z\"\r\nGameIndex = 2\r\n");
  // Still the default A. GameIndex comes after the ignored line, so reading goes on past it.
  EXPECT_EQ(settings.GameAShortCut, 0x41);
  EXPECT_EQ(settings.GameIndex, 2);
}

TEST(SettingsTest, ScreenSizeIsFittedWhenApplied) {
  const struct {
    bool fullscreen;
    int32_t width, height, desktopWidth, desktopHeight, expectedWidth, expectedHeight;
  } cases[] = {
      {false, 800, 600, 1920, 1080, 800, 600},
      {true, 800, 600, 1920, 1080, 1920, 1080},  // full screen takes the desktop size
      {false, 0, -5, 1920, 1080, 160, 160},
      {false, 159, 161, 1920, 1080, 160, 161},
      {false, 100000, 16385, 1920, 1080, 8192, 8192},
      // A size no picture of the packs could be scaled to is never kept.
      {false, 16384, 12288, 1920, 1080, 8192, 8192},
      {false, 8192, 8193, 1920, 1080, 8192, 8192},
      {true, 800, 600, 0, 20000, 160, 8192},
  };
  for (const auto& c : cases) {
    TSettings settings;
    settings.Fullscreen = c.fullscreen;
    settings.ScreenWidth = c.width;
    settings.ScreenHeight = c.height;
    // Each side is held to 160..8192 on its own, so proportions may change: 16384 x 12288 becomes
    // 8192 x 8192. Full screen takes the desktop size first and then limits that too: 0 x 20000
    // gives 160 x 8192.
    settings.FitScreenSize(c.desktopWidth, c.desktopHeight);
    EXPECT_EQ(settings.ScreenWidth, c.expectedWidth) << c.width;
    EXPECT_EQ(settings.ScreenHeight, c.expectedHeight) << c.height;
  }
}

TEST_F(SettingsFileTest, FirstSaveWritesTheDefaults) {
  // The path TSettings works out must lead into tree_, or the checks would look at a different
  // file from the one saved.
  EXPECT_EQ(TSettings::FileName(), tree_.File16(kSettingsFile));
  TTestSettings settings;
  settings.SaveSettings();
  EXPECT_EQ(tree_.ReadFile(kSettingsFile), kDefaultFile);
  EXPECT_FALSE(tree_.Exists("Base/OVConfig.cfg.tmp"));
}

TEST_F(SettingsFileTest, SaveThenLoadGivesTheSameSettings) {
  TTestSettings changed;
  ChangeEverything(changed);
  changed.SaveSettings();
  // A second object, so the values can only have come from the file.
  TTestSettings loaded;
  loaded.LoadSettings();
  EXPECT_EQ(Written(loaded), Written(changed));
}

TEST_F(SettingsFileTest, LoadWithoutFileKeepsTheDefaults) {
  TTestSettings settings;
  settings.LoadSettings();
  EXPECT_EQ(Written(settings), kDefaultFile);
}

TEST_F(SettingsFileTest, LoadReadsOnlyTheFirstMebibyte) {
  // A huge file: the keys in its first MiB count, the rest is ignored.
  std::string text = "GameIndex = 5\r\n";
  // The first line takes 15 bytes, so after 1048576 spaces the MenuIndex line lies wholly beyond
  // the first MiB. Its 1 would be kept if read, so the 0 below proves it was not.
  text += std::string(1 << 20, ' ');
  text += "\r\nMenuIndex = 1\r\n";
  tree_.WriteFile(kSettingsFile, text);
  TTestSettings settings;
  settings.LoadSettings();
  EXPECT_EQ(settings.GameIndex, 5);
  EXPECT_EQ(settings.MenuIndex, 0);
}

TEST_F(SettingsFileTest, LoadIgnoresSomethingThatIsNotAFile) {
  // A folder takes the settings file's own name, so there is no text to load and no file to
  // replace.
  mkdir(tree_.File(kSettingsFile).c_str(), 0755);
  TTestSettings settings;
  settings.LoadSettings();
  EXPECT_EQ(Written(settings), kDefaultFile);
  // Nor can a save replace the folder.
  settings.GameIndex = 3;
  settings.SaveSettings();
  struct stat info {};
  ASSERT_EQ(stat(tree_.File(kSettingsFile).c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  // A save that fails must also clear away its temporary file.
  EXPECT_FALSE(tree_.Exists("Base/OVConfig.cfg.tmp"));
}

TEST_F(SettingsFileTest, SaveReplacesTheFileThroughATemporaryOne) {
  tree_.WriteFile(kSettingsFile, "GameIndex = 9\r\n");
  // An unusual mode, so the check at the end shows that the replacement takes over the old file's
  // permissions.
  ASSERT_EQ(chmod(tree_.File(kSettingsFile).c_str(), 0640), 0);
  // A leftover temporary file, even one that links elsewhere, is replaced
  // rather than written through.
  tree_.WriteFile("outside.txt", "keep");
  ASSERT_EQ(symlink(tree_.File("outside.txt").c_str(), tree_.File("Base/OVConfig.cfg.tmp").c_str()),
            0);
  TTestSettings settings;
  settings.SaveSettings();
  EXPECT_EQ(tree_.ReadFile(kSettingsFile), kDefaultFile);
  EXPECT_EQ(tree_.ReadFile("outside.txt"), "keep");
  EXPECT_FALSE(tree_.Exists("Base/OVConfig.cfg.tmp"));
  struct stat info {};
  ASSERT_EQ(stat(tree_.File(kSettingsFile).c_str(), &info), 0);
  // The mask drops the file type bits that st_mode also holds.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(SettingsFileTest, WithoutATemporaryFileTheFileIsWrittenInPlace) {
  // 2017 bytes, longer than the default text, so a write that did not shorten the file would leave
  // spaces at the end.
  tree_.WriteFile(kSettingsFile, "GameIndex = 9\r\n" + std::string(2000, ' ') + "\r\n");
  // The temporary name cannot be made: a folder stands there.
  mkdir(tree_.File("Base/OVConfig.cfg.tmp").c_str(), 0755);
  // With something inside, the folder can't simply be removed to free the name.
  tree_.WriteFile("Base/OVConfig.cfg.tmp/x", "");
  TTestSettings settings;
  settings.SaveSettings();
  // The longer old text is cut where the new one ends.
  EXPECT_EQ(tree_.ReadFile(kSettingsFile), kDefaultFile);
}

// A folder the user may not write, holding a settings file they may: the
// save goes into the file itself. A read-only file there stays as it is.
TEST_F(SettingsFileTest, InAReadOnlyFolderAWritableFileIsStillSaved) {
  const std::string base = tree_.File("Base");
  // The child's user must be able to pass through the tree's root to reach Base.
  ASSERT_EQ(chmod(tree_.File("").c_str(), 0755), 0);
  // When run as root, the child becomes a user who does not own the file, so the last digit
  // decides: 6 lets it write, 4 only read.
  for (const mode_t fileMode : {0666, 0444}) {
    SCOPED_TRACE(fileMode);
    ASSERT_EQ(chmod(base.c_str(), 0755), 0);
    tree_.WriteFile(kSettingsFile, "GameIndex = 9\r\n");
    ASSERT_EQ(chmod(tree_.File(kSettingsFile).c_str(), fileMode), 0);
    // Closed last, because a test user other than root could not create the file in it afterwards.
    ASSERT_EQ(chmod(base.c_str(), 0555), 0);
    const int code = RunInChild(
        [] {
          TTestSettings settings;
          settings.LoadSettings();
          if (settings.GameIndex != 9) _exit(3);
          settings.GameIndex = 4;
          settings.SaveSettings();
        },
        true);
    // Opened again before the checks, so the folder is not left closed whatever they find.
    ASSERT_EQ(chmod(base.c_str(), 0755), 0);
    EXPECT_EQ(code, 0);
    std::string expected = "GameIndex = 9\r\n";
    if (fileMode == 0666) {
      expected = kDefaultFile;
      // The old file named only GameIndex, so the other keys were saved with their defaults and
      // just this one differs.
      expected.replace(0, std::string("GameIndex = 0").size(), "GameIndex = 4");
    }
    EXPECT_EQ(tree_.ReadFile(kSettingsFile), expected);
    EXPECT_FALSE(tree_.Exists("Base/OVConfig.cfg.tmp"));
  }
}

// Writing in place is only for a folder that takes no new file: a write that
// fails half way leaves the old file whole.
TEST_F(SettingsFileTest, FailedWriteLeavesTheOldFile) {
  tree_.WriteFile(kSettingsFile, "GameIndex = 9\r\n");
  // Without privileges a lowered hard limit can't be raised again, so it is set in a child and
  // ends with it.
  const int code = RunInChild(
      [] {
        // Files may grow to 64 bytes only, and going beyond fails the write.
        std::signal(SIGXFSZ, SIG_IGN);
        // The signal had to be ignored first: its default action kills the process, and RunInChild
        // would return -1 instead of seeing a failed write.
        const rlimit limit{64, 64};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
        TTestSettings settings;
        settings.SaveSettings();
      },
      false);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(tree_.ReadFile(kSettingsFile), "GameIndex = 9\r\n");
  EXPECT_FALSE(tree_.Exists("Base/OVConfig.cfg.tmp"));
}

TEST_F(SettingsFileTest, ReadOnlyFileIsLeftUntouched) {
  tree_.WriteFile(kSettingsFile, "GameIndex = 9\r\n");
  ASSERT_EQ(chmod(tree_.File(kSettingsFile).c_str(), 0444), 0);
  TTestSettings settings;
  settings.LoadSettings();
  EXPECT_EQ(settings.GameIndex, 9);
  settings.GameIndex = 1;
  // The folder is writable here, so a rename over the file would succeed despite its mode; the
  // save has to respect the mode itself.
  settings.SaveSettings();
  EXPECT_EQ(tree_.ReadFile(kSettingsFile), "GameIndex = 9\r\n");
  EXPECT_FALSE(tree_.Exists("Base/OVConfig.cfg.tmp"));
}

TEST_F(SettingsFileTest, SaveWithoutShortCutTextsKeepsTheFile) {
  tree_.WriteFile(kSettingsFile, "GameAShortCut = \"Z\"\r\n");
  // Without ShortCutTexts the written text would lack the shortcut keys, and saving it would lose
  // the Z, so the save leaves the file alone.
  TSettings settings;
  settings.SaveSettings();
  EXPECT_EQ(tree_.ReadFile(kSettingsFile), "GameAShortCut = \"Z\"\r\n");
}

TEST_F(SettingsFileTest, FullscreenSavesTheDesktopSizeOnceApplied) {
  tree_.WriteFile(kSettingsFile, "Fullscreen = 1\r\nScreenWidth = 800\r\nScreenHeight = 600\r\n");
  TTestSettings settings;
  settings.LoadSettings();
  EXPECT_EQ(settings.ScreenWidth, 800);
  // Loading kept 800 x 600 even with Fullscreen on. Fitting overwrites the fields themselves, so
  // the save stores 1280 x 1024 and the old window size is gone.
  settings.FitScreenSize(1280, 1024);
  settings.SaveSettings();
  const std::string text = tree_.ReadFile(kSettingsFile);
  EXPECT_NE(text.find("ScreenWidth = 1280\r\nScreenHeight = 1024\r\n"), std::string::npos);
}
