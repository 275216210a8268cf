// GET /metrics: the Prometheus text an operator's scraper reads, served only on the address of its own.
#include <map>
#include <set>
#include <sstream>

#include "ServerFixture.h"
#include "server/Metrics.h"

namespace {

// Samples by their name and labels as written ("grumbo_requests_total{endpoint=\"x\",status=\"200\"}"); a line
// that is neither a comment nor "sample value" fails the test, as does a sample of a family with no TYPE line.
std::map<std::string, double> parseScrape(const std::string& text)
{
    std::map<std::string, double> samples;
    std::set<std::string> typed;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("# TYPE ", 0) == 0) {
            std::istringstream words(line.substr(7));
            std::string name, type;
            words >> name >> type;
            EXPECT_TRUE(type == "counter" || type == "gauge" || type == "histogram") << line;
            typed.insert(name);
            continue;
        }
        if (line.rfind("# HELP ", 0) == 0)
            continue;
        size_t space = line.rfind(' ');
        EXPECT_NE(space, std::string::npos) << line;
        if (space == std::string::npos)
            continue;
        std::string sample = line.substr(0, space);
        std::string family = sample.substr(0, sample.find('{'));
        for (const char* suffix : {"_bucket", "_sum", "_count"}) {
            std::string end = suffix;
            if (!typed.count(family) && family.size() > end.size() &&
                family.compare(family.size() - end.size(), end.size(), end) == 0)
                family.resize(family.size() - end.size());
        }
        EXPECT_TRUE(typed.count(family)) << "no TYPE for " << line;
        char* rest = nullptr;
        double value = std::strtod(line.c_str() + space + 1, &rest);
        EXPECT_EQ(*rest, '\0') << line;
        EXPECT_TRUE(samples.emplace(sample, value).second) << "twice: " << line;
    }
    return samples;
}

} // namespace

class MetricsScrape : public ServerFixture {
protected:
    void beforeRun(server::GameServer& server) override
    {
        metricsPort_ = server.bindMetrics("127.0.0.1", 0);
        ASSERT_GT(metricsPort_, 0);
    }

    std::map<std::string, double> scrape()
    {
        httplib::Client client("127.0.0.1", metricsPort_);
        auto reply = client.Get("/metrics");
        EXPECT_TRUE(reply);
        if (!reply)
            return {};
        EXPECT_EQ(reply->status, 200);
        EXPECT_EQ(reply->get_header_value("Content-Type"), "text/plain; version=0.0.4; charset=utf-8");
        return parseScrape(reply->body);
    }

    int metricsPort_ = 0;
};

TEST_F(MetricsScrape, CountsRequestsRefusalsAndTheRankIndex)
{
    int uno = registerPlayer("da", "alice");
    ASSERT_EQ(upload(uno, 1, 2, 3, 500).body, "1");
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(post("/api/get_ranking.php", "world=1&area=2&stage=3&from=0").status, 200);
    EXPECT_EQ(post("/api/nowhere.php", "").status, 404);
    EXPECT_EQ(post("/api/" + std::string(3000, 'p'), "").status, 414);
    EXPECT_EQ(get("/metrics").status, 404); // never on the players' port
    httplib::Client held("127.0.0.1", port_);
    held.set_keep_alive(true);
    ASSERT_TRUE(held.Get("/api/gettime.php"));

    std::map<std::string, double> m = scrape();
    struct Case {
        const char* sample;
        double value;
    } cases[] = {
        {"grumbo_requests_total{endpoint=\"/api/create_user.php\",status=\"200\"}", 1},
        {"grumbo_requests_total{endpoint=\"/api/score_upload.php\",status=\"200\"}", 1},
        {"grumbo_requests_total{endpoint=\"/api/get_ranking.php\",status=\"200\"}", 3},
        {"grumbo_requests_total{endpoint=\"other\",status=\"404\"}", 2}, // the path and /metrics
        {"grumbo_request_duration_seconds_count{endpoint=\"/api/get_ranking.php\"}", 3},
        {"grumbo_request_duration_seconds_bucket{endpoint=\"/api/get_ranking.php\",le=\"+Inf\"}", 3},
        {"grumbo_refusals_total{reason=\"path too long\"}", 1},
        {"grumbo_refusals_total{reason=\"header too large\"}", 0},
        {"grumbo_rank_index_rows{world=\"1\",area=\"2\",stage=\"3\"}", 1},
        {"grumbo_stage_loads_total", 1},
        {"grumbo_database_errors_total", 0},
        {"grumbo_upload_batch_size_count", 1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(m.count(c.sample)) << c.sample;
        EXPECT_EQ(m[c.sample], c.value) << c.sample;
    }
    EXPECT_GE(m["grumbo_open_connections"], 1);
    // Buckets count the requests at or under each bound: they never fall.
    double below = 0;
    for (double bound : server::Metrics::kLatencyBounds) {
        std::ostringstream le;
        le << bound;
        std::string sample =
            "grumbo_request_duration_seconds_bucket{endpoint=\"/api/get_ranking.php\",le=\"" + le.str() + "\"}";
        ASSERT_TRUE(m.count(sample)) << sample;
        EXPECT_GE(m[sample], below) << sample;
        below = m[sample];
    }
    EXPECT_LE(below, 3);

    httplib::Client client("127.0.0.1", metricsPort_);
    auto game =
        client.Post("/api/get_ranking.php", "world=1&area=2&stage=3&from=0", "application/x-www-form-urlencoded");
    ASSERT_TRUE(game);
    EXPECT_EQ(game->status, 404); // and the game's endpoints never on the metrics port
}
