// A name read from the store is kept only if no change of any name came between the read and the keeping.
#include "server/NameCache.h"

#include <mutex>

namespace server {

std::string NameCache::nameOf(int64_t uno, const Loader& load)
{
    int64_t seen = 0;
    {
        std::shared_lock lock(mutex_);
        auto found = names_.find(uno);
        if (found != names_.end())
            return found->second;
        seen = version_;
    }
    std::optional<std::string> name = load(uno);
    if (!name)
        return "";
    std::unique_lock lock(mutex_);
    if (version_ == seen && seen >= 0)
        names_.emplace(uno, *name);
    return *name;
}

// After a gap (someone else's change came between) the name is dropped and the version left where it was, so the
// next follow() deals with the gap.
void NameCache::changed(int64_t uno, const std::string& name, int64_t version)
{
    std::unique_lock lock(mutex_);
    if (version == version_ + 1) {
        names_[uno] = name;
        version_ = version;
    } else {
        names_.erase(uno);
    }
}

NameCache::Followed NameCache::follow(int64_t version, const Renamed& renamed)
{
    std::unique_lock lock(mutex_);
    Followed found;
    if (version <= version_)
        return found;
    if (version_ < 0) {
        version_ = version;
        return found;
    }
    std::optional<std::vector<int64_t>> unos = renamed(version_, version);
    version_ = version;
    if (!unos) {
        names_.clear();
        found.all = true;
        return found;
    }
    for (int64_t uno : *unos)
        names_.erase(uno);
    found.renamed = std::move(*unos);
    return found;
}

} // namespace server
