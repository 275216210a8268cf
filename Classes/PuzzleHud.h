// The heads-up display over the board: the target score, the status bar with the moves left and the score, the
// score line, and the clock of a timed stage.
#pragma once

#include <string>

namespace engine {
class Node;
} // namespace engine

// The tags of the display's nodes on the background, which the scene and the tests read too.
struct PuzzleHudTags {
    static constexpr int kTagStatusBar = 6;
    static constexpr int kTagMoveLabel = 9;
    static constexpr int kTagScoreLabel = 10;
    static constexpr int kTagClock = 14;
    static constexpr int kTagClockLabel = 15; // child of the clock
    static constexpr int kTagScoreLine = 55;  // child of the status bar
};

class PuzzleHud : public PuzzleHudTags {
public:
    // What the display shows when the stage starts.
    struct Start {
        int minScore = 0; // the target, hidden in the endless mode
        bool endless = false;
        bool timed = false; // the clock shows
        std::string moves;  // the moves label's first text
        int score = 0;
    };

    // Builds the display on the background, under the stop button's corner, drawn at this scale.
    void build(engine::Node* background, float uiScale, const Start& start);
    // Writes the moves left.
    void showMoves(const std::string& text);
    // Writes the score, its right edge kept in place and the font smaller for very long numbers.
    void showScore(int score);
    // Writes the seconds left on the clock as minutes and seconds.
    void showTime(int seconds);
    // Grows the score line to this many units of its picture; none leaves it as it is.
    void showScoreLine(int units);

private:
    // The target bar under the stop button's corner, the status bar under it, the clock beside the target.
    engine::Node* addTarget(const Start& start);
    engine::Node* addStatusBar(engine::Node* target, const Start& start);
    void addClock(engine::Node* target, bool timed);

    engine::Node* m_background = nullptr;
    float m_uiScale = 1;
};
