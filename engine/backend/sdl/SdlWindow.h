// The desktop window: an SDL window with its renderer, input turned into touches and keys, and a paced frame loop.
#pragma once

#include "engine/backend/sdl/SdlInput.h"

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;

namespace engine::sdl {

class SdlRenderer;

// How a window draws: through GL (or whatever accelerated renderer SDL has), with SDL's software renderer
// into the window's own pixels, or the software one whenever the accelerated one would rasterise on the CPU.
enum class RendererChoice { Auto, Gl, Software };

// The choice named on a command line ("auto", "gl", "software"); false for anything else.
bool parseRendererChoice(const std::string& text, RendererChoice& out);

class SdlWindow {
public:
    // Opens a resizable window of width x height pixels drawn as `choice` says (the outcome is logged once);
    // null (logged) when there is no display.
    static std::unique_ptr<SdlWindow> create(const std::string& title, int width, int height,
                                             RendererChoice choice = RendererChoice::Auto);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // The renderer drawing into the window, and the SDL window itself.
    SdlRenderer* renderer() const { return renderer_.get(); }
    // Whether the window draws with SDL's software renderer.
    bool isSoftware() const { return software_; }
    SDL_Window* sdlWindow() const { return window_; }

    // The input the window's events go to; handlers are set there.
    SdlInput& input() { return input_; }
    // Reads every waiting event into the input.
    void pumpEvents();
    // Runs frames of the director's animation interval until the director ends (or `shouldStop` says so),
    // sleeping between frames instead of spinning. While nothing moves it sleeps until input or the next timer
    // and then runs one frame for the whole time slept. `beforeFrame` runs first in every frame.
    void run(const std::function<void()>& beforeFrame = {}, const std::function<bool()>& shouldStop = {});
    // Whether run() may sleep through idle frames (on by default); off, every frame runs, for input timed by
    // game time (scripts) that the loop cannot see coming.
    void setSleepsWhenIdle(bool on) { sleepsWhenIdle_ = on; }
    // Cuts the loop's wait for its next frame short, from any thread (an event pushed from another thread wakes
    // the idle sleep already): a quit signal is answered at once, not a frame later.
    static void wake();
    // Whether the player closed the window.
    bool isClosed() const { return input_.isClosed(); }
    // Fills the display with the window (the picture letterboxed in it), or gives the window back the size and
    // place it had before.
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen_); }
    bool isFullscreen() const { return fullscreen_; }
    // The window's size outside fullscreen: its size now, or the one it had before it went fullscreen.
    void getWindowedSize(int& width, int& height) const;

private:
    SdlWindow() = default;
    // Covers the display by hand when nobody carried out the fullscreen request (no window manager).
    void coverDisplay();
    // Tells the director the window's size in pixels, and has the picture drawn again.
    void syncFrameSize();

    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    SdlInput input_;
    bool software_ = false;
    bool sleepsWhenIdle_ = true;
    bool fullscreen_ = false;
    bool coveredByHand_ = false;
    int windowedX_ = 0, windowedY_ = 0, windowedW_ = 0, windowedH_ = 0;
};

} // namespace engine::sdl
