// The result of a cleared stage and the reward after it: the score counting up, the flags lighting one after
// another, the new-best badge; OK leads to the reward (or away), Ranking rebuilds the result when it closes.
#pragma once

#include "Classes/PuzzleStageEndHost.h"
#include "engine/Ref.h"

namespace engine {
class Node;
}
class ModalLayer;
class PopupLayout;

class PuzzleResultPopup : public engine::Ref, public PuzzleStageEndTags {
public:
    // Draw order of the result's effects on the scene layer.
    static constexpr int kZResultEffect = 20;

    explicit PuzzleResultPopup(PuzzleStageEndHost& host) : m_host(host) { }

    // Builds the result and slides it in: animated it counts up from 0, else (rebuilt) it shows the score at once.
    void show(bool animate);
    // The result has arrived: the count-up starts (animated) or the score shows with its badge.
    void arrived(engine::Node* popup, bool animate);
    // One count-up step; the last one lights the flags and lands the badge.
    void countUpStep();
    // The flags light from step (1 green to 3 red) while the score reaches their thresholds.
    void lightFlags(int step);
    // The new-best badge under the score, growing in with its sound or at once.
    void addHighScoreBadge(engine::Node* frame, engine::Node* value, bool animate);
    // The badge has landed: its sound.
    void badgeLanded(engine::Node* badge);
    // OK: the result slides away, then the reward or the way out.
    void close();
    // The result is gone: the reward popup, or straight out.
    void closed(engine::Node* popup);
    // Ranking: the result slides away and the stage's ranking opens; closing it rebuilds the result.
    void openRanking();
    // The clear item and the first-clear points; a tap anywhere goes on.
    void showReward();
    // A tap on the reward: it slides away (once).
    void rewardTapped(engine::Node* popup);
    // The reward has slid away and gone: leave.
    void rewardGone(engine::Node* popup);
    // The result on screen, or null.
    engine::Node* popup() const;

private:
    engine::RefPtr<ModalLayer> build(bool animate);
    float addRankPicture(const PopupLayout& layout, ModalLayer* popup);
    float addFlags(const PopupLayout& layout, float top, bool animate);
    void addScoreLine(const PopupLayout& layout, ModalLayer* popup, float y);
    void finishCountUp(engine::Node* popup);
    void stopCountUp();
    void lightFlag(int tag, float delay, int nextStep);
    float addRewardItem(const PopupLayout& layout);
    void addRewardPoints(const PopupLayout& layout, float y);

    PuzzleStageEndHost& m_host;
};
