// Order-statistic trees per stage, kept in step with the stored scores through the stages' versions.
#include "server/RankIndex.h"

#include <limits>
#include <mutex>

namespace server {

struct RankIndex::Slot {
    std::shared_mutex mutex;
    bool loaded = false;
    int64_t version = 0;
    StageOrder order;
};

int64_t StageOrder::countAbove(int64_t score) const
{
    constexpr int64_t lowest = std::numeric_limits<int64_t>::min();
    return int64_t(tree_.order_of_key(Key{-score, lowest, lowest}));
}

std::optional<ScoreRow> StageOrder::find(int64_t uno) const
{
    auto found = byPlayer_.find(uno);
    if (found == byPlayer_.end())
        return std::nullopt;
    return found->second;
}

bool StageOrder::insert(const ScoreRow& row)
{
    if (!byPlayer_.emplace(row.uno, row).second)
        return false;
    tree_.insert(keyOf(row));
    return true;
}

bool StageOrder::erase(const ScoreRow& row)
{
    auto found = byPlayer_.find(row.uno);
    if (found == byPlayer_.end() || found->second.score != row.score || found->second.reached != row.reached) {
        return false;
    }
    byPlayer_.erase(found);
    return tree_.erase(keyOf(row));
}

void StageOrder::clear()
{
    tree_.clear();
    byPlayer_.clear();
}

int64_t StageOrder::placeOf(const ScoreRow& row) const { return int64_t(tree_.order_of_key(keyOf(row))); }

std::vector<RankRow> StageOrder::rows(int64_t offset, int64_t limit) const
{
    std::vector<RankRow> out;
    if (offset < 0 || offset >= size())
        return out;
    auto it = tree_.find_by_order(size_t(offset));
    for (int64_t i = 0; i < limit && it != tree_.end(); ++i, ++it) {
        int64_t score = -std::get<0>(*it);
        int64_t rank = 0;
        if (i == 0) {
            rank = countAbove(score) + 1;
        } else {
            rank = score == out.back().score ? out.back().rank : offset + i + 1;
        }
        out.push_back({rank, std::get<2>(*it), "", score});
    }
    return out;
}

RankIndex::RankIndex(Loader loader, Changes changes, bool logged)
    : loader_(std::move(loader)), changes_(std::move(changes)), logged_(logged)
{
    for (auto& slot : slots_)
        slot = std::make_unique<Slot>();
}

RankIndex::~RankIndex() = default;

StageKey RankIndex::stageAt(size_t slot)
{
    int index = int(slot);
    int areas = int(kMaxArea);
    int stages = int(kMaxStage);
    return {index / (areas * stages) + 1, index / stages % areas + 1, index % stages + 1};
}

RankIndex::Slot& RankIndex::slot(const StageKey& stage)
{
    return *slots_[size_t(((stage.world - 1) * kMaxArea + (stage.area - 1)) * kMaxStage + (stage.stage - 1))];
}

void RankIndex::read(const StageKey& stage, const std::function<void(const StageOrder&)>& read)
{
    Slot& s = slot(stage);
    for (;;) {
        {
            std::shared_lock lock(s.mutex);
            if (s.loaded) {
                read(s.order);
                return;
            }
        }
        std::unique_lock lock(s.mutex);
        if (s.loaded)
            continue;
        StageRows stored = loader_(stage);
        ++loads_;
        s.order.clear();
        s.order.byPlayer_.reserve(stored.rows.size());
        for (const ScoreRow& row : stored.rows)
            s.order.insert(row);
        s.version = stored.version;
        s.loaded = true;
    }
}

bool RankIndex::peek(const StageKey& stage, const std::function<void(const StageOrder&)>& read)
{
    Slot& s = slot(stage);
    std::shared_lock lock(s.mutex);
    if (s.loaded)
        read(s.order);
    return s.loaded;
}

ScoreWrite RankIndex::write(const StageKey& stage, const std::function<ScoreWrite()>& write)
{
    Slot& s = slot(stage);
    std::unique_lock lock(s.mutex, std::defer_lock);
    if (!logged_)
        lock.lock();
    ScoreWrite done = write();
    if (done.result != Upload::Stored)
        return done;
    if (logged_)
        lock.lock();
    // Loaded after the write, or brought past it by the log meanwhile: the order holds it already.
    if (!s.loaded || done.version <= s.version)
        return done;
    // A write right after what this order holds is applied as it is; after another process's, the log fills the gap.
    if (done.version != s.version + 1) {
        catchUp(stage, s, done.version);
        return done;
    }
    if ((done.before && !s.order.erase(*done.before)) || !s.order.insert(done.after)) {
        s.loaded = false;
        s.order.clear();
        return done;
    }
    s.version = done.version;
    return done;
}

// Called with the slot's lock held. A change that does not fit what the order holds, or a log that lacks one,
// drops the stage: it is loaded again when next asked for.
void RankIndex::catchUp(const StageKey& stage, Slot& s, int64_t version)
{
    std::optional<std::vector<ScoreChange>> changes = changes_(stage, s.version, version);
    bool fits = changes.has_value();
    for (size_t i = 0; fits && i < changes->size(); ++i) {
        const ScoreChange& change = (*changes)[i];
        if (change.before)
            fits = s.order.erase(*change.before);
        if (fits && change.after)
            fits = s.order.insert(*change.after);
    }
    if (fits) {
        s.version = version;
        return;
    }
    s.loaded = false;
    s.order.clear();
}

std::vector<StageKey> RankIndex::stagesPlacing(const std::vector<int64_t>& unos, int64_t within)
{
    std::vector<StageKey> found;
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = *slots_[i];
        std::shared_lock lock(s.mutex);
        if (!s.loaded)
            continue;
        for (int64_t uno : unos) {
            auto row = s.order.find(uno);
            if (row && s.order.placeOf(*row) < within) {
                found.push_back(stageAt(i));
                break;
            }
        }
    }
    return found;
}

std::vector<std::pair<StageKey, int64_t>> RankIndex::sizes()
{
    std::vector<std::pair<StageKey, int64_t>> found;
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = *slots_[i];
        std::shared_lock lock(s.mutex);
        if (s.loaded)
            found.emplace_back(stageAt(i), s.order.size());
    }
    return found;
}

std::vector<StageKey> RankIndex::follow(const std::vector<StageVersion>& versions)
{
    std::vector<StageKey> changed;
    for (const StageVersion& stored : versions) {
        if (stored.stage.world < 1 || stored.stage.world > kMaxWorld || stored.stage.area < 1 ||
            stored.stage.area > kMaxArea || stored.stage.stage < 1 || stored.stage.stage > kMaxStage) {
            continue;
        }
        Slot& s = slot(stored.stage);
        {
            std::shared_lock lock(s.mutex);
            if (!s.loaded || s.version >= stored.version)
                continue;
        }
        std::unique_lock lock(s.mutex);
        if (s.loaded && s.version < stored.version) {
            catchUp(stored.stage, s, stored.version);
            changed.push_back(stored.stage);
        }
    }
    return changed;
}

} // namespace server
