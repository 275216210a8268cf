// Board test fixture: the board world as a GoogleTest fixture, plus the invariant every board test checks.
#pragma once

#include <gtest/gtest.h>

#include "tests/FrameWait.h"
#include "tests/game/BoardWorld.h"

namespace boardtest {

// Turns the board world's true-or-false results into GoogleTest failures that carry m_error, and
// adds two checks for a board at rest. A test starts a stage or scene, acts, calls settle() and
// only then checks, since blocks still moving or flagged for removal would fail. The fatal
// wrappers return only from themselves, so callers put them inside ASSERT_NO_FATAL_FAILURE to stop
// the test as well.
class BoardTest : public ::testing::Test, public BoardWorld {
public:
    // A fatal failure here skips the test body, but GoogleTest still runs TearDown.
    void SetUp() override { ASSERT_TRUE(setUp()) << m_error; }
    void TearDown() override { tearDown(); }

    // The BoardWorld:: prefix is needed because this method hides the base one; without it the
    // call would resolve to itself.
    void exec(const std::string& sql) { ASSERT_TRUE(BoardWorld::exec(sql)) << m_error; }
    void writeStage(const StageRow& row, const std::string& picture)
    {
        ASSERT_TRUE(BoardWorld::writeStage(row, picture)) << m_error;
    }
    void startStage(const StageRow& row, const std::string& picture)
    {
        ASSERT_TRUE(BoardWorld::startStage(row, picture)) << m_error;
    }
    void startScene(bool endless, int kinds) { ASSERT_TRUE(BoardWorld::startScene(endless, kinds)) << m_error; }
    // Runs until the board rests; a board that never does fails with why.
    ::testing::AssertionResult settle()
    {
        if (BoardWorld::settle())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << m_error;
    }

    // Every block sits in the cell its tag names, the cell map agrees with the blocks present, holes stay empty.
    void expectBoardConsistent() const
    {
        int present = 0;
        for (int x = 0; x < PuzzleBoard::kSize; x++) {
            for (int y = 0; y < PuzzleBoard::kSize; y++) {
                int tag = m_puzzle->getTag(x, y);
                int entry = m_puzzle->getBoardEntry(x, y);
                BlockSprite* b = block(x, y);
                // The end bounds are exclusive: a start of 1 and an end of 6 make 1 to 5 playable.
                bool inside = x >= m_puzzle->getXStart() && x < m_puzzle->getXEnd() && y >= m_puzzle->getYStart() &&
                    y < m_puzzle->getYEnd();
                const auto& holes = m_puzzle->getBlankCellTags();
                bool hole = std::find(holes.begin(), holes.end(), tag) != holes.end();
                if (!inside || hole) {
                    EXPECT_EQ(entry, -1) << "cell " << x << "," << y << " is not playable";
                    EXPECT_EQ(b, nullptr) << "block in unplayable cell " << x << "," << y;
                    continue;
                }
                // An empty playable cell passes with an entry of -1; expectBoardFull() is the
                // check that rejects gaps.
                EXPECT_EQ(entry, b ? tag : -1) << "cell map disagrees at " << x << "," << y;
                if (b) {
                    present++;
                    engine::Point centre = m_puzzle->getPosition(x, y);
                    EXPECT_NEAR(b->getPosition().x, centre.x, 0.01) << "block off its cell at " << x << "," << y;
                    EXPECT_NEAR(b->getPosition().y, centre.y, 0.01) << "block off its cell at " << x << "," << y;
                    EXPECT_FALSE(b->isRemove()) << "flagged block left at rest at " << x << "," << y;
                }
            }
        }
        // The loop above finds blocks by cell, so it cannot see one whose tag matches no cell.
        // Counting the layer's children exposes it: 49 blocks found by cell but 50 on the layer
        // means one stray. The cast skips children that are not blocks.
        int blocks = 0;
        for (const auto& child : m_puzzle->getBoardLayer()->getChildren()) {
            if (dynamic_cast<BlockSprite*>(child.get())) {
                blocks++;
            }
        }
        EXPECT_EQ(blocks, present) << "a block on the board layer has a tag no cell names";
    }

    // Every playable cell holds a block.
    void expectBoardFull() const
    {
        for (int x = m_puzzle->getXStart(); x < m_puzzle->getXEnd(); x++) {
            for (int y = m_puzzle->getYStart(); y < m_puzzle->getYEnd(); y++) {
                // Holes are recognised here by the '#' in m_cells, not by the scene's blank-cell
                // tags.
                if (m_cells[x][y].kind != '#') {
                    EXPECT_NE(block(x, y), nullptr) << "cell " << x << "," << y << " left empty";
                }
            }
        }
    }
};

} // namespace boardtest
