// Every endpoint's main path and its rejections, against a running server.
#include <ctime>
#include <iterator>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "ServerFixture.h"

// The tests send form bodies to a running server and read the outcome back through later requests,
// mainly the ranking, so a write is judged by what players would see. Each test counts on starting
// without players: numbers such as 1, 17 and 200 follow from how many it registers. A refused
// field gives status 400, while a well-formed request for an unknown player gives 200 or a plain
// "0" body. AccessLog replaces the log with a temporary file, and the last two tests cover
// parallel clients and lost database connections.
class Endpoints : public ServerFixture { };

TEST_F(Endpoints, TimeIsUtcInTheGamesFormat)
{
    Reply reply = get("/api/gettime.php");
    ASSERT_EQ(reply.status, 200);
    // strptime fills in just the fields named in the format, so the rest must start at zero.
    std::tm tm{};
    // Ten characters of date, a space and eight of time make 19. strptime would accept trailing
    // text, so the length is checked separately.
    ASSERT_EQ(reply.body.size(), 19u) << reply.body;
    ASSERT_NE(strptime(reply.body.c_str(), "%Y-%m-%d %H:%M:%S", &tm), nullptr) << reply.body;
    // timegm reads the fields as UTC, so a reply in another time zone would be off by far more
    // than the two seconds allowed for the request.
    long difference = static_cast<long>(timegm(&tm) - std::time(nullptr));
    EXPECT_LE(std::labs(difference), 2);
}

