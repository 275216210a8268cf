// Ranking order, shared ranks and the three list forms.
#include <picojson.h>

#include <vector>

#include "ServerFixture.h"
#include "server/Store.h"

namespace {

// The server sends every value as a JSON string, so ranks and scores are compared as text, such as
// "90"; the defaulted equality lets whole rows be checked at once.
struct Row {
    std::string rank, uno, name, score;
    bool operator==(const Row&) const = default;
};

// Only a body that does not parse is reported as a failure. Valid JSON that is not an array, such
// as the maintenance answer -999, gives an empty list without one.
std::vector<Row> rows(const std::string& body)
{
    picojson::value value;
    std::string error = picojson::parse(value, body);
    EXPECT_TRUE(error.empty()) << body;
    std::vector<Row> out;
    if (!value.is<picojson::array>())
        return out;
    for (auto& element : value.get<picojson::array>()) {
        auto& o = element.get<picojson::object>();
        // A missing key would be inserted here as null, and reading null as a string fails, so
        // each row must hold all four members.
        out.push_back({o["rank"].get<std::string>(), o["uno"].get<std::string>(), o["name"].get<std::string>(),
                       o["score"].get<std::string>()});
    }
    return out;
}

} // namespace

// Both helpers use world 1, area 2, stage 3, so a test that needs an untouched stage has to post
// for itself.
class Ranking : public ServerFixture {
protected:
    // Players p1..pN upload the scores in the order given.
    void play(const std::vector<long>& scores)
    {
        // Uploads run one after another, which settles who reached a tied score first. On the
        // fresh database the player at index i gets user number i + 1, and the tests rely on that.
        for (size_t i = 0; i < scores.size(); ++i) {
            int uno = registerPlayer("d" + std::to_string(i + 1), "p" + std::to_string(i + 1));
            ASSERT_EQ(upload(uno, 1, 2, 3, scores[i]).body, "1");
        }
    }
    std::vector<Row> list(const std::string& tail)
    {
        return rows(post("/api/get_ranking.php", "world=1&area=2&stage=3&" + tail).body);
    }
};

TEST_F(Ranking, TiesShareARankAndTheFirstToReachLeads)
{
    ASSERT_NO_FATAL_FAILURE(play({50, 70, 90, 70, 10}));
    std::vector<Row> expected = {
        {"1", "3", "p3", "90"}, {"2", "2", "p2", "70"}, {"2", "4", "p4", "70"},
        {"4", "1", "p1", "50"}, {"5", "5", "p5", "10"},
    };
    EXPECT_EQ(list("from=0"), expected);
    // The single entry carries the shared rank 2, not the position 3 that p4 has in the list.
    EXPECT_EQ(list("uno=4"), std::vector<Row>{expected[2]});
    // Reaching an equal score later shares the rank but stands behind.
    ASSERT_EQ(upload(2, 1, 2, 3, 90).body, "1");
    EXPECT_EQ(list("from=0")[0], (Row{"1", "3", "p3", "90"}));
    EXPECT_EQ(list("from=0")[1], (Row{"1", "2", "p2", "90"}));
    EXPECT_TRUE(rows(post("/api/get_ranking.php", "world=1&area=2&stage=4&from=0").body).empty());
}

TEST_F(Ranking, TopListHoldsAHundredFromTheOffset)
{
    std::vector<long> scores;
    for (int i = 0; i < 130; ++i)
        scores.push_back(1000 - i);
    scores[102] = scores[101]; // a tie across the page start
    ASSERT_NO_FATAL_FAILURE(play(scores));
    auto top = list("from=0");
    ASSERT_EQ(top.size(), 100u);
    EXPECT_EQ(top.front().rank, "1");
    EXPECT_EQ(top.back().rank, "100");
    // The offset counts rows from zero: 102 rows are skipped and 130 - 102 = 28 remain, starting
    // with player 103.
    auto page = list("from=102");
    ASSERT_EQ(page.size(), 28u);
    EXPECT_EQ(page[0].uno, "103");
    EXPECT_EQ(page[0].rank, "102"); // shares the rank with the row before the page
    EXPECT_EQ(page[1].rank, "104");
    EXPECT_TRUE(list("from=500").empty());
}

