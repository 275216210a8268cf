// Versioned reply cache: a reply is reused only while the counter it was made under is unchanged.
#include "server/RankingCache.h"

#include "server/Store.h"

namespace server {

namespace {

// Holds one finished reply per stage beside a counter that changes raise; get() serves the reply
// while the two versions agree and otherwise rebuilds it under that stage's build mutex.
size_t slot(const StageKey& stage)
{
    return static_cast<size_t>(((stage.world - 1) * kMaxArea + (stage.area - 1)) * kMaxStage + (stage.stage - 1));
}

} // namespace

uint64_t RankingCache::version(const StageKey& stage) const { return stages_[slot(stage)].load(); }

std::optional<std::string> RankingCache::find(const StageKey& stage) const
{
    uint64_t current = version(stage);
    std::shared_lock lock(mutex_);
    const Entry& entry = entries_[slot(stage)];
    if (!entry.filled || entry.version != current)
        return std::nullopt;
    return entry.body;
}

void RankingCache::store(const StageKey& stage, uint64_t version, std::string body)
{
    std::unique_lock lock(mutex_);
    entries_[slot(stage)] = {true, version, std::move(body)};
}

std::string RankingCache::get(const StageKey& stage, const std::function<std::string()>& build)
{
    if (auto cached = find(stage))
        return *cached;
    std::lock_guard building(builds_[slot(stage)]);
    // Threads that waited for the build mutex find the first one's reply here instead of building
    // again.
    if (auto cached = find(stage))
        return *cached;
    // Read before building: if the counter goes from 4 to 5 meanwhile, the reply is stored under 4
    // and find() rejects it.
    uint64_t made = version(stage);
    std::string body = build();
    store(stage, made, body);
    return body;
}

void RankingCache::stageChanged(const StageKey& stage) { ++stages_[slot(stage)]; }

void RankingCache::allChanged()
{
    for (auto& counter : stages_)
        ++counter;
}

} // namespace server