TEST_F(Endpoints, SameDeviceKeepsItsNumberAndTakesTheNewName)
{
    int first = registerPlayer("device-a", "alice");
    int second = registerPlayer("device-b", "bob");
    EXPECT_GT(first, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(registerPlayer("device-a", "alice2"), first);
    // The name is read back from the ranking, and a player has no row there without a score.
    ASSERT_EQ(upload(first, 1, 1, 1, 10).body, "1");
    Reply own = post("/api/get_ranking.php", "world=1&area=1&stage=1&uno=" + std::to_string(first));
    EXPECT_NE(own.body.find("\"alice2\""), std::string::npos) << own.body;
}

TEST_F(Endpoints, NicknameArrivesUnchanged)
{
    const std::string name = "a+b=c \xE5\xB0\x8F\xE7\x8C\xAA";
    // In a form body %2B is a plus sign and a bare + is a space. Decoding twice would turn the
    // plus sign into a space too, and the comparison below would fail.
    int uno = registerPlayer("device-a", "a%2Bb%3Dc+%E5%B0%8F%E7%8C%AA");
    ASSERT_EQ(upload(uno, 1, 1, 1, 10).body, "1");
    Reply own = post("/api/get_ranking.php", "world=1&area=1&stage=1&uno=" + std::to_string(uno));
    EXPECT_NE(own.body.find("\"name\":\"" + name + "\""), std::string::npos) << own.body;
}

TEST_F(Endpoints, RenameTakesTheNumberInHex)
{
    std::string uno;
    // Seventeen players are needed for a number that reads differently in the two bases: 17 is 11
    // in hex.
    for (int i = 0; i < 17; ++i)
        uno = std::to_string(registerPlayer("device-" + std::to_string(i), "p"));
    ASSERT_EQ(uno, "17");
    // Read as decimal, 11 would also be an existing player and also answer "1". The ranking of
    // player 17 below tells the two apart.
    EXPECT_EQ(post("/api/change_user.php", "name=renamed&uid=11").body, "1");
    // ff is 255, a valid number without a player, so the answer is "0" and not a status of 400.
    EXPECT_EQ(post("/api/change_user.php", "name=renamed&uid=ff").body, "0");
    // World 2, area 9 and stage 14 are the highest accepted values; one more of each is refused in
    // BadInputIsRejectedAndStoresNothing.
    ASSERT_EQ(upload(17, 2, 9, 14, 5).body, "1");
    EXPECT_NE(post("/api/get_ranking.php", "world=2&area=9&stage=14&uno=17").body.find("renamed"), std::string::npos);
}

TEST_F(Endpoints, BestScoreIsKeptPerStage)
{
    int uno = registerPlayer("device-a", "alice");
    // Written out instead of using upload, to show that the additional appver field is accepted.
    EXPECT_EQ(
        post("/api/score_upload.php", "uno=" + std::to_string(uno) + "&world=1&area=1&stage=1&score=500&appver=2").body,
        "1");
    // The answer is "1" although the stored 500 stays, so "1" does not mean that the ranking
    // changed.
    EXPECT_EQ(upload(uno, 1, 1, 1, 300).body, "1"); // already holds a better one
    EXPECT_EQ(upload(uno, 1, 1, 2, 100).body, "1");
    EXPECT_EQ(upload(uno + 1, 1, 1, 1, 100).body, "0"); // no such player
    std::string own = post("/api/get_ranking.php", "world=1&area=1&stage=1&uno=" + std::to_string(uno)).body;
    // Comparing the whole body shows one row for the player, with 500 and not the later 300.
    EXPECT_EQ(own, "[{\"rank\":\"1\",\"uno\":\"" + std::to_string(uno) + "\",\"name\":\"alice\",\"score\":\"500\"}]");
    EXPECT_EQ(upload(uno, 1, 1, 1, 900).body, "1");
    own = post("/api/get_ranking.php", "world=1&area=1&stage=1&uno=" + std::to_string(uno)).body;
    EXPECT_NE(own.find("\"score\":\"900\""), std::string::npos) << own;
}

TEST_F(Endpoints, BadInputIsRejectedAndStoresNothing)
{
    // A real player is used so that the score cases fail for the field they get wrong, not for an
    // unknown number.
    int uno = registerPlayer("device-a", "alice");
    std::string u = std::to_string(uno);
    // Each row breaks a rule for its endpoint. Some do so only once decoded: %26 becomes a
    // forbidden &, and +++ becomes three blanks. Others lie just outside a limit, such as area 0
    // and 10, or an eleven-letter name.
    struct Case {
        const char* path;
        std::string body;
    } cases[] = {
        {"/api/create_user.php", "name=bob"},
        {"/api/create_user.php", "name=bob&uuid=d2&extra=1"},
        {"/api/create_user.php", "name=b%26ob&uuid=d2"},
        {"/api/create_user.php", "name=abcdefghijk&uuid=d2"},
        {"/api/create_user.php", "name=+++&uuid=d2"},
        {"/api/create_user.php", "name=bob&uuid="},
        {"/api/create_user.php", "name=bob&uuid=a+b"},
        {"/api/change_user.php", "name=bob&uid=zz"},
        {"/api/change_user.php", "name=b!ob&uid=" + u},
        {"/api/score_upload.php", "uno=" + u + "&world=3&area=1&stage=1&score=5"},
        {"/api/score_upload.php", "uno=" + u + "&world=1&area=0&stage=1&score=5"},
        {"/api/score_upload.php", "uno=" + u + "&world=1&area=10&stage=1&score=5"},
        {"/api/score_upload.php", "uno=" + u + "&world=1&area=1&stage=15&score=5"},
        {"/api/score_upload.php", "uno=" + u + "&world=1&area=1&stage=1&score=-5"},
        {"/api/score_upload.php", "uno=" + u + "&world=1&area=1&stage=1&score=100000000"},
        {"/api/score_upload.php", "uno=" + u + "&world=1&area=1&stage=1&score=5x"},
        {"/api/score_upload.php", "uno=" + u + "&world=1&area=1&stage=1"},
        {"/api/score_upload.php", "uno=" + u + "&world=1&area=1&stage=1&score=5&appver=x"},
        {"/api/get_ranking.php", "world=1&area=1&stage=1"},
        {"/api/get_ranking.php", "world=1&area=1&stage=1&from=-1"},
        {"/api/get_ranking.php", "world=1&area=1&stage=1&uno=" + u + "&my50=2"},
        {"/api/getowabi.php", "uno=abc"},
        {"/api/get_all_owabi.php", ""},
        {"/api/retowabi.php", "uno=" + u},
        {"/api/ret_all_owabi.php", "uno=" + u + "&ono=0"},
    };
    for (const Case& c : cases) {
        Reply reply = post(c.path, c.body);
        EXPECT_EQ(reply.status, 400) << c.path << " " << c.body << " -> " << reply.body;
        EXPECT_NE(reply.body, "1");
    }
    // Six of the refused uploads named stage 1-1-1 with a number wrong or missing elsewhere, and
    // none may have left a row.
    std::string rows = post("/api/get_ranking.php", "world=1&area=1&stage=1&from=0").body;
    EXPECT_EQ(rows, "[]");
    EXPECT_EQ(registerPlayer("device-z", "zed"), uno + 1); // failed registrations took no number
}

TEST_F(Endpoints, OversizedBodyIsRefused)
{
    // The body is 5014 bytes long. Status 413 instead of 400 shows that its size was refused, not
    // its fields.
    Reply reply = post("/api/create_user.php", "name=bob&uuid=" + std::string(5000, 'a'));
    EXPECT_EQ(reply.status, 413);
    EXPECT_EQ(registerPlayer("device-a", "alice"), 1);
}

// The load balancer's check sits outside /api/ and answers only GET.
TEST_F(Endpoints, HealthCheckAnswersOk)
{
    Reply health = get("/health");
    EXPECT_EQ(health.status, 200);
    EXPECT_EQ(health.body, "ok");
    EXPECT_EQ(post("/health", "").status, 405);
}

TEST_F(Endpoints, WrongMethodIsRefusedAndUnknownPathFindsNothing)
{
    // A known path with the wrong method gives 405, an unknown path 404. Correct fields in the
    // query string don't make GET acceptable.
    EXPECT_EQ(post("/api/gettime.php", "").status, 405);
    EXPECT_EQ(get("/api/create_user.php?name=a&uuid=b").status, 405);
    EXPECT_EQ(post("/api/other.php", "uno=1").status, 404);
}

// Gives the server a temporary file as its log and lets a test read it back. Call stopServer
// before written: reading moves the position of the same stream that the server writes to.
class AccessLog : public ServerFixture {
protected:
    std::FILE* accessLog() override
    {
        file_ = std::tmpfile();
        return file_;
    }
    std::string written()
    {
        // C requires a flush or a repositioning between writing and reading on one stream. The
        // flush also brings out lines still in the buffer.
        std::fflush(file_);
        std::rewind(file_);
        std::string text;
        char buffer[512];
        while (size_t n = std::fread(buffer, 1, sizeof buffer, file_))
            text.append(buffer, n);
        return text;
    }
    void TearDown() override
    {
        // The base class goes first, since the server may hold the file until it is torn down.
        ServerFixture::TearDown();
        std::fclose(file_);
    }
    std::FILE* file_ = nullptr;
};

TEST_F(AccessLog, NamesRequestsButNoNicknameOrDevice)
{
    int uno = registerPlayer("secret-device-42", "Zorblax");
    post("/api/change_user.php", "name=Quuxine&uid=" + std::to_string(uno));
    post("/api/create_user.php", "name=Bad%26Name&uuid=secret-device-43");
    // %0A decodes to a line break, and the next path to a quote, blanks, a tab, an accented letter
    // and a percent sign. Logged in decoded form, they would add lines or columns.
    post("/api/x%0Aforged%20line", "");
    post("/api/a%20%22%20200%209%09%C3%A9%25", "");
    // Stopping the server first means that no request is still writing when the log is read.
    stopServer();
    std::string log = written();
    EXPECT_NE(log.find("POST \"/api/create_user.php\" 200"), std::string::npos) << log;
    EXPECT_NE(log.find("POST \"/api/change_user.php\" 200"), std::string::npos) << log;
    EXPECT_NE(log.find("POST \"/api/create_user.php\" 400"), std::string::npos) << log;
    EXPECT_NE(log.find("POST \"/api/x%0Aforged%20line\" 404"), std::string::npos) << log;
    EXPECT_NE(log.find("POST \"/api/a%20%22%20200%209%09%C3%A9%25\" 404"), std::string::npos) << log;
    // A tool that splits on whitespace finds the status in the same column on every line.
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::vector<std::string> words{std::istream_iterator<std::string>(fields), {}};
        // Method, quoted path and status are words 2, 3 and 4, counted from 0. A blank left in a
        // path would shift the status and change the total of six.
        ASSERT_EQ(words.size(), 6u) << line;
        EXPECT_TRUE(words[4] == "200" || words[4] == "400" || words[4] == "404") << line;
    }
    // "Bad" comes from the refused registration: its nickname must stay out of the log as well.
    for (const char* secret : {"secret-device", "Zorblax", "Quuxine", "Bad"}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    }
}

