// The quit signals taken by a thread of their own, which posts SDL's quit event: pushing an event from another
// thread wakes SDL_WaitEventTimeout, where a signal interrupting the wait does not.
#include "host/QuitSignal.h"

#include "engine/backend/sdl/SdlWindow.h"

#include <SDL.h>

#include <csignal>
#include <cstdlib>
#include <pthread.h>
#include <thread>

namespace QuitSignal {

namespace {

sigset_t quitSignals()
{
    sigset_t quit;
    sigemptyset(&quit);
    sigaddset(&quit, SIGTERM);
    sigaddset(&quit, SIGINT);
    sigaddset(&quit, SIGHUP);
    return quit;
}

} // namespace

void install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sigset_t quit = quitSignals();
    pthread_sigmask(SIG_BLOCK, &quit, nullptr);
}

void listen()
{
    static bool listening = false;
    if (listening)
        return;
    listening = true;
    install();
    std::thread([quit = quitSignals()] {
        for (;;) {
            int signal = 0;
            if (sigwait(&quit, &signal) != 0)
                continue;
            SDL_Event event{};
            event.type = SDL_QUIT;
            // Before the window's events exist there is nothing to save.
            if (!SDL_WasInit(SDL_INIT_EVENTS) || SDL_PushEvent(&event) < 0)
                std::_Exit(128 + signal);
            engine::sdl::SdlWindow::wake();
        }
    }).detach();
}

} // namespace QuitSignal
