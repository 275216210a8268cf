// The stage introduction on the real scene: the title card with the goal, its wait and its touch, the board sliding
// in, the cages dropping, and play starting only then.
#include <string>
#include <vector>

#include "Classes/PuzzleScene.h"
#include "engine/Director.h"
#include "engine/Label.h"

#include "tests/FrameWait.h"
#include "tests/game/BoardProbe.h"
#include "tests/game/PlayFlowFixture.h"

using namespace boardtest;

namespace {

// Tests here start a stage with begin() and then advance game time themselves, because the moments
// before play are what they check. Times in the tests are seconds counted from that start.
class IntroductionTest : public PlayFlowTest {
public:
    // Writes the stage and starts it without skipping anything.
    void begin(const StageRow& row, const std::string& picture)
    {
        // An ASSERT inside a helper returns from the helper and not from the test, so callers wrap
        // begin() in ASSERT_NO_FATAL_FAILURE to stop when the stage could not be written or
        // started.
        ASSERT_NO_FATAL_FAILURE(writeStage(row, picture));
        // beginScene is not told which stage to play, so the stored number has to name the row
        // just written before the scene starts.
        engine::UserDefault::getInstance()->setIntegerForKey("stage_no", row.no);
        ASSERT_TRUE(beginScene(false, 0)) << m_error;
    }

    // Null both before the card comes in and after it has left, so tests use it to check either
    // state.
    engine::Node* card() const { return background()->getChildByTag(PuzzleScene::kTagStageTitle); }

    // A tap anywhere on the screen.
    void tapScreen() { taptest::tapAt(engine::Point(160, 240)); }

    // Runs frame by frame until play starts, for at most `limit` of game time.
    ::testing::AssertionResult runUntilPlaying(double limit)
    {
        // The result has to be asserted by the caller: a failure means the limit passed without
        // play starting.
        return framewait::runUntil("play to start", limit, [&] { return m_puzzle->isPlaying(); });
    }

    static double gameTime() { return engine::Director::getInstance()->getTotalTime(); }

    const engine::Label* labelWithText(const std::string& text) const { return find(background(), text); }

    // Depth-first search for an exact match, with a node tested before its children. The first hit
    // wins, and nullptr means the whole subtree has no such label.
    static const engine::Label* find(engine::Node* node, const std::string& text)
    {
        // A label with other text does not end the search; its children are still visited.
        if (auto* label = dynamic_cast<engine::Label*>(node); label && label->getString() == text) {
            return label;
        }
        for (const auto& child : node->getChildren()) {
            if (const engine::Label* found = find(child.get(), text)) {
                return found;
            }
        }
        return nullptr;
    }
};

} // namespace

namespace {

// One expected card text. A time of 0 stands for a stage without a time limit.
struct CardCase {
    int id;
    int clearMethod;
    int time;
    const char* sentence;
};

// Each clear method comes twice, first without a limit and then with 60 seconds, which puts 时间内
// before each line. Methods 2 to 4 state their own goal first and the score goal on a second line,
// so case 6 (method 3, 60 s) expects two prefixed lines.
const CardCase kCardCases[] = {{1, 1, 0, "通过目标分数吧"},
                               {2, 1, 60, "时间内通过目标分数吧"},
                               {3, 2, 0, "放出笼子里的猪\n通过目标分数吧"},
                               {4, 2, 60, "时间内放出笼子里的猪\n时间内通过目标分数吧"},
                               {5, 3, 0, "消除指定数量的猪吧\n通过目标分数吧"},
                               {6, 3, 60, "时间内消除指定数量的猪吧\n时间内通过目标分数吧"},
                               {7, 4, 0, "消除全部的栅栏吧\n通过目标分数吧"},
                               {8, 4, 60, "时间内消除全部的栅栏吧\n时间内通过目标分数吧"}};

class IntroductionCard : public IntroductionTest, public ::testing::WithParamInterface<CardCase> { };

} // namespace

TEST_P(IntroductionCard, CardStatesTheGoalOfEachClearMethodWithAndWithoutATimeLimit)
{
    const CardCase& c = GetParam();
    SCOPED_TRACE(c.id);
    StageRow row;
    row.clearMethod = c.clearMethod;
    row.time = c.time;
    ASSERT_NO_FATAL_FAILURE(begin(row, kPlayable));
    run(0.4);
    EXPECT_EQ(card(), nullptr) << "the card waits half a second";
    // Brings the time to 1.1 s, just after the card has arrived at 1.0 s and well before it would
    // leave by itself at 4.0 s.
    run(0.7);
    ASSERT_NE(card(), nullptr);
    EXPECT_TRUE(showsText(c.sentence));
    EXPECT_TRUE(showsText("目标分数"));
    // The row sets no score, so 1000 is the target that StageRow has by default.
    const engine::Label* target = labelWithText("1000");
    ASSERT_NE(target, nullptr) << "the target score";
    EXPECT_EQ(target->getColor().r, 255);
    EXPECT_EQ(target->getColor().g, 0);
}

