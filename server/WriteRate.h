// Write rates per player and per address: a token bucket per key, refilled at the set rate per minute.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class WriteRate {
public:
    // `perMinute` writes a minute, as a burst too; 0 lets everything through.
    explicit WriteRate(int perMinute);

    // Takes one write for the key; false when its bucket is empty.
    bool take(const std::string& key);

private:
    struct Bucket {
        double tokens = 0;
        std::chrono::steady_clock::time_point at;
    };
    void forgetFull(std::chrono::steady_clock::time_point now);

    int perMinute_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

} // namespace server
