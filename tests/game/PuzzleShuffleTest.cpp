// The shuffle on the real scene: the message comes first and the pigs move only once it has gone, a busy board
// postpones it, a flagged one is cleared instead, and the cascade after it leaves the board with a move.
#include "Classes/PuzzleShuffle.h"

#include <map>
#include <vector>

#include "engine/ActionInterval.h"

#include "tests/FrameWait.h"
#include "tests/game/BoardFixture.h"
#include "tests/game/BoardProbe.h"

using namespace boardtest;

namespace {

class PuzzleShuffleTest : public BoardTest {
protected:
    engine::Node* message() const
    {
        return m_puzzle->getChildByTag(PuzzleScene::kTagBackground)->getChildByTag(PuzzleShuffle::kTagShuffleMessage);
    }

    // Kinds by cell, x outer, y inner.
    std::vector<int> kinds() const
    {
        std::vector<int> all;
        for (int x = 0; x < PuzzleBoard::kSize; x++) {
            for (int y = 0; y < PuzzleBoard::kSize; y++)
                all.push_back(kindAt(x, y));
        }
        return all;
    }

    // How many pigs of each kind stand on the cells the shuffle deals over.
    std::map<int, int> shuffledKinds() const
    {
        std::map<int, int> count;
        for (int x = 0; x < PuzzleBoard::kSize; x++) {
            for (int y = 0; y < PuzzleBoard::kSize; y++) {
                if (PuzzleShuffle::isShuffled(block(x, y)))
                    count[kindAt(x, y)]++;
            }
        }
        return count;
    }
};

// One possible move at the top right, so nothing shuffles by itself; poop, a cage, a flu pig and a pot stay put.
const std::string kBoard = with(kPlayable, {{0, 0, "U"}, {1, 1, "4c"}, {2, 2, "F"}, {3, 3, "K"}, {4, 4, "O"}});

} // namespace

TEST_F(PuzzleShuffleTest, MessageShowsFirstAndThePigsChangePlacesOnlyOnceItHasGone)
{
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, kBoard));
    std::vector<int> dealt = kinds();
    std::map<int, int> dealtShuffled = shuffledKinds();
    m_puzzle->showShuffleMessage();
    EXPECT_TRUE(m_puzzle->isShuffling());
    EXPECT_EQ(m_puzzle->getShuffleCount(), 1);
    // Slides in 0.5 s, stays 1 s, slides out 0.5 s.
    run(1.9);
    ASSERT_NE(message(), nullptr) << "the message is still leaving";
    EXPECT_EQ(kinds(), dealt) << "nothing moves while the message shows";
    ASSERT_TRUE(framewait::runUntil("the message to go", 1, [&] { return message() == nullptr; }));
    EXPECT_NE(kinds(), dealt) << "the shuffle runs as the message goes";
    EXPECT_EQ(shuffledKinds(), dealtShuffled) << "the same pigs, dealt over the same cells";
    const struct {
        int x, y;
        kBlock kind;
    } kept[] = {
        {0, 0, kBlockUnchi}, {1, 1, kBlock(3)}, {2, 2, kBlockInfl}, {3, 3, kBlockKinchoki}, {4, 4, kBlockOldpig}};
    for (const auto& k : kept) {
        EXPECT_EQ(kindAt(k.x, k.y), k.kind) << k.x << "," << k.y << " keeps its block";
    }
    EXPECT_TRUE(block(1, 1)->getOri()) << "the caged pig stays in its cage";
}

TEST_F(PuzzleShuffleTest, AMessageAlreadyUnderWayIsNotShownTwice)
{
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, kBoard));
    m_puzzle->showShuffleMessage();
    run(0.3);
    m_puzzle->showShuffleMessage();
    EXPECT_EQ(m_puzzle->getShuffleCount(), 1);
    int messages = 0;
    for (const auto& child : m_puzzle->getChildByTag(PuzzleScene::kTagBackground)->getChildren())
        messages += child->getTag() == PuzzleShuffle::kTagShuffleMessage;
    EXPECT_EQ(messages, 1);
}

TEST_F(PuzzleShuffleTest, AMovingBoardPostponesTheMessageUntilItStops)
{
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, kBoard));
    BlockSprite* pig = block(5, 5);
    pig->runAction(engine::MoveTo::create(0.3f, pig->getPosition()));
    m_puzzle->showShuffleMessage();
    EXPECT_FALSE(m_puzzle->isShuffling());
    run(0.2);
    EXPECT_EQ(message(), nullptr) << "still waiting for the pig";
    run(0.2);
    EXPECT_TRUE(m_puzzle->isShuffling());
    EXPECT_NE(message(), nullptr);
}

TEST_F(PuzzleShuffleTest, FlaggedPigsAreRemovedInsteadOfAShuffle)
{
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, kBoard));
    engine::RefPtr<BlockSprite> flagged(block(5, 5));
    flagged->setRemove(true);
    m_puzzle->showShuffleMessage();
    EXPECT_FALSE(m_puzzle->isShuffling());
    EXPECT_EQ(message(), nullptr);
    ASSERT_TRUE(settle());
    EXPECT_EQ(flagged->getParent(), nullptr) << "the flagged pig went the way of a removal";
    EXPECT_EQ(m_puzzle->getShuffleCount(), 0);
    expectBoardConsistent();
}

TEST_F(PuzzleShuffleTest, AStuckDealIsShuffledUntilTheBoardOffersAMove)
{
    ASSERT_NO_FATAL_FAILURE(startStage(StageRow{}, kDiagonals));
    EXPECT_TRUE(m_puzzle->isShuffling()) << "no move in the deal";
    ASSERT_TRUE(framewait::runUntil("the shuffles to end", 30,
                                    [&] { return !m_puzzle->isShuffling() && m_puzzle->isBoardIdle(); },
                                    {.step = 0.05}));
    EXPECT_TRUE(m_puzzle->scanSameTypeBlockNext(false));
    EXPECT_TRUE(m_puzzle->getStageEndCalls().empty()) << "before the first move no number of shuffles ends the stage";
    expectBoardConsistent();
    expectBoardFull();
}
