#pragma once
// Whether a window manager looks after the window. Under a bare X server nothing answers a
// request for full screen: the window keeps its size while SDL reports the display's.
struct SDL_Window;

namespace host {

// False only for an X11 window on a server without a window manager that follows the
// freedesktop conventions (the ones SDL asks for full screen through).
bool has_window_manager(SDL_Window* window);

}  // namespace host
