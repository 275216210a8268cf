// Token buckets; full ones are forgotten when the table grows, so its size follows the active writers.
#include "server/WriteRate.h"

#include <algorithm>

namespace server {

namespace {

constexpr size_t kSweepAt = 50'000;

} // namespace

WriteRate::WriteRate(int perMinute) : perMinute_(perMinute) { }

bool WriteRate::take(const std::string& key)
{
    if (perMinute_ <= 0)
        return true;
    auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(mutex_);
    // The sweep runs before the lookup, since an erase after it could invalidate the slot taken
    // below.
    if (buckets_.size() >= kSweepAt)
        forgetFull(now);
    // A new key starts with a full bucket; an existing one is left as it is. At 60 a minute, an
    // emptied bucket holds 0.5 tokens after half a second and refuses, and 1 after a second.
    auto [slot, added] = buckets_.try_emplace(key, Bucket{double(perMinute_), now});
    Bucket& bucket = slot->second;
    double minutes = std::chrono::duration<double>(now - bucket.at).count() / 60.0;
    bucket.tokens = std::min(double(perMinute_), bucket.tokens + minutes * perMinute_);
    bucket.at = now;
    if (bucket.tokens < 1.0)
        return false;
    bucket.tokens -= 1.0;
    return true;
}

void WriteRate::forgetFull(std::chrono::steady_clock::time_point now)
{
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        double minutes = std::chrono::duration<double>(now - it->second.at).count() / 60.0;
        // Forgetting a full bucket loses nothing, as take() would create it again just as full.
        if (it->second.tokens + minutes * perMinute_ >= perMinute_) {
            it = buckets_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace server
