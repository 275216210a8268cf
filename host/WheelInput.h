// The mouse wheel on the desktop: it scrolls the gallery and the lists, turns a book's pages, and zooms a map under
// the pointer as a pinch would.
#pragma once

#include "engine/Geometry.h"

namespace engine {
class Node;
class ScrollView;
} // namespace engine

class WheelInput {
public:
    // How much one wheel step zooms (a factor) and scrolls the gallery (points).
    static constexpr float kZoomStep = 1.1f;
    static constexpr float kScrollStep = 40;

    // Applies `steps` of the wheel (up positive) with the pointer at `at` (design points) to the running scene:
    // the topmost keypad layer's own use of it, else the scroll view under the pointer, zoomed when it zooms and
    // scrolled when it does not.
    static void apply(float steps, engine::Point at);
    // Scrolls a view by `steps` of the wheel along its direction, within its content.
    static void scroll(engine::ScrollView* view, float steps);
    // The innermost visible scroll view under a design point within `root`, or null.
    static engine::ScrollView* scrollViewAt(engine::Node* root, const engine::Point& at);
};
