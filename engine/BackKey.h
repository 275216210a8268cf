// The device's back key (Escape on the desktop): goes to the topmost running layer that has its keypad enabled.
#pragma once

namespace engine {

class Layer;

class BackKey {
public:
    // The layer that would get a back key press now: the last one drawn among the running scene's visible,
    // keypad-enabled layers; null when there is none or a scene change is under way.
    static Layer* target();
    // Delivers a back key press; false when no layer took it.
    static bool press();
};

} // namespace engine
