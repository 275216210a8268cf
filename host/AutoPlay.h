// The greedy player inside an ordinary run: a script's "play" step hands it the running stage until the stage is
// cleared. It reads a first-time lesson through and makes the swap the lesson guides. A lost stage is not continued
// with an item but retried, a few times at most, as a player set on clearing it would.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "host/InputScript.h"

class PuzzleScene;
class StagePlayer;

class AutoPlay {
public:
    AutoPlay();
    ~AutoPlay();

    // From now on, make a move whenever the running stage waits for one; stops by itself when the stage ends or,
    // with a limit, after that many moves.
    void start(uint64_t seed, int moveLimit = 0);
    // Called before every frame with the game time: feeds the drag under way or starts the next one.
    void frame(double now);
    // Whether the player still has a stage to play (or is waiting for one to start).
    bool active() const { return active_; }

    // Retries of a lost stage before the player gives up.
    static constexpr int kMaxRetries = 3;

private:
    bool waitsForMove(PuzzleScene& puzzle) const;
    // Reads an open lesson to its end, a message at a time; false when no lesson is open.
    bool readTutorial(PuzzleScene& puzzle, double now);
    // Declines the continue offer and retries; false once there is nothing more to press.
    bool answerGameOver(PuzzleScene& puzzle);

    bool active_ = false;
    bool sawStage_ = false;
    uint64_t seed_ = 0;
    int movesLeft_ = 0; // 0: no limit
    int retries_ = 0;
    bool retrying_ = false; // a retry was pressed and its new stage has not arrived yet
    double retryUntil_ = 0;
    double nextReadAt_ = 0;
    std::unique_ptr<StagePlayer> player_;
    std::optional<InputScript> drag_;
};
