// What the book, the shop, the daily game, the settings and the options share: backgrounds that never crash a
// page, the title bar with its return button, sounds that obey the sound switch, and the way back to the map.
#pragma once

#include <string>

#include "engine/Ref.h"
#include "engine/Selectors.h"

namespace engine {
class Menu;
class MenuItemSprite;
class Node;
class Sprite;
} // namespace engine

namespace ExtrasUi {

// A standalone picture file (a background), or an empty sprite the size of the window.
engine::RefPtr<engine::Sprite> backgroundFile(const std::string& file);
// A button of a picture and its pressed picture ("_select" or "_" before ".png") calling the scene's handler.
engine::RefPtr<engine::MenuItemSprite> button(const std::string& picture, int tag, engine::Ref* target,
                                              engine::SEL_MenuHandler handler, const std::string& pressedSuffix);

// The title bar "menu_titlebar.png" along the top of the window with its title centred in it and the return
// button at its left end, `inset` in from the bar's edge; added to parent at z. Answers the bar.
engine::Node* addTitleBar(engine::Node* parent, int z, const std::string& title, float fontSize, float inset,
                          int returnTag, engine::Ref* target, engine::SEL_MenuHandler handler);

// "click.mp3" when sound is on.
void playClick();
// An effect when sound is on.
void playEffect(const char* name);
// Looping background music when sound is on.
void playMusic(const char* name);
// Stops the background music when sound is on.
void stopMusic();

// A touch-swallowing layer over parent so nothing reacts while the scene leaves.
void blockInput(engine::Node* parent, int z);
// Back to where the extras were opened from: the story map of "current_world", or the title menu when it is 0,
// moving in from the left in 0.3 s.
void returnToMap();

} // namespace ExtrasUi
