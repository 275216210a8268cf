// First-time lessons on the real scene: which one opens, its messages page by page, what it stores, the clock that
// waits for it, the board it dims, and the guided first swap of the special-pig lessons.

#include <string>
#include <vector>

#include "Classes/Util.h"
#include "engine/Label.h"
#include "engine/UserDefault.h"

#include "tests/FrameWait.h"
#include "tests/game/BoardProbe.h"
#include "tests/game/PlayFlowFixture.h"

using namespace boardtest;

namespace {

// Plays lessons on a running puzzle scene and reads them back through node tags, texts and stored
// settings. begin() replaces the stage tables with one stage, starts the scene and returns once
// play or a lesson is on the screen; message(), touchBox() and readThrough() then work on the box
// that opened. The settings store outlives a begin(), so a second start in the same test sees the
// lessons already learnt, and tests that need a lesson again reset its key themselves. Scene steps
// are driven by run(seconds), so the expected values depend on the times given there.
class TutorialTest : public PlayFlowTest {
public:
    void SetUp() override
    {
        PlayFlowTest::SetUp();
        // A static switch of the scene class, thrown here before begin() makes any scene.
        PuzzleScene::setTutorialsEnabled(true);
        // An ASSERT inside a helper leaves only that helper. The wrapper makes the caller stop as
        // well, which is why fixture calls are wrapped in it throughout.
        ASSERT_NO_FATAL_FAILURE(createItemTables());
    }

    // Starts a stage (world 1, area `area`, stage number row.no) drawn from the picture, with a fresh stage table.
    void begin(const StageRow& row, const std::string& picture, int area = 1, const std::string& extra = "")
    {
        // The old scene goes first, because the tables it was started from are emptied next.
        stopScene();
        for (const char* table : {"stage", "ori", "unchi", "infl", "fence", "blankcell", "oldpig", "pigpos"}) {
            ASSERT_NO_FATAL_FAILURE(exec(std::string("DELETE FROM ") + table));
        }
        ASSERT_NO_FATAL_FAILURE(writeStage(row, picture));
        for (const char* table : {"stage", "ori", "unchi", "infl", "fence", "blankcell", "oldpig", "pigpos"}) {
            // There is no WHERE, so every row is moved; the tables were emptied above and hold
            // just this stage. Area 2 gives "UPDATE stage SET area_no = 2, stage_no = 1", while
            // area 3 gives only "UPDATE stage SET area_no = 3" and keeps the stage_no that
            // writeStage() stored.
            ASSERT_NO_FATAL_FAILURE(exec(std::string("UPDATE ") + table + " SET area_no = " + std::to_string(area) +
                                         (area == 2 ? ", stage_no = 1" : "")));
        }
        if (!extra.empty()) {
            ASSERT_NO_FATAL_FAILURE(exec(extra));
        }
        // The scene is told which stage to play through this setting, so it must be stored before
        // beginScene().
        engine::UserDefault::getInstance()->setIntegerForKey("stage_no", row.no);
        ASSERT_TRUE(beginScene(false, 0)) << m_error;
        // The title card is tapped away; the lesson, when due, opens as the board arrives.
        run(0.6);
        taptest::tapAt(engine::Point(160, 240));
        // Either result ends the wait, since begin() serves starts with a lesson and starts
        // without one. Each test then checks which of the two it got.
        ASSERT_TRUE(framewait::runUntil("play or a lesson", 2, [&] { return m_puzzle->isPlaying() || boxOpen(); }));
        run(0.3);
    }

    // Answers an empty string when there is no box, or no label in it, so a comparison fails with
    // readable text instead of following a null pointer.
    std::string message() const
    {
        engine::Node* box = background()->getChildByTag(PuzzleScene::kTagTutorialBox);
        auto* label = box ? dynamic_cast<engine::Label*>(box->getChildByTag(PuzzleScene::kTagTutorialText)) : nullptr;
        return label ? label->getString() : "";
    }
    bool boxOpen() const { return background()->getChildByTag(PuzzleScene::kTagTutorialBox) != nullptr; }

    // A touch on the box turns the page.
    void touchBox()
    {
        engine::Node* box = background()->getChildByTag(PuzzleScene::kTagTutorialBox);
        ASSERT_NE(box, nullptr);
        taptest::tapAt(taptest::centreOf(box));
    }

