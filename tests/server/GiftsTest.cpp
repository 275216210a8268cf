// Gifts: who receives which, acknowledgement, and the maintenance switch.
#include "ServerFixture.h"
#include "server/Store.h"

// Gifts are put into the database through a store the test opens itself, then listed and
// acknowledged over HTTP as the game would do it. There are two kinds, each with its own list and
// acknowledgement path: gifts to one player, and gifts to all, which are added for player 0. An
// acknowledgement answers "1" when accepted and "0" when the gift isn't that player's to
// acknowledge there. Lists answer -999 during maintenance.
class Gifts : public ServerFixture {
protected:
    // A to of 0 addresses all players. The message is built from the title, so a gift "one"
    // carries "message of one".
    int64_t addGift(int64_t to, const std::string& title, int64_t points)
    {
        return openStore()->addGift(to, title, "message of " + title, points);
    }
    std::string own(int uno) { return post("/api/getowabi.php", "uno=" + std::to_string(uno)).body; }
    std::string toAll(int uno) { return post("/api/get_all_owabi.php", "uno=" + std::to_string(uno)).body; }
    // The path chooses the kind of gift, and the same gift number is refused on the wrong one.
    std::string ack(const char* path, int uno, int64_t ono)
    {
        return post(path, "uno=" + std::to_string(uno) + "&ono=" + std::to_string(ono)).body;
    }
};

TEST_F(Gifts, AcknowledgedGiftIsNeverReturnedAgain)
{
    int alice = registerPlayer("da", "alice");
    int bob = registerPlayer("db", "bob");
    int64_t first = addGift(alice, "one", 100);
    int64_t second = addGift(alice, "two", 5);
    // The exact body also fixes the order: the gift added first is listed first.
    EXPECT_EQ(own(alice),
              "[{\"owabi_no\":\"" + std::to_string(first) +
                  "\",\"title\":\"one\",\"message\":\"message of one\",\"addpoint\":\"100\"},"
                  "{\"owabi_no\":\"" +
                  std::to_string(second) + "\",\"title\":\"two\",\"message\":\"message of two\",\"addpoint\":\"5\"}]");
    EXPECT_EQ(own(bob), "[]");
    EXPECT_EQ(ack("/api/retowabi.php", bob, first), "0");        // not bob's
    EXPECT_EQ(ack("/api/ret_all_owabi.php", alice, first), "0"); // not a gift to all
    EXPECT_EQ(ack("/api/retowabi.php", alice, first), "1");
    EXPECT_EQ(own(alice).find("\"one\""), std::string::npos);
    EXPECT_EQ(ack("/api/retowabi.php", alice, first), "1"); // a repeated acknowledgement changes nothing
    EXPECT_EQ(ack("/api/retowabi.php", alice, second), "1");
    EXPECT_EQ(own(alice), "[]");
}

TEST_F(Gifts, GiftToAllReachesEachPlayerOnceAndOnlyThoseRegisteredBefore)
{
    int alice = registerPlayer("da", "alice");
    int bob = registerPlayer("db", "bob");
    // The order matters here: alice and bob register before the gift, carol after it.
    int64_t gift = addGift(0, "sorry", 50);
    int carol = registerPlayer("dc", "carol");
    EXPECT_NE(toAll(alice).find("\"sorry\""), std::string::npos);
    EXPECT_EQ(own(alice), "[]");
    EXPECT_EQ(toAll(carol), "[]");
    EXPECT_EQ(ack("/api/ret_all_owabi.php", carol, gift), "0");
    EXPECT_EQ(ack("/api/retowabi.php", alice, gift), "0");
    EXPECT_EQ(ack("/api/ret_all_owabi.php", alice, gift), "1");
    // Acknowledging is kept per player: the gift is gone for alice, while bob still sees it below.
    EXPECT_EQ(toAll(alice), "[]");
    EXPECT_NE(toAll(bob).find("\"sorry\""), std::string::npos);
}

// A merged database holds user numbers far above the ones registration gives next: who came after a gift is told by
// the order of registration, not by the number.
TEST_F(Gifts, GiftToAllSkipsLaterPlayersWhateverTheirNumbers)
{
    int alice = registerPlayer("da", "alice");
    // The row is written past the registration endpoint to get a number as high as 1000. The macro
    // ends the test if exec fails fatally, which otherwise would return to the test and let it go
    // on.
    ASSERT_NO_FATAL_FAILURE(
        database_->exec("INSERT INTO players(uno, device, name, created) VALUES(1000, 'merged-device', 'merged', 0)"));
    int64_t gift = addGift(0, "sorry", 50);
    // If numbers decided, a bob numbered 2 would seem to have come before player 1000 and would
    // get the gift.
    int bob = registerPlayer("db", "bob"); // on PostgreSQL below 1000: its identity does not move for a merged row
    EXPECT_NE(toAll(alice).find("\"sorry\""), std::string::npos);
    EXPECT_EQ(toAll(bob), "[]");
    EXPECT_EQ(ack("/api/ret_all_owabi.php", bob, gift), "0");
    // A gift added after bob's registration does reach him, so he is not shut out of gifts to all
    // in general.
    int64_t later = addGift(0, "later", 5);
    EXPECT_NE(toAll(bob).find("\"later\""), std::string::npos);
    EXPECT_EQ(ack("/api/ret_all_owabi.php", bob, later), "1");
    EXPECT_EQ(ack("/api/ret_all_owabi.php", 4242, later), "0"); // no such player
}

TEST_F(Gifts, MaintenanceAnswersTheListsOnly)
{
    int alice = registerPlayer("da", "alice");
    ASSERT_EQ(upload(alice, 1, 1, 1, 10).body, "1");
    openStore()->setMaintenance(true);
    // The switch is changed in the database behind the running server, so the test waits until the
    // server has noticed it before checking the table.
    ASSERT_EQ(postUntil("/api/getowabi.php", "uno=1", "-999").body, "-999");
    // All forms of the ranking and both gift lists answer -999, while uploading a score and
    // renaming work as usual. The literal uno=1 is alice, the first player registered.
    struct Case {
        const char* path;
        std::string body;
        const char* expected;
    } cases[] = {
        {"/api/get_ranking.php", "world=1&area=1&stage=1&from=0", "-999"},
        {"/api/get_ranking.php", "world=1&area=1&stage=1&uno=1&my50=1", "-999"},
        {"/api/get_ranking.php", "world=1&area=1&stage=1&uno=1", "-999"},
        {"/api/getowabi.php", "uno=1", "-999"},
        {"/api/get_all_owabi.php", "uno=1", "-999"},
        {"/api/score_upload.php", "uno=1&world=1&area=1&stage=1&score=20", "1"},
        {"/api/change_user.php", "name=al&uid=1", "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(post(c.path, c.body).body, c.expected) << c.path << " " << c.body;
    openStore()->setMaintenance(false);
    ASSERT_EQ(postUntil("/api/getowabi.php", "uno=1", "[]").body, "[]");
    // The 20 was uploaded during maintenance. Finding it in place of the earlier 10 shows that it
    // was stored, not merely answered with "1".
    EXPECT_NE(post("/api/get_ranking.php", "world=1&area=1&stage=1&uno=1").body.find("\"20\""), std::string::npos);
}
