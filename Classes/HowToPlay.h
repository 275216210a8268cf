// The three-page how-to of the puzzle, shown over the puzzle's pause menu and from the options menu.
#pragma once

#include <functional>

namespace engine {
class Node;
}

class HowToPlay {
public:
    // Builds the how-to on parent and slides it in; onClose runs once, after it has gone. Answers its modal layer,
    // or null when it could not be built.
    static engine::Node* show(engine::Node* parent, std::function<void()> onClose);
};
