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
    virtual const std::string& getName() const { return m_name; }
    virtual void setName(const std::string& v) { m_name = v; }
    // The place in the ranking (equal scores share one).
    virtual int getRank() const { return m_rank; }
    virtual void setRank(int v) { m_rank = v; }
    // The player's user number.
    virtual int getUno() const { return m_uno; }
    virtual void setUno(int v) { m_uno = v; }
    virtual int getScore() const { return m_score; }
    virtual void setScore(int v) { m_score = v; }

private:
    std::string m_name;
    int m_rank = 0;
    int m_uno = 0;
    int m_score = 0;
};
