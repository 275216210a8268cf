// Rankings at any depth answer what the plain SQL ordering answers, and the top-list cache is dropped only by
// changes that reach it.
#include <picojson.h>

#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "ServerFixture.h"
#include "server/Store.h"

namespace {

std::string json(const std::vector<server::RankRow>& rows)
{
    std::string out = "[";
    for (const auto& r : rows) {
        if (out.size() > 1) {
            out += ",";
        }
        out += "{\"rank\":\"" + std::to_string(r.rank) + "\",\"uno\":\"" + std::to_string(r.uno) + "\",\"name\":\"" +
            r.name + "\",\"score\":\"" + std::to_string(r.score) + "\"}";
    }
    return out + "]";
}

} // namespace

class RankingDepth : public ServerFixture {
protected:
    static constexpr int kPlayers = 400;
    std::string list(const std::string& tail)
    {
        return post("/api/get_ranking.php", "world=2&area=3&stage=4&" + tail).body;
    }
};

// The reference is the store's OFFSET and COUNT queries over the same rows, with many ties.
TEST_F(RankingDepth, PagesAroundAndOwnRankMatchTheSqlOrderingAtEveryDepth)
{
    std::mt19937 random(7);
    for (int i = 1; i <= kPlayers; ++i) {
        int uno = registerPlayer("d" + std::to_string(i), "p" + std::to_string(i));
        ASSERT_EQ(upload(uno, 2, 3, 4, long(random() % 60) * 10).body, "1");
        if (i % 7 == 0) {
            ASSERT_EQ(upload(uno, 2, 3, 4, long(random() % 60) * 10).body, "1"); // some improve
        }
    }
    auto reference = openStore();
    server::StageKey stage{2, 3, 4};
    for (int from : {0, 1, 99, 150, 299, 350, 399, 400, 1000}) {
        EXPECT_EQ(list("from=" + std::to_string(from)), json(reference->ranking(stage, from, 100))) << from;
    }
    for (int uno : {1, 2, 25, 26, 200, 374, 375, 399, 400}) {
        std::string u = std::to_string(uno);
        EXPECT_EQ(list("uno=" + u + "&my50=1"), json(reference->rankingAround(stage, uno, 50))) << uno;
        EXPECT_EQ(list("uno=" + u), json({*reference->ownRank(stage, uno)})) << uno;
    }
}

