// Whether anyone manages the window: a bare X server (a virtual display for tests, a kiosk) has no window manager
// to carry out SDL's fullscreen request, so the window must cover the screen itself.
#pragma once

struct SDL_Window;

namespace engine::sdl {

// False only on X11 with no window manager running; true elsewhere (Wayland, other systems, unknown).
bool hasWindowManager(SDL_Window* window);

} // namespace engine::sdl
