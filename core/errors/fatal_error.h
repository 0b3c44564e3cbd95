// The fatal resource error: one of fourteen coded messages, shown through the
// registered presenter, then the registered shutdown runs and the program
// ends with exit code 1. Deliberately not an exception, so that no catch-all
// can swallow or rename it.
#pragma once

#include <cstdint>
#include <string_view>

// The error codes; each names the table text it shows.
enum : uint8_t {
  kCannotOpenZipFile = 0,
  kCannotUnpackFile = 1,
  kGraphicFormatUndefined = 2,
  kCannotLoadGraphicFile = 3,
  kCannotLoadWaveFile = 4,
  kCannotOpenBaseFiles = 5,
  kCannotOpenBaseFile = 6,
  kCannotOpenGames = 7,
  kCannotOpenGame = 8,
  kCannotFindGamesFiles = 9,
  kCannotFindConfigFile = 10,
  kCannotFindModule = 11,
  kCannotFindStringsFile = 12,
  kFileNotFoundInZip = 13,
};

inline constexpr int kResourceErrorCount = 14;
inline constexpr std::u16string_view kFatalErrorCaption = u"Error";

// The table text of a code (ASCII); empty for a code outside 0..13.
std::string_view ResourceErrorMessage(uint8_t code);

// Shows the text of `code` alone.
[[noreturn]] void ResourceError(uint8_t code);
// Shows the text of `code` immediately followed by `name`: the blank that ends
// most texts is the only separator.
[[noreturn]] void ResourceErrorWithName(uint8_t code, std::u16string_view name);
// ResourceErrorWithName, then the pack's full file name on a second line:
// for the messages that name an entry or nothing (1, 10 and 13), so that the
// user learns which file to mend.
[[noreturn]] void ResourceErrorInPack(uint8_t code, std::u16string_view name,
                                      std::u16string_view packFileName);
// Presents `message`, runs the shutdown hook, exits with code 1. A fatal error
// raised while one is already being handled (in the presenter or the hook)
// exits at once with code 1.
[[noreturn]] void ShowFatalError(std::u16string_view message);

// Shows the message to the user and returns when the user has seen it (the
// message box, captioned kFatalErrorCaption, comes with the application).
using TFatalErrorPresenter = void (*)(std::u16string_view message);
// The program's normal shutdown (saving the settings, freeing everything).
using TFatalErrorShutdownHook = void (*)();

// nullptr restores the default: the message on standard error.
void SetFatalErrorPresenter(TFatalErrorPresenter presenter);
// nullptr: no shutdown work before the exit.
void SetFatalErrorShutdownHook(TFatalErrorShutdownHook hook);

// The default presenter: the message as one line on standard error, in the
// system's 8-bit encoding. Tests observe fatal errors through it with
// death tests (exit code 1, the message on standard error).
void PresentFatalErrorOnStderr(std::u16string_view message);
