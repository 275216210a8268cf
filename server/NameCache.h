// Nicknames by user number, kept in memory so a page of a hundred rows reads no hundred rows from the store.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace server {

// Follows the store's names' version like the rank index follows the stages': this process's own change is applied
// in place when it comes right after what the cache holds; anyone else's drop the names they changed, read from the
// store's log of them, or the whole cache where the store keeps no such log.
class NameCache {
public:
    using Loader = std::function<std::optional<std::string>(int64_t uno)>;
    // The players renamed after one names' version up to another; nullopt when not all are known.
    using Renamed = std::function<std::optional<std::vector<int64_t>>(int64_t after, int64_t upTo)>;

    // What a follow() found: every name may have changed, or those of the players listed.
    struct Followed {
        bool all = false;
        std::vector<int64_t> renamed;
    };

    // The player's name, from memory or read with `load` (and then kept, unless a change came meanwhile).
    std::string nameOf(int64_t uno, const Loader& load);

    // This process renamed the player and the names' version became `version`.
    void changed(int64_t uno, const std::string& name, int64_t version);

    // The stored version is `version`: a newer one than held means someone else renamed players.
    Followed follow(int64_t version, const Renamed& renamed);

private:
    std::shared_mutex mutex_;
    std::unordered_map<int64_t, std::string> names_;
    int64_t version_ = -1; // no version read yet: the first follow() sets it
};

} // namespace server
