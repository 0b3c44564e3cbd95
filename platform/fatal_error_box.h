// The fatal-error presenter of the program: a modal message box captioned
// "Error" with the error icon, or standard error when no display can be
// opened. Usable before the platform is set up.
#pragma once

#include <string_view>

namespace platform {

// Fits SetFatalErrorPresenter. Returns when the user has closed the box.
void PresentFatalErrorInMessageBox(std::u16string_view message);

}  // namespace platform
