// What both storages share: the SQL-counted ranking forms, and opening the storage a --db value names.
#include "server/Store.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "server/PgStore.h"
#include "server/SqliteStore.h"

namespace server {

int64_t nowMicros()
{
    using namespace std::chrono;
    // Counted from the epoch, not from the start of the process, so values written by different
    // processes can be compared.
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

namespace {
// Atomic because each worker thread has its own connection and may count at the same time.
std::atomic<int64_t> reconnects{0};
} // namespace

int64_t databaseReconnects() { return reconnects.load(); }

void noteDatabaseReconnect() { ++reconnects; }

bool isPostgresUri(const std::string& where)
{
    // rfind from position 0 tests the prefix only. openStore() takes any other value for an SQLite
    // path.
    return where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0;
}

std::unique_ptr<Store> openStore(const std::string& where)
{
    if (isPostgresUri(where))
        return std::make_unique<PgStore>(where);
    return std::make_unique<SqliteStore>(where);
}

std::vector<ScoreWrite> Store::writeScores(const std::vector<ScoreUpload>& uploads)
{
    std::vector<ScoreWrite> outcomes;
    outcomes.reserve(uploads.size());
    for (const ScoreUpload& upload : uploads)
        outcomes.push_back(writeScore(upload.uno, upload.stage, upload.score));
    return outcomes;
}

std::vector<RankRow> Store::ranking(const StageKey& stage, int64_t offset, int64_t limit)
{
    std::vector<RankRow> rows = orderedRows(stage, offset, limit);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i == 0) {
            // Equal scores may begin above the page, so the first rank is counted. For scores 90,
            // 80, 80, 70 and offset 2, the rows get ranks 2 and 2 + 1 + 1 = 4.
            rows[i].rank = offset == 0 ? 1 : rankOfScore(stage, rows[i].score);
        } else {
            rows[i].rank = rows[i].score == rows[i - 1].score ? rows[i - 1].rank : offset + int64_t(i) + 1;
        }
    }
    return rows;
}

std::vector<RankRow> Store::rankingAround(const StageKey& stage, int64_t uno, int64_t count)
{
    int64_t place = position(stage, uno);
    if (place < 0)
        return {};
    int64_t above = (count - 1) / 2;
    // With count 5 and the player at place 9 of 10 rows, the offset is 7 and yields 3 rows; the
    // shift below is then 2, and places 5 to 9 are returned.
    int64_t offset = place > above ? place - above : 0;
    std::vector<RankRow> rows = ranking(stage, offset, count);
    // Near the bottom the window slides up so it still holds `count` rows where there are that many.
    if (int64_t(rows.size()) < count && offset > 0) {
        int64_t shift = std::min<int64_t>(offset, count - int64_t(rows.size()));
        rows = ranking(stage, offset - shift, count);
    }
    return rows;
}

std::optional<RankRow> Store::ownRank(const StageKey& stage, int64_t uno)
{
    auto own = scoreOf(stage, uno);
    if (!own)
        return std::nullopt;
    RankRow row{0, uno, nameOf(uno).value_or(""), own->score};
    row.rank = rankOfScore(stage, row.score);
    return row;
}

} // namespace server
