// The popups of a lost stage: the offer to continue with an item, and the game-over popup that asks for a retry;
// both say how far the stage's goal was reached.
#pragma once

#include <string>

#include "Classes/PuzzleStageEndHost.h"
#include "engine/Ref.h"

namespace engine {
class Node;
}

class PuzzleGameOverPopups : public engine::Ref, public PuzzleStageEndTags {
public:
    explicit PuzzleGameOverPopups(PuzzleStageEndHost& host) : m_host(host) { }

    // The offer to continue with item 3 (more moves) or 4 (more time): its stock, or its price and the balance.
    void showContinueOffer(int itemNo);
    // The game-over popup for a reason (a PuzzleScene::kGameOver): the goal, the score reached, retry or not.
    void showGameOver(int reason);
    // The goal's lines from top down: the target score and the clear method's task, each marked done or not;
    // answers the y below them.
    float addGoalSummary(engine::Node* frame, float top);
    // The dotted rule across a frame, its top at y; answers the y gapBelow points under it.
    static float addRule(engine::Node* frame, float y, float gapBelow);

private:
    struct Item {
        int no = 0;
        int stock = 0;
        int price = 0;
        std::string name, detail;
    };
    float addOfferedItem(engine::Node* frame, float y, const Item& item);
    float addItemDetail(engine::Node* frame, float y, const Item& item);
    void addOfferQuestion(engine::Node* frame, float y, const Item& item);
    float addLossPicture(engine::Node* frame);

    PuzzleStageEndHost& m_host;
};