    // Reads the lesson to its end: each message, then the closing touch; answers the messages seen.
    std::vector<std::string> readThrough()
    {
        // Starts with the page now showing, so pages turned before the call are not in the list.
        // In the stage 1 test one page is turned first and two of the three messages come back.
        std::vector<std::string> seen;
        // The limit of ten ends the loop if a page fails to turn. Step -1 ends it even while the
        // box node is still there, so a box at that step gets neither an entry nor another touch.
        for (int i = 0; i < 10 && boxOpen() && m_puzzle->getTutorialStep() != -1; i++) {
            seen.push_back(message());
            touchBox();
            // This method returns a value, so it cannot use ASSERT; a failure inside touchBox()
            // has to be asked for.
            if (::testing::Test::HasFatalFailure()) {
                break;
            }
            run(0.05);
        }
        // Gives the box time to go, so that callers can test boxOpen() straight after the return.
        run(0.6);
        return seen;
    }
};

TEST_F(TutorialTest, StageOneExplainsEveryTimeAndTheClockWaitsForIt)
{
    StageRow row;
    row.no = 1;
    row.time = 60;
    // The second pass runs with the settings left by the first. It must open the box again, unlike
    // the lessons that are remembered under a key.
    for (int play = 1; play <= 2; play++) {
        SCOPED_TRACE(play);
        ASSERT_NO_FATAL_FAILURE(begin(row, kPlayable));
        ASSERT_TRUE(boxOpen());
        EXPECT_EQ(m_puzzle->getTutorialLesson(), PuzzleScene::kLessonStage1);
        // The same cell is touched again at the end, where it must be accepted, so the refusal
        // comes from the lesson and not from the cell.
        EXPECT_FALSE(touchBegin(0, 6)) << "the board waits for the lesson";
        touchEnd();
        EXPECT_FALSE(onScreen(PuzzleScene::kTagTutorialNext)) << "the arrow comes a second after the message";
        run(1.1);
        EXPECT_TRUE(onScreen(PuzzleScene::kTagTutorialNext));
        // With the 1.1 seconds above, more than five seconds pass with the box open, enough for a
        // running clock to show a lower number than 60.
        run(4);
        EXPECT_EQ(m_puzzle->getRemainTime(), 60) << "no time passes while the lesson is open";
        EXPECT_EQ(message(), "说明一下这个游戏的玩法");
        // The arrow turns the page just as a touch on the box does; readThrough() below uses the
        // other way.
        ASSERT_TRUE(tap(PuzzleScene::kTagTutorialNext));
        EXPECT_EQ(message(), "凑齐3个同种类的猪就可以消去。\n横着竖着都可以。");
        std::vector<std::string> rest = readThrough();
        ASSERT_EQ(rest.size(), 2u);
        EXPECT_EQ(rest[1], "移动回数(MOVE)变0前通过目标分数吧。\n那么，开始！！");
        EXPECT_FALSE(boxOpen());
        EXPECT_FALSE(m_puzzle->isScheduled(&PuzzleScene::showTutorialNextBtn)) << "its timer went with the box";
        // From the closing touch at most 0.05 + 0.6 + 2.05 = 2.7 seconds have passed. Two whole
        // seconds are gone and a third is not, so 60 becomes 58 wherever in that span the clock
        // began.
        run(2.05);
        EXPECT_EQ(m_puzzle->getRemainTime(), 58) << "the clock starts when the box has gone";
        EXPECT_TRUE(touchBegin(0, 6));
        touchEnd();
    }
}

TEST_F(TutorialTest, EachFeatureLessonOpensOnceAndIsRemembered)
{
    // Each row gives the stage the one feature that calls for its lesson: a mark in the picture,
    // clear method 3, or a count of numbered pigs. The last column is the settings key under which
    // the lesson is remembered.
    struct {
        int id;
        std::string picture;
        int clearMethod;
        int oldpigCount;
        const char* first;
        size_t messages;
        const char* key;
    } cases[] = {
        {1, with(kPlayable, {{0, 0, "1c"}}), 1, 0, "这个关卡会出现关在笼子里的猪哦。", 4, "ori"},
        {2, with(kPlayable, {{0, 0, "U"}}), 1, 0, "这个关卡会出现粪。", 4, "unchi"},
        {3, with(kPlayable, {{0, 0, "F"}}), 1, 0, "这个关卡会出现流感猪哦。", 4, "infl"},
        {4, kPlayable, 3, 0, "这个关卡要消除指定的猪。", 3, "delpig"},
        {5, with(kPlayable, {{0, 0, "3f"}}), 1, 0, "这个关卡会出现栅栏哦。", 3, "fence"},
        {6, kPlayable, 1, 3, "这个关卡会出现带有数字的猪哦。", 5, "oldpig"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        StageRow row;
        row.clearMethod = c.clearMethod;
        row.oldpigCount = c.oldpigCount;
        ASSERT_NO_FATAL_FAILURE(begin(row, c.picture));
        ASSERT_TRUE(boxOpen());
        // Opening the box stores nothing yet, so a player who leaves halfway is taught again.
        EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey(c.key, false));
        std::vector<std::string> seen = readThrough();
        ASSERT_EQ(seen.size(), c.messages);
        EXPECT_EQ(seen[0], c.first);
        EXPECT_FALSE(boxOpen());
        EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey(c.key, false)) << "stored at the closing step";

        // The same stage with the same feature, so only the stored key can keep the box shut.
        ASSERT_NO_FATAL_FAILURE(begin(row, c.picture));
        EXPECT_FALSE(boxOpen()) << "seen once is enough";
    }
}

