// One SDL window. The mouse is finger 0; real fingers get ids from 1. Frames are paced with SDL_Delay so an idle
// window sleeps most of each frame.
#include "engine/backend/sdl/SdlWindow.h"

#include "engine/Application.h"
#include "engine/BackKey.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/TouchDispatcher.h"
#include "engine/backend/sdl/SdlRenderer.h"

#include <SDL.h>

#include <cmath>

namespace engine::sdl {

namespace {
constexpr int kMouseTouch = 0;
int fingerTouch(SDL_FingerID id) { return 1 + static_cast<int>(id % 1000); }
}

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

void SdlWindow::setTextHandlers(std::function<void(const std::string&)> typed,
                                std::function<void(const std::string&)> composing)
{
    typed_ = std::move(typed);
    composing_ = std::move(composing);
}

Point SdlWindow::toDesign(float x, float y) const { return Director::getInstance()->convertToGL(Point(x, y)); }

void SdlWindow::setInBackground(bool background)
{
    // A minimised window is the phone's background: the application stops its frame loop and music.
    if (background == inBackground_)
        return;
    inBackground_ = background;
    if (Application* app = Application::getInstance()) {
        if (background)
            app->applicationDidEnterBackground();
        else
            app->applicationWillEnterForeground();
    }
}

void SdlWindow::pumpEvents()
{
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handle(e);
}

void SdlWindow::handle(const SDL_Event& e)
{
    TouchDispatcher* touches = TouchDispatcher::getInstance();
    Director* director = Director::getInstance();
    switch (e.type) {
    case SDL_QUIT:
        closed_ = true;
        director->end();
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED)
            renderer_->invalidate();
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            director->setFrameSize(Size(float(e.window.data1), float(e.window.data2)));
        else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED)
            setInBackground(true);
        else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
            setInBackground(false);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
            mouseDown_ = true;
            touches->touchBegan(kMouseTouch, toDesign(float(e.button.x), float(e.button.y)));
        }
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown_)
            touches->touchMoved(kMouseTouch, toDesign(float(e.motion.x), float(e.motion.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
            mouseDown_ = false;
            touches->touchEnded(kMouseTouch, toDesign(float(e.button.x), float(e.button.y)));
        }
        break;
    case SDL_MOUSEWHEEL:
        if (wheel_) {
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            float steps = e.wheel.preciseY != 0 ? e.wheel.preciseY : float(e.wheel.y);
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                steps = -steps;
            wheel_(steps, toDesign(float(x), float(y)));
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const Size& frame = director->getFrameSize();
        Point at = toDesign(e.tfinger.x * frame.width, e.tfinger.y * frame.height);
        int id = fingerTouch(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN)
            touches->touchBegan(id, at);
        else if (e.type == SDL_FINGERMOTION)
            touches->touchMoved(id, at);
        else
            touches->touchEnded(id, at);
        break;
    }
    case SDL_KEYDOWN:
        if (SDL_IsTextInputActive() && editKey_ &&
            (e.key.keysym.sym == SDLK_BACKSPACE || e.key.keysym.sym == SDLK_RETURN ||
             e.key.keysym.sym == SDLK_KP_ENTER || e.key.keysym.sym == SDLK_ESCAPE)) {
            editKey_(e.key.keysym.sym);
            break;
        }
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
            BackKey::press();
        break;
    case SDL_TEXTINPUT:
        if (typed_)
            typed_(e.text.text);
        break;
    case SDL_TEXTEDITING:
        if (composing_)
            composing_(e.edit.text);
        break;
    default:
        break;
    }
}

void SdlWindow::run(const std::function<void()>& beforeFrame, const std::function<bool()>& shouldStop)
{
    Director* director = Director::getInstance();
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    uint64_t next = SDL_GetPerformanceCounter();
    while (!director->isEnding() && !closed_ && !(shouldStop && shouldStop())) {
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
