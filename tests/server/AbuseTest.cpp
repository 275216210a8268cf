// What an operator sets against abuse: write rates per player and per address, per-stage score ceilings, and an
// access log that names the peer of every line.
#include <cstdio>
#include <fstream>

#include "ServerFixture.h"

// Runs the server with small write limits and one score ceiling, and checks the status and text of
// each reply. The fixture hands these options to the server through configure, so they hold for
// both tests that use it. Further down, the ceiling file is parsed directly without a server, and
// a second fixture gives the server a temporary access log that is read back once the server has
// stopped.
class WriteRates : public ServerFixture {
protected:
    void configure(server::ServerOptions& options) override
    {
        options.playerWritesPerMinute = 3;
        options.addressWritesPerMinute = 6;
        options.scoreCeilings = {{1, 1, 1, 1000}};
    }
};

TEST_F(WriteRates, WritesPastThePlayersOrTheAddresssRateAreRefused)
{
    // The cases depend on their order. The first player's three accepted writes, the refused
    // fourth and the second player's two make up the address's six, so the next upload is refused
    // although that player has used only two of three. The refused write therefore counts against
    // the address, while the list request does not.
    int alice = registerPlayer("da", "alice");
    int bob = registerPlayer("db", "bob");
    std::string a = std::to_string(alice);
    struct Case {
        const char* id;
        std::string path, body;
        int status;
        const char* reply;
    } cases[] = {
        {"alice 1", "/api/score_upload.php", "uno=" + a + "&world=1&area=1&stage=2&score=10", 200, "1"},
        {"alice 2", "/api/change_user.php", "name=al&uid=" + a, 200, "1"},
        {"alice 3", "/api/retowabi.php", "uno=" + a + "&ono=1", 200, "0"},
        {"alice 4", "/api/score_upload.php", "uno=" + a + "&world=1&area=1&stage=2&score=20", 429,
         "error: too many writes"},
        {"a list is no write", "/api/get_ranking.php", "world=1&area=1&stage=2&from=0", 200, nullptr},
        {"bob 1", "/api/score_upload.php", "uno=" + std::to_string(bob) + "&world=1&area=1&stage=2&score=5", 200, "1"},
        {"bob 2", "/api/score_upload.php", "uno=" + std::to_string(bob) + "&world=1&area=1&stage=2&score=6", 200, "1"},
        {"the address is spent", "/api/score_upload.php",
         "uno=" + std::to_string(bob) + "&world=1&area=1&stage=2&score=7", 429, "error: too many writes"},
    };
    for (const Case& c : cases) {
        Reply reply = post(c.path, c.body);
        EXPECT_EQ(reply.status, c.status) << c.id;
        // A null reply means that only the status is compared, as for the ranking list.
        if (c.reply) {
            EXPECT_EQ(reply.body, c.reply) << c.id;
        }
    }
    // The score is still 10, so the refused upload of 20 changed nothing. The list also answers
    // after the address has used up its writes.
    EXPECT_NE(post("/api/get_ranking.php", "world=1&area=1&stage=2&from=0").body.find("\"score\":\"10\""),
              std::string::npos);
}

TEST_F(WriteRates, ScoresAboveTheStagesCeilingAreRefused)
{
    int uno = registerPlayer("da", "alice");
    // The ceiling itself is still allowed: 1000 passes and 1001 is the first score refused.
    EXPECT_EQ(upload(uno, 1, 1, 1, 1000).body, "1");
    Reply over = upload(uno, 1, 1, 1, 1001);
    EXPECT_EQ(over.status, 400);
    EXPECT_EQ(over.body, "error: score above the stage ceiling");
    EXPECT_EQ(upload(uno, 1, 1, 2, 50'000).body, "1"); // no ceiling there
    EXPECT_NE(post("/api/get_ranking.php", "world=1&area=1&stage=1&uno=1").body.find("\"score\":\"1000\""),
              std::string::npos);
}

// Comments and blank lines are skipped, while a line with a missing, extra or out-of-range field
// makes the whole file fail and leaves the list empty.
TEST(ScoreCeilings, FileLinesAreWorldAreaStageCeiling)
{
    struct Case {
        const char* text;
        bool ok;
        size_t count;
    } cases[] = {
        {"# ceilings\n1 1 1 5000\n\n2 9 14 99999999  # last stage\n", true, 2},
        {"1 1 1\n", false, 0},
        {"1 1 1 5000 extra\n", false, 0},
        {"3 1 1 5000\n", false, 0},
        {"1 1 15 5000\n", false, 0},
        {"1 1 1 -1\n", false, 0},
        {"one 1 1 5\n", false, 0},
    };
    // The process id keeps test runs going on at the same time from sharing a file.
    std::string path = (std::filesystem::temp_directory_path() / ("ceilings-" + std::to_string(getpid()))).string();
    for (const Case& c : cases) {
        std::ofstream(path) << c.text;
        std::vector<server::ScoreCeiling> ceilings;
        std::string error;
        EXPECT_EQ(server::readScoreCeilings(path, ceilings, error), c.ok) << c.text;
        EXPECT_EQ(ceilings.size(), c.count) << c.text;
        EXPECT_EQ(error.empty(), c.ok) << c.text << error;
    }
    std::filesystem::remove(path);
    std::vector<server::ScoreCeiling> none;
    std::string error;
    // The file has just been removed, so this covers a path that cannot be read.
    EXPECT_FALSE(server::readScoreCeilings(path, none, error));
}

class PeerLog : public ServerFixture {
protected:
    std::FILE* accessLog() override
    {
        file_ = std::tmpfile();
        return file_;
    }
    void TearDown() override
    {
        // The base class is torn down first, so that the log is closed only after the server is
        // done with it.
        ServerFixture::TearDown();
        std::fclose(file_);
    }
    std::FILE* file_ = nullptr;
};

// Refusals of the HTTP layer are logged like any request, and a quoted path keeps blanks from making columns.
TEST_F(PeerLog, EveryLineNamesThePeerAndQuotesThePath)
{
    registerPlayer("da", "alice");
    post("/api/gettime.php", "");
    post("/api/create_user.php", "name=bob&uuid=" + std::string(5000, 'a'));
    post("/api/a%22b%20c", "");
    // The server has to stop before the file is read, so that no line is still being written.
    stopServer();
    std::fflush(file_);
    // Besides going back to the start, the repositioning is required between writing to and
    // reading from the same stream.
    std::rewind(file_);
    std::vector<std::string> lines;
    char line[512];
    while (std::fgets(line, sizeof line, file_))
        lines.push_back(line);
    // One line for the registration and one for each of the three posts.
    ASSERT_EQ(lines.size(), 4u);
    const char* expected[] = {
        " 127.0.0.1 POST \"/api/create_user.php\" 200 1\n",
        " 127.0.0.1 POST \"/api/gettime.php\" 405 25\n",
        " 127.0.0.1 POST \"/api/create_user.php\" 413 21\n",
        " 127.0.0.1 POST \"/api/a%22b%20c\" 404 16\n",
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        // The first 20 characters are left out of the comparison, which starts at the blank before
        // the address.
        EXPECT_EQ(lines[i].substr(20), expected[i]) << lines[i];
    }
}
