// A stored best score of one stage.
#pragma once

#include "engine/Ref.h"

class ScoreInfo : public engine::Ref {
public:
    // A record of zeros.
    static engine::RefPtr<ScoreInfo> create();

    ~ScoreInfo() override;

    // The row key in the player database.
    virtual int getNo() const { return no_; }
    virtual void setNo(int v) { no_ = v; }
    virtual int getWorldNo() const { return worldNo_; }
    virtual void setWorldNo(int v) { worldNo_ = v; }
    virtual int getAreaNo() const { return areaNo_; }
    virtual void setAreaNo(int v) { areaNo_ = v; }
    virtual int getStageNo() const { return stageNo_; }
    virtual void setStageNo(int v) { stageNo_ = v; }
    virtual int getScore() const { return score_; }
    virtual void setScore(int v) { score_ = v; }

private:
    int no_ = 0;
    int worldNo_ = 0;
    int areaNo_ = 0;
    int stageNo_ = 0;
    int score_ = 0;
};
