// One row of a stage ranking: place, player number, nickname and best score.
#pragma once

#include <string>
#include <vector>

#include "engine/Ref.h"

class RankingInfo : public engine::Ref {
public:
    // A record of zeros and an empty name.
    static engine::RefPtr<RankingInfo> create();
    // The rows of a ranking list reply in the order the server sent them (none for anything but a list).
    static std::vector<engine::RefPtr<RankingInfo>> fromReply(const std::string& body);

    ~RankingInfo() override;

    // The nickname, safe to draw.
    virtual const std::string& getName() const { return name_; }
    virtual void setName(const std::string& v) { name_ = v; }
    // The place in the ranking (equal scores share one).
    virtual int getRank() const { return rank_; }
    virtual void setRank(int v) { rank_ = v; }
    // The player's user number.
    virtual int getUno() const { return uno_; }
    virtual void setUno(int v) { uno_ = v; }
    virtual int getScore() const { return score_; }
    virtual void setScore(int v) { score_ = v; }

private:
    std::string name_;
    int rank_ = 0;
    int uno_ = 0;
    int score_ = 0;
};
