// The out-of-lives popup on a stand-in scene: its countdown to the next life, the refill bought for points or
// refused for too few, giving up, and the notice before the stage again.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "Classes/LifeClock.h"
#include "Classes/PuzzleNoLifePopup.h"
#include "Classes/Util.h"
#include "engine/Clock.h"
#include "engine/Label.h"

#include "tests/game/PlayFlowFixture.h"
#include "tests/game/StageEndHostFake.h"

namespace {

// Puts the popup on a fake host with a fixed clock and a one-row item table, then checks what it
// shows, what it writes through Util and which calls reach the host, in order. A test calls show()
// first and then one of tick(), buttonPressed() or buyAfterSlide(). Lives, points and the clock
// are set through static calls, so SetUp puts the clock and the lives at a known start for each
// test.
constexpr int kPrice = 150;
constexpr int64_t kNow = 1700000000;

class NoLifePopupTest : public stageendtest::PopupOnFakeHost<PuzzleNoLifePopup> {
public:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PopupOnFakeHost::SetUp());
        ASSERT_NO_FATAL_FAILURE(
            exec("CREATE TABLE item(no integer primary key, name text, price integer, detail text)"));
        ASSERT_NO_FATAL_FAILURE(
            exec("INSERT INTO item VALUES(1, 'Refill', " + std::to_string(kPrice) + ", 'all lives back')"));
        engine::Clock::set(kNow);
        // Out of lives, the next one 90 seconds away.
        Util::setLife(0);
        // The running interval began kLifeAddTime - 90 seconds ago, so 90 seconds are left now, 30
        // at kNow + 60, and the life is due at kNow + 90.
        Util::setLastUpdateTime(static_cast<int>(kNow - LifeClock::kLifeAddTime + 90));
    }

    engine::Node* frame() const { return m_host->frame(PuzzleScene::kTagNoLifeFrame, PuzzleScene::kTagNoLifePopup); }
    std::string countdown() const
    {
        // Call this only while the popup is up, because frame() is used without a null check. A
        // missing label gives "?", which fails the comparison instead of crashing.
        auto* label = dynamic_cast<engine::Label*>(frame()->getChildByTag(PuzzleScene::kTagLifeCountdown));
        return label ? label->getString() : "?";
    }
};

TEST_F(NoLifePopupTest, ShowsTheTimeToTheNextLifeTheRefillAndTheBalance)
{
    Util::setPoint(420);
    m_popup->show();
    ASSERT_NE(frame(), nullptr);
    EXPECT_EQ(countdown(), LifeClock::formatRemain(90));
    for (const char* text : {"生命没有了哦。", "Refill", "150pt", "Refill买来继续吗？", "(150pt消费了。)", "420pt】"}) {
        EXPECT_TRUE(shows(text)) << text;
    }
    EXPECT_TRUE(m_host->lifeTimer);
    EXPECT_TRUE(Util::isShowStoryMap()) << "back from the background goes to the title meanwhile";
    // The taps check that each button reports its own tag; what a press then does is tested
    // through buttonPressed().
    ASSERT_TRUE(taptest::tap(m_host->scene(), PuzzleScene::kTagLifeRefill));
    ASSERT_TRUE(taptest::tap(m_host->scene(), PuzzleScene::kTagLifeGiveUp));
    EXPECT_EQ(m_host->buttons->tags, (std::vector<int>{PuzzleScene::kTagLifeRefill, PuzzleScene::kTagLifeGiveUp}));
}

TEST_F(NoLifePopupTest, CountsDownEachSecondAndHandsOverWhenALifeComesBack)
{
    m_popup->show();
    engine::Clock::set(kNow + 60);
    m_popup->tick();
    EXPECT_EQ(countdown(), LifeClock::formatRemain(30));
    EXPECT_TRUE(m_host->calls.empty());
    engine::Clock::set(kNow + 90);
    m_popup->tick();
    EXPECT_EQ(frame(), nullptr);
    EXPECT_EQ(Util::getLife(), 1);
    EXPECT_FALSE(m_host->lifeTimer);
    EXPECT_FALSE(Util::isShowStoryMap());
    // The list holds one entry, so a returning life takes the popup down without slidePopupAway or
    // leaveUncleared.
    EXPECT_EQ(m_host->calls, std::vector<std::string>{"showLifeReturned"});
}

