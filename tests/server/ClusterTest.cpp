// Three server processes on one database, as behind a load balancer: what one is told, the others answer within
// their refresh; a gift goes out once whichever process a request reaches; a process killed under load has lost
// none of the writes it acknowledged.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

#include "ServerProcess.h"
#include "TestDatabase.h"
#include "server/Store.h"

namespace {

std::string post(httplib::Client& client, const std::string& path, const std::string& body)
{
    auto reply = client.Post(path.c_str(), body, "application/x-www-form-urlencoded");
    return reply ? reply->body : "(no reply)";
}

} // namespace

class Cluster : public ::testing::Test {
protected:
    static constexpr int kProcesses = 3;

    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() / ("grumbo-cluster-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        database_ = std::make_unique<TestDatabase>(dir_);
        REQUIRE_TEST_DATABASE(*database_);
        for (int i = 0; i < kProcesses; ++i) {
            servers_.push_back(std::make_unique<ServerProcess>(
                database_->uri(),
                std::vector<std::string>{"--threads", "4", "--player-writes-per-minute", "0",
                                         "--address-writes-per-minute", "0", "--metrics-listen", "127.0.0.1:0",
                                         "--name-cache", "120"}));
            ASSERT_GT(servers_.back()->port(), 0) << "server " << i << " did not start";
            clients_.push_back(servers_.back()->client());
        }
    }

    void TearDown() override
    {
        clients_.clear();
        servers_.clear();
        database_.reset();
        std::filesystem::remove_all(dir_);
    }

    std::string post(int server, const std::string& path, const std::string& body)
    {
        return ::post(*clients_[size_t(server)], path, body);
    }

    // Asks one process until it answers `expected` or two seconds pass: another process's change arrives within
    // the 50 ms refresh, on a loaded machine a little later.
    std::string postUntil(int server, const std::string& path, const std::string& body, const std::string& expected)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        std::string reply = post(server, path, body);
        while (reply != expected && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            reply = post(server, path, body);
        }
        return reply;
    }

    std::string command(const std::string& arguments)
    {
        Outcome outcome = runServerCommand("--db '" + database_->uri() + "' " + arguments);
        EXPECT_EQ(outcome.code, 0) << arguments << ": " << outcome.output;
        return outcome.output;
    }

    std::filesystem::path dir_;
    std::unique_ptr<TestDatabase> database_;
    std::vector<std::unique_ptr<ServerProcess>> servers_;
    std::vector<std::unique_ptr<httplib::Client>> clients_;
};

TEST_F(Cluster, EveryProcessAnswersWhatAnyWasTold)
{
    const std::string top = "world=1&area=1&stage=1&from=0";
    std::vector<int> players;
    for (int i = 0; i < 4; ++i) {
        players.push_back(std::atoi(
            post(i % kProcesses, "/api/create_user.php", "name=p" + std::to_string(i) + "&uuid=d" + std::to_string(i))
                .c_str()));
    }
    ASSERT_EQ(players, (std::vector<int>{1, 2, 3, 4}));
    for (int s = 0; s < kProcesses; ++s)
        ASSERT_EQ(post(s, "/api/get_ranking.php", top), "[]"); // cached empty
    ASSERT_EQ(post(0, "/api/score_upload.php", "uno=1&world=1&area=1&stage=1&score=50"), "1");
    ASSERT_EQ(post(1, "/api/score_upload.php", "uno=2&world=1&area=1&stage=1&score=70"), "1");
    ASSERT_EQ(post(2, "/api/score_upload.php", "uno=3&world=1&area=1&stage=1&score=70"), "1");
    ASSERT_EQ(post(1, "/api/score_upload.php", "uno=4&world=1&area=1&stage=1&score=90"), "1");
    ASSERT_EQ(post(0, "/api/change_user.php", "name=renamed&uid=2"), "1");
    const std::string expected = "[{\"rank\":\"1\",\"uno\":\"4\",\"name\":\"p3\",\"score\":\"90\"},"
                                 "{\"rank\":\"2\",\"uno\":\"2\",\"name\":\"renamed\",\"score\":\"70\"},"
                                 "{\"rank\":\"2\",\"uno\":\"3\",\"name\":\"p2\",\"score\":\"70\"},"
                                 "{\"rank\":\"4\",\"uno\":\"1\",\"name\":\"p0\",\"score\":\"50\"}]";
    for (int s = 0; s < kProcesses; ++s) {
        EXPECT_EQ(postUntil(s, "/api/get_ranking.php", top, expected), expected) << "server " << s;
        EXPECT_EQ(post(s, "/api/get_ranking.php", "world=1&area=1&stage=1&uno=3"),
                  "[{\"rank\":\"2\",\"uno\":\"3\",\"name\":\"p2\",\"score\":\"70\"}]")
            << "server " << s;
        EXPECT_EQ(post(s, "/api/get_ranking.php", "world=1&area=1&stage=1&uno=1&my50=1"), expected) << "server " << s;
    }
    // A process writing after another's change puts its row in the order that change made.
    ASSERT_EQ(post(2, "/api/score_upload.php", "uno=1&world=1&area=1&stage=1&score=80"), "1");
    for (int s = 0; s < kProcesses; ++s) {
        const std::string below = "[{\"rank\":\"3\",\"uno\":\"2\",\"name\":\"renamed\",\"score\":\"70\"},"
                                  "{\"rank\":\"3\",\"uno\":\"3\",\"name\":\"p2\",\"score\":\"70\"}]";
        EXPECT_EQ(postUntil(s, "/api/get_ranking.php", "world=1&area=1&stage=1&from=2", below), below) << s;
        EXPECT_EQ(post(s, "/api/get_ranking.php", "world=1&area=1&stage=1&uno=1"),
                  "[{\"rank\":\"2\",\"uno\":\"1\",\"name\":\"p0\",\"score\":\"80\"}]")
            << "server " << s;
    }
}

