// The difficulty report of simulated plays: one stage's figures, as a table row for people and a CSV row for tools.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// How one simulated play ended.
struct PlayResult {
    // Why a play that was not cleared ended.
    enum class Over { None, NoMove, TimeUp, NoPossibleMove, Unfinished };

    int64_t clock = 0; // the --clock the play started from
    bool cleared = false;
    int score = 0;     // the final score, clear bonus included
    int movesUsed = 0; // moves spent by the player (seconds on a timed stage)
    int shuffles = 0;
    Over over = Over::None;
    double seconds = 0; // game time from the stage start to its end
};

class StageReport {
public:
    int stage = 0;
    int plays = 0;
    int clears = 0;
    double meanScore = 0;
    double q1Score = 0;
    double medianScore = 0;
    double q3Score = 0;
    double meanMovesUsed = 0;
    int reachedMin = 0; // plays whose final score reached each threshold
    int reachedMiddle = 0;
    int reachedMax = 0;
    int shuffles = 0; // shuffles over all plays
    int overNoMove = 0;
    int overTimeUp = 0;
    int overNoPossibleMove = 0;
    int unfinished = 0; // plays that had not ended when the game-time cap came (table only)

    // The figures of a stage's plays against its three thresholds.
    static StageReport of(int stage, const std::vector<PlayResult>& results, int minScore, int middleScore,
                          int maxScore);

    // Clears over plays, 0 without plays.
    double passRate() const { return plays > 0 ? double(clears) / plays : 0; }

    // The CSV header line (no newline).
    static const char* csvHeader();
    // This stage as one CSV line (no newline).
    std::string csvRow() const;
    // A report read back from one CSV line; nothing when the line is not a report row.
    static std::optional<StageReport> parseCsvRow(const std::string& line);
    // Writes the header and one row per stage; false when the file cannot be written.
    static bool writeCsv(const std::string& path, const std::vector<StageReport>& reports);

    // The readable table: a header line and one line per stage.
    static void printTable(std::FILE* out, const std::vector<StageReport>& reports);
};
