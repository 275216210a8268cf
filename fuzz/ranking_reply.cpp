// Fuzz target: the ranking list reply. At most 100 rows, every name drawable and at most 20 characters.
#include <string>

#include "Classes/ServerReply.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string body(reinterpret_cast<const char*>(data), size);
    auto rows = ServerReply::parseRanking(body);
    FUZZ_CHECK(rows.size() <= ServerReply::kMaxRankingRows);
    for (const ServerReply::RankingRow& row : rows) {
        FUZZ_CHECK(fuzz::isDrawable(row.name, false));
        FUZZ_CHECK(fuzz::characters(row.name) <= ServerReply::kMaxNameChars);
    }
    for (const ServerReply::Row& element : ServerReply::parseList(body)) {
        for (const auto& [name, member] : element) {
            if (name.find('\0') != std::string::npos)
                continue; // looked up by C string: never a member the game reads
            ServerReply::memberInt(element, name.c_str());
            FUZZ_CHECK(ServerReply::member(element, name.c_str()) == member);
        }
    }
    return 0;
}
