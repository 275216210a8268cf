// One line per broken bound, worded for a maker: the same line is the content check's report and the editor's refusal.
#include "tools/dbcheck/StageBounds.h"

#include <cstdio>

namespace {

// Holds a single stage row against fixed ranges and returns one readable line per broken rule, in
// the order the tests stand. The tests are independent, so a bad value does not hide a later one.
// Numbers go through a fixed buffer that cuts a line at 159 characters, and nothing is kept
// between calls.
std::string format(const char* pattern, int a, int b = 0, int c = 0)
{
    char line[160];
    std::snprintf(line, sizeof line, pattern, a, b, c);
    return line;
}

} // namespace

std::vector<std::string> stageRowProblems(const StageRowValues& row)
{
    std::vector<std::string> out;
    if (row.stageSize != 5 && row.stageSize != 7)
        out.push_back(format("board size %d, expected 5 or 7", row.stageSize));
    if (row.blockKind < 3 || row.blockKind > 6)
        out.push_back(format("%d pig kinds, expected 3 to 6", row.blockKind));
    if (row.clearMethod < 1 || row.clearMethod > 4)
        out.push_back(format("clear method %d", row.clearMethod));
    if (row.stageKind != 1 && row.stageKind != 2)
        out.push_back(format("stage_kind %d, expected 1 or 2", row.stageKind));
    if (row.name.empty())
        out.push_back("no name");
    // A positive time makes the stage timed: 60 s with 0 moves passes, 20 s does not. With time 0
    // the move count is held to 5..50 instead.
    if (row.time > 0 && (row.moveCount != 0 || row.time < 30 || row.time > 300))
        out.push_back("timed stage must have move_count 0 and 30..300 s");
    else if (row.time < 0 || (row.time == 0 && (row.moveCount < 5 || row.moveCount > 50)))
        out.push_back("move_count must be 5..50");
    // Equal neighbours fail too: 100 < 100 < 300 is reported.
    if (!(0 < row.minScore && row.minScore < row.middleScore && row.middleScore < row.maxScore))
        out.push_back(
            format("scores %d < %d < %d must rise strictly from above 0", row.minScore, row.middleScore, row.maxScore));
    if (row.bonusPoint <= 0)
        out.push_back("no first-clear points");
    if (row.oldpigCount < 0 || row.oldpigFallLimit < 0)
        out.push_back("countdown start and fall limit cannot be below 0");
    return out;
}