TEST_F(TutorialTest, TwoNewFeaturesAreTaughtOnePerStart)
{
    // Both features are new at the first start and the cage is taught first. Reading it stores its
    // key, which lets the second start of the same board come to the other lesson.
    std::string both = with(kPlayable, {{0, 0, "1c"}, {6, 0, "U"}});
    ASSERT_NO_FATAL_FAILURE(begin(StageRow{}, both));
    EXPECT_EQ(message(), "这个关卡会出现关在笼子里的猪哦。");
    readThrough();
    ASSERT_NO_FATAL_FAILURE(begin(StageRow{}, both));
    EXPECT_EQ(message(), "这个关卡会出现粪。");
}

TEST_F(TutorialTest, TheBoarLessonDimsTheBoardAndGuidesTheFirstSwap)
{
    StageRow row;
    row.no = 3;
    // The lesson's own layout, with one more line to be made at the top right.
    ASSERT_NO_FATAL_FAILURE(begin(
        row,
        ". . . . 2 2 .\n. . . . . . 2\n. . . . . . .\n. . . . . . .\n. . . . . . .\n. . . . . . .\n. . . . . . .\n"));
    ASSERT_EQ(m_puzzle->getTutorialLesson(), PuzzleScene::kLessonBoar);
    // The first page leaves the board alone; the dimming checked below belongs to the second.
    ASSERT_NO_FATAL_FAILURE(touchBox());
    EXPECT_EQ(message(), "凑齐4个同种类的猪消去后。\n会出现野猪哦。");
    // The four cells in column 3 and the one at (2,3) beside it. Moving (2,3) to (3,3) fills x = 3
    // from y = 2 to y = 5, the line of four that makes a boar.
    const std::vector<std::pair<int, int>> lit = {{2, 3}, {3, 2}, {3, 3}, {3, 4}, {3, 5}};
    for (int x = 0; x < PuzzleBoard::kSize; x++) {
        for (int y = 0; y < PuzzleBoard::kSize; y++) {
            bool on = std::find(lit.begin(), lit.end(), std::make_pair(x, y)) != lit.end();
            EXPECT_EQ(block(x, y)->getColor().r, on ? 255 : 82) << x << "," << y;
        }
    }
    EXPECT_NE(block(2, 3)->getChildByTag(PuzzleScene::kTagPigArrow), nullptr);
    std::vector<std::string> seen = readThrough();
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(block(0, 0)->getColor().r, 255) << "the highlight is undone";
    EXPECT_EQ(block(2, 3)->getChildByTag(PuzzleScene::kTagPigArrow), nullptr);

    int x1, y1, x2, y2;
    ASSERT_TRUE(m_puzzle->getTutorialSwap(x1, y1, x2, y2));
    auto blinking = [this](int x, int y) {
        return block(x, y)->getActionByTag(PuzzleScene::kActionTagBlink) != nullptr;
    };
    // Needs a settled board, because blinking() uses block(x, y) without a null test. It checks
    // all cells, so a hint for another pair fails as surely as a missing one.
    auto onlyTheGuidedPairBlinks = [&] {
        for (int x = 0; x < PuzzleBoard::kSize; x++)
            for (int y = 0; y < PuzzleBoard::kSize; y++)
                EXPECT_EQ(blinking(x, y), (x == 2 || x == 3) && y == 3) << x << "," << y;
    };
    EXPECT_TRUE(blinking(2, 3)) << "the lesson's pig is still marked after the box";
    touchBegin(6, 0); // a touch stops the blink; the idle hint brings back the guided pair, not the row of 2s
    touchEnd();
    // Long enough for the idle hint to come back after the touch above.
    run(7);
    onlyTheGuidedPairBlinks();
    int moves = m_puzzle->getRemainMove();
    // Rows of the picture run from y = 6 down to 0, so the 2s lie at (4,6), (5,6) and (6,5). This
    // swap would complete the row at y = 6; it is a valid move that only the guide refuses.
    drag(6, 5, 6, 6); // a row of 2s anywhere else
    ASSERT_TRUE(settle());
    EXPECT_EQ(m_puzzle->getRemainMove(), moves) << "any other swap slides back";
    EXPECT_EQ(kindAt(6, 5), kBlockPig2);
    EXPECT_TRUE(m_puzzle->getTutorialSwap(x1, y1, x2, y2)) << "and the guide stays";
    EXPECT_TRUE(showsText("移动闪烁的猪试试看吧！")) << "the slide back is explained";
    onlyTheGuidedPairBlinks();
    // The guided swap itself: it costs one move and ends the guide.
    drag(2, 3, 3, 3);
    ASSERT_TRUE(settle());
    EXPECT_EQ(m_puzzle->getRemainMove(), moves - 1);
    EXPECT_FALSE(m_puzzle->getTutorialSwap(x1, y1, x2, y2));
    int boars = 0;
    for (int x = 0; x < PuzzleBoard::kSize; x++)
        for (int y = 0; y < PuzzleBoard::kSize; y++)
            boars += block(x, y) && kindAt(x, y) == kBlockInoshishi;
    EXPECT_EQ(boars, 1) << "the guided swap makes the boar the lesson told of";
}

