// Finished top-of-stage replies, kept until a score on that stage or any nickname changes.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <shared_mutex>
#include <string>

#include "server/Rules.h"

namespace server {

struct StageKey;

// Shared by all worker threads. Valid for one server process per database file: changes made by
// another process writing scores to the same file are not seen until this process writes too.
class RankingCache {
public:
    // The version a reply computed from now on will carry; read it before querying.
    uint64_t version(const StageKey& stage) const;

    // The cached top-of-stage reply, when nothing changed since it was made.
    std::optional<std::string> find(const StageKey& stage) const;

    // Keeps a reply made while `version` was current.
    void store(const StageKey& stage, uint64_t version, std::string body);

    // Called after a score on the stage changed.
    void stageChanged(const StageKey& stage);

    // Called after a nickname changed: names show on every stage.
    void namesChanged();

private:
    static constexpr size_t kStages = kMaxWorld * kMaxArea * kMaxStage;
    struct Entry {
        bool filled = false;
        uint64_t version = 0;
        std::string body;
    };
    const std::atomic<uint64_t>& stageCounter(const StageKey& stage) const;

    std::array<std::atomic<uint64_t>, kStages> stages_{};
    std::atomic<uint64_t> names_{0};
    mutable std::shared_mutex mutex_;
    std::array<Entry, kStages> entries_;
};

}  // namespace server