TEST_F(Ranking, AroundThePlayerIsFiftyRowsWithThePlayerInside)
{
    std::vector<long> scores;
    for (int i = 0; i < 120; ++i)
        scores.push_back(10000 - i);
    ASSERT_NO_FATAL_FAILURE(play(scores));
    struct Case {
        int uno;
        // Scores fall strictly, so rank equals user number. Up to 24 rows stand before the player:
        // 60 - 24 = 36. Near either end the window shifts to stay at 50 rows, so 119 and 120 both
        // get ranks 71 to 120.
        const char* firstRank;
    } cases[] = {{1, "1"}, {30, "6"}, {60, "36"}, {120, "71"}, {119, "71"}};
    for (const Case& c : cases) {
        auto around = list("uno=" + std::to_string(c.uno) + "&my50=1");
        ASSERT_EQ(around.size(), 50u) << c.uno;
        EXPECT_EQ(around.front().rank, c.firstRank) << c.uno;
        bool inside = false;
        for (auto& row : around)
            inside = inside || row.uno == std::to_string(c.uno);
        EXPECT_TRUE(inside) << c.uno;
    }
    // Registered but without a score on the stage, so both forms answer an empty list.
    int stranger = registerPlayer("stranger", "s");
    EXPECT_TRUE(list("uno=" + std::to_string(stranger) + "&my50=1").empty());
    EXPECT_TRUE(list("uno=" + std::to_string(stranger)).empty());
}

TEST_F(Ranking, NamesAreEscapedAsJsonStrings)
{
    // The body is posted as given, so the name must already be form-encoded. Sent back unescaped,
    // the backslash and b would parse as a backspace.
    int uno = registerPlayer("d1", "a%5Cb%09c"); // backslash and tab
    ASSERT_EQ(upload(uno, 1, 2, 3, 5).body, "1");
    auto own = list("uno=" + std::to_string(uno));
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].name, "a\\b\tc");
}

TEST_F(Ranking, TopListFollowsEveryChangeOfNameOrScore)
{
    ASSERT_NO_FATAL_FAILURE(play({50, 70}));
    // Reads the list before the changes, so a copy kept from here would show up as stale below.
    ASSERT_EQ(list("from=0")[1].name, "p1");
    ASSERT_EQ(post("/api/change_user.php", "name=renamed&uid=1").body, "1");
    EXPECT_EQ(list("from=0")[1].name, "renamed");
    // Device d1 is already registered by play, so this renames player 1 instead of adding a
    // player.
    registerPlayer("d1", "again");
    EXPECT_EQ(list("from=0")[1].name, "again");
    ASSERT_EQ(upload(1, 1, 2, 3, 80).body, "1");
    EXPECT_EQ(list("from=0")[0], (Row{"1", "1", "again", "80"}));
    ASSERT_EQ(upload(2, 1, 2, 4, 99).body, "1"); // another stage leaves this one as it was
    EXPECT_EQ(list("from=0")[0], (Row{"1", "1", "again", "80"}));
}

// An unregistered game still asks for its own entry and the list around it; both are plain answers.
TEST_F(Ranking, UnregisteredPlayerGetsEmptyListsOrMaintenance)
{
    ASSERT_NO_FATAL_FAILURE(play({50}));
    for (const char* tail : {"uno=0", "uno=0&my50=1"}) {
        Reply reply = post("/api/get_ranking.php", std::string("world=1&area=2&stage=3&") + tail);
        EXPECT_EQ(reply.status, 200) << tail;
        EXPECT_EQ(reply.body, "[]") << tail;
    }
    openStore()->setMaintenance(true);
    // The switch is set through another connection, so this polls until the server has noticed it;
    // the plain posts below depend on that.
    ASSERT_EQ(postUntil("/api/get_ranking.php", "world=1&area=2&stage=3&from=0", "-999").body, "-999");
    for (const char* tail : {"uno=0", "uno=0&my50=1"}) {
        EXPECT_EQ(post("/api/get_ranking.php", std::string("world=1&area=2&stage=3&") + tail).body, "-999") << tail;
    }
}
