// Typing on the desktop: SDL text input follows the edit box being edited, typed text and the edit keys go into
// it, and an input method's composition is shown above it.
#pragma once

#include "engine/Ref.h"

#include <string>

namespace engine {
class Label;
class Renderer;
} // namespace engine

class EditBoxInput {
public:
    EditBoxInput();
    ~EditBoxInput();

    // Starts SDL text input when a box begins editing (placing the input method at it) and stops it after.
    void follow();
    // Text the player typed (after any composition finished).
    void typed(const std::string& text);
    // The input method's composition under way (empty when it ended).
    void composing(const std::string& text);
    // Backspace deletes, Return finishes, Escape stops editing (ignored while composing).
    void editKey(int sdlKey);
    // Draws the composition on a strip just above the box being edited.
    void drawComposition(engine::Renderer& renderer);

private:
    std::string composing_;
    engine::RefPtr<engine::Label> label_;
};