TEST_F(Cluster, GiftsGoOutOnceAndTheSwitchReachesEveryProcess)
{
    ASSERT_EQ(post(0, "/api/create_user.php", "name=alice&uuid=da"), "1");
    command("gift add --to 1 --title One --message M --points 10");
    command("gift add --to all --title All --message M --points 5");
    const std::string own = "[{\"owabi_no\":\"1\",\"title\":\"One\",\"message\":\"M\",\"addpoint\":\"10\"}]";
    const std::string toAll = "[{\"owabi_no\":\"2\",\"title\":\"All\",\"message\":\"M\",\"addpoint\":\"5\"}]";
    for (int s = 0; s < kProcesses; ++s) {
        EXPECT_EQ(post(s, "/api/getowabi.php", "uno=1"), own) << "server " << s;
        EXPECT_EQ(post(s, "/api/get_all_owabi.php", "uno=1"), toAll) << "server " << s;
    }
    // The player's acknowledgements reach two processes at once, as retries through a balancer would.
    std::vector<std::thread> acks;
    std::vector<std::string> answers(4);
    for (int i = 0; i < 4; ++i) {
        acks.emplace_back([&, i] {
            auto client = servers_[size_t(i % 2)]->client();
            answers[size_t(i)] = ::post(*client, i < 2 ? "/api/retowabi.php" : "/api/ret_all_owabi.php",
                                        i < 2 ? "uno=1&ono=1" : "uno=1&ono=2");
        });
    }
    for (auto& t : acks)
        t.join();
    EXPECT_EQ(answers, (std::vector<std::string>{"1", "1", "1", "1"}));
    for (int s = 0; s < kProcesses; ++s) {
        EXPECT_EQ(post(s, "/api/getowabi.php", "uno=1"), "[]") << "server " << s;
        EXPECT_EQ(post(s, "/api/get_all_owabi.php", "uno=1"), "[]") << "server " << s;
    }
    EXPECT_EQ(command("stats"), "players 1\nscores 0\ngifts 2\nacknowledged 2\nmaintenance off\n");

    command("maintenance on");
    for (int s = 0; s < kProcesses; ++s)
        EXPECT_EQ(postUntil(s, "/api/getowabi.php", "uno=1", "-999"), "-999") << s;
    command("maintenance off");
    for (int s = 0; s < kProcesses; ++s)
        EXPECT_EQ(postUntil(s, "/api/getowabi.php", "uno=1", "[]"), "[]") << s;
}

