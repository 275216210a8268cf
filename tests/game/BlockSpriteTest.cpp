// Blocks and tags: which kinds a block can be created as, and how tags and cells map onto each other.
#include "tests/game/BoardFixture.h"

#include "engine/Log.h"

using namespace boardtest;

// Checks how blocks are created and how cells turn into tags and back. The first test tries kinds
// in enum order up to kBlockOldpig: those up to kBlockPig7 must give a block in its resting state,
// later ones a null and a log line. The second needs a started stage, because it compares the
// scene's conversions with Util's and with the blocks on the board.
TEST_F(BoardTest, BlocksAreMadeOnlyOfPlainPigKinds)
{
    for (int kind = kBlockPig1; kind <= kBlockOldpig; kind++) {
        // A new capture for each kind, so an error logged for an earlier kind cannot satisfy the
        // check.
        engine::LogCapture log;
        auto block = BlockSprite::createWithBlockType(static_cast<kBlock>(kind));
        if (kind <= kBlockPig7) {
            ASSERT_TRUE(block) << kind;
            EXPECT_EQ(block->getBlockType(), kind);
            EXPECT_EQ(block->getNextBlockType(), kind);
            EXPECT_FALSE(block->isRemove() || block->isSPReserve() || block->getOri() || block->getMove() ||
                         block->getOldpig());
            EXPECT_EQ(block->getCountdown(), 0);
            EXPECT_EQ(block->getRemoveReson(), kRemoveNone);
            EXPECT_EQ(block->getNextPosX(), -1);
            EXPECT_EQ(block->getNextPosY(), -1);
            EXPECT_EQ(BlockSprite::getBlockImageFileName(static_cast<kBlock>(kind)),
                      "pig" + std::to_string(kind + 1) + ".png");
        } else {
            EXPECT_FALSE(block) << kind;
            EXPECT_TRUE(log.contains("invalid blockType")) << kind;
        }
    }
}

TEST_F(BoardTest, TagsAndCellsMapBothWays)
{
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, ""));
    // Columns are x, y, block tag and fence tag. A block tag is 10000 + 100 * x + y and a fence
    // tag 1000 + 100 * x + y, so (3, 6) gives 10306 and 1306. The corner (6, 0) exposes swapped
    // axes, which would give 10006.
    const int cases[][4] = {{3, 6, 10306, 1306}, {0, 0, 10000, 1000}, {6, 6, 10606, 1606}, {6, 0, 10600, 1600}};
    for (const auto& c : cases) {
        EXPECT_EQ(m_puzzle->getTag(c[0], c[1]), c[2]);
        EXPECT_EQ(Util::getBlockTag(c[0], c[1]), c[2]);
        EXPECT_EQ(Util::getFenceTag(c[0], c[1]), c[3]);
        PositionIndex cell = m_puzzle->getPositionIndex(c[2]);
        EXPECT_EQ(cell.x, c[0]);
        EXPECT_EQ(cell.y, c[1]);
        PositionIndex fence = m_puzzle->getFencePositionIndex(c[3]);
        EXPECT_EQ(fence.x, c[0]);
        EXPECT_EQ(fence.y, c[1]);
        PositionIndex own = block(c[0], c[1])->getcurrentPos();
        EXPECT_EQ(own.x, c[0]);
        EXPECT_EQ(own.y, c[1]);
        engine::Point centre = m_puzzle->getPosition(c[0], c[1]);
        EXPECT_FLOAT_EQ(centre.x, (c[0] + 0.5f) * kCell);
        EXPECT_FLOAT_EQ(centre.y, (c[1] + 0.5f) * kCell);
    }
}
