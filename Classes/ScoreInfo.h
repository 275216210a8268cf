// A stored best score of one stage.
#pragma once

#include "engine/Ref.h"

class ScoreInfo : public engine::Ref {
public:
    // A record of zeros.
    static engine::RefPtr<ScoreInfo> create();

    ~ScoreInfo() override;

    // The row key in the player database.
    virtual int getNo() const { return m_no; }
    virtual void setNo(int v) { m_no = v; }
    virtual int getWorldNo() const { return m_worldNo; }
    virtual void setWorldNo(int v) { m_worldNo = v; }
    virtual int getAreaNo() const { return m_areaNo; }
    virtual void setAreaNo(int v) { m_areaNo = v; }
    virtual int getStageNo() const { return m_stageNo; }
    virtual void setStageNo(int v) { m_stageNo = v; }
    virtual int getScore() const { return m_score; }
    virtual void setScore(int v) { m_score = v; }

private:
    int m_no = 0;
    int m_worldNo = 0;
    int m_areaNo = 0;
    int m_stageNo = 0;
    int m_score = 0;
};
