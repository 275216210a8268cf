// One SDL window. Frames are paced with SDL_Delay so an idle window sleeps most of each frame.
#include "engine/backend/sdl/SdlWindow.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/backend/sdl/SdlRenderer.h"

#include <SDL.h>

#include <cmath>

namespace engine::sdl {

std::unique_ptr<SdlWindow> SdlWindow::create(const std::string& title, int width, int height)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log("no display: %s", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlWindow> w(new SdlWindow);
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        log("window failed: %s", SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r)
        r = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        log("renderer failed: %s", SDL_GetError());
        return nullptr;
    }
    w->renderer_ = std::make_unique<SdlRenderer>(r);
    w->input_.setRedrawHandler([renderer = w->renderer_.get()] { renderer->invalidate(); });
    SDL_StopTextInput();
    int pw = 0, ph = 0;
    SDL_GetWindowSize(w->window_, &pw, &ph);
    Director::getInstance()->setFrameSize(Size(float(pw), float(ph)));
    return w;
}

SdlWindow::~SdlWindow()
{
    renderer_.reset();
    if (window_)
        SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::pumpEvents()
{
    SDL_Event e;
    while (SDL_PollEvent(&e))
        input_.handle(e);
}

void SdlWindow::run(const std::function<void()>& beforeFrame, const std::function<bool()>& shouldStop)
{
    Director* director = Director::getInstance();
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    uint64_t next = SDL_GetPerformanceCounter();
    while (!director->isEnding() && !input_.isClosed() && !(shouldStop && shouldStop())) {
        double interval = director->getAnimationInterval();
        if (beforeFrame)
            beforeFrame();
        director->tick(interval);
        next += static_cast<uint64_t>(interval * double(frequency));
        uint64_t now = SDL_GetPerformanceCounter();
        if (now < next) {
            SDL_Delay(static_cast<uint32_t>((next - now) * 1000 / frequency));
        } else if (now - next > frequency / 4) {
            next = now; // far behind (a stall, a message box): start pacing afresh instead of racing
        }
    }
}

} // namespace engine::sdl
