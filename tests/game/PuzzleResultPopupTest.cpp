// The result and reward popups on a stand-in scene: what they show for a given clear, the count-up, and where their
// buttons and taps lead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/PuzzleResultPopup.h"
#include "Classes/RankingPopup.h"
#include "engine/Label.h"

#include "tests/game/PlayFlowFixture.h"
#include "tests/game/StageEndHostFake.h"

namespace {

// The host records calls, sounds, effects and button tags instead of acting on them, so a case can
// check what the popup asked for and in which order.
class ResultPopupTest : public stageendtest::PopupOnFakeHost<PuzzleResultPopup> {
public:
    void SetUp() override
    {
        // The base goes first because the lines below use its members, among them m_host.
        ASSERT_NO_FATAL_FAILURE(PopupOnFakeHost::SetUp());
        auto texture = engine::Texture::createWithFile(m_dir + "/sheet.png");
        std::vector<std::string> buttons;
        // Each button needs two pictures, plain and selected, so four names make eight frames. All
        // of them, and the flags too, are cut from the one sheet.
        for (const char* name : {"ranking_button", "twitter_btn", "facebook_btn", "line_btn"}) {
            buttons.push_back(std::string(name) + ".png");
            buttons.push_back(std::string(name) + "_select.png");
        }
        taptest::addFrames(texture, buttons, 40, 30);
        taptest::addFrames(texture, {"result_flag_green.png", "result_flag_yellow.png", "result_flag_red.png"}, 20, 20);
        // With the lowest threshold of 1000 that the stage already shows, these make the steps
        // 1000, 2000 and 3000. The bonus is what the reward later prints as "150pt".
        m_host->stage().setMiddleScore(2000);
        m_host->stage().setMaxScore(3000);
        m_host->stage().setBonusPoint(150);
    }

    // Looked up afresh on each call, since the popup comes and goes during a case. The reward's
    // frame answers to the same tag, so null means that neither popup is up.
    engine::Node* frame() const { return m_host->frame(PuzzleScene::kTagResultFrame); }
    std::string scoreText() const
    {
        // The question mark can equal no expected score, so a missing label fails the comparison
        // instead of crashing it.
        auto* value = dynamic_cast<engine::Label*>(frame()->getChildByTag(PuzzleScene::kTagResultScore));
        return value ? value->getString() : "?";
    }
    // The flags as "g y r" letters lit, "-" for one still dark.
    std::string litFlags() const
    {
        // The three flag tags follow one another from green. A flag counts as lit when its red
        // channel is at the full 255, and a missing one gives a question mark. A score of 2500
        // passes 1000 and 2000 but not 3000, which reads "gy-".
        std::string lit;
        for (int i = 0; i < 3; i++) {
            engine::Node* flag = frame()->getChildByTag(PuzzleScene::kTagFlagGreen + i);
            lit += !flag ? '?' : flag->getColor().r == 255 ? "gyr"[i] : '-';
        }
        return lit;
    }
    bool hasBadge() const { return frame()->getChildByTag(PuzzleScene::kTagHighScoreBadge) != nullptr; }
};

struct ShownCase {
    int id;
    // The score in hundreds, as the host takes it: 25 stands for 2500.
    int hundreds;
    bool animate;
    bool highScore;
    const char* score;
    const char* flags;
    bool badge;
};

// The third case lands exactly on the top threshold, which counts as reached. It also shows that
// three flags bring no badge unless the outcome is a high score.
const ShownCase kShownCases[] = {
    {1, 25, true, true, "0", "---", false}, // counts up from 0; the badge waits for the end of the count
    {2, 25, false, true, "2500", "gy-", true},
    {3, 30, false, false, "3000", "gyr", false},
    {4, 5, false, false, "500", "---", false},
};

class ResultPopupShows : public ResultPopupTest, public ::testing::WithParamInterface<ShownCase> { };

TEST_P(ResultPopupShows, TheStageItsThresholdsAndTheScoreAnimatedFromZeroOrAtOnce)
{
    const ShownCase& c = GetParam();
    m_host->score(c.hundreds);
    // The outcome must be stored before show, because without the animation the badge is decided
    // right there.
    m_host->stageEnd().setStoredOutcome(c.highScore, false);
    m_popup->show(c.animate);
    ASSERT_NE(frame(), nullptr);
    EXPECT_EQ(m_popup->popup(), m_host->background()->getChildByTag(PuzzleScene::kTagPopup));
    for (const char* text : {"Farm", "1000", "2000", "3000"}) {
        EXPECT_TRUE(shows(text)) << text;
    }
    EXPECT_EQ(scoreText(), c.score);
    EXPECT_EQ(litFlags(), c.flags);
    EXPECT_EQ(hasBadge(), c.badge);
    EXPECT_EQ(m_host->countingUp, c.animate);
    EXPECT_EQ(m_host->sounds, c.animate ? std::vector<std::string>{"waa.mp3"} : std::vector<std::string>{});
}

// The id becomes the test's name suffix, so it must differ in every row.
INSTANTIATE_TEST_SUITE_P(Clears, ResultPopupShows, ::testing::ValuesIn(kShownCases),
                         [](const ::testing::TestParamInfo<ShownCase>& info) { return std::to_string(info.param.id); });

TEST_F(ResultPopupTest, CountUpStepsToTheScoreThenStopsAndLandsTheBadge)
{
    m_host->score(25);
    m_host->stageEnd().setStoredOutcome(true, false);
    m_popup->show(true);
    std::vector<std::string> shown;
    // The steps are called by hand, not left to a timer. The limit of ten ends the loop if the
    // count never stops. Each step adds 900, and the third would reach 2700, so it is cut to 2500.
    for (int i = 0; i < 10 && m_host->countingUp; i++) {
        m_popup->countUpStep();
        shown.push_back(scoreText());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"900", "1800", "2500"}));
    EXPECT_FALSE(m_host->stageEnd().isCountingUp());
    EXPECT_TRUE(hasBadge());
    // The flags light over time once the count is done, so the clock must run before they are
    // read. The effects then hold two bursts, as many as there are flags lit.
    run(1.0);
    EXPECT_EQ(litFlags(), "gy-") << "the flags light after the count";
    EXPECT_EQ(m_host->effects, (std::vector<std::string>{"Snowing_Flower.plist", "burst.plist", "burst.plist"}));
    EXPECT_EQ(m_host->sounds, (std::vector<std::string>{"waa.mp3", "jyaan2.mp3"}));
}

