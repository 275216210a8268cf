// What one server process has done, as counters and histograms, written in the Prometheus text format for an
// operator's scraper.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace server {

class Metrics {
public:
    // The endpoints counted by name; requests to any other path count as "other".
    explicit Metrics(std::vector<std::string> endpoints);

    // The endpoint's index for request(), or the index of "other".
    int endpointOf(std::string_view path) const;

    // One reply: its endpoint, its status and how long the handler took.
    void request(int endpoint, int status, double seconds);

    // A request or a connection the HTTP layer refused, by the reason of its reply ("header too large").
    void refusal(std::string_view reason);

    // A request that failed because the database did.
    void databaseError() { ++databaseErrors_; }

    // Uploads committed together in one transaction.
    void batch(int64_t uploads);

    // The text of every counter, followed by `gauges` (lines the caller wrote in the same format).
    std::string text(const std::string& gauges) const;

    // Histogram bounds in seconds.
    static constexpr std::array<double, 14> kLatencyBounds = {0.0001, 0.00025, 0.0005, 0.001, 0.0025, 0.005, 0.01,
                                                              0.025,  0.05,    0.1,    0.25,  0.5,    1,     2.5};
    static constexpr std::array<double, 10> kBatchBounds = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512};

private:
    // Every status the server answers; anything else would count under the last slot.
    static constexpr std::array<int, 14> kStatuses = {200, 400, 403, 404, 405, 408, 413,
                                                      414, 415, 429, 431, 500, 501, 503};
    static constexpr std::array<const char*, 12> kRefusals = {"header too large",
                                                              "too many header fields",
                                                              "path too long",
                                                              "body too large",
                                                              "compressed bodies are refused",
                                                              "transfer coding not supported",
                                                              "request timed out",
                                                              "malformed request",
                                                              "too many connections",
                                                              "too many connections from this address",
                                                              "closed under pressure",
                                                              "other"};

    template <size_t N> struct Histogram {
        std::array<std::atomic<uint64_t>, N + 1> buckets{}; // the last one is +Inf
        std::atomic<uint64_t> count{0};
        std::atomic<uint64_t> sumMicros{0};
    };
    struct Endpoint {
        std::string name;
        std::array<std::atomic<uint64_t>, kStatuses.size() + 1> byStatus{};
        Histogram<kLatencyBounds.size()> latency;
    };

    std::vector<std::unique_ptr<Endpoint>> endpoints_;
    std::array<std::atomic<uint64_t>, kRefusals.size()> refusals_{};
    std::atomic<uint64_t> databaseErrors_{0};
    Histogram<kBatchBounds.size()> batches_;
};

} // namespace server
