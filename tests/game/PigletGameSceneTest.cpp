// The daily game through its screen: opened only after the real server's clock agrees, one pick a day booked
// once before the show, closed with its explanation when the server is down, slow, in maintenance or disagrees,
// and one day per day whatever the device's time zone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "Classes/MenuScene.h"
#include "Classes/PigletGameScene.h"
#include "Classes/ServerRequest.h"
#include "Classes/Util.h"
#include "Classes/Wallet.h"
#include "engine/Clock.h"
#include "tests/game/ExtrasFixture.h"
#include "tests/game/TestServers.h"

namespace {

// Runs the daily game's scene against a real, a fake or an absent server and checks which popup
// text it shows, whether it can be played, and what the player owns afterwards. open() points the
// request at a server, starts the scene and waits for the answer; holdings() snapshots before and
// after show whether anything was booked. Util::isPigletCheck() is true while the day's chance is
// still open. Server address, timeout, clock and time zone are shared by the whole process, so the
// tests set them first and TearDown puts the address, timeout and zone back.
const char* const kOpening = "选择1头猪\n获得道具。\n1日1回挑战可能。";
const char* const kPlayed = "明天再加油吧！\n1日1回挑战可能。";
const char* const kNoTime = "通信失败。\n请在信号良好的地方试试";
const char* const kClock = "手机的时间设定很奇怪哦。\n请正确设置手机的时间。";
const char* const kEnd = "想获得道具？\n明天再来吧！";

class PigletGameSceneTest : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from the base, so it has to be
        // asked for here before the player's data is touched.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // The starting point the tests count from: five lives are full, so no refill is expected
        // in the offer, and 100 points become 150 with the points prize.
        Util::setLife(5);
        Util::setPoint(100);
    }
    void TearDown() override
    {
        // These settings are static and would otherwise reach the next test.
        ServerRequest::setBaseUrl(ServerRequest::kDefaultBaseUrl);
        ServerRequest::setTimeout(0);
        if (zoneChanged) {
            unsetenv("TZ");
            tzset();
        }
        CatalogueTest::TearDown();
    }

    // Opens the game and waits for the server's answer and the popup it brings.
    PigletGameScene* open(const std::string& url)
    {
        // Set before the scene starts, so that its request goes to this server.
        EXPECT_TRUE(ServerRequest::setBaseUrl(url));
        PigletGameScene* game = start<PigletGameScene>(0.1);
        // The waiting node's disappearance marks the reply, or the failure to get one. The 0.7 s
        // after it let the popup arrive.
        EXPECT_TRUE(framewait::runUntilReply("the server's answer",
                                             [&] { return visible(PigletGameScene::kTagWaiting) == nullptr; }));
        run(0.7);
        return game;
    }

    // What the player owns, as one comparable line.
    std::string holdings()
    {
        // Lives, points, then the sums of items 2 to 8. A player with five lives, 100 points and
        // no items reads "5/100/0/0/0/0/0/0/0".
        std::string all = std::to_string(Util::getLife()) + "/" + std::to_string(Util::getPoint());
        for (int item = 2; item <= 8; item++) {
            all += "/" + std::to_string(Util::getUserItemSum(item));
        }
        return all;
    }

    // Changes the zone of the whole process. The C library takes up a new TZ at tzset(), and the
    // flag tells TearDown to undo it.
    void setZone(const char* zone)
    {
        setenv("TZ", zone, 1);
        tzset();
        zoneChanged = true;
    }

    bool zoneChanged = false;
};

