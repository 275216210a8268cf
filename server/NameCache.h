// Nicknames by user number, kept in memory so a page of a hundred rows reads no hundred rows from the store.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace server {

// The names used most recently, up to a set number, following the store's names' version like the rank index
// follows the stages': this process's own change is applied in place when it comes right after what the cache
// holds; anyone else's drop the names they changed, read from the store's log of them, or the whole cache where the
// store keeps no such log. Only the renamed players' names are dropped, so other players' renames never cool it.
class NameCache {
public:
    using Loader = std::function<std::vector<std::pair<int64_t, std::string>>(const std::vector<int64_t>& unos)>;
    // The players renamed after one names' version up to another; nullopt when not all are known.
    using Renamed = std::function<std::optional<std::vector<int64_t>>(int64_t after, int64_t upTo)>;

    // What a follow() found: every name may have changed, or those of the players listed.
    struct Followed {
        bool all = false;
        std::vector<int64_t> renamed;
    };

    // Holds at most `capacity` names.
    explicit NameCache(size_t capacity);

    // The players' names in order ("" for no such player): from memory, the others read with one call of `load`
    // and then kept, unless one of them was renamed meanwhile.
    std::vector<std::string> namesOf(const std::vector<int64_t>& unos, const Loader& load);

    // This process renamed the player and the names' version became `version`.
    void changed(int64_t uno, const std::string& name, int64_t version);

    // The stored version is `version`: a newer one than held means someone else renamed players.
    Followed follow(int64_t version, const Renamed& renamed);

    // Names held now.
    size_t size() const;

    // Calls of a loader so far.
    int64_t loads() const;

    // How many renames are remembered for reads that were under way meanwhile.
    static constexpr size_t kRememberedDrops = 10'000;

private:
    void keep(int64_t uno, const std::string& name);
    void drop(int64_t uno, int64_t version);
    bool renamedAfter(int64_t uno, int64_t seen) const;

    mutable std::mutex mutex_;
    size_t capacity_;
    std::list<std::pair<int64_t, std::string>> recent_; // most recently used first
    std::unordered_map<int64_t, std::list<std::pair<int64_t, std::string>>::iterator> byUno_;
    std::deque<std::pair<int64_t, int64_t>> drops_; // (version, uno) of the latest drops, oldest first
    int64_t dropsFrom_ = -1;                        // every drop after this version is in drops_
    int64_t version_ = -1;                          // no version read yet: the first follow() sets it
    int64_t loads_ = 0;
};

} // namespace server
