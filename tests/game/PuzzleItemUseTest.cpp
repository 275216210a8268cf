// The items in play on the real scene, beyond the bar: when an item is paid, a Yes pressed twice, the pig an item
// may change, what the waiting item 5 lets through, and the hint resting while an item is in use.
#include <string>
#include <vector>

#include "Classes/BlockSprite.h"
#include "Classes/Util.h"

#include "tests/FrameWait.h"
#include "tests/game/BoardProbe.h"
#include "tests/game/ItemsFixture.h"

using namespace boardtest;

namespace {

class PuzzleItemUseTest : public ItemsTest {
public:
    int blinkingCount() const
    {
        int n = 0;
        for (PositionIndex cell : PuzzleBoard::grid()) {
            BlockSprite* b = block(cell.x, cell.y);
            n += b && b->getActionByTag(PuzzleScene::kActionTagBlink) != nullptr;
        }
        return n;
    }
};

// Nothing leaves the wallet while the announcement shows: the item could still find nothing to act on.
TEST_F(PuzzleItemUseTest, PointsGoAtTheEffectNotAtYes)
{
    setStock(6, 0);
    Util::setPoint(100);
    ASSERT_NO_FATAL_FAILURE(start(kPlayable));
    ASSERT_TRUE(confirm(6));
    ASSERT_TRUE(tap(PuzzleScene::kTagItemYes));
    run(0.6 + 0.5); // slid away, announced
    EXPECT_EQ(m_puzzle->getUseItemQueueSize(), 1u);
    EXPECT_EQ(Util::getPoint(), 100) << "paid before the effect";
    run(1.0 + 0.5 + 0.8);
    EXPECT_EQ(m_puzzle->getUseItemQueueSize(), 0u);
    EXPECT_EQ(Util::getPoint(), 100 - kPrice);
    EXPECT_EQ(Util::getUserItemSum(6), 0) << "the bought use is consumed, not kept";
    EXPECT_EQ(countKind(kBlockInoshishi), 1);
}

TEST_F(PuzzleItemUseTest, YesPressedTwiceUsesTheItemOnce)
{
    setStock(7, 2);
    ASSERT_NO_FATAL_FAILURE(start(kPlayable));
    ASSERT_TRUE(confirm(7));
    ASSERT_TRUE(tap(PuzzleScene::kTagItemYes));
    run(0.1);
    tap(PuzzleScene::kTagItemYes); // the confirmation is still sliding away
    run(0.5 + 0.5 + 1.0 + 0.5 + 0.8);
    ASSERT_TRUE(settle());
    EXPECT_EQ(Util::getUserItemSum(7), 1);
    EXPECT_EQ(countKind(kBlockBomb), 1);
    EXPECT_EQ(m_puzzle->getUseItemQueueSize(), 0u);
    EXPECT_EQ(popupCount(), 0);
}

// A countdown pig is a plain pig of the stage's kinds, so an item may take it: it stops counting for good.
TEST_F(PuzzleItemUseTest, ACountdownPigTurnedSpecialCountsNoMore)
{
    // Every other block is a special, which no item changes.
    std::string picture;
    for (int y = PuzzleBoard::kSize - 1; y >= 0; y--) {
        for (int x = 0; x < PuzzleBoard::kSize; x++) {
            picture += std::string(x == 0 && y == 6 ? "2" : (x + y) % 2 ? "K" : "X") + (x < 6 ? " " : "\n");
        }
    }
    StageRow row;
    row.oldpigCount = 3;
    setStock(8, 1);
    ASSERT_NO_FATAL_FAILURE(clearStages());
    ASSERT_NO_FATAL_FAILURE(writeStage(row, picture));
    ASSERT_NO_FATAL_FAILURE(exec("INSERT INTO oldpig(world_no, area_no, stage_no, x, y) VALUES(1, 1, 10, 0, 6)"));
    for (const char* table : {"stage", "ori", "unchi", "infl", "fence", "blankcell", "oldpig", "pigpos"}) {
        ASSERT_NO_FATAL_FAILURE(exec(std::string("UPDATE ") + table + " SET area_no = 2"));
    }
    engine::UserDefault::getInstance()->setIntegerForKey("stage_no", row.no);
    ASSERT_NO_FATAL_FAILURE(startScene(false, 0));
    ASSERT_TRUE(applySpecials()) << m_error;
    engine::RefPtr<BlockSprite> pig(block(0, 6));
    ASSERT_TRUE(pig->getOldpig());
    ASSERT_NE(pig->getChildByTag(PuzzleScene::kTagCountdownBadge), nullptr);

    ASSERT_NO_FATAL_FAILURE(use(8));
    EXPECT_EQ(pig->getBlockType(), kBlockKinchoki);
    EXPECT_FALSE(pig->getOldpig());
    EXPECT_EQ(pig->getCountdown(), 0);
    EXPECT_EQ(pig->getChildByTag(PuzzleScene::kTagCountdownBadge), nullptr);
    m_puzzle->checkOldpig();
    EXPECT_EQ(pig->getBlockType(), kBlockKinchoki) << "it never grows old";
}

struct TapCase {
    const char* name;
    const char* token; // what stands at (3, 3) when item 5 waits for its tap
};

class PuzzleItemFiveTap : public ItemsTest, public ::testing::WithParamInterface<TapCase> { };

TEST_P(PuzzleItemFiveTap, OnlyAPlainPigEndsTheWait)
{
    setStock(5, 1);
    ASSERT_NO_FATAL_FAILURE(start(with(kPlayable, {{3, 3, GetParam().token}})));
    engine::RefPtr<BlockSprite> other(block(3, 3));
    ASSERT_NO_FATAL_FAILURE(use(5));
    ASSERT_TRUE(m_puzzle->isTapRemoveMode());
    EXPECT_FALSE(touchBegin(3, 3)) << "a tap in this mode is never a swap";
    touchEnd();
    run(2);
    EXPECT_TRUE(m_puzzle->isTapRemoveMode()) << "still waiting";
    EXPECT_EQ(block(3, 3), other.get()) << "nothing was carried off";
    EXPECT_FALSE(touchBegin(1, 1));
    touchEnd();
    EXPECT_FALSE(m_puzzle->isTapRemoveMode()) << "a plain pig ends the wait";
}

INSTANTIATE_TEST_SUITE_P(Blocks, PuzzleItemFiveTap,
                         ::testing::Values(TapCase{"pot", "K"}, TapCase{"boar", "B"}, TapCase{"flu", "F"},
                                           TapCase{"old", "O"}, TapCase{"poop", "U"}, TapCase{"caged", "1c"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The idle seconds before an item do not count after it: the hint must not point at the board the moment the
// effect ends.
TEST_F(PuzzleItemUseTest, HintRestsWhileAnItemIsInUseAndWaitsFiveStillSecondsAfter)
{
    setStock(7, 1);
    ASSERT_NO_FATAL_FAILURE(start(kPlayable));
    run(3);
    ASSERT_EQ(blinkingCount(), 0);
    ASSERT_NO_FATAL_FAILURE(use(7));
    ASSERT_TRUE(touchBegin(0, 0)) << "the effect is over";
    touchEnd();
    run(3.6);
    EXPECT_EQ(blinkingCount(), 0);
    run(2.9);
    EXPECT_EQ(blinkingCount(), 2);
}

} // namespace