// A re-registration that changes nothing, and a rename of a player outside a top list, leave it cached.
TEST_F(RankingDepth, OnlyChangesThatReachATopListRebuildIt)
{
    for (int i = 1; i <= 120; ++i) {
        int uno = registerPlayer("d" + std::to_string(i), "p" + std::to_string(i));
        ASSERT_EQ(upload(uno, 2, 3, 4, 10'000 - i).body, "1");
    }
    auto builds = [&] { return gameServer().topListBuilds(); };
    list("from=0");
    int64_t before = builds();
    struct Case {
        const char* id;
        std::string path, body;
        bool rebuilds;
    } cases[] = {
        {"same name again", "/api/create_user.php", "name=p5&uuid=d5", false},
        {"rename outside the top", "/api/change_user.php", "name=late&uid=" + std::string("6e"), false}, // 110
        {"re-register outside the top", "/api/create_user.php", "name=later&uuid=d111", false},
        {"score on another stage", "/api/score_upload.php", "uno=3&world=1&area=1&stage=1&score=5", false},
        {"score under the own best", "/api/score_upload.php", "uno=3&world=2&area=3&stage=4&score=5", false},
        {"rename inside the top", "/api/change_user.php", "name=top&uid=5", true},
        {"re-register inside the top", "/api/create_user.php", "name=again&uuid=d7", true},
        {"a better score", "/api/score_upload.php", "uno=119&world=2&area=3&stage=4&score=20000", true},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(post(c.path, c.body).status, 200) << c.id;
        std::string top = list("from=0");
        EXPECT_EQ(builds() - before, c.rebuilds ? 1 : 0) << c.id;
        before = builds();
    }
    std::string top = list("from=0");
    EXPECT_NE(top.find("\"name\":\"top\""), std::string::npos);
    EXPECT_NE(top.find("\"name\":\"again\""), std::string::npos);
    EXPECT_EQ(top.find("{\"rank\":\"1\",\"uno\":\"119\""), 1u) << top.substr(0, 60);
}

TEST_F(RankingDepth, RequestsThatMissTogetherBuildTheListOnce)
{
    int uno = registerPlayer("d1", "p1");
    ASSERT_EQ(upload(uno, 2, 3, 4, 50).body, "1");
    int64_t before = gameServer().topListBuilds();
    std::vector<std::thread> clients;
    std::vector<std::string> bodies(16);
    for (int i = 0; i < 16; ++i) {
        clients.emplace_back([&, i] {
            httplib::Client client("127.0.0.1", port_);
            auto reply = client.Post("/api/get_ranking.php", "world=2&area=3&stage=4&from=0",
                                     "application/x-www-form-urlencoded");
            if (reply)
                bodies[size_t(i)] = reply->body;
        });
    }
    for (auto& client : clients)
        client.join();
    EXPECT_EQ(gameServer().topListBuilds() - before, 1);
    for (const auto& body : bodies)
        EXPECT_EQ(body, "[{\"rank\":\"1\",\"uno\":\"1\",\"name\":\"p1\",\"score\":\"50\"}]");
}

// Scores written by another connection (an operator command, another process) reach the lists within the
// refresh interval.
TEST_F(RankingDepth, ChangesFromAnotherProcessAreSeenWithinTheRefresh)
{
    for (int i = 1; i <= 3; ++i)
        ASSERT_EQ(upload(registerPlayer("d" + std::to_string(i), "p"), 2, 3, 4, i * 10).body, "1");
    ASSERT_NE(list("from=0").find("\"uno\":\"3\""), std::string::npos);
    ASSERT_NE(list("uno=3&my50=1").find("\"uno\":\"3\""), std::string::npos);
    auto other = openStore();
    ASSERT_EQ(other->removeScores(3), 1);
    ASSERT_EQ(other->submitScore(1, {2, 3, 4}, 99), server::Upload::Stored);
    std::string expected = "[{\"rank\":\"1\",\"uno\":\"1\",\"name\":\"p\",\"score\":\"99\"},"
                           "{\"rank\":\"2\",\"uno\":\"2\",\"name\":\"p\",\"score\":\"20\"}]";
    EXPECT_EQ(postUntil("/api/get_ranking.php", "world=2&area=3&stage=4&from=0", expected).body, expected);
    EXPECT_EQ(list("uno=3"), "[]");
    EXPECT_EQ(list("uno=2&my50=1"), expected);
    // This process's next write on the stage follows the other's, not the order it held before.
    ASSERT_EQ(upload(2, 2, 3, 4, 100).body, "1");
    EXPECT_EQ(list("from=1"), "[{\"rank\":\"2\",\"uno\":\"1\",\"name\":\"p\",\"score\":\"99\"}]");
    ASSERT_TRUE(other->rename(1, "elsewhere"));
    std::string renamed = "[{\"rank\":\"2\",\"uno\":\"1\",\"name\":\"elsewhere\",\"score\":\"99\"}]";
    EXPECT_EQ(postUntil("/api/get_ranking.php", "world=2&area=3&stage=4&from=1", renamed).body, renamed);
    EXPECT_NE(list("from=0").find("elsewhere"), std::string::npos);
    // PostgreSQL keeps each stage's latest changes, so the other's are applied and the stage is loaded once;
    // the SQLite file keeps none and the stage is loaded again.
    if (database_->postgres()) {
        EXPECT_EQ(gameServer().stageLoads(), 1);
    } else {
        EXPECT_GT(gameServer().stageLoads(), 1);
    }
}

// Another process's renames and registrations: on PostgreSQL, which logs whose names changed, only the top lists
// holding those players are built again; the SQLite file keeps no such log, so there every list is.
TEST_F(RankingDepth, AnotherProcesssRenameRebuildsOnlyTheListsItReaches)
{
    for (int i = 1; i <= 120; ++i) {
        int uno = registerPlayer("d" + std::to_string(i), "p" + std::to_string(i));
        ASSERT_EQ(upload(uno, 2, 3, 4, 10'000 - i).body, "1");
    }
    list("from=0");
    ASSERT_NE(list("from=100").find("\"name\":\"p110\""), std::string::npos); // the name is held now
    int64_t before = gameServer().topListBuilds();
    auto other = openStore();
    ASSERT_TRUE(other->rename(110, "far"));
    other->registerDevice("a-new-device", "newcomer");
    std::string below = list("from=100");
    for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
         below.find("\"far\"") == std::string::npos && std::chrono::steady_clock::now() < deadline;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        below = list("from=100");
    }
    ASSERT_NE(below.find("\"uno\":\"110\",\"name\":\"far\""), std::string::npos) << below;
    list("from=0");
    EXPECT_EQ(gameServer().topListBuilds() - before, database_->postgres() ? 0 : 1);

    ASSERT_TRUE(other->rename(5, "near"));
    std::string top = list("from=0");
    for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
         top.find("\"near\"") == std::string::npos && std::chrono::steady_clock::now() < deadline;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        top = list("from=0");
    }
    EXPECT_NE(top.find("\"uno\":\"5\",\"name\":\"near\""), std::string::npos) << top.substr(0, 400);
}