TEST_F(ResultPopupTest, ATapDuringTheCountUpShowsTheScoreAtOnce)
{
    m_host->score(25);
    m_popup->show(true);
    // One step puts the count at 900, so the tap has to jump over 1800 straight to the end.
    m_popup->countUpStep();
    taptest::tapAt(engine::Point(5, 5));
    EXPECT_EQ(scoreText(), "2500");
    EXPECT_FALSE(m_host->countingUp);
    taptest::tapAt(engine::Point(5, 5));
    EXPECT_EQ(m_host->stageEnd().displayScore(), 2500) << "a later tap changes nothing";
}

TEST_F(ResultPopupTest, EveryButtonReportsItsTagToTheScene)
{
    m_host->score(25);
    m_popup->show(false);
    const std::vector<int> tags = {PuzzleScene::kTagResultOk, PuzzleScene::kTagResultRanking,
                                   PuzzleScene::kTagShareTwitter, PuzzleScene::kTagShareFacebook,
                                   PuzzleScene::kTagShareLine};
    for (int tag : tags) {
        ASSERT_TRUE(taptest::tap(m_host->scene(), tag)) << tag;
    }
    // Comparing the whole list also proves that no tap was reported twice, out of order or under
    // another button's tag.
    EXPECT_EQ(m_host->buttons->tags, tags);
}

struct LeadCase {
    const char* name;
    bool reward;
    bool firstClearPaid;
    bool purse;
};

const LeadCase kLeadCases[] = {
    {"StraightOut", false, false, false},
    {"PurseAndPoints", true, true, true},
    {"PurseWithoutPoints", true, false, true},
};

class ResultPopupLeads : public ResultPopupTest, public ::testing::WithParamInterface<LeadCase> { };

TEST_P(ResultPopupLeads, OkGoesToTheRewardWhenThereIsOneAndItsTapLeavesOnce)
{
    const LeadCase& c = GetParam();
    // Set before close, which is where the popup chooses between the reward and leaving.
    m_host->reward = c.reward;
    m_host->score(25);
    m_host->stageEnd().setStoredOutcome(true, c.firstClearPaid);
    // Shown with the animation so that close comes in the middle of the count, which is what the
    // check on countingUp needs.
    m_popup->show(true);
    m_popup->close();
    EXPECT_FALSE(m_host->countingUp) << "the count-up stops with its popup";
    if (!c.reward) {
        EXPECT_EQ(frame(), nullptr);
        EXPECT_EQ(m_host->calls, (std::vector<std::string>{"slidePopupAway", "backMap"}));
        return;
    }
    ASSERT_NE(frame(), nullptr) << "the reward";
    EXPECT_TRUE(shows("Farm"));
    EXPECT_TRUE(shows("点击画面继续"));
    // The heading and the points appear together or not at all: a reward without a paid first
    // clear must show neither.
    EXPECT_EQ(shows("通过奖励："), c.firstClearPaid);
    EXPECT_EQ(shows("150pt"), c.firstClearPaid);
    // No time passes between the two taps, so the second arrives while the first is still taking
    // the popup away. It must not add a second pair of calls.
    taptest::tapAt(engine::Point(5, 5));
    taptest::tapAt(engine::Point(5, 5));
    run(0.6);
    EXPECT_EQ(frame(), nullptr);
    EXPECT_EQ(m_host->calls, (std::vector<std::string>{"slidePopupAway", "backMap"})) << "left once";
}

// The names become parts of test names, where spaces are not allowed.
INSTANTIATE_TEST_SUITE_P(Rewards, ResultPopupLeads, ::testing::ValuesIn(kLeadCases),
                         [](const ::testing::TestParamInfo<LeadCase>& info) { return info.param.name; });

TEST_F(ResultPopupTest, RankingTakesTheResultAwayAndStopsItsCountUp)
{
    m_host->score(25);
    m_popup->show(true);
    m_popup->openRanking();
    EXPECT_FALSE(m_host->countingUp);
    EXPECT_EQ(frame(), nullptr);
    // The search starts at the scene because the ranking no longer stands in the result's frame,
    // which is gone by now.
    EXPECT_NE(taptest::findVisible(m_host->scene(), RankingPopup::kPuzzleTags.close), nullptr)
        << "the ranking stands on the scene layer";
}

} // namespace
