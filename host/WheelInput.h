// The mouse wheel on the desktop: it scrolls the gallery, and zooms the scroll view under the pointer as a pinch would.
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

    // Applies `steps` of the wheel (up positive) with the pointer at `at` (design points) to the running scene.
    static void apply(float steps, engine::Point at);
    // The innermost visible scroll view under a design point within `root`, or null.
    static engine::ScrollView* scrollViewAt(engine::Node* root, const engine::Point& at);
};
