#pragma once
// What the X server says of a window, apart from what SDL says: a library of its own, since
// Xlib's macros (None, Bool, Status, ...) would reach every test file of a batch.
#include <SDL_rect.h>

#include <optional>

struct SDL_Window;

namespace testing_support {

// The size the X server gives the window, when it is an X11 one.
std::optional<SDL_Point> x11_window_size(SDL_Window* window);
// Where the X server has the window's top left corner on its screen, when it is an X11 one.
std::optional<SDL_Point> x11_window_position(SDL_Window* window);

}  // namespace testing_support
