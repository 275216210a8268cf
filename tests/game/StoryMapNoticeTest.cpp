// The story map's clock check, lives countdown, special-item notices and tutorials: the real server, a down, slow or
// wrong one, recovery across periods, and notices that come one after another before the marker walks.
#include "tests/FrameWait.h"
#include "tests/game/StoryMapFixture.h"

#include <set>

namespace {

// The tests look for these texts on screen, so a change of wording in the map must be repeated
// here. The last one accompanies the first when no time could be fetched.
const char* kNoTime = "没能从服务器取得时间\n请在信号良好的地方再试试";
const char* kWrongClock = "手机时间没有设置正确。";
const char* kStopped = "(生命恢复计时不运作)";

// Works on the map that buildMap last put in m_map, so each helper that reads the map needs
// buildMap to have run first. Whether the clock check is pending and whether its explanation is on
// screen are separate: after a failed check both hold at once, even after the explanation is
// closed.
class StoryMapNoticeTest : public StoryMapFixture {
protected:
    engine::Node* timeError() const { return m_map->getChildByTag(StoryMapScene::kTagTimeError); }

    // A tap in the middle of the screen, where any tap-to-close panel takes it.
    void tapScreen() { taptest::tapAt(engine::Point(160, 240)); }

    // Only the last step of this lookup may come back null, which means no refill is offered. The
    // bar and the life bar are dereferenced unchecked.
    engine::Node* lifePlus() const
    {
        engine::Node* bar = m_map->getChildByTag(StoryMapScene::kTagBottomBar);
        return bar->getChildByTag(StoryMapScene::kTagLifeBar)->getChildByTag(StoryMapScene::kTagLifeMenu);
    }

    // Runs frames until the life count label changes (at most 2.2 s); answers its text.
    std::string runUntilLifeChanges()
    {
        // The text is read before any frame runs, so a change that came before the call is not
        // seen as one: the wait then runs its full length and the current text is returned.
        std::string before = barLabel(StoryMapScene::kTagLifeCount)->getString();
        // A count that stays is an answer too: the tests compare the text.
        static_cast<void>(framewait::runFramesUntil(
            2.2, [&] { return barLabel(StoryMapScene::kTagLifeCount)->getString() != before; }));
        return barLabel(StoryMapScene::kTagLifeCount)->getString();
    }

