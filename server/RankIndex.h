// Each stage's ranking order in memory with subtree sizes: the place of a score and the rows at any depth are
// found in logarithmic time, where SQL would count or skip every row before them.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include "server/Rules.h"
#include "server/Store.h"

namespace server {

// The ranking order of one stage, read while its lock is held.
class StageOrder {
public:
    // Scores strictly above `score`: one less than the rank of anyone holding it.
    int64_t countAbove(int64_t score) const;

    // Zero-based place of a stored row.
    int64_t placeOf(const ScoreRow& row) const;

    // Up to `limit` rows from place `offset`, with their shared ranks (names left empty).
    std::vector<RankRow> rows(int64_t offset, int64_t limit) const;

    int64_t size() const { return int64_t(tree_.size()); }

    // The player's row on this stage, from memory.
    std::optional<ScoreRow> find(int64_t uno) const;

private:
    friend class RankIndex;
    // False when the order holds a row of the player already.
    bool insert(const ScoreRow& row);
    // False when the order does not hold exactly this row.
    bool erase(const ScoreRow& row);
    void clear();

    using Key = std::tuple<int64_t, int64_t, int64_t>; // -score, reached, uno
    using Tree = __gnu_pbds::tree<Key, __gnu_pbds::null_type, std::less<Key>, __gnu_pbds::rb_tree_tag,
                                  __gnu_pbds::tree_order_statistics_node_update>;
    static Key keyOf(const ScoreRow& row) { return {-row.score, row.reached, row.uno}; }

    Tree tree_;
    std::unordered_map<int64_t, ScoreRow> byPlayer_;
};

// The orders of all stages of this process. A stage is loaded from the store when first asked for and follows every
// change of it, this process's and any other's: through the store's change log where it keeps one, otherwise by
// being dropped and loaded again.
class RankIndex {
public:
    using Loader = std::function<StageRows(const StageKey&)>;
    using Changes =
        std::function<std::optional<std::vector<ScoreChange>>(const StageKey&, int lane, int64_t after, int64_t upTo)>;
    using Versions = std::function<std::vector<StageVersion>()>;
    // `logged` tells whether the store keeps a log of changes for `changes` to read; `versions`, when given, reads
    // the stored versions for a write that does not fit what the order holds.
    RankIndex(Loader loader, Changes changes, bool logged, Versions versions = nullptr);
    ~RankIndex();

    // Calls `read` with the stage's order, loaded and held steady against this process's writes.
    void read(const StageKey& stage, const std::function<void(const StageOrder&)>& read);

    // Calls `read` only when the stage is loaded already; answers whether it was.
    bool peek(const StageKey& stage, const std::function<void(const StageOrder&)>& read);

    // Calls `write`, which stores a score, and applies what it changed. Without a change log the write is made
    // while no one reads the stage, so this process's writes arrive in order; with one, readers go on meanwhile
    // and writes that arrive out of order are put in order from the log.
    ScoreWrite write(const StageKey& stage, const std::function<ScoreWrite()>& write);

    // Brings every loaded stage with a lane whose stored version is newer than what it holds up to those versions
    // (or drops it); answers the stages that changed. A stage's lanes come together.
    std::vector<StageKey> follow(const std::vector<StageVersion>& versions);

    // The loaded stages where one of the players holds a place under `within`.
    std::vector<StageKey> stagesPlacing(const std::vector<int64_t>& unos, int64_t within);

    // The loaded stages and the scores each holds.
    std::vector<std::pair<StageKey, int64_t>> sizes();

    // Stages loaded from the store so far, first loads included.
    int64_t loads() const { return loads_.load(); }

private:
    struct Slot;
    Slot& slot(const StageKey& stage);
    static StageKey stageAt(size_t slot);
    void catchUp(const StageKey& stage, Slot& s, const LaneVersions& versions);
    LaneVersions storedVersions(const StageKey& stage, int lane, int64_t version);

    Loader loader_;
    Changes changes_;
    bool logged_;
    Versions versions_;
    std::atomic<int64_t> loads_{0};
    std::array<std::unique_ptr<Slot>, kMaxWorld * kMaxArea * kMaxStage> slots_;
};

} // namespace server
