// Items in play on the real scene: the bar and its badges, the starter gift, payment in stock or points, each effect,
// and the moments an item is refused with nothing paid.

#include <string>

#include "Classes/Util.h"
#include "engine/UserDefault.h"

#include "tests/game/BoardProbe.h"
#include "tests/game/ItemsFixture.h"

using namespace boardtest;

namespace {

// The bar depends on the stage as well as the stock, so three scenes are started in turn: one with
// poop, one without, and one in the first area, where the whole menu is missing.
TEST_F(ItemsTest, BarShowsItemTwoOnlyWithPoopAndBadgesTheStock)
{
    // Set before the scene starts so that the badge is built with this stock; its text must then
    // read 2.
    setStock(5, 2);
    start(with(kPlayable, {{0, 6, "U"}}), StageRow{});
    for (int item : {2, 5, 6, 7, 8}) {
        EXPECT_TRUE(onScreen(buttonOf(item))) << item;
    }
    EXPECT_TRUE(badgeShows(5, "badge_mini.png"));
    EXPECT_TRUE(taptest::showsText(taptest::findVisible(scene(), buttonOf(5)), "2"));
    EXPECT_TRUE(badgeShows(6, "plusbutton.png"));

    stopScene();
    start(kPlayable);
    EXPECT_FALSE(onScreen(buttonOf(2)));
    EXPECT_TRUE(onScreen(buttonOf(5)));

    stopScene();
    ASSERT_NO_FATAL_FAILURE(startIn(1, StageRow{}, kPlayable));
    EXPECT_FALSE(onScreen(PuzzleScene::kTagItemMenu)) << "no items in world 1 area 1";
}

// Three starts share one stored flag. The first area gives nothing and must not use the gift up,
// the next start in area 2 gives one of each starter item, and the third must leave the stock at 1
// instead of raising it to 2.
TEST_F(ItemsTest, StarterItemsAreGivenOnceOutsideTheFirstArea)
{
    auto* store = engine::UserDefault::getInstance();
    // The gift depends on this flag, so it is cleared before the first scene starts.
    store->setBoolForKey("isItemPresent", false);
    ASSERT_NO_FATAL_FAILURE(startIn(1, StageRow{}, kPlayable));
    EXPECT_FALSE(m_puzzle->isItemPresentGiven());
    EXPECT_EQ(Util::getUserItemSum(5), 0);

    stopScene();
    start(kPlayable);
    EXPECT_TRUE(m_puzzle->isItemPresentGiven());
    EXPECT_TRUE(store->getBoolForKey("isItemPresent", false));
    for (int item : {5, 6, 7, 8}) {
        EXPECT_EQ(Util::getUserItemSum(item), 1) << item;
        EXPECT_TRUE(badgeShows(item, "badge_mini.png")) << item;
    }
    // Item 2 is not part of the gift.
    EXPECT_EQ(Util::getUserItemSum(2), 0);

    stopScene();
    start(kPlayable);
    EXPECT_FALSE(m_puzzle->isItemPresentGiven());
    EXPECT_EQ(Util::getUserItemSum(6), 1);
}

TEST_F(ItemsTest, ItemsSixToEightTurnAPlainPigIntoTheirSpecialAndArePaidOnce)
{
    // Stock is spent before points: case 3 holds both and goes from 2 items to 1 with its 100
    // points untouched. Without stock the price of 80 is taken, leaving 20 of 100 in case 2, and
    // case 4 shows that exactly the price is enough.
    struct {
        int id;
        int item;
        int stock;
        int points;
        kBlock special;
        int stockAfter;
        int pointsAfter;
        const char* badgeAfter;
    } cases[] = {
        {1, 6, 1, 0, kBlockInoshishi, 0, 0, "plusbutton.png"},
        {2, 6, 0, 100, kBlockInoshishi, 0, 20, "plusbutton.png"},
        {3, 7, 2, 100, kBlockBomb, 1, 100, "badge_mini.png"},
        {4, 8, 0, kPrice, kBlockKinchoki, 0, 0, "plusbutton.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The old scene ends before stock and points change, so the next one starts from the
        // values of its own case.
        stopScene();
        setStock(c.item, c.stock);
        Util::setPoint(c.points);
        start(kPlayable);
        // The total of the four plain kinds must drop by exactly one, which shows that the special
        // replaced a pig and that no other pig was lost.
        int pigs = countKind(kBlockPig2) + countKind(kBlockPig3) + countKind(kBlockPig4) + countKind(kBlockPig5);
        ASSERT_NO_FATAL_FAILURE(use(c.item));
        EXPECT_EQ(countKind(c.special), 1);
        EXPECT_EQ(countKind(kBlockPig2) + countKind(kBlockPig3) + countKind(kBlockPig4) + countKind(kBlockPig5),
                  pigs - 1);
        EXPECT_EQ(Util::getUserItemSum(c.item), c.stockAfter);
        EXPECT_EQ(Util::getPoint(), c.pointsAfter);
        EXPECT_TRUE(badgeShows(c.item, c.badgeAfter));
        EXPECT_EQ(m_puzzle->getRemainMove(), 20) << "an item spends no move";
        EXPECT_EQ(m_puzzle->getUseItemQueueSize(), 0u);
        EXPECT_TRUE(settle());
        EXPECT_TRUE(touchBegin(0, 0)) << "the board is free again";
        touchEnd();
    }
}

// With a single valid target the outcome is known in advance, so the test can name the cell that
// must change, however the item picks its pig.
TEST_F(ItemsTest, SpecialsFromItemsAreNeverMadeFromSpecialsOrCagedPigs)
{
    // Only one plain pig qualifies: every other block is caged, a special, or of a kind the stage does not use.
    std::string picture;
    // The first line of a picture is the top row, so y runs downwards while the text is built.
    for (int y = PuzzleBoard::kSize - 1; y >= 0; y--) {
        for (int x = 0; x < PuzzleBoard::kSize; x++) {
            // The tokens repeat along the diagonals: (0,0) is caged, (1,0) is K and (2,0) is X.
            // Cell (3,3) has the sum 6 and would be caged too, but the next line puts the plain
            // pig there.
            const char* token = (x + y) % 3 == 0 ? "1c" : (x + y) % 3 == 1 ? "K" : "X";
            picture += std::string(x == 3 && y == 3 ? "2" : token) + (x < 6 ? " " : "\n");
        }
    }
    setStock(6, 1);
    start(picture);
    ASSERT_NO_FATAL_FAILURE(use(6));
    EXPECT_EQ(kindAt(3, 3), kBlockInoshishi);
    EXPECT_EQ(Util::getUserItemSum(6), 0);
}

TEST_F(ItemsTest, ItemTwoCollectsEveryPoop)
{
    setStock(2, 2);
    start(with(kPlayable, {{0, 6, "U"}, {2, 6, "U"}, {0, 3, "U"}}));
    // The references are taken before the item is used, because the cells are refilled afterwards
    // and block() would then return other sprites. They also keep the removed ones alive for the
    // parent check.
    std::vector<engine::RefPtr<BlockSprite>> poops = {block(0, 6), block(2, 6), block(0, 3)};
    ASSERT_EQ(countKind(kBlockUnchi), 3);
    ASSERT_NO_FATAL_FAILURE(use(2));
    run(4); // the collector visits the three and flies off
    ASSERT_TRUE(settle());
    for (const auto& poop : poops) {
        EXPECT_EQ(poop->getParent(), nullptr) << "collected and removed";
    }
    // One unit pays for all three: the stock goes from 2 to 1.
    EXPECT_EQ(Util::getUserItemSum(2), 1);
    EXPECT_EQ(background()->getChildByTag(PuzzleScene::kTagFunba), nullptr);
    expectBoardConsistent();
    expectBoardFull();
}

// Item 2 can be on the bar while the board holds no poop. Pressing it must then open no
// confirmation and cost nothing.
TEST_F(ItemsTest, ItemTwoIsRefusedWithNoPoopOnTheBoard)
{
    setStock(2, 1);
    ASSERT_NO_FATAL_FAILURE(clearStages());
    ASSERT_NO_FATAL_FAILURE(writeStage(StageRow{}, kPlayable));
    // Setting unchi puts item 2 on the bar although the picture has no poop. This has to happen
    // between writing the stage and starting the scene, which is why startIn() is not used.
    ASSERT_NO_FATAL_FAILURE(exec("UPDATE stage SET unchi = 1, area_no = 2"));
    ASSERT_NO_FATAL_FAILURE(exec("UPDATE pigpos SET area_no = 2"));
    engine::UserDefault::getInstance()->setIntegerForKey("stage_no", StageRow{}.no);
    ASSERT_NO_FATAL_FAILURE(startScene(false, 0));
    ASSERT_TRUE(onScreen(buttonOf(2)));
    EXPECT_FALSE(confirm(2));
    run(3);
    EXPECT_EQ(Util::getUserItemSum(2), 1) << "nothing paid";
}

TEST_F(ItemsTest, ItemFiveWaitsForItsButtonThenTakesTheNextTappedPlainPig)
{
    setStock(5, 1);
    setStock(6, 1);
    start(with(kPlayable, {{1, 1, "K"}}));
    ASSERT_TRUE(confirm(5));
    ASSERT_TRUE(tap(PuzzleScene::kTagItemYes));
    // Far longer than the 1.0 s that use() allows the announcement of the other items, so an
    // announcement that closed by itself would be noticed.
    run(5);
    EXPECT_TRUE(onScreen(PuzzleScene::kTagItem5Yes)) << "the announcement stays until its button";
    ASSERT_TRUE(tap(PuzzleScene::kTagItem5Yes));
    run(1.5);
    EXPECT_TRUE(m_puzzle->isTapRemoveMode());
    // The item is paid for when the tap mode begins, before a pig has been chosen.
    EXPECT_EQ(Util::getUserItemSum(5), 0);
    EXPECT_FALSE(confirm(5)) << "item 5 is refused while it waits for its tap";
    EXPECT_EQ(Util::getUserItemSum(5), 0);

    // touchBegin returns false for the pot and for the pig alike, so the mode flag tells them
    // apart: it stays set after the pot and is cleared once the pig is taken.
    EXPECT_FALSE(touchBegin(1, 1));
    touchEnd();
    EXPECT_TRUE(m_puzzle->isTapRemoveMode()) << "a golden pot is not taken";
    EXPECT_FALSE(touchBegin(4, 4));
    touchEnd();
    EXPECT_FALSE(m_puzzle->isTapRemoveMode());
    run(3.0);
    ASSERT_TRUE(settle());
    EXPECT_NE(m_puzzle->getScore(), 0) << "the pig went through the removal";
    expectBoardFull();
}

TEST_F(ItemsTest, ItemsAreTakenWheneverTheBoardRestsHoweverLongTheHintHasBlinked)
{
    // The idle hint comes back every few seconds on the same pair; none of that may count as a busy board.
    struct {
        int id;
        double rest;
    } cases[] = {{1, 0.5}, {2, 7}, {3, 13}, {4, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        stopScene();
        setStock(6, 1);
        start(kPlayable);
        run(c.rest);
        ASSERT_TRUE(confirm(6)) << "after " << c.rest << " s at rest";
        ASSERT_TRUE(tap(PuzzleScene::kTagItemYes));
        // The same waits as in use(), 3.4 s in all, written out because confirm() was already
        // called above with its own message.
        run(0.6 + 0.5 + 1.0 + 0.5 + 0.8);
        EXPECT_EQ(countKind(kBlockInoshishi), 1);
    }
}

TEST_F(ItemsTest, NotEnoughPointsIsSaidAndNothingIsPaid)
{
    setStock(7, 0);
    // One point short of the price, the closest amount that must still be refused.
    Util::setPoint(kPrice - 1);
    start(kPlayable);
    ASSERT_TRUE(confirm(7));
    EXPECT_TRUE(showsText("(80pt消费了。)"));
    EXPECT_TRUE(showsText("79pt】"));
    ASSERT_TRUE(tap(PuzzleScene::kTagItemYes));
    run(2);
    EXPECT_TRUE(onScreen(PuzzleScene::kTagItemFrame)) << "the confirmation stays open";
    EXPECT_TRUE(showsText("点数不够哦！"));
    EXPECT_EQ(Util::getPoint(), kPrice - 1);
    EXPECT_EQ(countKind(kBlockBomb), 0);
    // The refused Yes leaves the confirmation open, so No has to close it, and closing must also
    // reset the selected item to 0.
    ASSERT_TRUE(tap(PuzzleScene::kTagItemNo));
    run(0.6);
    EXPECT_EQ(popupCount(), 0);
    EXPECT_EQ(m_puzzle->getSelectedItemNo(), 0);
}

// Each case brings the scene into one state and then presses item 6, which is in stock, so a
// refusal can come only from that state. The checks after the switch are shared by all the cases.
TEST_F(ItemsTest, ItemsAreRefusedWhileTheBoardCannotTakeThem)
{
    enum When { kBeforePlay, kCascade, kAnotherItem, kCleared, kNoTarget };
    struct {
        int id;
        When when;
        const char* said; // the line under the bar, "" when the tap is simply ignored
    } cases[] = {{1, kBeforePlay, "开始后才能使用道具哦。"},
                 {2, kCascade, "猪停下来后再使用道具吧。"},
                 {3, kAnotherItem, "别的道具正在使用中。"},
                 {4, kCleared, ""},
                 {5, kNoTarget, "没有可以变化的猪。"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        stopScene();
        setStock(6, 1);
        setStock(7, 1);
        // The pigs at (0,0), caged, and (1,0) match the one at (3,0). Dragging that one to (2,0)
        // lines up three in the bottom row, which starts the cascade and also frees the caged pig.
        std::string picture = with(kPlayable, {{0, 0, "1c"}, {1, 0, "1"}, {3, 0, "1"}});
        StageRow row;
        switch (c.when) {
        case kBeforePlay:
            ASSERT_NO_FATAL_FAILURE(clearStages());
            ASSERT_NO_FATAL_FAILURE(writeStage(row, picture));
            for (const char* table : {"stage", "ori", "pigpos"}) {
                ASSERT_NO_FATAL_FAILURE(exec(std::string("UPDATE ") + table + " SET area_no = 2"));
            }
            engine::UserDefault::getInstance()->setIntegerForKey("stage_no", row.no);
            // The scene is started by hand and run for just 0.1 s, so the introduction is still in
            // its half-second wait when the item is pressed.
            m_scene = PuzzleScene::scene();
            m_puzzle = dynamic_cast<PuzzleScene*>(m_scene->getChildren().at(0).get());
            engine::Director::getInstance()->runWithScene(m_scene);
            m_puzzle->startGame(false, 0);
            run(0.1);
            break;
        case kCascade:
            start(picture);
            drag(3, 0, 2, 0);
            // Short enough that the removal set off by the drag is still under way.
            run(0.3);
            break;
        case kAnotherItem:
            start(picture);
            ASSERT_TRUE(confirm(7));
            ASSERT_TRUE(tap(PuzzleScene::kTagItemYes));
            // 2.65 s after Yes, the announcement of item 7 has closed but its effect is not over;
            // use() waits 3.4 s for both.
            run(0.6 + 0.5 + 1.0 + 0.55);
            ASSERT_EQ(popupCount(), 0) << "between the announcement and the effect's end";
            break;
        case kCleared:
            row.clearMethod = 2;
            ASSERT_NO_FATAL_FAILURE(clearStages());
            ASSERT_NO_FATAL_FAILURE(writeStage(row, picture));
            // The target is lowered so that the single drag, which opens the only cage, also earns
            // enough score to clear the stage.
            ASSERT_NO_FATAL_FAILURE(exec("UPDATE stage SET min_score = 100"));
            for (const char* table : {"stage", "ori", "pigpos"}) {
                ASSERT_NO_FATAL_FAILURE(exec(std::string("UPDATE ") + table + " SET area_no = 2"));
            }
            engine::UserDefault::getInstance()->setIntegerForKey("stage_no", row.no);
            ASSERT_NO_FATAL_FAILURE(startScene(false, 0));
            drag(3, 0, 2, 0);
            ASSERT_TRUE(settle());
            ASSERT_TRUE(m_puzzle->isCleared());
            run(3);
            break;
        // A board of nothing but pots has no plain pig for item 6 to change.
        case kNoTarget: {
            std::string pots;
            for (int y = 0; y < PuzzleBoard::kSize; y++)
                pots += "K K K K K K K\n";
            start(pots);
            break;
        }
        }
        // The result of the tap is ignored, since the checks below decide whether it was refused.
        tap(buttonOf(6));
        run(0.6);
        EXPECT_FALSE(onScreen(PuzzleScene::kTagItemFrame)) << "no confirmation";
        EXPECT_EQ(onScreen(PuzzleScene::kTagShortNotice), *c.said != 0);
        if (*c.said) {
            EXPECT_TRUE(showsText(c.said));
        }
        EXPECT_EQ(m_puzzle->getSelectedItemNo(), 0);
        // Leaves time for a late payment to show before the stock is read.
        run(3);
        EXPECT_EQ(Util::getUserItemSum(6), 1) << "nothing paid";
    }
}

} // namespace
