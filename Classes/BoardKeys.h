// The keyboard on the board: the arrows move a ring over one cell; Return or Space picks the pig under it, and an
// arrow then drags it to that neighbour through the scene's own touch handlers, so a key swap obeys every rule of
// a finger's.
#pragma once

#include "engine/DrawNode.h"
#include "engine/Geometry.h"
#include "engine/Keyboard.h"
#include "engine/Ref.h"
#include "engine/Touch.h"

class PuzzleScene;

class BoardKeys {
public:
    // The id of the keyboard's finger, apart from the mouse, real fingers, scripts and the greedy player.
    static constexpr int kTouchId = 3000;
    // The ring's node on the board layer.
    static constexpr int kTagCursor = 88;

    explicit BoardKeys(PuzzleScene& scene);
    BoardKeys(const BoardKeys&) = delete;
    BoardKeys& operator=(const BoardKeys&) = delete;

    // Arrows, Return and Space on the board; answers whether the key was used.
    bool keyPressed(const engine::KeyPress& press);
    // Drops a picked pig; answers whether one was picked.
    bool unpick();
    // Another finger touched the screen: the ring hides and a pick is dropped.
    void otherTouch();
    // Whether the ring is shown, and the cell under it.
    bool isShown() const { return m_shown; }
    int cursorX() const { return m_x; }
    int cursorY() const { return m_y; }
    // Whether a pig is picked (held as a finger would hold it).
    bool isPicked() const { return m_picked; }

private:
    // Moves the ring a cell in the direction of the key as the screen shows it; false at the board's edge.
    bool step(engine::Key key, int& x, int& y) const;
    // The cell's centre in world points.
    engine::Point cellCentre(int x, int y) const;
    void pick();
    void dragTo(int x, int y);
    void show();
    void hide();
    // Draws the ring over the cursor's cell, in the colour of its state.
    void placeRing();

    PuzzleScene& m_scene;
    engine::RefPtr<engine::DrawNode> m_ring;
    engine::RefPtr<engine::Touch> m_touch;
    bool m_shown = false;
    bool m_picked = false;
    int m_x = 3;
    int m_y = 3;
};