TEST_F(TutorialTest, StageThreeWithTheBoarSeenTeachesTheFeatureThatOpenedTheBox)
{
    // With the boar lesson marked as seen, stage 3 no longer insists on it and the cage in the
    // picture decides. The right lesson must also store its own key, checked at the end.
    engine::UserDefault::getInstance()->setBoolForKey("inoshishi", true);
    StageRow row;
    row.no = 3;
    ASSERT_NO_FATAL_FAILURE(begin(row, with(kPlayable, {{0, 0, "1c"}})));
    EXPECT_EQ(m_puzzle->getTutorialLesson(), PuzzleScene::kLessonOri);
    EXPECT_EQ(message(), "这个关卡会出现关在笼子里的猪哦。");
    EXPECT_EQ(readThrough().size(), 4u);
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("ori", false));
}

TEST_F(TutorialTest, TheStarterGiftBringsTheItemLessonOnceWithItsArrow)
{
    // Area 2 and area 3 open with different first messages. In the third row a new board feature
    // competes with the gift, and the feature's message wins although the gift is still given.
    struct {
        int id;
        int area;
        std::string picture;
        const char* first;
    } cases[] = {
        {1, 2, kPlayable, "从这个关卡起可以使用道具哦。"},
        {2, 3, kPlayable, "偶尔试试道具如何？"},
        {3, 2, with(kPlayable, {{0, 0, "U"}}), "这个关卡会出现粪。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Both keys are reset for each case, since the settings keep what the case before stored.
        engine::UserDefault::getInstance()->setBoolForKey("isItemPresent", false);
        engine::UserDefault::getInstance()->setBoolForKey("unchi", false);
        ASSERT_NO_FATAL_FAILURE(begin(StageRow{}, c.picture, c.area));
        ASSERT_TRUE(m_puzzle->isItemPresentGiven());
        EXPECT_EQ(message(), c.first);
        bool itemLesson = m_puzzle->getTutorialLesson() == PuzzleScene::kLessonItems;
        // The arrow belongs to the item lesson alone, so the third case must have none.
        EXPECT_EQ(background()->getChildByTag(PuzzleScene::kTagItemArrow) != nullptr, itemLesson);
        tap(PuzzleScene::kTagItemButton + 2);
        run(0.6);
        EXPECT_FALSE(onScreen(PuzzleScene::kTagItemFrame)) << "items wait for the lesson to end";
        EXPECT_TRUE(showsText("看完说明后再使用道具吧。")) << "and the tap is told why";
        readThrough();
        EXPECT_EQ(background()->getChildByTag(PuzzleScene::kTagItemArrow), nullptr);
        // The plain picture has no feature to teach. After the third case this also shows that an
        // item lesson displaced by another one is not made up for later.
        ASSERT_NO_FATAL_FAILURE(begin(StageRow{}, kPlayable, c.area));
        EXPECT_FALSE(boxOpen()) << "the gift, and its lesson, come once";
    }
}

TEST_F(TutorialTest, TheItemLessonTakesTheTapItAsksForAndTheItemIsAnnouncedWhenPlayStarts)
{
    // 1: Yes, the item is queued and takes effect once play starts; 2: No, the lesson closes all the same.
    struct {
        // boars is the expected count of three things: items waiting in the queue, items taken
        // from the stock, and boars on the board.
        int id;
        int answer;
        int boars;
    } cases[] = {{1, PuzzleScene::kTagItemYes, 1}, {2, PuzzleScene::kTagItemNo, 0}};
    ASSERT_NO_FATAL_FAILURE(exec("INSERT INTO item VALUES(6, '野猪道具', 80, 'detail')"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Case 1 spends its gift and leaves a stock of 0; the reset brings a new gift, so case 2
        // starts from 1 as well.
        engine::UserDefault::getInstance()->setBoolForKey("isItemPresent", false);
        ASSERT_NO_FATAL_FAILURE(begin(StageRow{}, kPlayable, 2));
        ASSERT_EQ(m_puzzle->getTutorialLesson(), PuzzleScene::kLessonItems);
        // Four touches lead to the fifth message, the one that asks for the tap. On the first page
        // the same tap is refused, as the test above shows.
        for (int i = 0; i < 4; i++) {
            ASSERT_NO_FATAL_FAILURE(touchBox());
            run(0.05);
        }
        ASSERT_EQ(message(), "点击试试看吧！");
        ASSERT_TRUE(tap(PuzzleScene::kTagItemButton + 2));
        run(0.6);
        ASSERT_TRUE(onScreen(PuzzleScene::kTagItemFrame)) << "the tap the lesson asked for is taken";
        EXPECT_FALSE(m_puzzle->isPlaying());
        ASSERT_TRUE(tap(c.answer));
        run(0.6);
        // The answer only queues the item. The stock stays at 1 until the item takes effect after
        // play has started, so both values are read before the box is gone.
        EXPECT_EQ(m_puzzle->getUseItemQueueSize(), c.boars) << "queued, not yet used";
        EXPECT_EQ(Util::getUserItemSum(6), 1);
        run(0.6);
        EXPECT_FALSE(boxOpen()) << "the answer closes the lesson";
        EXPECT_TRUE(m_puzzle->isPlaying());
        EXPECT_EQ(showsText("野猪道具\n使用了！"), c.boars == 1) << "announced as play starts";
        run(0.5 + 1.0 + 0.5 + 0.8);
        EXPECT_EQ(Util::getUserItemSum(6), 1 - c.boars);
        int boars = 0;
        // An empty cell has no block, so the null test comes before kindAt(); each match adds 1 to
        // the count.
        for (int x = 0; x < PuzzleBoard::kSize; x++)
            for (int y = 0; y < PuzzleBoard::kSize; y++)
                boars += block(x, y) && kindAt(x, y) == kBlockInoshishi;
        EXPECT_EQ(boars, c.boars);
        run(7);
        EXPECT_TRUE(m_puzzle->isBoardIdle()) << "play goes on with the item done";
        EXPECT_EQ(popupCount(), 0);
    }
}

} // namespace