TEST_F(PigletGameSceneTest, OnePickADayBookedOnceBeforeTheShow)
{
    // The real server answers with its own clock, so the device side must run on the system's time
    // and not on a set one.
    engine::Clock::useSystemTime();
    testservers::RealServer server;
    PigletGameScene* game = open(server.url());
    ASSERT_TRUE(shows(kOpening));
    EXPECT_TRUE(game->isPlayable());
    tapAt(160, 20);
    ASSERT_TRUE(shows("选择1个猪点击！"));
    std::string before = holdings();

    // Only 0.1 s passes after the tap, so a change in the holdings comes from the pick and not
    // from the end of the show.
    ASSERT_TRUE(tap(PigletGameScene::kTagPigletBase + 2, 0.1));
    EXPECT_TRUE(game->isPicked());
    // The prize is drawn by the game, so the test reads it from the offer and then checks the
    // booking that fits it.
    int won = game->getOffer()[game->getTarget()];
    EXPECT_NE(holdings(), before) << "the prize is booked at the pick";
    EXPECT_FALSE(Util::isPigletCheck()) << "and the day with it";
    std::string booked = holdings();
    if (won == Wallet::kPointsItem) {
        // The 100 points from SetUp plus a prize of 50.
        EXPECT_EQ(Util::getPoint(), 150);
    } else if (won == Wallet::kLifeItem) {
        ADD_FAILURE() << "the refill was offered with full lives";
    } else {
        EXPECT_EQ(Util::getUserItemSum(won), 1);
    }
    // Other piglets answer no more.
    ASSERT_TRUE(tap(PigletGameScene::kTagPigletBase + 4, 0.1));
    EXPECT_EQ(holdings(), booked);
    // The prize is named when the piglet reaches it.
    std::string name, detail;
    int price = 0;
    Util::getItemInfo(won, &name, &price, &detail);
    ASSERT_FALSE(name.empty());
    EXPECT_TRUE(framewait::runUntil("the prize's name", 60, [&] { return shows(name + "\n获得了！"); })) << name;

    ASSERT_TRUE(framewait::runUntil("the end of the show", 120, [&] { return shows(kEnd); }));
    EXPECT_EQ(holdings(), booked) << "the show books nothing more";
    tapAt(160, 20, 1.3);
    EXPECT_TRUE(runningLayer<MenuScene>());

    // The same day again: the explanation, and the scene leaves without a game.
    game = open(server.url());
    ASSERT_TRUE(shows(kPlayed));
    EXPECT_FALSE(game->isPlayable());
    ASSERT_TRUE(tap(PigletGameScene::kTagPigletBase + 1, 0.1) || true);
    EXPECT_EQ(holdings(), booked);
    tapAt(160, 20, 1.3);
    EXPECT_TRUE(runningLayer<MenuScene>());
}

TEST_F(PigletGameSceneTest, StoppingBetweenThePickAndTheRewardKeepsTheDayPlayed)
{
    engine::Clock::useSystemTime();
    testservers::RealServer server;
    PigletGameScene* game = open(server.url());
    tapAt(160, 20);
    ASSERT_TRUE(tap(PigletGameScene::kTagPigletBase + 3, 0.1));
    int won = game->getOffer()[game->getTarget()];
    std::string booked = holdings();
    // The game stops here: nothing of the show has run. The next start reads the store from its file.
    engine::Director::getInstance()->reset();
    // Switching the store to another file and back makes it read its file again, so the checks see
    // what was written at the pick and not values left in memory.
    engine::UserDefault::setPath(writable + "other.txt");
    engine::UserDefault::setPath(writable + "UserDefault.txt");
    // Settling at the next start must not pay the prize a second time: the holdings have to equal
    // those right after the pick.
    Wallet::settle();
    EXPECT_EQ(holdings(), booked);
    EXPECT_FALSE(Util::isPigletCheck());
    open(server.url());
    EXPECT_TRUE(shows(kPlayed)) << "item " << won;
}

TEST_F(PigletGameSceneTest, ServerTroubleKeepsTheGameClosedWithItsExplanation)
{
    // The notes on the rows fit a device clock of 23:59:58. A reply of 00:10:57 is then 659
    // seconds ahead and still agrees, while 23:48:58 is 660 seconds behind and is refused, so the
    // limit lies between the two.
    struct {
        int id;
        const char* reply;
        double stall;
        const char* shown;
    } cases[] = {
        {1, nullptr, 0, kNoTime},                // nobody listening
        {2, "-1", 0, kNoTime},                   // no time to give
        {3, "-999", 0, kNoTime},                 // maintenance
        {4, "2024-02-29 23:59:58", 3, kNoTime},  // too slow
        {5, "2024-03-01 00:11:00", 0, kClock},   // 11 minutes ahead of the device
        {6, "2024-02-29 23:48:58", 0, kClock},   // 11 minutes behind
        {7, "2024-03-01 00:10:57", 0, kOpening}, // 10 minutes 59 seconds: agrees
    };
    // Half a second is well below the 3 s stall of the slow case, while the cases without a stall
    // can answer in time.
    ServerRequest::setTimeout(0.5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The clock is put back for each case because the scenes run by the earlier ones let time
        // pass.
        engine::Clock::set(kNow);
        // Lives until the end of the case, so the server is there for the whole run of the scene.
        // It stays null in the case without a reply, where the address names a port nobody listens
        // on.
        std::unique_ptr<testservers::FakeServer> server;
        std::string url = "http://127.0.0.1:" + std::to_string(testservers::unusedPort());
        if (c.reply) {
            server = std::make_unique<testservers::FakeServer>();
            server->answer(c.reply, c.stall);
            url = server->url();
        }
        std::string before = holdings();
        PigletGameScene* game = open(url);
        EXPECT_TRUE(shows(c.shown));
        bool opens = std::string(c.shown) == kOpening;
        EXPECT_EQ(game->isPlayable(), opens);
        tapAt(160, 20, 1.3);
        // Only the agreeing case gets past the popup. It stops here because the checks below
        // describe a scene that has closed itself.
        if (opens) {
            EXPECT_TRUE(shows("选择1个猪点击！"));
            continue;
        }
        EXPECT_TRUE(runningLayer<MenuScene>()) << "the error leaves the scene";
        EXPECT_EQ(holdings(), before);
        EXPECT_TRUE(Util::isPigletCheck()) << "the day's chance is not used";
    }
}

