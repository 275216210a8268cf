// Ranking rows built from the server's list replies.
#include "Classes/RankingInfo.h"

#include "Classes/ServerReply.h"

// Turns a ranking reply into reference-counted rows: ServerReply parses the body, and fromReply
// copies each parsed row into a fresh record in the same order. A body that yields no rows gives
// an empty vector.
engine::RefPtr<RankingInfo> RankingInfo::create() { return engine::RefPtr<RankingInfo>(new RankingInfo()); }

std::vector<engine::RefPtr<RankingInfo>> RankingInfo::fromReply(const std::string& body)
{
    std::vector<engine::RefPtr<RankingInfo>> rows;
    for (const ServerReply::RankingRow& row : ServerReply::parseRanking(body)) {
        engine::RefPtr<RankingInfo> info = create();
        info->setRank(row.rank);
        info->setUno(row.uno);
        info->setScore(row.score);
        info->setName(row.name);
        rows.push_back(info);
    }
    return rows;
}

RankingInfo::~RankingInfo() = default;
