// The bounds one stage row is held to on its own: the content check applies them to every row, the stage editor to
// each value as it is typed.
#pragma once

#include <string>
#include <vector>

// The values of a stage row the bounds look at.
struct StageRowValues {
    std::string name;
    int stageKind = 1;
    int stageSize = 7;
    int clearMethod = 1;
    int blockKind = 5;
    int moveCount = 20;
    int time = 0;
    int bonusPoint = 50;
    int minScore = 1;
    int middleScore = 2;
    int maxScore = 3;
    int oldpigCount = 0;
    int oldpigFallLimit = 0;
};

// Every bound the row breaks, each as one line such as "board size 6, expected 5 or 7"; empty when it keeps them all.
std::vector<std::string> stageRowProblems(const StageRowValues& row);
