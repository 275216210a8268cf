// Counters are relaxed atomics bumped on the request path; a scrape reads them one by one, so a scrape taken while
// requests run may see a count and its histogram a request apart, as Prometheus clients allow.
#include "server/Metrics.h"

#include <algorithm>
#include <cstdio>

namespace server {

namespace {

// Counts replies, refusals and upload batches, and renders the totals as Prometheus text. A path
// goes through endpointOf to get an index, which request() takes with the status and duration;
// refusal() and batch() feed their own counters. The endpoint list is filled in the constructor
// and never resized later, so the counting methods and text() can index it without a lock.
std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// Goes before the samples of a metric, once per name, even when no sample follows.
void header(std::string& out, const char* name, const char* type, const char* help)
{
    out += "# HELP ";
    out += name;
    out += ' ';
    out += help;
    out += "\n# TYPE ";
    out += name;
    out += ' ';
    out += type;
    out += '\n';
}

// Finds the first bound not below the value, so a value equal to a bound falls in that bucket, as
// "le" requires. With kBatchBounds, 3 and 4 both give index 2, and 513 gives 10, the +Inf slot.
template <size_t N> size_t bucketOf(const std::array<double, N>& bounds, double value)
{
    return size_t(std::lower_bound(bounds.begin(), bounds.end(), value) - bounds.begin());
}

} // namespace

Metrics::Metrics(std::vector<std::string> endpoints)
{
    // Must stay last: endpointOf falls back to the last index.
    endpoints.push_back("other");
    for (std::string& name : endpoints) {
        // Held by pointer because the atomics inside an Endpoint can be neither copied nor moved
        // when the vector grows.
        endpoints_.push_back(std::make_unique<Endpoint>());
        endpoints_.back()->name = std::move(name);
    }
}

int Metrics::endpointOf(std::string_view path) const
{
    for (size_t i = 0; i + 1 < endpoints_.size(); ++i) {
        if (endpoints_[i]->name == path)
            return int(i);
    }
    return int(endpoints_.size() - 1);
}

void Metrics::request(int endpoint, int status, double seconds)
{
    // An index past the end counts under "other", a negative one under the first endpoint.
    Endpoint& e = *endpoints_[size_t(std::clamp(endpoint, 0, int(endpoints_.size()) - 1))];
    // An unlisted status such as 204 makes find return end(), so the slot is 14, the extra one in
    // byStatus.
    size_t slot = size_t(std::find(kStatuses.begin(), kStatuses.end(), status) - kStatuses.begin());
    e.byStatus[slot].fetch_add(1, std::memory_order_relaxed);
    e.latency.buckets[bucketOf(kLatencyBounds, seconds)].fetch_add(1, std::memory_order_relaxed);
    e.latency.count.fetch_add(1, std::memory_order_relaxed);
    // Kept as whole microseconds, 0.5 s adding 500000. The max matters because converting a
    // negative double to an unsigned type is undefined.
    e.latency.sumMicros.fetch_add(uint64_t(std::max(0.0, seconds) * 1e6), std::memory_order_relaxed);
}

void Metrics::refusal(std::string_view reason)
{
    // The search stops before the final "other", so an unknown reason lands on that slot.
    size_t slot = size_t(std::find(kRefusals.begin(), kRefusals.end() - 1, reason) - kRefusals.begin());
    refusals_[slot].fetch_add(1, std::memory_order_relaxed);
}

void Metrics::batch(int64_t uploads)
{
    batches_.buckets[bucketOf(kBatchBounds, double(uploads))].fetch_add(1, std::memory_order_relaxed);
    batches_.count.fetch_add(1, std::memory_order_relaxed);
    // Here sumMicros holds a plain number of uploads, which is why text() prints it undivided.
    batches_.sumMicros.fetch_add(uint64_t(uploads), std::memory_order_relaxed);
}

std::string Metrics::text(const std::string& gauges) const
{
    std::string out;
    header(out, "grumbo_requests_total", "counter",
           "Replies by endpoint and status, refusals of the HTTP layer apart.");
    for (const auto& e : endpoints_) {
        for (size_t i = 0; i < e->byStatus.size(); ++i) {
            uint64_t n = e->byStatus[i].load(std::memory_order_relaxed);
            if (n == 0)
                continue;
            std::string status = i < kStatuses.size() ? std::to_string(kStatuses[i]) : "other";
            out += "grumbo_requests_total{endpoint=\"" + e->name + "\",status=\"" + status + "\"} " +
                std::to_string(n) + "\n";
        }
    }
    header(out, "grumbo_request_duration_seconds", "histogram", "Time from a whole request to its reply, by endpoint.");
    for (const auto& e : endpoints_) {
        uint64_t count = e->latency.count.load(std::memory_order_relaxed);
        if (count == 0)
            continue;
        // Buckets are stored singly but Prometheus expects running totals: stored 2, 0, 3 are
        // written as 2, 2, 5.
        uint64_t below = 0;
        std::string label = "grumbo_request_duration_seconds_bucket{endpoint=\"" + e->name + "\",le=\"";
        for (size_t i = 0; i < kLatencyBounds.size(); ++i) {
            below += e->latency.buckets[i].load(std::memory_order_relaxed);
            out += label + number(kLatencyBounds[i]) + "\"} " + std::to_string(below) + "\n";
        }
        below += e->latency.buckets[kLatencyBounds.size()].load(std::memory_order_relaxed);
        out += label + "+Inf\"} " + std::to_string(below) + "\n";
        out += "grumbo_request_duration_seconds_sum{endpoint=\"" + e->name + "\"} " +
            number(double(e->latency.sumMicros.load(std::memory_order_relaxed)) / 1e6) + "\n";
        // Uses the bucket total rather than the separate count, so it equals the +Inf line even
        // while requests run.
        out += "grumbo_request_duration_seconds_count{endpoint=\"" + e->name + "\"} " + std::to_string(below) + "\n";
    }
    header(out, "grumbo_refusals_total", "counter", "Requests and connections the HTTP layer refused, by reason.");
    for (size_t i = 0; i < kRefusals.size(); ++i) {
        out += "grumbo_refusals_total{reason=\"" + std::string(kRefusals[i]) + "\"} " +
            std::to_string(refusals_[i].load(std::memory_order_relaxed)) + "\n";
    }
    header(out, "grumbo_database_errors_total", "counter", "Requests that failed because the database did.");
    out += "grumbo_database_errors_total " + std::to_string(databaseErrors_.load(std::memory_order_relaxed)) + "\n";
    header(out, "grumbo_upload_batch_size", "histogram", "Uploads committed together in one transaction.");
    uint64_t below = 0;
    for (size_t i = 0; i < kBatchBounds.size(); ++i) {
        below += batches_.buckets[i].load(std::memory_order_relaxed);
        out +=
            "grumbo_upload_batch_size_bucket{le=\"" + number(kBatchBounds[i]) + "\"} " + std::to_string(below) + "\n";
    }
    below += batches_.buckets[kBatchBounds.size()].load(std::memory_order_relaxed);
    out += "grumbo_upload_batch_size_bucket{le=\"+Inf\"} " + std::to_string(below) + "\n";
    out += "grumbo_upload_batch_size_sum " + std::to_string(batches_.sumMicros.load(std::memory_order_relaxed)) + "\n";
    out += "grumbo_upload_batch_size_count " + std::to_string(below) + "\n";
    // Appended unchanged, so the caller supplies complete lines.
    out += gauges;
    return out;
}

} // namespace server