INSTANTIATE_TEST_SUITE_P(Methods, IntroductionCard, ::testing::ValuesIn(kCardCases));

TEST_F(IntroductionTest, EndlessCardCallsForPlayWhateverTheRecord)
{
    // No stage row is written for endless play, so begin() is bypassed.
    ASSERT_TRUE(beginScene(true, 5)) << m_error;
    run(1.1);
    ASSERT_NE(card(), nullptr);
    EXPECT_TRUE(showsText("全猪玩个爽吧！"));
}

namespace {

struct TouchCase {
    const char* name;
    double tapAt;   // seconds after the start; 0 for no tap
    double playsAt; // when play starts
};

// Card 0.5 s wait + 0.5 s slide-in; 3 s on screen; 0.5 s out; 0.5 s for the board.
const TouchCase kTouchCases[] = {
    {"untouched", 0, 5.0}, {"tapped once it arrived", 1.2, 2.2}, {"tapped as it comes", 0.7, 1.7}};

class IntroductionTouch : public IntroductionTest, public ::testing::WithParamInterface<TouchCase> { };

} // namespace

TEST_P(IntroductionTouch, CardStaysThreeSecondsOrLeavesAtATouchAndPlayStartsAfterTheBoardHasArrived)
{
    const TouchCase& c = GetParam();
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(begin(StageRow{}, kPlayable));
    double elapsed = 0;
    // Since 0 means no tap, a case cannot ask for a tap at the very start.
    if (c.tapAt > 0) {
        run(c.tapAt);
        elapsed = c.tapAt;
        tapScreen();
    }
    // The time up to the tap is taken from the case and the rest is measured on the game clock. A
    // tap at 0.7 s comes during the slide-in and must send the card off at once: 0.7 + 0.5 + 0.5 =
    // 1.7. Waiting for the card to arrive first would give 2.0.
    const double waitFrom = gameTime();
    ASSERT_TRUE(runUntilPlaying(8));
    elapsed += gameTime() - waitFrom;
    ASSERT_TRUE(m_puzzle->isPlaying());
    EXPECT_NEAR(elapsed, c.playsAt, 0.05);
    EXPECT_EQ(card(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Touches, IntroductionTouch, ::testing::ValuesIn(kTouchCases));

TEST_F(IntroductionTest, CardLeavesOnceHoweverOftenItIsTouched)
{
    StageRow row;
    row.clearMethod = 2;
    ASSERT_NO_FATAL_FAILURE(begin(row, with(kPlayable, {{3, 3, "1c"}})));
    run(1.2);
    // Holding a reference keeps the card alive after the scene drops it, so its parent can still
    // be read below.
    engine::RefPtr<engine::Node> shown(card());
    ASSERT_NE(shown, nullptr);
    for (int i = 0; i < 4; i++) {
        tapScreen();
        run(0.1);
    }
    // The taps fall at 1.2, 1.3, 1.4 and 1.5 s, and this brings the time to 1.75 s. The first
    // tap's slide-out ends at 1.7 s, while one restarted by the last tap would run until 2.0 s.
    run(0.15);
    EXPECT_EQ(shown->getParent(), nullptr) << "the first touch's 0.5 s slide-out was not restarted";
    run(0.5);
    ASSERT_TRUE(m_puzzle->isPlaying());
    run(3.5); // past the three seconds the first look would have waited
    // Cages are added as children of their pig when the board arrives, so a second arrival would
    // show as a second child.
    EXPECT_EQ(block(3, 3)->getChildrenCount(), 1u) << "one cage: the board arrived once";
    EXPECT_TRUE(m_puzzle->isScheduled(&PuzzleScene::scanSameTypeBlockNextTimer));
}

TEST_F(IntroductionTest, TouchesOnTheBoardAreRefusedUntilPlayStarts)
{
    ASSERT_NO_FATAL_FAILURE(begin(StageRow{}, kPlayable));
    // Waiting, the card, the card leaving, the board arriving.
    for (double step : {0.2, 1.0, 0.3, 0.4}) {
        // The probes fall at 0.2, 1.2, 1.5 and 1.9 s. With the tap at 1.2 s the card is gone at
        // 1.7 s and play starts at 2.2 s, so each probe lands in a different phase.
        run(step);
        EXPECT_FALSE(touchBegin(6, 5)) << "at " << engine::Director::getInstance()->getTotalTime();
        touchEnd();
        if (step == 1.0) {
            tapScreen(); // sends the card away
        }
    }
    ASSERT_TRUE(runUntilPlaying(1));
    ASSERT_TRUE(m_puzzle->isPlaying());
    EXPECT_TRUE(touchBegin(6, 5));
    touchMove(6, 6);
    touchEnd();
    ASSERT_TRUE(settle());
    EXPECT_EQ(m_puzzle->getRemainMove(), 19) << "the first move after the introduction counts";
}

TEST_F(IntroductionTest, ClockOfATimedStageStartsWithPlay)
{
    StageRow row;
    row.time = 30;
    ASSERT_NO_FATAL_FAILURE(begin(row, kPlayable));
    // Play is due at 5.0 s, so the clock must still show the full 30 seconds here.
    run(4.8);
    EXPECT_FALSE(m_puzzle->isPlaying());
    EXPECT_EQ(m_puzzle->getRemainTime(), 30);
    ASSERT_TRUE(runUntilPlaying(1));
    run(1.05);
    EXPECT_EQ(m_puzzle->getRemainTime(), 29);
}

namespace {

struct WindowCase {
    float width, height;
    float offset; // design points, times the scale
};

// For the 320 wide window the scale is 320 / 640 / 1.1, about 0.4545, so the 80 points become
// about 36.4. The second window is taller than 960 and gets no offset.
const WindowCase kWindowCases[] = {{320, 480, 80}, {640, 1136, 0}};

class IntroductionWindow : public IntroductionTest, public ::testing::WithParamInterface<WindowCase> { };

} // namespace

TEST_P(IntroductionWindow, BoardEndsEightyPointsLowerOnAWindowNoTallerThan960)
{
    const WindowCase& c = GetParam();
    SCOPED_TRACE(c.height);
    // Has to come before begin(), because the expected positions depend on the window size the
    // scene is built for.
    engine::Director::getInstance()->setDesignResolutionSize(c.width, c.height, engine::ResolutionPolicy::ShowAll);
    ASSERT_NO_FATAL_FAILURE(begin(StageRow{}, kPlayable));
    engine::Node* view = background()->getChildByTag(PuzzleScene::kTagBoardView);
    float startY = view->getPosition().y;
    run(0.6);
    EXPECT_EQ(view->getPosition().y, startY) << "the board waits above the screen";
    tapScreen();
    ASSERT_TRUE(runUntilPlaying(2));
    float scale = c.width / 640 / 1.1f;
    float expected = background()->getContentSize().height / 2 -
        m_puzzle->getBoardLayer()->getContentSize().height / 2 - c.offset * scale;
    EXPECT_NEAR(view->getPosition().y, expected, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Windows, IntroductionWindow, ::testing::ValuesIn(kWindowCases));

TEST_F(IntroductionTest, CagesDropOntoTheirPigsAsTheBoardArrives)
{
    StageRow row;
    row.clearMethod = 2;
    ASSERT_NO_FATAL_FAILURE(begin(row, with(kPlayable, {{2, 1, "1c"}, {4, 3, "2c"}})));
    run(0.6);
    EXPECT_EQ(block(2, 1)->getChildrenCount(), 0u) << "no cage before the board is shown";
    tapScreen();
    ASSERT_TRUE(runUntilPlaying(2));
    for (BlockSprite* pig : {block(2, 1), block(4, 3)}) {
        ASSERT_EQ(pig->getChildrenCount(), 1u);
        engine::Node* cage = pig->getChildren().front().get();
        // Play starts while the cages are still falling; the check after another 0.25 s finds them
        // at half the pig's height, their resting place.
        EXPECT_GT(cage->getPosition().y, pig->getContentSize().height / 2) << "it starts above the pig";
    }
    run(0.25);
    for (BlockSprite* pig : {block(2, 1), block(4, 3)}) {
        engine::Node* cage = pig->getChildren().front().get();
        EXPECT_NEAR(cage->getPosition().y, pig->getContentSize().height / 2, 0.01) << "it rests on the pig";
    }
}
