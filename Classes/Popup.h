// How every popup comes and goes: it waits above the screen, slides to the centre, and slides back up to leave.
#pragma once

#include <functional>

#include "engine/Geometry.h"

namespace engine {
class Node;
}

class Popup {
public:
    // Seconds a slide takes either way.
    static constexpr float kSlideTime = 0.5f;

    // The screen centre, where a shown popup rests.
    static engine::Point centre();
    // Just above the screen for this popup: (width / 2, height + its height).
    static engine::Point aboveScreen(engine::Node* popup);
    // Slides the popup to the centre with a back-out ease, then runs after (if any).
    static void slideIn(engine::Node* popup, std::function<void()> after = {});
    // Slides the popup above the screen with a back-in ease, removes it (with clean-up), then runs after (if any).
    static void slideOut(engine::Node* popup, std::function<void()> after = {});
    // A banner that needs no answer: slides in, stays for `stay` seconds, slides out and is removed, then after.
    static void showBanner(engine::Node* popup, float stay, std::function<void()> after = {});
};
