// One stage of the catalogue: its place on the map, its board, its limits and its score thresholds.
#pragma once

#include <string>

#include "engine/Ref.h"

// What besides the target score a stage asks for.
enum kClearMethod {
    kClearMethodScore = 1,  // the target score only
    kClearMethodOri = 2,    // free every caged pig
    kClearMethodDelPig = 3, // remove the required numbers of pigs
    kClearMethodFence = 4,  // break every fence
};

class StageInfo : public engine::Ref {
public:
    // A blank record: empty names, zero numbers, clear method by score.
    static engine::RefPtr<StageInfo> create();
    // The clear method a stored column value stands for; unknown values fall back to the score.
    static kClearMethod clearMethodFromColumn(int value);

    ~StageInfo() override;

    virtual std::string getName() const { return name_; }
    virtual void setName(std::string v) { name_ = std::move(v); }
    // The reading of the name, shown beside it when not empty.
    virtual std::string getNameKana() const { return nameKana_; }
    virtual void setNameKana(std::string v) { nameKana_ = std::move(v); }
    // The global stage number (1 to 99); 0 marks a missing stage.
    virtual int getNo() const { return no_; }
    virtual void setNo(int v) { no_ = v; }
    virtual int getWorldNo() const { return worldNo_; }
    virtual void setWorldNo(int v) { worldNo_ = v; }
    virtual int getAreaNo() const { return areaNo_; }
    virtual void setAreaNo(int v) { areaNo_ = v; }
    // The stage's number within its area, from 1.
    virtual int getStageNo() const { return stageNo_; }
    virtual void setStageNo(int v) { stageNo_ = v; }
    // 1 for an ordinary map node, anything else for the second node style.
    virtual int getStageKind() const { return stageKind_; }
    virtual void setStageKind(int v) { stageKind_ = v; }
    // The board size code.
    virtual int getStageSize() const { return stageSize_; }
    virtual void setStageSize(int v) { stageSize_ = v; }
    virtual kClearMethod getClearMethod() const { return clearMethod_; }
    virtual void setClearMethod(kClearMethod v) { clearMethod_ = v; }
    // How many pig kinds are dealt: kinds 0 to blockKind - 1.
    virtual int getBlockKind() const { return blockKind_; }
    virtual void setBlockKind(int v) { blockKind_ = v; }
    virtual bool getUnchi() const { return unchi_; }
    virtual void setUnchi(bool v) { unchi_ = v; }
    virtual bool getFence() const { return fence_; }
    virtual void setFence(bool v) { fence_ = v; }
    virtual bool getOri() const { return ori_; }
    virtual void setOri(bool v) { ori_ = v; }
    virtual bool getHardBlock() const { return hardBlock_; }
    virtual void setHardBlock(bool v) { hardBlock_ = v; }
    virtual bool getInfl() const { return infl_; }
    virtual void setInfl(bool v) { infl_ = v; }
    virtual bool getBlankCell() const { return blankCell_; }
    virtual void setBlankCell(bool v) { blankCell_ = v; }
    // The countdown old pigs start from; above 0 the old-pig layout applies.
    virtual int getOldpigCount() const { return oldpigCount_; }
    virtual void setOldpigCount(int v) { oldpigCount_ = v; }
    // While fewer countdown pigs than this are on the board, new pigs become countdown pigs; 0 = never.
    virtual int getOldpigFallLimit() const { return oldpigFallLimit_; }
    virtual void setOldpigFallLimit(int v) { oldpigFallLimit_ = v; }
    virtual int getMoveCount() const { return moveCount_; }
    virtual void setMoveCount(int v) { moveCount_ = v; }
    // Points given on the first clear.
    virtual int getBonusPoint() const { return bonusPoint_; }
    virtual void setBonusPoint(int v) { bonusPoint_ = v; }
    // The target score: below it the stage is lost.
    virtual int getMinScore() const { return minScore_; }
    virtual void setMinScore(int v) { minScore_ = v; }
    virtual int getMiddleScore() const { return middleScore_; }
    virtual void setMiddleScore(int v) { middleScore_ = v; }
    // The third threshold, also the bar for the area's special item.
    virtual int getMaxScore() const { return maxScore_; }
    virtual void setMaxScore(int v) { maxScore_ = v; }
    // Time limit in seconds; below 1 there is none.
    virtual int getTime() const { return time_; }
    virtual void setTime(int v) { time_ = v; }
    // Node position on the story map, in design units before the screen scale.
    virtual int getPosX() const { return posX_; }
    virtual void setPosX(int v) { posX_ = v; }
    virtual int getPosY() const { return posY_; }
    virtual void setPosY(int v) { posY_ = v; }

private:
    std::string name_;
    std::string nameKana_;
    int no_ = 0;
    int worldNo_ = 0;
    int areaNo_ = 0;
    int stageNo_ = 0;
    int stageKind_ = 0;
    int stageSize_ = 0;
    kClearMethod clearMethod_ = kClearMethodScore;
    int blockKind_ = 0;
    bool unchi_ = false;
    bool fence_ = false;
    bool ori_ = false;
    bool hardBlock_ = false;
    bool infl_ = false;
    bool blankCell_ = false;
    int oldpigCount_ = 0;
    int oldpigFallLimit_ = 0;
    int moveCount_ = 0;
    int bonusPoint_ = 0;
    int minScore_ = 0;
    int middleScore_ = 0;
    int maxScore_ = 0;
    int time_ = 0;
    int posX_ = 0;
    int posY_ = 0;
};