// Uploads go to all three while one is killed; every upload answered "1" is in the database and in the rankings
// of the two left.
TEST_F(Cluster, AKilledProcessLosesNoAcknowledgedWrite)
{
    constexpr int kWriters = 6;
    constexpr int kPlayersEach = 20;
    constexpr int kRounds = 12;
    std::vector<int> players;
    for (int i = 0; i < kWriters * kPlayersEach; ++i) {
        players.push_back(std::atoi(post(0, "/api/create_user.php", "name=p&uuid=d" + std::to_string(i)).c_str()));
    }
    std::mutex mutex;
    std::map<int, long> acknowledged; // player -> best score answered "1"
    std::atomic<int> answered{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            auto client = servers_[size_t(w % kProcesses)]->client();
            for (int round = 1; round <= kRounds; ++round) {
                for (int p = 0; p < kPlayersEach; ++p) {
                    int uno = players[size_t(w * kPlayersEach + p)];
                    long score = round * 100 + p;
                    auto reply = client->Post("/api/score_upload.php",
                                              "uno=" + std::to_string(uno) +
                                                  "&world=2&area=9&stage=14&score=" + std::to_string(score),
                                              "application/x-www-form-urlencoded");
                    if (reply && reply->status == 200 && reply->body == "1") {
                        std::lock_guard lock(mutex);
                        acknowledged[uno] = score;
                        ++answered;
                    }
                }
            }
        });
    }
    while (answered < kWriters * kPlayersEach * kRounds / 4)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    servers_[1]->killHard();
    for (auto& t : writers)
        t.join();
    ASSERT_GT(answered.load(), kWriters * kPlayersEach * kRounds / 2); // the others went on

    auto store = server::openStore(database_->uri());
    for (const auto& [uno, score] : acknowledged) {
        auto row = store->scoreOf({2, 9, 14}, uno);
        ASSERT_TRUE(row.has_value()) << uno;
        EXPECT_GE(row->score, score) << uno;
    }
    std::vector<server::RankRow> reference = store->ranking({2, 9, 14}, 0, 100);
    for (int s : {0, 2}) {
        std::string expected = "[";
        for (const auto& r : reference) {
            expected += std::string(expected.size() > 1 ? "," : "") + "{\"rank\":\"" + std::to_string(r.rank) +
                "\",\"uno\":\"" + std::to_string(r.uno) + "\",\"name\":\"p\",\"score\":\"" + std::to_string(r.score) +
                "\"}";
        }
        expected += "]";
        EXPECT_EQ(postUntil(s, "/api/get_ranking.php", "world=2&area=9&stage=14&from=0", expected), expected) << s;
    }
}

// Names another process registered are read for a whole list in one query, held up to the cache's size, and kept
// while other players are renamed: a rename makes each process read that one name again, no other.
TEST_F(Cluster, NamesOfAListAreReadInOneQueryAndStayWarmAcrossRenames)
{
    constexpr int kPlayers = 150;
    for (int i = 1; i <= kPlayers; ++i) {
        ASSERT_EQ(post(0, "/api/create_user.php", "name=p" + std::to_string(i) + "&uuid=d" + std::to_string(i)),
                  std::to_string(i));
        ASSERT_EQ(post(0, "/api/score_upload.php",
                       "uno=" + std::to_string(i) + "&world=1&area=1&stage=2&score=" + std::to_string(1000 - i)),
                  "1");
    }
    const std::string reads = "grumbo_name_reads_total";
    auto topList = [&](int server) { return post(server, "/api/get_ranking.php", "world=1&area=1&stage=2&from=0"); };
    std::string top = topList(1);
    ASSERT_NE(top.find("{\"rank\":\"100\",\"uno\":\"100\",\"name\":\"p100\",\"score\":\"900\"}"), std::string::npos)
        << top;
    EXPECT_EQ(servers_[1]->metric(reads), 1); // a hundred names, one query
    // The 50 around player 130 hold 105 to 150 beyond the top list: read in one more query.
    std::string around = post(1, "/api/get_ranking.php", "world=1&area=1&stage=2&uno=130&my50=1");
    EXPECT_NE(around.find("\"name\":\"p150\""), std::string::npos) << around;
    EXPECT_EQ(servers_[1]->metric(reads), 2);
    EXPECT_LE(servers_[1]->metric("grumbo_name_cache_names"), 120);

    // An SQLite file keeps no log of name changes: there another process's rename drops every name.
    if (!database_->postgres())
        return;
    // Another process renames one player of the top list and registers others; the first follows within its
    // refresh and reads that one name again.
    std::string own = post(1, "/api/get_ranking.php", "world=1&area=1&stage=2&uno=7");
    double before = servers_[1]->metric(reads);
    ASSERT_EQ(post(2, "/api/change_user.php", "name=seven&uid=7"), "1");
    for (int i = 0; i < 5; ++i)
        post(2, "/api/create_user.php", "name=late&uuid=late" + std::to_string(i));
    const std::string renamed = "[{\"rank\":\"7\",\"uno\":\"7\",\"name\":\"seven\",\"score\":\"993\"}]";
    EXPECT_EQ(postUntil(1, "/api/get_ranking.php", "world=1&area=1&stage=2&uno=7", renamed), renamed);
    EXPECT_EQ(servers_[1]->metric(reads), before + 1);
    // Held still: among the 120 names used last (the first of the top list are not, past the cache's size).
    std::string again = post(1, "/api/get_ranking.php", "world=1&area=1&stage=2&uno=140");
    EXPECT_EQ(again, "[{\"rank\":\"140\",\"uno\":\"140\",\"name\":\"p140\",\"score\":\"860\"}]");
    EXPECT_EQ(servers_[1]->metric(reads), before + 1);
}

