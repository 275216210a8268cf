// The device's back key (Escape on the desktop): goes to the topmost running layer that has its keypad enabled.
#pragma once

#include "engine/MenuItem.h"

namespace engine {

class Layer;

class BackKey {
public:
    // The layer that would get a back key press now: the last one drawn among the running scene's visible,
    // keypad-enabled layers; null when there is none or a scene change is under way.
    static Layer* target();
    // Delivers a back key press; false when no layer took it.
    static bool press();
    // The topmost visible item with that key role inside `scope` (not inside another keypad-enabled layer in it),
    // or null. A scope with no back button at all answers its default button for Back.
    static MenuItem* findButton(Layer* scope, MenuItem::KeyRole role);
    // Presses that button as a finger would; false when there is none, or it or its menu refuses presses now
    // (a menu disabled by its first press stays refused, so a key acts once as a tap does).
    static bool pressButton(Layer* scope, MenuItem::KeyRole role);
};

} // namespace engine
