// The stop button and what it opens: the pause menu (resume, how to play, end the game) and the end-game warning,
// with the pause they hold the scene in.
#pragma once

#include "engine/Selectors.h"

namespace engine {
class Node;
class Ref;
class Sprite;
} // namespace engine
class ModalLayer;

// The tags of the stop button, the pause menu and the warning, which the scene's one dispatcher reads too.
struct PuzzleMenuTags {
    static constexpr int kTagMenuFrame = 19; // the pause menu's frame
    static constexpr int kTagCancelYes = 34; // end-game warning
    static constexpr int kTagCancelNo = 35;
    static constexpr int kTagStopButton = 56;
    static constexpr int kTagMenuResume = 57; // pause menu
    static constexpr int kTagMenuExit = 58;
    static constexpr int kTagMenuHowto = 59;
};

class PuzzlePauseMenu : public PuzzleMenuTags {
public:
    // Puts the stop button in the window's top left corner, above the target bar, on the background.
    static void addStopButton(engine::Node* background, float uiScale, engine::Ref* target,
                              engine::SEL_MenuHandler handler);
    // Puts the resume, how-to and end buttons, top to bottom, in the middle of the menu's frame.
    static void fillMenu(ModalLayer* popup, engine::Sprite* frame, engine::Ref* target,
                         engine::SEL_MenuHandler handler);
    // Puts the question on the warning's frame (with the life it costs outside the endless mode), and Yes and No.
    static void fillWarning(ModalLayer* popup, engine::Sprite* frame, float uiScale, bool endless, engine::Ref* target,
                            engine::SEL_MenuHandler handler);

    // Is the scene held by the stop button?
    bool isPaused() const { return m_isPaused; }
    // Holds the scene's own timers and actions; its popups still move.
    void pause(engine::Node* scene);
    // Lets them run again.
    void resume(engine::Node* scene);

private:
    bool m_isPaused = false;
};
