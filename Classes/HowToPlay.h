// The three-page how-to of the puzzle, shown over the puzzle's pause menu and from the options menu.
#pragma once

#include <functional>

namespace engine {
class Node;
}

class HowToPlay {
public:
    // The node tags, draw order and first-page wording of one screen's how-to.
    struct Look {
        int layerTag;    // the modal layer on the parent
        int frameTag;    // the frame on the layer
        int textTag;     // the page's text on the frame
        int pictureTag;  // the page's picture on the frame
        int nextTag;     // Next on page 1
        int lastNextTag; // the same button on page 2
        int okTag;       // OK on page 3
        int z;           // the layer's z-order on the parent
        const char* firstPage;
    };
    // The options menu's how-to (tags 3, 4, 16, 17; buttons 12, 13, 15; z 4).
    static const Look kOptionsLook;
    // The puzzle's how-to, an open popup to the board (tags 18, 47, 67, 68; buttons 63, 64, 66; z 23).
    static const Look kPuzzleLook;

    // Builds the how-to on parent and slides it in; onClose runs once, after it has gone. Answers its modal layer,
    // or null when it could not be built.
    static engine::Node* show(engine::Node* parent, std::function<void()> onClose);
    // The same with another screen's tags and wording.
    static engine::Node* show(engine::Node* parent, std::function<void()> onClose, const Look& look);
    // The page a how-to layer shows, 1 to 3; 0 for a node that is not one.
    static int page(const engine::Node* layer);
};
