// The simulated players: they read the board a person sees and pick one of the swaps a person could make.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

class PuzzleScene;

class StagePlayer {
public:
    enum class Kind { Random, Greedy };
    // A swap of two neighbouring cells: the finger starts on the first.
    struct Move {
        int x1, y1, x2, y2;
    };

    // What a stage asks for besides its score: which cells a move is worth more for.
    struct Goal {
        int clearMethod = 1;          // kClearMethod value
        std::vector<int> delPigKinds; // kinds to remove, for a pig-removal stage
    };

    // A player of the kind whose own choices come from `seed` (never from the game's generator).
    StagePlayer(Kind kind, uint64_t seed, Goal goal);
    // The goal of the stage with this global number, read from the game database.
    static Goal goalOfStage(int stageNo);

    // The kind named "random" or "greedy"; nothing for any other name.
    static std::optional<Kind> kindNamed(const std::string& name);
    // Every swap the board offers now: a line made, or a special swapped with a movable neighbour.
    static std::vector<Move> possibleMoves(PuzzleScene& puzzle);
    // What the swap itself would take off the board, judged from the cells before any cascade.
    static double rate(PuzzleScene& puzzle, const Move& move, const Goal& goal);

    // The move this player makes now; nothing when the board offers none.
    std::optional<Move> choose(PuzzleScene& puzzle);

private:
    Kind kind_;
    Goal goal_;
    std::mt19937_64 rng_;
};
