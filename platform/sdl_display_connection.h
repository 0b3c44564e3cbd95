// The window system's connection under an SDL window, so that the event
// loop can wait on it with a clock finer than SDL's milliseconds. Kept
// apart because the X11 headers it needs define names that clash.
#pragma once

struct SDL_Window;

namespace platform {

// The file descriptor of the X connection the window lives on, readable
// when events arrive; -1 when SDL runs on another video driver.
int DisplayConnection(SDL_Window* window);

}  // namespace platform