// Uploads from many clients at once: on PostgreSQL those that reach a process together share one transaction (a
// ratio of uploads to commits, which a loaded machine does not change much), and every process then ranks them
// as the database does.
TEST_F(Cluster, UploadsArrivingTogetherShareCommits)
{
    if (!database_->postgres())
        GTEST_SKIP() << "an SQLite file commits each upload alone";
    constexpr int kWriters = 24;
    constexpr int kEach = 40;
    for (int i = 0; i < kWriters; ++i)
        ASSERT_EQ(post(0, "/api/create_user.php", "name=w&uuid=w" + std::to_string(i)), std::to_string(i + 1));
    std::atomic<int> acknowledged{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            auto client = servers_[size_t(w % kProcesses)]->client();
            for (int i = 1; i <= kEach; ++i) {
                acknowledged += ::post(*client, "/api/score_upload.php",
                                       "uno=" + std::to_string(w + 1) +
                                           "&world=2&area=1&stage=1&score=" + std::to_string(i * 100 + w)) == "1";
            }
        });
    }
    for (auto& t : writers)
        t.join();
    ASSERT_EQ(acknowledged.load(), kWriters * kEach);
    double uploads = 0, commits = 0;
    for (auto& server : servers_) {
        uploads += server->metric("grumbo_upload_batch_size_sum");
        commits += server->metric("grumbo_upload_batch_size_count");
    }
    EXPECT_EQ(uploads, kWriters * kEach);
    EXPECT_GE(uploads / commits, 1.3) << commits << " commits";

    auto store = server::openStore(database_->uri());
    std::vector<server::RankRow> reference = store->ranking({2, 1, 1}, 0, 100);
    ASSERT_EQ(reference.size(), size_t(kWriters));
    EXPECT_EQ(reference[0].score, kEach * 100 + kWriters - 1);
    std::string expected = "[";
    for (const auto& r : reference) {
        expected += std::string(expected.size() > 1 ? "," : "") + "{\"rank\":\"" + std::to_string(r.rank) +
            "\",\"uno\":\"" + std::to_string(r.uno) + "\",\"name\":\"w\",\"score\":\"" + std::to_string(r.score) +
            "\"}";
    }
    expected += "]";
    for (int s = 0; s < kProcesses; ++s)
        EXPECT_EQ(postUntil(s, "/api/get_ranking.php", "world=2&area=1&stage=1&from=0", expected), expected) << s;
}

// Two players' uploads go through the three processes in turn, so each process's batches raise a lane of their own
// and every process follows the others' changes of one player in the order they were made: the order each holds
// is the database's, reached from the log alone, without loading the stage again.
TEST_F(Cluster, OnePlayersUploadsThroughEveryProcessAreFollowedInTheirOrder)
{
    if (!database_->postgres())
        GTEST_SKIP() << "an SQLite file keeps no change log";
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(post(0, "/api/create_user.php", "name=p&uuid=p" + std::to_string(i)), std::to_string(i + 1));
    const std::string top = "world=2&area=2&stage=1&from=0";
    for (int s = 0; s < kProcesses; ++s)
        ASSERT_EQ(post(s, "/api/get_ranking.php", top), "[]");
    for (int i = 1; i <= 60; ++i) {
        std::string uno = std::to_string(i % 4 == 0 ? 2 : 1);
        ASSERT_EQ(post(i % kProcesses, "/api/score_upload.php",
                       "uno=" + uno + "&world=2&area=2&stage=1&score=" + std::to_string(i * 10)),
                  "1")
            << i;
    }
    const std::string expected = "[{\"rank\":\"1\",\"uno\":\"2\",\"name\":\"p\",\"score\":\"600\"},"
                                 "{\"rank\":\"2\",\"uno\":\"1\",\"name\":\"p\",\"score\":\"590\"}]";
    for (int s = 0; s < kProcesses; ++s) {
        EXPECT_EQ(postUntil(s, "/api/get_ranking.php", top, expected), expected) << "server " << s;
        EXPECT_EQ(servers_[size_t(s)]->metric("grumbo_stage_loads_total"), 1) << "server " << s;
    }
}
