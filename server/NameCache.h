// Nicknames by user number, kept in memory so a page of a hundred rows reads no hundred rows from the store.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>

namespace server {

// Follows the store's names' version like the rank index follows the stages': this process's own changes are
// applied in place, anyone else's clear the cache.
class NameCache {
public:
    using Loader = std::function<std::optional<std::string>(int64_t uno)>;

    // The player's name, from memory or read with `load` (and then kept, unless a change came meanwhile).
    std::string nameOf(int64_t uno, const Loader& load);

    // This process renamed the player and the names' version became `version`.
    void changed(int64_t uno, const std::string& name, int64_t version);

    // The stored version is `version`: a newer one than held means someone else renamed a player; answers
    // whether the cache was cleared for that.
    bool follow(int64_t version);

private:
    std::shared_mutex mutex_;
    std::unordered_map<int64_t, std::string> names_;
    int64_t version_ = -1;  // no version read yet: the first follow() sets it
};

}  // namespace server
