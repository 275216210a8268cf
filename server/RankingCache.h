// Finished top-of-stage replies, kept until that stage's top changes.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>

#include "server/Rules.h"

namespace server {

struct StageKey;

// Shared by all worker threads. A reply is reused only while the stage's counter is what it was when the reply
// was made; every change that can alter the stage's top (a score there, a name in it, a reload) raises it.
class RankingCache {
public:
    // The version a reply computed from now on will carry; read it before querying.
    uint64_t version(const StageKey& stage) const;

    // The cached top-of-stage reply, when nothing changed since it was made.
    std::optional<std::string> find(const StageKey& stage) const;

    // Keeps a reply made while `version` was current.
    void store(const StageKey& stage, uint64_t version, std::string body);

    // The cached reply, or the one `build` makes; requests that miss together wait for one build.
    std::string get(const StageKey& stage, const std::function<std::string()>& build);

    // Called after something on the stage's top may have changed.
    void stageChanged(const StageKey& stage);

    // Called when every stage may have changed.
    void allChanged();

private:
    static constexpr size_t kStages = kMaxWorld * kMaxArea * kMaxStage;
    struct Entry {
        bool filled = false;
        uint64_t version = 0;
        std::string body;
    };

    std::array<std::atomic<uint64_t>, kStages> stages_{};
    mutable std::shared_mutex mutex_;
    std::array<Entry, kStages> entries_;
    std::array<std::mutex, kStages> builds_;
};

} // namespace server