    int64_t now() const { return engine::Clock::nowSec(); }
};

TEST_F(StoryMapNoticeTest, RealServerTimeLetsTheCountdownRun)
{
    testservers::RealServer real;
    ASSERT_TRUE(ServerRequest::setBaseUrl(real.url()));
    // The fixture's clock stands at a fixed moment in 2023. It has to be moved to the present, or
    // the real server's time would differ by far more than the accepted eleven minutes.
    engine::Clock::set(std::time(nullptr));
    Util::setLife(2);
    Util::setLastUpdateTime(static_cast<int>(now() - 4000));
    store()->setIntegerForKey("clear_stage", 3);
    buildMap(1);
    ASSERT_TRUE(waitForTimeCheck());
    EXPECT_FALSE(m_map->isTimeCheckPending());
    EXPECT_FALSE(timeError());
    EXPECT_EQ(runUntilLifeChanges(), "4");
    EXPECT_EQ(Util::getLife(), 4);
    // A life comes back every 1800 seconds. Of the 4000 elapsed, two periods are credited (2 + 2 =
    // 4 lives) and the remaining 400 seconds still count towards the next life, so the stored time
    // becomes now minus 400, not now.
    EXPECT_NEAR(store()->getIntegerForKey("last_update_time"), now() - 400, 1);
    // 1800 - 400 leaves 1400 seconds, which is 23:20; one second less is accepted because the
    // clock may move on while frames run.
    EXPECT_TRUE(timerText() == "23:20" || timerText() == "23:19") << timerText();
}

TEST_F(StoryMapNoticeTest, DownServerStopsTheCountdownAndLeavesTheMapUsable)
{
    ASSERT_TRUE(ServerRequest::setBaseUrl("http://127.0.0.1:" + std::to_string(testservers::unusedPort())));
    Util::setLife(3);
    // More than two periods have passed, so a running countdown would raise the 3 lives to 5. That
    // is what makes the unchanged count and timer below proof that it stands still.
    Util::setLastUpdateTime(static_cast<int>(kNow - 4000));
    store()->setIntegerForKey("clear_stage", 3);
    buildMap(1);
    std::string shown = timerText();
    ASSERT_TRUE(waitForTimeCheck());
    ASSERT_TRUE(timeError());
    EXPECT_TRUE(shows(kNoTime));
    EXPECT_TRUE(shows(kStopped));
    run(3);
    EXPECT_TRUE(m_map->isTimeCheckPending());
    EXPECT_EQ(Util::getLife(), 3);
    EXPECT_EQ(timerText(), shown);
    // A tap takes the explanation away; the map goes on as before.
    tapScreen();
    EXPECT_FALSE(timeError());
    ASSERT_TRUE(tapStage(2));
    EXPECT_EQ(popupCount(), 1);
}

TEST_F(StoryMapNoticeTest, SlowServerNeverHoldsTheMap)
{
    // The answer is held back far longer than the request's timeout of half a second, so the check
    // ends by timing out.
    m_server->answer(std::string("2023-11-14 22:13:20"), 30);
    ServerRequest::setTimeout(0.5);
    store()->setIntegerForKey("clear_stage", 3);
    buildMap(1);
    run(0.5);
    // The stage popup is opened before the timeout is waited for, so the failure finds it open and
    // the explanation has to queue behind it.
    ASSERT_TRUE(tapStage(2));
    EXPECT_EQ(popupCount(), 1);
    EXPECT_TRUE(m_map->isTimeCheckPending());
    ASSERT_TRUE(waitForTimeCheck());
    run(1.1);
    EXPECT_FALSE(timeError()) << "the open stage popup is not covered";
    ASSERT_TRUE(tap(StoryMapScene::kBtnClose));
    run(1.6);
    EXPECT_EQ(popupCount(), 0);
    EXPECT_TRUE(timeError()) << "it comes once the popup has gone";
    EXPECT_TRUE(m_map->isTimeCheckPending());
}

// Eleven minutes are 660 seconds. A difference of 659 either way is accepted, and 660 is already
// refused, leaving the check pending with the explanation shown.
TEST_F(StoryMapNoticeTest, DeviceClockMustAgreeWithinElevenMinutes)
{
    struct {
        int id;
        int64_t offset;
        const char* text;
    } cases[] = {{1, 659, nullptr}, {2, -659, nullptr}, {3, 660, kWrongClock}, {4, -660, kWrongClock}};
    store()->setIntegerForKey("clear_stage", 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        answerTime(c.offset);
        buildMap(1);
        ASSERT_TRUE(waitForTimeCheck());
        EXPECT_EQ(m_map->isTimeCheckPending(), c.text != nullptr);
        EXPECT_EQ(timeError() != nullptr, c.text != nullptr);
        if (c.text) {
            EXPECT_TRUE(shows(c.text));
        }
        // Ends the request handling and drops the scene before the next case builds its own map.
        // m_map is a plain pointer into that scene, so it must not be used again until buildMap
        // has set it.
        engine::HttpClient::getInstance()->shutdown();
        engine::Director::getInstance()->reset();
    }
}

// Whole periods of 1800 seconds are credited up to five lives. In case 2, 5800 seconds make three
// periods, but 3 + 3 stops at 5; the timer then reads MAX and the leftover 400 seconds are
// discarded, so the stored time is now. Case 3 uses up exactly one period, so a full 30:00 starts
// again.
TEST_F(StoryMapNoticeTest, CountdownCreditsRecoveredLivesOnceTheClockIsAccepted)
{
    struct {
        int id;
        int lives;
        int ago;
        int after;
        std::set<std::string> texts;
        int lastAgo;
    } cases[] = {
        {1, 2, 4000, 4, {"23:20", "23:19"}, 400},
        {2, 3, 5800, 5, {"MAX"}, 0},
        {3, 1, 1800, 2, {"30:00", "29:59"}, 0},
        {4, 4, 1800, 5, {"MAX"}, 0},
        {5, 0, 9000, 5, {"MAX"}, 0},
    };
    store()->setIntegerForKey("clear_stage", 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        answerTime();
        Util::setLife(c.lives);
        buildMap(1);
        ASSERT_TRUE(waitForTimeCheck());
        ASSERT_FALSE(m_map->isTimeCheckPending());
        // Set only after the check has been accepted, so that the credit falls inside
        // runUntilLifeChanges, after it has read the old count.
        Util::setLastUpdateTime(static_cast<int>(now() - c.ago));
        EXPECT_EQ(runUntilLifeChanges(), std::to_string(c.after));
        EXPECT_EQ(Util::getLife(), c.after);
        EXPECT_TRUE(c.texts.count(timerText())) << timerText();
        EXPECT_NEAR(store()->getIntegerForKey("last_update_time"), now() - c.lastAgo, 1);
        // The refill is offered while no life is left, and goes once one has come back.
        EXPECT_FALSE(lifePlus());
        engine::HttpClient::getInstance()->shutdown();
        engine::Director::getInstance()->reset();
    }
}

TEST_F(StoryMapNoticeTest, CountdownShowsTheRemainingTimeAndFullLivesHoldTheClockAtNow)
{
    answerTime();
    Util::setLife(3);
    store()->setIntegerForKey("clear_stage", 3);
    buildMap(1);
    ASSERT_TRUE(waitForTimeCheck());
    // This is 1798 seconds ago, two short of a full period. After about one second the timer shows
    // one or two seconds left, and the next life arrives within the wait that follows.
    Util::setLastUpdateTime(static_cast<int>(now() - 1799 + 1));
    run(1.05);
    EXPECT_EQ(Util::getLife(), 3);
    EXPECT_TRUE(timerText() == "00:01" || timerText() == "00:02") << timerText();
    EXPECT_EQ(runUntilLifeChanges(), "4");
    run(1.05);
    EXPECT_TRUE(timerText() == "29:59" || timerText() == "29:58") << timerText();

    Util::setLife(5);
    Util::setLastUpdateTime(static_cast<int>(now() - 100));
    run(1.05);
    // With full lives the 100 seconds are not saved up: the stored time follows the clock, so the
    // first life lost later starts a whole period.
    EXPECT_NEAR(store()->getIntegerForKey("last_update_time"), now(), 1);
}

// The item's number is (world - 1) * 9 + area, as the catalogue writes it, so world 2, area 5
// gives 14. The notice comes in every case, but the marker walks only if the next stage is on this
// map.
TEST_F(StoryMapNoticeTest, AreaJustCompletedIsAnnouncedBeforeTheWalk)
{
    struct {
        int id;
        int world;
        int clear;
        int completeArea;
        int newStage;
        const char* areaName;
        const char* item;
        bool walks;
    } cases[] = {
        {1, 1, 7, 1, 8, "北海道", "特别猪1", true},
        {2, 1, 58, 9, 59, "冲绳", "特别猪9", false},     // the next stage lies in world 2
        {3, 2, 99, 5, 100, "东南亚", "特别猪14", false}, // after the last stage there is no stage at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The cases share one user database, and an area whose item is already recorded would not
        // count as newly completed.
        ASSERT_NO_FATAL_FAILURE(execUser("DELETE FROM user_sp_item; DELETE FROM user_score;"));
        completeArea(c.world, c.completeArea);
        store()->setIntegerForKey("clear_stage", c.clear);
        buildMap(c.world);
        m_map->showNewStage(c.newStage);
        EXPECT_FALSE(m_map->isMarkerMoving());
        EXPECT_TRUE(shows(c.areaName));
        EXPECT_TRUE(shows(c.item));
        // The item is recorded as soon as the notice is shown, before any tap closes it.
        EXPECT_TRUE(Util::isUserSPItem(c.world, c.completeArea));
        run(0.6);
        tapScreen();
        tapScreen(); // a second tap during the slide does not close anything twice
        run(0.6);
        EXPECT_EQ(m_map->isMarkerMoving(), c.walks);
        // The walk ends with the new stage's popup opening, hence one popup where the marker
        // walked and none elsewhere.
        run(2.6);
        EXPECT_EQ(popupCount(), c.walks ? 1 : 0);
        engine::Director::getInstance()->reset();
    }
}

// Areas 2 and 3 are complete but their items are not yet recorded. Closing the first notice brings
// up the second without another call to checkSPItem.
TEST_F(StoryMapNoticeTest, PendingAreasAreAnnouncedOneAfterAnotherOnArrival)
{
    completeArea(1, 2);
    completeArea(1, 3);
    store()->setIntegerForKey("clear_stage", 30);
    buildMap(1);
    m_map->checkSPItem();
    EXPECT_TRUE(shows("东北"));
    EXPECT_TRUE(shows("特别猪2"));
    run(0.6);
    tapScreen();
    run(0.6);
    EXPECT_TRUE(shows("关东"));
    EXPECT_TRUE(shows("特别猪3"));
    run(0.1);
    tapScreen();
    run(0.6);
    EXPECT_EQ(popupCount(), 0);
    EXPECT_TRUE(Util::isUserSPItem(1, 2));
    EXPECT_TRUE(Util::isUserSPItem(1, 3));
}

TEST_F(StoryMapNoticeTest, TimeErrorWaitsForTheOpenNoticeThenComesAloneAndTheWalkGoesOn)
{
    completeArea(1, 1);
    store()->setIntegerForKey("clear_stage", 7);
    buildMap(1);
    m_map->showNewStage(8);
    run(0.6);
    // Asks for the explanation directly, without a server's answer, while the area notice is open.
    m_map->showTimeError(1);
    run(2.1);
    EXPECT_FALSE(timeError()) << "never over the notice";
    EXPECT_EQ(popupCount(), 1);
    EXPECT_TRUE(shows("特别猪1"));
    // Each notice and the explanation come one at a time, however many there are.
    for (int i = 0; i < 8 && !timeError(); i++) {
        if (!tap(StoryMapScene::kBtnTutorialClose)) {
            tapScreen();
        }
        for (int frame = 0; frame < 66; frame++) {
            run(1.0 / 60);
            ASSERT_FALSE(timeError() && popupCount() > 0) << "never two at once";
        }
    }
    ASSERT_TRUE(timeError());
    EXPECT_EQ(popupCount(), 0) << "alone";
    tapScreen();
    EXPECT_FALSE(timeError());
    run(2.6);
    // Closing the explanation resumes the interrupted sequence: the marker walks to stage 8 and
    // its popup opens.
    EXPECT_TRUE(shows("关卡8"));
    // At most one explanation per map.
    m_map->showTimeError(2);
    EXPECT_FALSE(timeError());
}

TEST_F(StoryMapNoticeTest, TutorialsComeOnceBeforeTheirStagesWalk)
{
    struct {
        int id;
        int clear;
        int newStage;
        const char* key;
        int stored;
        const char* text;
    } cases[] = {
        {1, 4, 5, "tutorial1", 1,
         "根据关卡，通过目标分数后可以获得战利品。\n粉色的关卡是标志。\n收集成功可以从图鉴确认哦。"},
        {2, 7, 8, "tutorial2", 2, "全猪模式可以游玩了哦！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Undoes the fixture's setting that marks the tutorial as seen. No scores are stored here,
        // so no area notice comes before the tutorial.
        store()->setIntegerForKey(c.key, 0);
        store()->setIntegerForKey("clear_stage", c.clear);
        buildMap(1);
        m_map->showNewStage(c.newStage);
        EXPECT_TRUE(shows(c.text));
        // The mark is stored when the tutorial appears, not when it is closed, so a map left in
        // between does not show it again.
        EXPECT_EQ(store()->getIntegerForKey(c.key), c.stored);
        EXPECT_FALSE(m_map->isMarkerMoving());
        run(0.6);
        ASSERT_TRUE(tap(StoryMapScene::kBtnTutorialClose));
        run(0.4);
        EXPECT_FALSE(shows(c.text));
        EXPECT_TRUE(m_map->isMarkerMoving());
        run(2.6);
        EXPECT_EQ(popupCount(), 1);
        // Seen once: the same stage new again walks at once.
        engine::Director::getInstance()->reset();
        buildMap(1);
        m_map->showNewStage(c.newStage);
        EXPECT_TRUE(m_map->isMarkerMoving());
        engine::Director::getInstance()->reset();
    }
}

} // namespace