TEST_F(Endpoints, ParallelPlayersGetDistinctNumbersAndKeepTheirScores)
{
    constexpr int kThreads = 8;
    constexpr int kEach = 25;
    // The outer vector gets its full size before any thread starts, and each thread adds to its
    // own inner list, so no lock is needed.
    std::vector<std::vector<int>> numbers(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while threads run. What is captured
        // by reference outlives them, as they are joined below.
        threads.emplace_back([&, t] {
            // With a client of its own each thread has its own connection, so the requests can
            // overlap.
            httplib::Client client("127.0.0.1", port_);
            for (int i = 0; i < kEach; ++i) {
                std::string device = "t" + std::to_string(t) + "-" + std::to_string(i);
                auto registered =
                    client.Post("/api/create_user.php", "name=p&uuid=" + device, "application/x-www-form-urlencoded");
                // A registration without a reply counts as 0. A failed upload is recorded as 0
                // too, so one check finds both.
                int uno = registered ? std::atoi(registered->body.c_str()) : 0;
                auto uploaded =
                    client.Post("/api/score_upload.php",
                                "uno=" + std::to_string(uno) + "&world=1&area=1&stage=1&score=" + std::to_string(uno),
                                "application/x-www-form-urlencoded");
                numbers[t].push_back(uploaded && uploaded->body == "1" ? uno : 0);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    std::set<int> distinct;
    for (auto& list : numbers)
        distinct.insert(list.begin(), list.end());
    // 8 threads with 25 players each make 200. A single 0 next to 199 good numbers would still
    // give 200 distinct values, hence the separate check for 0.
    EXPECT_EQ(distinct.size(), size_t(kThreads * kEach));
    EXPECT_EQ(distinct.count(0), 0u);
    std::string top = post("/api/get_ranking.php", "world=1&area=1&stage=1&from=0").body;
    // Each player's score is their own number, so player 200 must lead. That also needs the
    // numbers to run from 1 to 200 without gaps.
    EXPECT_EQ(top.find("{\"rank\":\"1\",\"uno\":\"200\""), 1u) << top.substr(0, 80);
}

// Connections the database dropped (a restart, a failover) fail the requests of that moment with a 500 and are
// opened again on the next; nothing acknowledged before is lost.
TEST_F(Endpoints, LostDatabaseConnectionsAreOpenedAgain)
{
    if (!database_->postgres())
        GTEST_SKIP() << "an SQLite file has no connection to lose";
    int uno = registerPlayer("device-a", "alice");
    ASSERT_EQ(upload(uno, 1, 1, 1, 10).body, "1");
    ASSERT_EQ(database_->dropConnections(), "");
    // Each of the 8 worker threads finds its connection lost once, at most.
    int failed = 0;
    for (int i = 0; i < 40; ++i) {
        int status = post("/api/getowabi.php", "uno=" + std::to_string(uno)).status;
        EXPECT_TRUE(status == 200 || status == 500) << status;
        failed += status == 500;
    }
    // At least one failure shows that connections really were lost; otherwise the test would pass
    // without having tried anything.
    EXPECT_GE(failed, 1);
    EXPECT_LE(failed, 8);
    EXPECT_EQ(postUntil("/api/getowabi.php", "uno=" + std::to_string(uno), "[]").status, 200);
    // 40 requests need not have reached every worker: one still holding a lost connection fails once more.
    std::string uploadBody = "uno=" + std::to_string(uno) + "&world=1&area=1&stage=1&score=20";
    // Sending the upload more than once does no harm, as the best score stays 20.
    EXPECT_EQ(postUntil("/api/score_upload.php", uploadBody, "1").body, "1");
    std::string own = "[{\"rank\":\"1\",\"uno\":\"" + std::to_string(uno) + "\",\"name\":\"alice\",\"score\":\"20\"}]";
    EXPECT_EQ(postUntil("/api/get_ranking.php", "world=1&area=1&stage=1&uno=" + std::to_string(uno), own).body, own);
}
