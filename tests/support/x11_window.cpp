/*
 * Asks the X server directly for a window's size and position, so tests can compare them with what
 * SDL reports. Both queries first get the native handles from SDL and give nullopt when the window
 * is not an X11 one or a request fails.
 */
#include "tests/support/x11_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace testing_support {
namespace {

// Both handles belong to SDL and are only borrowed, so nothing here closes them.
struct X11Window {
  Display* display;
  Window window;
};

std::optional<X11Window> x11_of(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads the version from the struct to know its layout, so it must be set before the call.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  // Waits until the server has handled the requests sent so far, so the answers that follow
  // include them; False keeps queued events.
  XSync(info.info.x11.display, False);
  return X11Window{info.info.x11.display, info.info.x11.window};
}

}  // namespace

std::optional<SDL_Point> x11_window_size(SDL_Window* window) {
  auto x = x11_of(window);
  XWindowAttributes attributes;
  if (!x || !XGetWindowAttributes(x->display, x->window, &attributes)) return std::nullopt;
  return SDL_Point{attributes.width, attributes.height};
}

std::optional<SDL_Point> x11_window_position(SDL_Window* window) {
  auto x = x11_of(window);
  XWindowAttributes attributes;
  if (!x || !XGetWindowAttributes(x->display, x->window, &attributes)) return std::nullopt;
  int left = 0, top = 0;
  Window child;
  // The attributes' own x and y are relative to the parent, which may be a window manager's frame,
  // so the corner is translated to the root window.
  if (!XTranslateCoordinates(x->display, x->window, attributes.root, 0, 0, &left, &top, &child))
    return std::nullopt;
  return SDL_Point{left, top};
}

}  // namespace testing_support
