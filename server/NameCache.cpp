// A name read from the store is kept only if no change of any name came between the read and the keeping.
#include "server/NameCache.h"

#include <mutex>

namespace server {

std::string NameCache::nameOf(int64_t uno, const Loader& load) {
    int64_t seen = 0;
    {
        std::shared_lock lock(mutex_);
        auto found = names_.find(uno);
        if (found != names_.end()) return found->second;
        seen = version_;
    }
    std::optional<std::string> name = load(uno);
    if (!name) return "";
    std::unique_lock lock(mutex_);
    if (version_ == seen && seen >= 0) names_.emplace(uno, *name);
    return *name;
}

void NameCache::changed(int64_t uno, const std::string& name, int64_t version) {
    std::unique_lock lock(mutex_);
    if (version == version_ + 1) {
        names_[uno] = name;
    } else {
        names_.clear();
    }
    version_ = version;
}

bool NameCache::follow(int64_t version) {
    std::unique_lock lock(mutex_);
    if (version <= version_) return false;
    bool first = version_ < 0;
    names_.clear();
    version_ = version;
    return !first;
}

}  // namespace server
