// Out of lives at a retry: the popup that counts down to the next life and offers the refill for points, and the
// notice of the bought lives before the stage starts again.
#pragma once

#include "Classes/PuzzleStageEndHost.h"
#include "engine/Ref.h"

namespace engine {
class Node;
}

class PuzzleNoLifePopup : public engine::Ref, public PuzzleStageEndTags {
public:
    // Draw order of the bought-lives notice: over the board, as the stage's title card.
    static constexpr int kZNotice = 21;

    explicit PuzzleNoLifePopup(PuzzleStageEndHost& host) : m_host(host) { }

    // The popup with its countdown and the refill's price and the balance; the back-to-title rule holds meanwhile.
    void show();
    // One second of the countdown: its text, or a life came back and the game-over popup takes over.
    void tick();
    // The refill (kTagLifeRefill, taken only when the points suffice) or giving up (kTagLifeGiveUp).
    void buttonPressed(int tag);
    // The refill has slid the popup away: the points buy the lives, else the stage is left.
    void buyAfterSlide(engine::Node* popup);
    // The notice of the bought lives; it leaves after a second, then the stage starts again.
    void showBought();
    // The notice has arrived: it stays a second.
    void boughtShown(engine::Node* notice);
    // The notice leaves.
    void boughtGone(engine::Node* notice);
    // The notice is gone: the stage again.
    void boughtGoneAfter(engine::Node* notice);

private:
    float addCountdown(engine::Node* frame);
    void addBalance(engine::Node* frame, float y, int price);
    void close();
    int refillPrice() const;

    PuzzleStageEndHost& m_host;
};
