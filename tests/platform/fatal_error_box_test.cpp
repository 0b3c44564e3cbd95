#include "platform/fatal_error_box.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/errors/fatal_error.h"

namespace platform {
namespace {

// Without a display the message box cannot open: the message goes to
// standard error instead, as one line.
TEST(FatalErrorBoxDeathTest, FallsBackToStandardErrorWithoutADisplay) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        PresentFatalErrorInMessageBox(u"Cannot open game Egg.ovk \u00E4");
        std::exit(0);
      },
      testing::ExitedWithCode(0), "Error: Cannot open game Egg.ovk \xC3\xA4\n");
}

// A display named but not there fails the same way, at once.
TEST(FatalErrorBoxDeathTest, FallsBackToStandardErrorWhenTheDisplayCannotBeOpened) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("DISPLAY", ":987", 1);
        unsetenv("WAYLAND_DISPLAY");
        PresentFatalErrorInMessageBox(u"Cannot open games");
        std::exit(0);
      },
      testing::ExitedWithCode(0), "Error: Cannot open games\n");
}

// The whole road of a fatal error with the box as the presenter: exit code 1.
TEST(FatalErrorBoxDeathTest, IsAPresenterForTheFatalErrorReport) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        SetFatalErrorPresenter(&PresentFatalErrorInMessageBox);
        ResourceErrorWithName(kCannotOpenZipFile, u"Base.ovk");
      },
      testing::ExitedWithCode(1), "Error: Cannot open zip-file Base.ovk\n");
}

}  // namespace
}  // namespace platform
