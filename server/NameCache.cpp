// A name read from the store is kept unless that player's name changed between the read and the keeping: the drops
// of the latest renames are remembered for that, so a read goes on being kept while others rename.
#include "server/NameCache.h"

namespace server {

NameCache::NameCache(size_t capacity) : capacity_(capacity) { }

std::vector<std::string> NameCache::namesOf(const std::vector<int64_t>& unos, const Loader& load)
{
    std::vector<std::string> names(unos.size());
    std::vector<int64_t> missing;
    int64_t seen = 0;
    {
        std::lock_guard lock(mutex_);
        for (size_t i = 0; i < unos.size(); ++i) {
            auto found = byUno_.find(unos[i]);
            if (found == byUno_.end()) {
                missing.push_back(unos[i]);
                continue;
            }
            recent_.splice(recent_.begin(), recent_, found->second);
            names[i] = found->second->second;
        }
        seen = version_;
        if (!missing.empty())
            ++loads_;
    }
    if (missing.empty())
        return names;
    std::unordered_map<int64_t, std::string> loaded;
    for (auto& [uno, name] : load(missing))
        loaded.emplace(uno, std::move(name));
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < unos.size(); ++i) {
        auto found = loaded.find(unos[i]);
        if (found == loaded.end())
            continue;
        names[i] = found->second;
        if (seen >= 0 && !renamedAfter(unos[i], seen))
            keep(unos[i], found->second);
    }
    return names;
}

// After a gap (someone else's change came between) the name is dropped and the version left where it was, so the
// next follow() deals with the gap.
void NameCache::changed(int64_t uno, const std::string& name, int64_t version)
{
    std::lock_guard lock(mutex_);
    drop(uno, version);
    if (version == version_ + 1) {
        keep(uno, name);
        version_ = version;
    }
}

NameCache::Followed NameCache::follow(int64_t version, const Renamed& renamed)
{
    std::lock_guard lock(mutex_);
    Followed found;
    if (version <= version_)
        return found;
    if (version_ < 0) {
        version_ = version;
        dropsFrom_ = version;
        return found;
    }
    std::optional<std::vector<int64_t>> unos = renamed(version_, version);
    version_ = version;
    if (!unos) {
        recent_.clear();
        byUno_.clear();
        drops_.clear();
        dropsFrom_ = version;
        found.all = true;
        return found;
    }
    for (int64_t uno : *unos)
        drop(uno, version);
    found.renamed = std::move(*unos);
    return found;
}

size_t NameCache::size() const
{
    std::lock_guard lock(mutex_);
    return byUno_.size();
}

int64_t NameCache::loads() const
{
    std::lock_guard lock(mutex_);
    return loads_;
}

void NameCache::keep(int64_t uno, const std::string& name)
{
    if (capacity_ == 0)
        return;
    auto found = byUno_.find(uno);
    if (found != byUno_.end()) {
        found->second->second = name;
        recent_.splice(recent_.begin(), recent_, found->second);
        return;
    }
    recent_.emplace_front(uno, name);
    byUno_.emplace(uno, recent_.begin());
    if (recent_.size() > capacity_) {
        byUno_.erase(recent_.back().first);
        recent_.pop_back();
    }
}

void NameCache::drop(int64_t uno, int64_t version)
{
    auto found = byUno_.find(uno);
    if (found != byUno_.end()) {
        recent_.erase(found->second);
        byUno_.erase(found);
    }
    drops_.emplace_back(version, uno);
    if (drops_.size() > kRememberedDrops) {
        dropsFrom_ = drops_.front().first;
        drops_.pop_front();
    }
}

// Whether the player's name may have changed after names' version `seen`; true when that is no longer known.
bool NameCache::renamedAfter(int64_t uno, int64_t seen) const
{
    if (seen < dropsFrom_)
        return true;
    for (auto it = drops_.rbegin(); it != drops_.rend() && it->first > seen; ++it) {
        if (it->second == uno)
            return true;
    }
    return false;
}

} // namespace server
