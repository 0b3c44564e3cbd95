// The fatal resource error report.
#include "core/errors/fatal_error.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/lists/system_encoding.h"

namespace {

// Turns a one-byte error code into a message and ends the process with it. The ResourceError
// functions differ only in the text they build; ShowFatalError then presents it, runs the hook and
// exits with code 1. A presenter or hook counts only if it was set before the error. The code is
// the index into this table, so its order must match the enum in the header.
constexpr std::array<std::string_view, kResourceErrorCount> kResourceErrorMessages = {
    "Cannot open zip-file ",
    "Cannot unpack file ",
    "Graphic file format undefined in file ",
    "Cannot load graphic-file ",
    "Cannot load wave-file ",
    "Cannot open base-files",
    "Cannot open base-file",
    "Cannot open games",
    "Cannot open game ",
    "Cannot find games-files",
    "Cannot find config file in zip-file",
    "Cannot find module ",
    "Cannot find strings file in zip-file ",
    "File not found in zip-archive ",
};

// Constant initialization makes both pointers valid before any dynamic initializer runs, so an
// error raised that early still reaches standard error.
constinit TFatalErrorPresenter presenter = nullptr;
constinit TFatalErrorShutdownHook shutdownHook = nullptr;
// Set when the first fatal error starts; a second one must not present or
// run the shutdown again (it may come from inside either).
constinit bool fatalErrorActive = false;

// Widens char by char, which is right only for ASCII such as the table texts.
std::u16string WidenAscii(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}

}  // namespace

std::string_view ResourceErrorMessage(uint8_t code) {
  // Code 13 gives the last text; 14 and above give an empty view instead of reading past the
  // table.
  return code < kResourceErrorMessages.size() ? kResourceErrorMessages[code] : std::string_view();
}

void ResourceError(uint8_t code) {
  ShowFatalError(WidenAscii(ResourceErrorMessage(code)));
}

void ResourceErrorWithName(uint8_t code, std::u16string_view name) {
  std::u16string message = WidenAscii(ResourceErrorMessage(code));
  message += name;
  ShowFatalError(message);
}

void ResourceErrorInPack(uint8_t code, std::u16string_view name, std::u16string_view packFileName) {
  std::u16string message = WidenAscii(ResourceErrorMessage(code));
  message += name;
  message += u'\n';
  message += packFileName;
  ShowFatalError(message);
}

void ShowFatalError(std::u16string_view message) {
  // _Exit runs no atexit handlers or static destructors, so an error raised during std::exit
  // cannot re-enter it.
  if (fatalErrorActive) {
    std::fflush(stderr);
    std::_Exit(1);
  }
  fatalErrorActive = true;
  if (presenter != nullptr) {
    presenter(message);
  } else {
    PresentFatalErrorOnStderr(message);
  }
  if (shutdownHook != nullptr) {
    shutdownHook();
  }
  std::exit(1);
}

void SetFatalErrorPresenter(TFatalErrorPresenter newPresenter) { presenter = newPresenter; }

void SetFatalErrorShutdownHook(TFatalErrorShutdownHook hook) { shutdownHook = hook; }

void PresentFatalErrorOnStderr(std::u16string_view message) {
  std::string text;
  if (!Utf16ToSystem(message, text)) {
    // Not encodable as a whole: every character that can be written stays,
    // so the user still reads the message and most of the name.
    text.clear();
    for (size_t i = 0; i < message.size(); ++i) {
      // A surrogate pair is converted as one character: D83D DE00 yields one piece or a single
      // "?", and the extra ++i skips its second half.
      const bool pair = message[i] >= 0xD800 && message[i] <= 0xDBFF && i + 1 < message.size() &&
                        message[i + 1] >= 0xDC00 && message[i + 1] <= 0xDFFF;
      std::string piece;
      text += Utf16ToSystem(message.substr(i, pair ? 2 : 1), piece) ? piece : "?";
      if (pair) ++i;
    }
  }
  std::fprintf(stderr, "%s: %s\n", "Error", text.c_str());
  std::fflush(stderr);
}
