// SDL events turned into the engine's input: mouse and fingers become touches, keys go to the keyboard, closing
// quits, minimising or losing the focus sends the application to the background. Needs no window, so it is tested with
// made-up events.
#pragma once

#include "engine/Geometry.h"
#include "engine/Keyboard.h"

#include <functional>
#include <string>

union SDL_Event;

namespace engine::sdl {

// The press an SDL key code with its modifier bits stands for (key None for keys the game does not use).
KeyPress keyPressOf(int sdlKey, int sdlModifiers);

class SdlInput {
public:
    // Handles one event.
    void handle(const SDL_Event& e);

    // Whether the player closed the window.
    bool isClosed() const { return closed_; }
    // Called with the wheel's steps (up positive) and the pointer in design points, for zooming views.
    void setWheelHandler(std::function<void(float steps, Point at)> handler) { wheel_ = std::move(handler); }
    // Called with typed text and with the composition under way (IME), for text boxes.
    void setTextHandlers(std::function<void(const std::string&)> typed,
                         std::function<void(const std::string&)> composing);
    // Called for keys a text box needs (backspace, return, escape) while text input is on.
    void setEditKeyHandler(std::function<void(int sdlKey)> handler) { editKey_ = std::move(handler); }
    // Asked when the player closes the window; answering false keeps it open (a scene asks something first).
    void setCloseQuery(std::function<bool()> query) { closeQuery_ = std::move(query); }
    // Called when the window's picture was lost (uncovered, resized) and must be drawn again.
    void setRedrawHandler(std::function<void()> handler) { redraw_ = std::move(handler); }
    // Whether keys go to a text box (SDL's text input is on); the window answers, tests may decide.
    void setTextInputQuery(std::function<bool()> query) { textInputActive_ = std::move(query); }

private:
    void handleWindowEvent(const SDL_Event& e);
    void handleKey(const SDL_Event& e);
    void setInBackground(bool background);

    bool closed_ = false;
    bool mouseDown_ = false;
    bool inBackground_ = false;
    std::function<void(float, Point)> wheel_;
    std::function<void(const std::string&)> typed_;
    std::function<void(const std::string&)> composing_;
    std::function<void(int)> editKey_;
    std::function<void()> redraw_;
    std::function<bool()> textInputActive_;
    std::function<bool()> closeQuery_;
};

} // namespace engine::sdl
