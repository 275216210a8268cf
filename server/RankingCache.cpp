// Versioned reply cache: a reply is reused only while the counters it was made under are unchanged.
#include "server/RankingCache.h"

#include <mutex>

#include "server/Store.h"

namespace server {

namespace {

// Stage counters and the names counter fold into one version; both only ever grow.
uint64_t combine(uint64_t stage, uint64_t names) { return (stage << 32) ^ names; }

size_t slot(const StageKey& stage) {
    return static_cast<size_t>(((stage.world - 1) * kMaxArea + (stage.area - 1)) * kMaxStage + (stage.stage - 1));
}

}  // namespace

const std::atomic<uint64_t>& RankingCache::stageCounter(const StageKey& stage) const { return stages_[slot(stage)]; }

uint64_t RankingCache::version(const StageKey& stage) const {
    return combine(stageCounter(stage).load(), names_.load());
}

std::optional<std::string> RankingCache::find(const StageKey& stage) const {
    uint64_t current = version(stage);
    std::shared_lock lock(mutex_);
    const Entry& entry = entries_[slot(stage)];
    if (!entry.filled || entry.version != current) return std::nullopt;
    return entry.body;
}

void RankingCache::store(const StageKey& stage, uint64_t version, std::string body) {
    std::unique_lock lock(mutex_);
    entries_[slot(stage)] = {true, version, std::move(body)};
}

void RankingCache::stageChanged(const StageKey& stage) { ++stages_[slot(stage)]; }

void RankingCache::namesChanged() { ++names_; }

}  // namespace server
