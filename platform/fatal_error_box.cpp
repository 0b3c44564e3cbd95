// The fatal-error message box.
#include "platform/fatal_error_box.h"

#include <string>

#include <SDL.h>

#include "core/errors/fatal_error.h"
#include "core/lists/utf8.h"

namespace platform {

void PresentFatalErrorInMessageBox(std::u16string_view message) {
  const std::string caption = Utf16ToUtf8(kFatalErrorCaption);
  const std::string text = Utf16ToUtf8(message);
  // The box runs its own modal loop, so none of our ticks or events run
  // while it is open. It fails at once when no display can be opened.
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr) != 0) {
    PresentFatalErrorOnStderr(message);
  }
}

}  // namespace platform
