// Order-statistic trees per stage, kept in step with the stored scores through the stages' versions.
#include "server/RankIndex.h"

#include <algorithm>
#include <limits>
#include <mutex>

namespace server {

// Keeps one ranking order per stage in step with the store. read() loads a stage on first use and
// hands out its order under a shared lock, while write() and follow() compare lane versions and
// change the order under the exclusive lock. Both go through catchUp() when versions are missing,
// which replays the store's changes or unloads the stage so that the next read() loads it afresh.
// Each slot has its own mutex guarding its loaded flag, versions and order, so work on one stage
// does not block another.
struct RankIndex::Slot {
    std::shared_mutex mutex;
    bool loaded = false;
    LaneVersions versions;
    StageOrder order;
};

int64_t StageOrder::countAbove(int64_t score) const
{
    constexpr int64_t lowest = std::numeric_limits<int64_t>::min();
    // The lowest possible time and player sort this key before every row with the same score, so
    // ties are not counted: with 500, 400, 400 stored, asking for 400 gives 1.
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
    // The map goes first because it enforces one row per player; a refused row leaves the tree
    // untouched, so both keep holding the same rows.
    if (!byPlayer_.emplace(row.uno, row).second)
        return false;
    tree_.insert(keyOf(row));
    return true;
}

bool StageOrder::erase(const ScoreRow& row)
{
    auto found = byPlayer_.find(row.uno);
    // Score and time must match too: a differing row means the order is out of step with the
    // change being applied. Nothing is altered then, so the caller can still turn to the log.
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
            // The first row may sit in the middle of a tie that began before the offset, so its
            // rank is counted from the tree rather than taken from its place.
            rank = countAbove(score) + 1;
        } else {
            // With 500, 400, 400, 300 and offset 2, the first row gets rank 2 from countAbove(),
            // and 300 gets 2 + 1 + 1 = 4, past both tied rows.
            rank = score == out.back().score ? out.back().rank : offset + i + 1;
        }
        out.push_back({rank, std::get<2>(*it), "", score});
    }
    return out;
}

RankIndex::RankIndex(Loader loader, Changes changes, bool logged, Versions versions)
    : loader_(std::move(loader)), changes_(std::move(changes)), logged_(logged), versions_(std::move(versions))
{
    for (auto& slot : slots_)
        slot = std::make_unique<Slot>();
}

// Defined here because destroying the unique_ptrs needs the complete Slot, which the header only
// declares.
RankIndex::~RankIndex() = default;

// Inverse of slot(): world 2, area 3, stage 5 is stored at (1 * 9 + 2) * 14 + 4 = 158, and 158
// gives back 158 / 126 + 1 = 2, 11 % 9 + 1 = 3 and 158 % 14 + 1 = 5.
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

// The callback runs under the slot's shared lock, so it must not call back into this index for the
// same stage. After loading, the loop starts over, since a shared_mutex cannot be downgraded and
// the stage may be dropped between the two locks.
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
        // Another thread may have loaded the stage while this one waited for the exclusive lock.
        if (s.loaded)
            continue;
        StageRows stored = loader_(stage);
        ++loads_;
        s.order.clear();
        s.order.byPlayer_.reserve(stored.rows.size());
        for (const ScoreRow& row : stored.rows)
            s.order.insert(row);
        s.versions = stored.versions;
        // Set last, so a loader that throws leaves the stage unloaded and the next read() tries
        // again.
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
    // Needs the exclusive lock even for this look, as the subscript may add the lane.
    int64_t held = s.versions[done.lane];
    // Loaded after the write, or brought past it by the log meanwhile: the order holds it already.
    if (!s.loaded || done.version <= held)
        return done;
    // A write right after what its lane holds is applied as it is when it fits; otherwise the log fills the gap,
    // in its lane or, for a player changed meanwhile through another lane, in all of them.
    if (done.version == held + 1 && (!done.before || s.order.erase(*done.before))) {
        if (s.order.insert(done.after)) {
            s.versions[done.lane] = done.version;
            return done;
        }
        // The player's old row may be erased by now, so replaying this change from the log would
        // not fit; only a fresh load restores the order.
        s.loaded = false;
        s.order.clear();
        return done;
    }
    catchUp(stage, s, storedVersions(stage, done.lane, done.version));
    return done;
}