TEST_F(NoLifePopupTest, GivingUpLeavesWithoutTheStage)
{
    m_popup->show();
    m_popup->buttonPressed(PuzzleScene::kTagLifeGiveUp);
    EXPECT_EQ(frame(), nullptr);
    EXPECT_FALSE(m_host->lifeTimer);
    EXPECT_FALSE(Util::isShowStoryMap());
    EXPECT_EQ(m_host->calls, (std::vector<std::string>{"slidePopupAway", "leaveUncleared"}));
}

TEST_F(NoLifePopupTest, ARefillThatCannotBeBoughtAfterTheSlideLeavesWithoutTheStage)
{
    Util::setPoint(kPrice);
    m_popup->show();
    // The reference keeps the node alive for the call below, even if it is taken out of the tree
    // there.
    engine::RefPtr<engine::Node> popup(m_host->background()->getChildByTag(PuzzleScene::kTagNoLifePopup));
    ASSERT_NE(popup, nullptr);
    // The points were spent while the popup slid away: the purchase is refused and nothing changes.
    Util::setPoint(kPrice - 1);
    // Called directly, because the fake host's slide is over before buttonPressed() returns and
    // leaves no moment in which to spend the points.
    m_popup->buyAfterSlide(popup.get());
    EXPECT_EQ(frame(), nullptr);
    EXPECT_EQ(Util::getPoint(), kPrice - 1);
    EXPECT_EQ(Util::getLife(), 0);
    EXPECT_EQ(m_host->background()->getChildByTag(PuzzleScene::kTagBuyLifeNotice), nullptr);
    EXPECT_EQ(m_host->calls, std::vector<std::string>{"leaveUncleared"});
}

struct RefillCase {
    const char* name;
    int points;
    bool bought;
};

// The cases sit around the price of 150: 149 is refused, 150 leaves 0 and 200 leaves 50.
const RefillCase kRefillCases[] = {
    {"TooFewPoints", kPrice - 1, false},
    {"ExactPrice", kPrice, true},
    {"MoreThanThePrice", kPrice + 50, true},
};

class NoLifeRefill : public NoLifePopupTest, public ::testing::WithParamInterface<RefillCase> { };

TEST_P(NoLifeRefill, PaysOnceFillsTheLivesAndStartsAgainAfterTheNotice)
{
    const RefillCase& c = GetParam();
    Util::setPoint(c.points);
    m_popup->show();
    m_popup->buttonPressed(PuzzleScene::kTagLifeRefill);
    if (!c.bought) {
        EXPECT_NE(frame(), nullptr) << "the popup stays, the player may still give up";
        EXPECT_TRUE(m_host->lifeTimer);
        EXPECT_TRUE(m_host->calls.empty());
        EXPECT_EQ(Util::getPoint(), c.points);
        return;
    }
    EXPECT_EQ(frame(), nullptr);
    EXPECT_EQ(Util::getPoint(), c.points - kPrice);
    EXPECT_EQ(Util::getLife(), LifeClock::kMaxLife);
    EXPECT_NE(m_host->background()->getChildByTag(PuzzleScene::kTagBuyLifeNotice), nullptr);
    EXPECT_TRUE(shows("生命\n购入了"));
    EXPECT_EQ(m_host->calls, std::vector<std::string>{"slidePopupAway"}) << "the notice stays a second";
    // This passes the notice's one second with a little to spare. The second slidePopupAway
    // belongs to the notice, and retryStage may only follow it.
    run(1.1);
    EXPECT_EQ(m_host->background()->getChildByTag(PuzzleScene::kTagBuyLifeNotice), nullptr);
    EXPECT_EQ(m_host->calls, (std::vector<std::string>{"slidePopupAway", "slidePopupAway", "retryStage"}));
}

// The case name becomes part of the test name, so it must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Points, NoLifeRefill, ::testing::ValuesIn(kRefillCases),
                         [](const ::testing::TestParamInfo<RefillCase>& info) { return info.param.name; });

} // namespace
