// One row of a test's "stage" table, as the board scenarios and the catalogue tests write it, and a stage as the
// game holds it once read.
#pragma once

#include <string>

#include "Classes/StageInfo.h"
#include "engine/Ref.h"

// The fields a test leaves alone hold a plain 7 x 7 stage of five kinds and twenty moves.
struct StageRow {
    int no = 10;
    int world = 1;
    int area = 1;
    int stage = 1;
    int size = 7;
    int maxScore = 3000;
    int clearMethod = 1;
    int kinds = 5;
    int moves = 20;
    int time = 0;
    int oldpigCount = 0;
    int oldpigFallLimit = 0;
    // Whether each obstacle appears on the stage.
    int fence = 0, unchi = 0, ori = 0, hardBlock = 0, infl = 0, blankCell = 0;
    int bonusPoint = 0;
    int posX = 110, posY = 220;
    std::string name = "stage";
};

// The INSERT that adds the row to the "stage" table (the name is a test's own, never quoted).
inline std::string stageInsertSql(const StageRow& r)
{
    auto n = [](int v) { return std::to_string(v) + ", "; };
    return "INSERT INTO stage VALUES(" + n(r.no) + "'" + r.name + "', 'kana', " + n(r.world) + n(r.area) + n(r.stage) +
        "1, " + n(r.size) + n(r.clearMethod) + n(r.kinds) + n(r.fence) + n(r.unchi) + n(r.ori) + n(r.hardBlock) +
        n(r.infl) + n(r.blankCell) + n(r.oldpigCount) + n(r.oldpigFallLimit) + n(r.moves) + n(r.bonusPoint) +
        "1000, 2000, " + n(r.maxScore) + n(r.time) + n(r.posX) + std::to_string(r.posY) + ")";
}

// A stage as the game holds it: its place in the world and area, and the points its first clear pays.
inline engine::RefPtr<StageInfo> heldStage(int world, int area, int stage, int bonusPoint)
{
    engine::RefPtr<StageInfo> info = StageInfo::create();
    info->setWorldNo(world);
    info->setAreaNo(area);
    info->setStageNo(stage);
    info->setBonusPoint(bonusPoint);
    return info;
}
