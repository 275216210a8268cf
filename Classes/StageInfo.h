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

    virtual std::string getName() const { return m_name; }
    virtual void setName(std::string v) { m_name = std::move(v); }
    // The reading of the name, shown beside it when not empty.
    virtual std::string getNameKana() const { return m_nameKana; }
    virtual void setNameKana(std::string v) { m_nameKana = std::move(v); }
    // The global stage number (1 to 99); 0 marks a missing stage.
    virtual int getNo() const { return m_no; }
    virtual void setNo(int v) { m_no = v; }
    virtual int getWorldNo() const { return m_worldNo; }
    virtual void setWorldNo(int v) { m_worldNo = v; }
    virtual int getAreaNo() const { return m_areaNo; }
    virtual void setAreaNo(int v) { m_areaNo = v; }
    // The stage's number within its area, from 1.
    virtual int getStageNo() const { return m_stageNo; }
    virtual void setStageNo(int v) { m_stageNo = v; }
    // 1 for an ordinary map node, anything else for the second node style.
    virtual int getStageKind() const { return m_stageKind; }
    virtual void setStageKind(int v) { m_stageKind = v; }
    // The board size code.
    virtual int getStageSize() const { return m_stageSize; }
    virtual void setStageSize(int v) { m_stageSize = v; }
    virtual kClearMethod getClearMethod() const { return m_clearMethod; }
    virtual void setClearMethod(kClearMethod v) { m_clearMethod = v; }
    // How many pig kinds are dealt: kinds 0 to blockKind - 1.
    virtual int getBlockKind() const { return m_blockKind; }
    virtual void setBlockKind(int v) { m_blockKind = v; }
    virtual bool getUnchi() const { return m_unchi; }
    virtual void setUnchi(bool v) { m_unchi = v; }
    virtual bool getFence() const { return m_fence; }
    virtual void setFence(bool v) { m_fence = v; }
    virtual bool getOri() const { return m_ori; }
    virtual void setOri(bool v) { m_ori = v; }
    virtual bool getHardBlock() const { return m_hardBlock; }
    virtual void setHardBlock(bool v) { m_hardBlock = v; }
    virtual bool getInfl() const { return m_infl; }
    virtual void setInfl(bool v) { m_infl = v; }
    virtual bool getBlankCell() const { return m_blankCell; }
    virtual void setBlankCell(bool v) { m_blankCell = v; }
    // The countdown old pigs start from; above 0 the old-pig layout applies.
    virtual int getOldpigCount() const { return m_oldpigCount; }
    virtual void setOldpigCount(int v) { m_oldpigCount = v; }
    // While fewer countdown pigs than this are on the board, new pigs become countdown pigs; 0 = never.
    virtual int getOldpigFallLimit() const { return m_oldpigFallLimit; }
    virtual void setOldpigFallLimit(int v) { m_oldpigFallLimit = v; }
    virtual int getMoveCount() const { return m_moveCount; }
    virtual void setMoveCount(int v) { m_moveCount = v; }
    // Points given on the first clear.
    virtual int getBonusPoint() const { return m_bonusPoint; }
    virtual void setBonusPoint(int v) { m_bonusPoint = v; }
    // The target score: below it the stage is lost.
    virtual int getMinScore() const { return m_minScore; }
    virtual void setMinScore(int v) { m_minScore = v; }
    virtual int getMiddleScore() const { return m_middleScore; }
    virtual void setMiddleScore(int v) { m_middleScore = v; }
    // The third threshold, also the bar for the area's special item.
    virtual int getMaxScore() const { return m_maxScore; }
    virtual void setMaxScore(int v) { m_maxScore = v; }
    // Time limit in seconds; below 1 there is none.
    virtual int getTime() const { return m_time; }
    virtual void setTime(int v) { m_time = v; }
    // Node position on the story map, in design units before the screen scale.
    virtual int getPosX() const { return m_posX; }
    virtual void setPosX(int v) { m_posX = v; }
    virtual int getPosY() const { return m_posY; }
    virtual void setPosY(int v) { m_posY = v; }

private:
    std::string m_name;
    std::string m_nameKana;
    int m_no = 0;
    int m_worldNo = 0;
    int m_areaNo = 0;
    int m_stageNo = 0;
    int m_stageKind = 0;
    int m_stageSize = 0;
    kClearMethod m_clearMethod = kClearMethodScore;
    int m_blockKind = 0;
    bool m_unchi = false;
    bool m_fence = false;
    bool m_ori = false;
    bool m_hardBlock = false;
    bool m_infl = false;
    bool m_blankCell = false;
    int m_oldpigCount = 0;
    int m_oldpigFallLimit = 0;
    int m_moveCount = 0;
    int m_bonusPoint = 0;
    int m_minScore = 0;
    int m_middleScore = 0;
    int m_maxScore = 0;
    int m_time = 0;
    int m_posX = 0;
    int m_posY = 0;
};
