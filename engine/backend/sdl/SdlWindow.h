// The desktop window: an SDL window with its renderer, input turned into touches and keys, and a paced frame loop.
#pragma once

#include "engine/Geometry.h"

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine::sdl {

class SdlRenderer;

class SdlWindow {
public:
    // Opens a resizable window of width x height pixels; null (logged) when there is no display.
    static std::unique_ptr<SdlWindow> create(const std::string& title, int width, int height);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SdlRenderer* renderer() const { return renderer_.get(); }
    SDL_Window* sdlWindow() const { return window_; }

    // Reads every waiting event: mouse and fingers become touches, Escape the back key, closing quits.
    void pumpEvents();
    // Runs frames of the director's animation interval until the director ends (or `shouldStop` says so),
    // sleeping between frames instead of spinning. `beforeFrame` runs first in every frame.
    void run(const std::function<void()>& beforeFrame = {}, const std::function<bool()>& shouldStop = {});
    // Whether the player closed the window.
    bool isClosed() const { return closed_; }
    // Called with the wheel's steps (up positive) and the pointer in design points, for zooming views.
    void setWheelHandler(std::function<void(float steps, Point at)> handler) { wheel_ = std::move(handler); }
    // Called with typed text and with the composition under way (IME), for text boxes.
    void setTextHandlers(std::function<void(const std::string&)> typed,
                         std::function<void(const std::string&)> composing);
    // Called for keys a text box needs (backspace and return), when text input is on.
    void setEditKeyHandler(std::function<void(int sdlKey)> handler) { editKey_ = std::move(handler); }

private:
    SdlWindow() = default;
    void handle(const SDL_Event& e);
    Point toDesign(float windowX, float windowY) const;
    void setInBackground(bool background);

    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    bool closed_ = false;
    bool mouseDown_ = false;
    bool inBackground_ = false;
    std::function<void(float, Point)> wheel_;
    std::function<void(const std::string&)> typed_;
    std::function<void(const std::string&)> composing_;
    std::function<void(int)> editKey_;
};

} // namespace engine::sdl
