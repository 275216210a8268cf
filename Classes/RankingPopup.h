// The ranking popup of the stage under "stage_no": the top 100 or the 50 around the player, and the player's own entry.
// One class for the story map and the puzzle; only the button tags differ.
#pragma once

#include <functional>

#include "engine/Ref.h"

namespace engine {
class Node;
}

class RankingPopup {
public:
    // Button tags of the popup in one scene.
    struct Tags {
        int close;
        int my50;
        int top100;
        int menu;
    };
    static constexpr Tags kStoryMapTags{10, 52, 51, 50};
    static constexpr Tags kPuzzleTags{72, 85, 84, 83};

    // Builds the popup on parent, slides it in and requests the lists; onClose runs once, after the close button
    // has taken the popup away. Answers the popup's modal layer, or null when it could not be built.
    static engine::Node* show(engine::Node* parent, const Tags& tags, std::function<void()> onClose);
};