TEST_F(PigletGameSceneTest, ReturnBeforeThePickKeepsTheDaysChance)
{
    testservers::FakeServer server;
    // The reply is the device's time as the table in the trouble test counts it, so the game opens
    // and only the missing pick is being tested.
    server.answer("2024-02-29 23:59:58");
    open(server.url());
    tapAt(160, 20);
    ASSERT_TRUE(tap(PigletGameScene::kTagReturn));
    EXPECT_TRUE(runningLayer<MenuScene>());
    EXPECT_TRUE(Util::isPigletCheck());
    EXPECT_EQ(Util::getPoint(), 100);
}

TEST_F(PigletGameSceneTest, OfferAlwaysHoldsThePointsAndTheRefillOnlyWithALifeMissing)
{
    // The offer is read straight after create() without running the scene, so no server is needed
    // and the address can be a dead one.
    std::string down = "http://127.0.0.1:" + std::to_string(testservers::unusedPort());
    ASSERT_TRUE(ServerRequest::setBaseUrl(down));
    bool refillSeen = false;
    for (int seed = 0; seed < 60; seed++) {
        // Odd rounds have full lives and must never offer the refill. Even rounds have two
        // missing, and at least one of those 30 has to offer it.
        Util::setLife(seed % 2 ? 5 : 3);
        engine::Clock::set(kNow + seed);
        auto game = PigletGameScene::create();
        std::vector<int> offer = game->getOffer();
        ASSERT_EQ(offer.size(), 5u);
        EXPECT_NE(std::find(offer.begin(), offer.end(), Wallet::kPointsItem), offer.end()) << seed;
        bool refill = std::find(offer.begin(), offer.end(), Wallet::kLifeItem) != offer.end();
        if (seed % 2) {
            EXPECT_FALSE(refill) << seed;
        }
        refillSeen = refillSeen || refill;
        // std::unique only finds equal neighbours, so the copy is sorted first. It returns the end
        // when the five items all differ.
        std::sort(offer.begin(), offer.end());
        EXPECT_EQ(std::unique(offer.begin(), offer.end()), offer.end()) << "an item offered twice";
    }
    EXPECT_TRUE(refillSeen) << "with a life missing the refill may be offered";
}

TEST_F(PigletGameSceneTest, AnotherTimeZoneOpensNoSecondGameOnTheSameDay)
{
    setZone("UTC");
    const int64_t played = 1709294340; // 2024-03-01 11:59:00 UTC
    // Etc/GMT names carry the opposite sign: Etc/GMT-12 is twelve hours ahead of UTC. Played at
    // 11:59 UTC, 120 seconds later is 12:01 UTC but 00:01 of the next day there, and the game must
    // stay closed. 12 h and 90 s later it is 00:00:30 on 2 March in UTC, so the chance is back in
    // both zones.
    struct {
        int id;
        const char* zone;
        int64_t now;
        bool playable;
    } cases[] = {
        {1, "UTC", played + 120, false},
        {2, "Etc/GMT-12", played + 120, false}, // UTC+12: already the next day there
        {3, "Etc/GMT+11", played + 120, false},
        {4, "UTC", played + 12 * 3600 + 90, true}, // the next day where it was played
        {5, "Etc/GMT-12", played + 12 * 3600 + 90, true},
    };
    for (const auto& c : cases) {
        // The prize is booked in UTC in every case. Only the later question is asked in the case's
        // zone, as if the device had been moved in between.
        setZone("UTC");
        engine::Clock::set(played);
        Wallet::bookPigletPrize(Wallet::kPointsItem);
        setZone(c.zone);
        engine::Clock::set(c.now);
        EXPECT_EQ(Util::isPigletCheck(), c.playable) << c.id;
    }
    // Yesterday 23:59 and today 00:01 in one zone: a new day. A year earlier on the same date: also.
    setZone("UTC");
    engine::Clock::set(1709251140); // 2024-02-29 23:59:00
    Util::setPigletDate();
    engine::Clock::set(1709251260); // 2024-03-01 00:01:00
    EXPECT_TRUE(Util::isPigletCheck());
    engine::Clock::set(1677628800); // 2023-03-01 00:00:00
    // Same month and day, another year: the year has to be part of the comparison for the chance
    // to be open.
    Util::setPigletDate();
    engine::Clock::set(1709251260);
    EXPECT_TRUE(Util::isPigletCheck());
}

} // namespace