// The stage's stored versions, at least `version` in `lane`; that lane alone when they cannot be read.
LaneVersions RankIndex::storedVersions(const StageKey& stage, int lane, int64_t version)
{
    LaneVersions found;
    if (versions_) {
        for (const StageVersion& stored : versions_()) {
            if (stored.stage.world == stage.world && stored.stage.area == stage.area &&
                stored.stage.stage == stage.stage)
                found[stored.lane] = stored.version;
        }
    }
    // The write's own lane must reach at least this write, whatever the versions read say, or
    // catchUp() could stop short of it.
    found[lane] = std::max(found[lane], version);
    return found;
}

// Called with the slot's lock held. The changes of every lane behind are applied in the order they were made; one
// that does not fit what the order holds, or a log that lacks one, drops the stage: it is loaded again when next
// asked for.
void RankIndex::catchUp(const StageKey& stage, Slot& s, const LaneVersions& versions)
{
    std::vector<ScoreChange> pending;
    bool fits = true;
    for (auto [lane, version] : versions) {
        int64_t held = s.versions[lane];
        if (version <= held)
            continue;
        std::optional<std::vector<ScoreChange>> changes = changes_(stage, lane, held, version);
        if (!changes) {
            fits = false;
            break;
        }
        pending.insert(pending.end(), changes->begin(), changes->end());
    }
    // Lanes are fetched one after another but may touch the same player: a row inserted through
    // one lane must be in place before a later change in another lane can erase it.
    std::stable_sort(pending.begin(), pending.end(),
                     [](const ScoreChange& a, const ScoreChange& b) { return a.order < b.order; });
    for (size_t i = 0; fits && i < pending.size(); ++i) {
        const ScoreChange& change = pending[i];
        // A change with both rows replaces one by the other, so the old one has to go first:
        // insert() refuses a second row of the same player.
        if (change.before)
            fits = s.order.erase(*change.before);
        if (fits && change.after)
            fits = s.order.insert(*change.after);
    }
    if (fits) {
        for (auto [lane, version] : versions)
            s.versions[lane] = std::max(s.versions[lane], version);
        return;
    }
    // Some changes may be applied already and are not undone, so the whole order goes. The old
    // versions can stay, as the next load overwrites them.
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
            // Places start at zero, so `within` 100 covers places 0 to 99. One such player is
            // enough to list the stage.
            if (row && s.order.placeOf(*row) < within) {
                found.push_back(stageAt(i));
                break;
            }
        }
    }
    return found;
}

// Slots are locked one at a time, so the sizes are not a snapshot of a single moment across
// stages.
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
    // Gathers the run of neighbouring entries for one stage, so catchUp() gets its lanes together
    // and can order their changes across lanes.
    for (size_t first = 0, end = 0; first < versions.size(); first = end) {
        const StageKey stage = versions[first].stage;
        LaneVersions stored;
        for (end = first; end < versions.size() && versions[end].stage.world == stage.world &&
             versions[end].stage.area == stage.area && versions[end].stage.stage == stage.stage;
             ++end) {
            stored[versions[end].lane] = versions[end].version;
        }
        // slot() does no range check, so a stage outside the grid must be skipped before its index
        // is computed.
        if (stage.world < 1 || stage.world > kMaxWorld || stage.area < 1 || stage.area > kMaxArea || stage.stage < 1 ||
            stage.stage > kMaxStage) {
            continue;
        }
        Slot& s = slot(stage);
        auto behind = [&] {
            if (!s.loaded)
                return false;
            for (auto [lane, version] : stored) {
                // Uses find() because this also runs under the shared lock, where adding a lane
                // would race with readers. A lane not held counts as 0, so a stored version 1
                // there is already newer.
                auto held = s.versions.find(lane);
                if (version > (held == s.versions.end() ? 0 : held->second))
                    return true;
            }
            return false;
        };
        {
            std::shared_lock lock(s.mutex);
            if (!behind())
                continue;
        }
        std::unique_lock lock(s.mutex);
        // Checked again because a write or another follow() may have caught up or dropped the
        // stage between the two locks.
        if (behind()) {
            catchUp(stage, s, stored);
            changed.push_back(stage);
        }
    }
    return changed;
}

} // namespace server
