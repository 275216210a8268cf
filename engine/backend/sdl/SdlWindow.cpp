// One SDL window. Frames are paced by a wait that another thread can cut short, and a window where nothing moves
// sleeps until input or a timer.
#include "engine/backend/sdl/SdlWindow.h"

#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/WindowManager.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <unistd.h>

namespace engine::sdl {

namespace {
// The longest single sleep, in frames: a minute.
constexpr uint64_t kMaxIdleFrames = 3600;

std::mutex wakeMutex;
std::condition_variable wakeUp;
bool wakePending = false;

// The wait for the next frame: up to `ms`, or until wake() is called from any thread.
void waitForFrame(uint32_t ms)
{
    std::unique_lock lock(wakeMutex);
    wakeUp.wait_for(lock, std::chrono::milliseconds(ms), [] { return wakePending; });
    wakePending = false;
}
} // namespace

void SdlWindow::wake()
{
    {
        std::lock_guard lock(wakeMutex);
        wakePending = true;
    }
    wakeUp.notify_all();
}

bool parseRendererChoice(const std::string& text, RendererChoice& out)
{
    if (text == "auto")
        out = RendererChoice::Auto;
    else if (text == "gl")
        out = RendererChoice::Gl;
    else if (text == "software")
        out = RendererChoice::Software;
    else
        return false;
    return true;
}

namespace {

// A GPU the process may use: a DRM render node or NVIDIA's control device. Without one, GL is Mesa's software
// rasteriser, which costs LLVM, its threads and a full redraw per frame.
bool hasGpuDevice()
{
    if (::access("/dev/nvidiactl", R_OK | W_OK) == 0)
        return true;
    for (int minor = 128; minor < 136; ++minor)
        if (::access(("/dev/dri/renderD" + std::to_string(minor)).c_str(), R_OK | W_OK) == 0)
            return true;
    return false;
}

// The GL implementation's own name for itself, when the renderer is a GL one (its context is current).
std::string glRendererName(SDL_Renderer* renderer)
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
        return {};
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

bool isSoftwareRasteriser(const std::string& glName)
{
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "SwiftShader", "Software Rasterizer"})
        if (glName.find(cpu) != std::string::npos)
            return true;
    return false;
}

SDL_Renderer* createSoftware(SDL_Window* window)
{
    // The window's pixels stay in memory: no GL texture behind them.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

} // namespace

std::unique_ptr<SdlWindow> SdlWindow::create(const std::string& title, int width, int height, RendererChoice choice)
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
    SDL_Renderer* r = nullptr;
    std::string why;
    if (choice == RendererChoice::Software) {
        why = "asked for";
    } else if (choice == RendererChoice::Auto && !hasGpuDevice()) {
        why = "no GPU";
    } else {
        r = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        std::string glName = r ? glRendererName(r) : "";
        if (r && choice == RendererChoice::Auto && isSoftwareRasteriser(glName)) {
            SDL_DestroyRenderer(r);
            r = nullptr;
            why = "GL is " + glName;
        } else if (r) {
            SDL_RendererInfo info;
            SDL_GetRendererInfo(r, &info);
            log("renderer: %s%s%s", info.name, glName.empty() ? "" : ", ", glName.c_str());
        } else {
            why = std::string("no accelerated renderer: ") + SDL_GetError();
        }
    }
    if (!r) {
        r = createSoftware(w->window_);
        if (r)
            log("renderer: software (%s)", why.c_str());
    }
    if (!r) {
        log("renderer failed: %s", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    w->software_ = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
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

void SdlWindow::setFullscreen(bool on)
{
    if (on == fullscreen_)
        return;
    if (on) {
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
        SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
    }
    fullscreen_ = on;
    if (on) {
        if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            log("fullscreen failed: %s", SDL_GetError());
        coverDisplay();
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        if (coveredByHand_) {
            SDL_SetWindowBordered(window_, SDL_TRUE);
            coveredByHand_ = false;
        }
        SDL_SetWindowSize(window_, windowedW_, windowedH_);
        SDL_SetWindowPosition(window_, windowedX_, windowedY_);
    }
    syncFrameSize();
}

void SdlWindow::coverDisplay()
{
    SDL_Rect bounds;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0)
        return;
    if (hasWindowManager(window_))
        return;
    // Nobody acts on the request: give up SDL's fullscreen and lay a borderless window over the display.
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
    coveredByHand_ = true;
}

void SdlWindow::syncFrameSize()
{
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    Director::getInstance()->setFrameSize(Size(float(w), float(h)));
    if (renderer_)
        renderer_->invalidate();
}

void SdlWindow::getWindowedSize(int& width, int& height) const
{
    if (fullscreen_) {
        width = windowedW_;
        height = windowedH_;
    } else {
        SDL_GetWindowSize(window_, &width, &height);
    }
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
    AudioEngine* audio = AudioEngine::getInstance();
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    uint64_t next = SDL_GetPerformanceCounter();
    uint64_t frames = 1; // frames of game time the coming tick covers
    while (!director->isEnding() && !input_.isClosed() && !(shouldStop && shouldStop())) {
        double interval = director->getAnimationInterval();
        auto intervalTicks = static_cast<uint64_t>(interval * double(frequency));
        if (beforeFrame)
            beforeFrame();
        uint64_t started = SDL_GetPerformanceCounter();
        director->tick(interval * double(frames));
        frames = 1;
        // A close or quit signal read by this frame's input ends the loop now, not after the idle sleep.
        if (director->isEnding() || input_.isClosed())
            break;
        audio->pauseWhenQuiet();
        double idle = sleepsWhenIdle_ ? director->getIdleTime() : 0;
        // An effect playing is checked every few frames so the device pauses soon after it ends.
        if (audio->isDeviceRunning() && !audio->isBackgroundMusicPlaying())
            idle = std::min(idle, 0.1);
        if (idle >= 2 * interval && intervalTicks > 0) {
            // Nothing moves: sleep to the frame the next timer falls due in, or until input comes.
            uint64_t due = std::min<uint64_t>(static_cast<uint64_t>(std::ceil(idle / interval - 1e-6)), kMaxIdleFrames);
            uint64_t wakeAt = started + due * intervalTicks;
            uint64_t now = SDL_GetPerformanceCounter();
            if (now < wakeAt)
                SDL_WaitEventTimeout(nullptr, static_cast<int>((wakeAt - now) * 1000 / frequency) + 1);
            now = SDL_GetPerformanceCounter();
            frames = std::clamp<uint64_t>((now - started) / intervalTicks, 1, due);
            next = started + frames * intervalTicks;
            continue;
        }
        next += intervalTicks;
        uint64_t now = SDL_GetPerformanceCounter();
        if (now < next) {
            waitForFrame(static_cast<uint32_t>((next - now) * 1000 / frequency));
        } else if (now - next > frequency / 4) {
            next = now; // far behind (a stall, a message box): start pacing afresh instead of racing
        }
    }
}

} // namespace engine::sdl
