// A window manager that follows the EWMH announces itself on the root window (_NET_SUPPORTING_WM_CHECK).
#include "engine/backend/sdl/WindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace engine::sdl {

// Asks the X server for one window id stored under that root property and takes its presence as
// the answer; the id itself is not followed up.
bool hasWindowManager(SDL_Window* window)
{
    SDL_SysWMinfo info;
    // SDL reads this version to learn the struct's layout, so it must be set before the call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return true;
    Display* display = info.info.x11.display;
    // True looks the name up without creating it, so 0 means no client has ever interned it on
    // this server.
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == 0)
        return false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                                    &count, &after, &data);
    // An absent property still returns Success, with a count of 0, so the status alone proves
    // nothing.
    bool found = status == Success && data && count == 1;
    if (data)
        XFree(data);
    return found;
}

} // namespace engine::sdl
