// The obstacles as a part on a stand-in scene: a board drawn as text on a layer of its own, the stage's layout rows in
// a tiny data.db, and every call the part makes into the scene noted.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/PuzzleObstacles.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "tests/game/PartBoard.h"

using namespace boardtest;

namespace {

// Runs PuzzleObstacles on a small board and checks what it does to the pigs, the nodes and its
// host. The fixture is that host: it answers positions, layers and neighbours from the board, and
// notes removals, item ends, sounds and effects instead of carrying them out. A test usually draws
// a board, or writes stage rows with stageWith() and calls place(), then triggers an action and
// reads the pigs and the notes. The top line of a picture is y = 6 and the bottom line y = 0. The
// notes are not cleared during a test, so an expected list covers everything since its start, and
// timed moves need run() to advance.
class ObstaclesPart : public PartBoard, public PuzzleObstaclesHost {
public:
    // Writes the stage's rows for the picture (its cages, poop, flu, fences), reads the stage back and deals plain
    // pigs on every cell.
    void stageWith(const StageRow& row, const std::string& picture)
    {
        // The picture's obstacles are only rows after this. The pigs dealt below stay plain until
        // the test calls place().
        ASSERT_NO_FATAL_FAILURE(readStage(row, picture));
        std::string plain;
        for (int y = 0; y < PuzzleBoard::kSize; y++) {
            // Every row is the same, so a pig's kind follows from its column alone: x = 2 holds
            // kBlockPig3 at any height.
            plain += "1 2 3 4 5 1 2\n";
        }
        ASSERT_NO_FATAL_FAILURE(draw(plain));
    }

    bool played(const std::string& sound) const
    {
        return std::find(m_sounds.begin(), m_sounds.end(), sound) != m_sounds.end();
    }
    // The effects put on a node, by file.
    std::vector<std::string> effectsOn(engine::Node* node) const
    {
        std::vector<std::string> files;
        // Keeps the order in which the effects were added, so a test can also check which of two
        // came first.
        for (const auto& [parent, file] : m_effects) {
            if (parent == node)
                files.push_back(file);
        }
        return files;
    }
    // Is the badge on the pig the picture of this number?
    static bool badgeShows(BlockSprite* pig, int number)
    {
        // A pig without a badge answers false, so a wrong number and a missing badge fail alike.
        auto* badge = dynamic_cast<engine::Sprite*>(pig->getChildByTag(PuzzleObstacles::kTagCountdownBadge));
        std::string name = "countdown" + std::to_string(number) + ".png";
        return badge && badge->displayFrame() == engine::SpriteFrameCache::getInstance()->spriteFrameByName(name);
    }

    const StageInfo& playedStage() const override { return *m_stage; }
    engine::Node* boardBackground() const override { return m_background.get(); }
    engine::Layer* getBoardLayer() const override { return m_layer.get(); }
    engine::Point getPosition(int x, int y) const override { return centreOf(x, y); }
    // A scale of 1 keeps the expected offsets plain numbers, such as the 15 between truck and pig.
    float uiScale() const override { return 1; }
    engine::Size windowSize() const override { return engine::Size(320, 480); }
    // Present and unflagged, above, below, left, right: what the line scan answers.
    std::vector<int> getAroundBlockTags(int t) override
    {
        PositionIndex p = PuzzleBoard::cellOfTag(t);
        std::vector<int> around;
        for (PositionIndex n : {PositionIndex{p.x, p.y + 1}, PositionIndex{p.x, p.y - 1}, PositionIndex{p.x - 1, p.y},
                                PositionIndex{p.x + 1, p.y}}) {
            // The bounds are checked before the cell is read, since a pig at the edge has
            // neighbours off the board: from (0, 0) only the cells above and to the right can
            // answer.
            BlockSprite* b = m_board.isInside(n.x, n.y) ? at(n.x, n.y) : nullptr;
            if (b && !b->isRemove())
                around.push_back(tag(n.x, n.y));
        }
        return around;
    }
    void changeBlockKind(BlockSprite* block, kBlock kind, const char* frame) override { giveKind(block, kind, frame); }
    // Only counts the request. The flagged pigs stay on the board, so a test can still look at
    // them afterwards.
    void removeBlock(float) override { m_removals++; }
    void useItemAnimationEnd() override { m_itemEnds++; }
    void playSound(const char* name) const override { m_sounds.push_back(name); }
    void addEffect(engine::Node* parent, const char* file, const engine::Point&, int) override
    {
        // No node is made for an effect, so the child counts in the tests hold only what
        // PuzzleObstacles adds itself.
        m_effects.push_back({parent, file});
    }

    // Initialised after the base, so m_board exists, but before the counters and lists below. Its
    // constructor must therefore not call back into the methods that write notes.
    engine::RefPtr<PuzzleObstacles> m_obstacles{new PuzzleObstacles(m_board, *this)};
    int m_removals = 0;
    int m_itemEnds = 0;
    // Mutable because playSound() is const in the host interface.
    mutable std::vector<std::string> m_sounds;
    std::vector<std::pair<engine::Node*, std::string>> m_effects;
};

// A flu pig at (3, 3) with one neighbour above it; nothing else on the board.
const char* const kFluAndNeighbour = ". . . . . . .\n"
                                     ". . . . . . .\n"
                                     ". . . N . . .\n"
                                     ". . . F . . .\n"
                                     ". . . . . . .\n"
                                     ". . . . . . .\n"
                                     ". . . . . . .\n";

struct FluCase {
    const char* name;
    char neighbour;
    // A picture gives only the kind of a pig, so these three states are set on the neighbour after
    // the board is drawn.
    bool caged, countdown, flagged;
    bool infected;
};

// The countdown, caged and flagged rows all use the same plain pig '2', so only the state set on
// it can explain the different outcomes.
const FluCase kFluCases[] = {
    {"a plain pig", '3', false, false, false, true},
    {"a boar", 'B', false, false, false, true},
    {"a golden pot", 'K', false, false, false, true},
    {"an old pig", 'O', false, false, false, true},
    {"a countdown pig", '2', false, true, false, true},
    {"poop", 'U', false, false, false, false},
    {"a caged pig", '2', true, false, false, false},
    {"another flu pig", 'F', false, false, false, false},
    {"a pig flagged for removal", '2', false, false, true, false},
};

class FluNeighbour : public ObstaclesPart, public ::testing::WithParamInterface<FluCase> { };

} // namespace

TEST_P(FluNeighbour, TheFluPassesOnlyToAnInfectableNeighbour)
{
    const FluCase& c = GetParam();
    SCOPED_TRACE(c.name);
    std::string picture = kFluAndNeighbour;
    // N only marks the place and must be replaced before the picture is drawn.
    picture[picture.find('N')] = c.neighbour;
    ASSERT_NO_FATAL_FAILURE(draw(picture));
    // N stands in the third line from the top, which is y = 6 - 2 = 4, directly above the flu pig
    // at (3, 3).
    BlockSprite* neighbour = at(3, 4);
    // Taken before checkInfl(), so that a neighbour that must not catch the flu is compared with
    // its own earlier kind.
    kBlock before = neighbour->getBlockType();
    neighbour->setOri(c.caged);
    neighbour->setRemove(c.flagged);
    if (c.countdown) {
        neighbour->setOldpig(true);
        neighbour->setCountdown(4);
    }
    // There is only one neighbour to choose from, so a single call settles the case whichever way
    // a victim is picked among several.
    m_obstacles->checkInfl();
    EXPECT_EQ(neighbour->getBlockType(), c.infected ? kBlockInfl : before);
    EXPECT_EQ(neighbour->getNextBlockType(), c.infected ? kBlockInfl : before);
    // For another flu pig the kind is kBlockInfl before and after, so only the missing sound and
    // effects show that it was not infected again.
    EXPECT_EQ(played("poison.mp3"), c.infected);
    std::vector<std::string> fluEffects = {"Inful.plist", "Inful_Def.plist"};
    EXPECT_EQ(effectsOn(neighbour), c.infected ? fluEffects : std::vector<std::string>{});
    if (c.countdown) {
        EXPECT_EQ(neighbour->getCountdown(), 4) << "a countdown pig keeps its countdown under the flu";
        EXPECT_TRUE(neighbour->getOldpig());
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, FluNeighbour, ::testing::ValuesIn(kFluCases));

TEST_F(ObstaclesPart, AFlaggedFluPigPassesNothingAndOnlyOnePigCatchesItATurn)
{
    ASSERT_NO_FATAL_FAILURE(draw(". . . . . . .\n"
                                 ". . . . . . .\n"
                                 ". . . 1 . . .\n"
                                 ". . 2 F 3 . .\n"
                                 ". . . 4 . . .\n"
                                 ". . . . . . .\n"
                                 ". . . . . . .\n"));
    at(3, 3)->setRemove(true);
    m_obstacles->checkInfl();
    EXPECT_TRUE(m_sounds.empty()) << "a flu pig on its way out spreads nothing";
    // The same board is used again with only the flag taken back, which shows that the flag alone
    // held the flu.
    at(3, 3)->setRemove(false);
    m_obstacles->checkInfl();
    int sick = 0;
    for (PositionIndex c : m_board.cells()) {
        // Most cells are empty here, so the null check has to come before the kind is read.
        sick += at(c.x, c.y) && at(c.x, c.y)->getBlockType() == kBlockInfl;
    }
    // The count includes the flu pig that was there from the start, so 2 means one new case.
    EXPECT_EQ(sick, 2) << "one of the four neighbours caught it";
}

TEST_F(ObstaclesPart, ACountdownPigCountsDownOnItsBadgeAndIsOldAtZeroEvenUnderTheFlu)
{
    ASSERT_NO_FATAL_FAILURE(draw(". . . . . . .\n"
                                 ". . . . . . .\n"
                                 ". . . . . . .\n"
                                 ". 1 F O . . .\n"
                                 ". . . . . . .\n"
                                 ". . . . . . .\n"
                                 ". . . . . . .\n"));
    BlockSprite* pig = at(1, 3);
    BlockSprite* sick = at(2, 3);
    BlockSprite* old = at(3, 3);
    pig->setOldpig(true);
    pig->setCountdown(3);
    sick->setOldpig(true);
    // With 1 left, this pig reaches zero in the first call, while the other goes from 3 to 2 and
    // stays a plain pig.
    sick->setCountdown(1);
    m_obstacles->checkOldpig();
    EXPECT_EQ(pig->getCountdown(), 2);
    EXPECT_TRUE(badgeShows(pig, 2));
    EXPECT_EQ(pig->getBlockType(), kBlockPig1);
    EXPECT_EQ(sick->getBlockType(), kBlockOldpig) << "the flu does not stop the countdown";
    EXPECT_EQ(sick->getNextBlockType(), kBlockOldpig);
    // The flag has to go together with the count. Otherwise the next calls would treat the pig as
    // still counting and it would grow old again.
    EXPECT_FALSE(sick->getOldpig());
    EXPECT_EQ(sick->getCountdown(), 0);
    EXPECT_EQ(sick->getChildByTag(PuzzleObstacles::kTagCountdownBadge), nullptr);
    EXPECT_EQ(effectsOn(sick), std::vector<std::string>{"oldpig.plist"});
    EXPECT_EQ(m_sounds, std::vector<std::string>{"solemnity1.mp3"});
    // This pig is already of the old kind but its countdown flag was never set, so there is
    // nothing to count.
    EXPECT_TRUE(effectsOn(old).empty()) << "an old pig without a countdown is left alone";

    // Two more turns take the first pig from 2 to 1 to 0. The sound list then holds one entry from
    // the first turn and one from the third.
    m_obstacles->checkOldpig();
    m_obstacles->checkOldpig();
    EXPECT_EQ(pig->getBlockType(), kBlockOldpig);
    EXPECT_EQ(m_sounds.size(), 2u) << "each pig grows old once";
}

namespace {

struct RefillCase {
    const char* name;
    int limit;
    int alreadyCounting;
    char newPig;
    bool becomesCountdown;
};

// The limit is compared with the pigs already counting: 1 is below 2 and lets another start, 2 is
// not. A limit of 0 lets none start, and poop never does, even with room left.
const RefillCase kRefillCases[] = {
    {"no limit", 0, 0, '1', false},
    {"under the limit", 2, 1, '1', true},
    {"at the limit", 2, 2, '1', false},
    {"new poop", 2, 0, 'U', false},
};

class RefillCountdown : public ObstaclesPart, public ::testing::WithParamInterface<RefillCase> { };

} // namespace

TEST_P(RefillCountdown, ANewPigStartsCountingOneTurnAboveItsBadgeWhileTheLimitAllows)
{
    const RefillCase& c = GetParam();
    SCOPED_TRACE(c.name);
    StageRow row;
    row.oldpigCount = 5;
    row.oldpigFallLimit = c.limit;
    ASSERT_NO_FATAL_FAILURE(stageWith(row, ""));
    // place() is not called in this test, so the pigs flagged here are the only ones counting.
    // They stand in the bottom row, away from the new pig at (6, 6).
    for (int i = 0; i < c.alreadyCounting; i++) {
        at(i, 0)->setOldpig(true);
        at(i, 0)->setCountdown(2);
    }
    BlockSprite* fresh = at(6, 6);
    fresh->setBlockType(kindOf(c.newPig));
    m_obstacles->maybeMakeCountdownPig(fresh);
    EXPECT_EQ(fresh->getOldpig(), c.becomesCountdown);
    if (c.becomesCountdown) {
        // checkOldpig() takes one off before it shows the number, so a pig starting at 6 still
        // shows 5 after its first turn and does not lose one at once.
        EXPECT_EQ(fresh->getCountdown(), 6);
        EXPECT_TRUE(badgeShows(fresh, 5));
    } else {
        EXPECT_EQ(fresh->getChildByTag(PuzzleObstacles::kTagCountdownBadge), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, RefillCountdown, ::testing::ValuesIn(kRefillCases));

TEST_F(ObstaclesPart, EachLayerOfTheStageIsPutOnTheDealtBoard)
{
    StageRow row;
    row.oldpigCount = 4;
    row.clearMethod = kClearMethodDelPig;
    // The picture covers cages, poop, flu and fences only, so the countdown pig and the goals get
    // their rows by hand.
    ASSERT_NO_FATAL_FAILURE(exec("INSERT INTO oldpig(world_no, area_no, stage_no, x, y) VALUES(1, 1, 10, 6, 6)"));
    ASSERT_NO_FATAL_FAILURE(
        exec("INSERT INTO del_pig(world_no, area_no, stage_no, kind, num) VALUES(1, 1, 10, 3, 12), (1, 1, 10, 1, 8)"));
    // A row's kind counts from 1 for the first pig.
    ASSERT_NO_FATAL_FAILURE(stageWith(row,
                                      ". . . . . . .\n"
                                      ". . . . . . .\n"
                                      ". . F . . . .\n"
                                      ". . . .c . . .\n"
                                      ". U . . .f . .\n"
                                      ". . . . . . .\n"
                                      ". . . . . . .\n"));
    m_obstacles->place();
    EXPECT_TRUE(at(3, 3)->getOri());
    EXPECT_EQ(at(1, 2)->getBlockType(), kBlockUnchi);
    EXPECT_EQ(at(1, 2)->getNextBlockType(), kBlockUnchi);
    EXPECT_EQ(at(2, 4)->getBlockType(), kBlockInfl);
    EXPECT_EQ(effectsOn(at(2, 4)), (std::vector<std::string>{"Inful.plist", "Inful_Def.plist"}));
    EXPECT_TRUE(at(6, 6)->getOldpig());
    // A pig placed with the stage starts at exactly the stage's 4, with the same number on its
    // badge. The extra turn is only for pigs that fall in later.
    EXPECT_EQ(at(6, 6)->getCountdown(), 4);
    EXPECT_TRUE(badgeShows(at(6, 6), 4));
    int countdownPigs = 0;
    for (PositionIndex c : m_board.cells()) {
        // Every cell was dealt a pig, so none is null here. A total of 1 shows that the other 48
        // cells did not start counting.
        countdownPigs += at(c.x, c.y)->getOldpig();
    }
    EXPECT_EQ(countdownPigs, 1);

    // A fence is a node of its own on the board layer, found by a tag made from its cell, and not
    // a state of the pig standing there.
    engine::Node* fence = m_layer->getChildByTag(Util::getFenceTag(4, 2));
    ASSERT_NE(fence, nullptr);
    EXPECT_EQ(fence->getPosition(), getPosition(4, 2));
    EXPECT_EQ(m_obstacles->fenceTags(), std::vector<int>{Util::getFenceTag(4, 2)});

    // The goal boxes run along the bottom in ascending kind order, each starting at nothing removed.
    engine::Node* first = m_background->getChildByTag(PuzzleObstacles::kTagGoalBox + kBlockPig1);
    engine::Node* second = m_background->getChildByTag(PuzzleObstacles::kTagGoalBox + kBlockPig3);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_LT(first->getPosition().x, second->getPosition().x);
    EXPECT_EQ(first->getPosition().y, second->getPosition().y);
    auto* label = dynamic_cast<engine::Label*>(second->getChildByTag(PuzzleObstacles::kTagGoalLabel + kBlockPig3));
    ASSERT_NE(label, nullptr);
    // Both numbers are padded to two characters, hence the leading space before the 0.
    EXPECT_EQ(label->getString(), " 0/12");
    EXPECT_TRUE(m_obstacles->isDelPig());
    EXPECT_TRUE(m_obstacles->isOriPig());
    EXPECT_TRUE(m_obstacles->isFence());
}

TEST_F(ObstaclesPart, AStageWithoutTheLayersItsRowsNameGetsNoneOfThem)
{
    // Rows without the stage's flag for them (and the goal on a score stage) are not the stage's.
    ASSERT_NO_FATAL_FAILURE(stageWith(StageRow{}, ""));
    for (const char* table : {"ori", "unchi", "infl", "fence", "oldpig"}) {
        ASSERT_NO_FATAL_FAILURE(
            exec(std::string("INSERT INTO ") + table + "(world_no, area_no, stage_no, x, y) VALUES(1, 1, 10, 2, 2)"));
    }
    ASSERT_NO_FATAL_FAILURE(exec("INSERT INTO del_pig(world_no, area_no, stage_no, kind, num) VALUES(1, 1, 10, 1, 5)"));
    m_obstacles->place();
    EXPECT_EQ(at(2, 2)->getBlockType(), kBlockPig3);
    EXPECT_FALSE(at(2, 2)->getOri());
    EXPECT_FALSE(at(2, 2)->getOldpig());
    EXPECT_FALSE(m_obstacles->isFence());
    EXPECT_FALSE(m_obstacles->isDelPig());
    // The goal row is for kind 1, whose box tag is kTagGoalBox with nothing added, so this is the
    // box that would have appeared.
    EXPECT_EQ(m_background->getChildByTag(PuzzleObstacles::kTagGoalBox), nullptr);
}

TEST_F(ObstaclesPart, AFenceBreaksOnceAndTheLastOneEndsTheFenceGoal)
{
    ASSERT_NO_FATAL_FAILURE(stageWith(StageRow{},
                                      ". . . . . . .\n"
                                      ". . . . . . .\n"
                                      ". . . . . . .\n"
                                      ". . . . . . .\n"
                                      ". .f . . . . .\n"
                                      ". . . . . .f .\n"
                                      ". . . . . . .\n"));
    m_obstacles->place();
    ASSERT_EQ(m_obstacles->fenceTags().size(), 2u);
    m_obstacles->breakFence(3, 3);
    EXPECT_TRUE(m_sounds.empty()) << "no fence on that cell";
    // The picture's fences are at (1, 2) and (5, 1). Breaking one must remove both its node and
    // its tag, while isFence() stays true for the other.
    m_obstacles->breakFence(1, 2);
    EXPECT_EQ(m_layer->getChildByTag(Util::getFenceTag(1, 2)), nullptr);
    EXPECT_EQ(m_obstacles->fenceTags(), std::vector<int>{Util::getFenceTag(5, 1)});
    EXPECT_TRUE(m_obstacles->isFence());
    // The cell has no fence any more, so this call must leave the sound list at one entry.
    m_obstacles->breakFence(1, 2);
    EXPECT_EQ(m_sounds, std::vector<std::string>{"fence_break.mp3"}) << "a broken fence breaks once";
    m_obstacles->breakFence(5, 1);
    EXPECT_FALSE(m_obstacles->isFence());
}

TEST_F(ObstaclesPart, TheCageGoalHoldsWhileAnyCagedPigIsLeft)
{
    ASSERT_NO_FATAL_FAILURE(draw(". . . . . . .\n"
                                 ". . . . . . .\n"
                                 ". . 1 . . . .\n"
                                 ". . . . . 2 .\n"
                                 ". . . . . . .\n"
                                 ". . . . . . .\n"
                                 ". . . . . . .\n"));
    EXPECT_FALSE(m_obstacles->isOriPig());
    at(2, 4)->setOri(true);
    // Two cages are needed to tell "any left" from "the last one opened". The flags are changed on
    // the pigs directly, so isOriPig() has to look at the board as it is now.
    at(5, 3)->setOri(true);
    EXPECT_TRUE(m_obstacles->isOriPig());
    at(2, 4)->setOri(false);
    EXPECT_TRUE(m_obstacles->isOriPig());
    at(5, 3)->setOri(false);
    EXPECT_FALSE(m_obstacles->isOriPig());
}

TEST_F(ObstaclesPart, TheRemovalGoalNeedsEveryKindAtItsTargetAndTheBoxStopsAtIt)
{
    StageRow row;
    row.clearMethod = kClearMethodDelPig;
    ASSERT_NO_FATAL_FAILURE(
        exec("INSERT INTO del_pig(world_no, area_no, stage_no, kind, num) VALUES(1, 1, 10, 1, 2), (1, 1, 10, 5, 3)"));
    ASSERT_NO_FATAL_FAILURE(stageWith(row, ""));
    // The counts are cleared before place() builds the boxes, so the labels start from 0.
    m_obstacles->resetCounts();
    m_obstacles->place();
    // Takes the kind counted from 0, while a row counts from 1: the row with kind 5 is read as
    // shown(4). A missing box gives a text, not a null, so it can be compared like a label.
    auto shown = [&](int kind) {
        engine::Node* box = m_background->getChildByTag(PuzzleObstacles::kTagGoalBox + kind);
        auto* label =
            box ? dynamic_cast<engine::Label*>(box->getChildByTag(PuzzleObstacles::kTagGoalLabel + kind)) : nullptr;
        return label ? label->getString() : std::string("no box");
    };
    struct Step {
        kBlock removed;
        const char* first;
        const char* fifth;
        bool stillShort;
    } steps[] = {
        {kBlockPig2, " 0/ 2", " 0/ 3", true}, // a kind without a target counts for nothing
        {kBlockPig1, " 1/ 2", " 0/ 3", true}, {kBlockPig1, " 2/ 2", " 0/ 3", true},
        {kBlockPig1, " 2/ 2", " 0/ 3", true}, {kBlockPig5, " 2/ 2", " 1/ 3", true},
        {kBlockPig5, " 2/ 2", " 2/ 3", true}, {kBlockPig5, " 2/ 2", " 3/ 3", false},
    };
    int i = 0;
    // The steps build on each other. The third kBlockPig1 leaves the label at 2/2, and isDelPig()
    // stays true until kBlockPig5 has also reached its 3.
    for (const Step& s : steps) {
        SCOPED_TRACE(i++);
        m_obstacles->delPigCounUp(s.removed);
        EXPECT_EQ(shown(0), s.first);
        EXPECT_EQ(shown(4), s.fifth);
        EXPECT_EQ(m_obstacles->isDelPig(), s.stillShort);
    }
    // The first step removed a kBlockPig2, and that must not create a box for a kind without a
    // target.
    EXPECT_EQ(shown(1), "no box");
}

TEST_F(ObstaclesPart, TheCollectorTakesEachPoopInScanOrderThenLeavesAndTheItemEnds)
{
    ASSERT_NO_FATAL_FAILURE(draw(". . . . . . U\n"
                                 ". . . . . . .\n"
                                 ". . . 1 . . .\n"
                                 ". . . U . . .\n"
                                 ". . . . . . .\n"
                                 ". . . . . . .\n"
                                 "U . . . . . .\n"));
    at(3, 3)->setRemove(true); // already going with a line: the collector passes it by
    // This reference outlives the collector's removal from the background, so its parent can still
    // be asked for at the end.
    auto collector = engine::Sprite::create();
    m_background->addChild(collector.get(), 22, PuzzleObstacles::kTagFunba);
    ASSERT_EQ(m_obstacles->firstUnflaggedPoop(), at(0, 0));
    m_obstacles->moveFunba(collector.get());
    // Long enough for the first poop only. The pig itself is flagged and hidden, while the one at
    // (6, 6) must wait until the collector gets there, by 1.1 seconds in all.
    run(0.4);
    EXPECT_TRUE(at(0, 0)->isRemove());
    EXPECT_FALSE(at(0, 0)->isVisible());
    EXPECT_FALSE(at(6, 6)->isRemove());
    EXPECT_EQ(m_obstacles->firstUnflaggedPoop(), at(6, 6));
    run(0.7);
    EXPECT_TRUE(at(6, 6)->isRemove());
    EXPECT_EQ(m_obstacles->firstUnflaggedPoop(), nullptr);
    EXPECT_EQ(m_itemEnds, 0) << "the collector is still on screen";
    // The item ends only when the collector has left the screen, not when the last poop is taken.
    run(2);
    EXPECT_EQ(collector->getParent(), nullptr);
    EXPECT_EQ(m_itemEnds, 1);
    EXPECT_EQ(m_background->getChildren().size(), 1u) << "the carried poop left the screen and went";
    EXPECT_TRUE(at(3, 4)->isVisible());
    EXPECT_FALSE(at(3, 4)->isRemove());
}

TEST_F(ObstaclesPart, WithoutTheCollectorTheItemEndsAtOnce)
{
    // Nothing has to move, so the end is reported inside the call and no run() is needed.
    m_obstacles->moveFunba(nullptr);
    EXPECT_EQ(m_itemEnds, 1);
}

namespace {

struct TruckCase {
    int x;
    bool fromRight;
};

// Column 3 is the middle of the board and goes with the right half: its truck comes from the left,
// as for column 6, while columns 0 and 2 get one from the right.
class TruckRun : public ObstaclesPart, public ::testing::WithParamInterface<TruckCase> { };

engine::Sprite* truckOn(engine::Node* background)
{
    for (const auto& child : background->getChildren()) {
        // The truck is recognised by its z order of 22. The collector uses the same one, so this
        // lookup only suits a board where no collector is at work.
        if (auto* truck = dynamic_cast<engine::Sprite*>(child.get()); truck && child->getZOrder() == 22)
            return truck;
    }
    return nullptr;
}

} // namespace

TEST_P(TruckRun, TheTruckComesFromTheFarSideTakesThePigAndStartsTheRemoval)
{
    const TruckCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(draw(". . . . . . .\n"
                                 ". . . . . . .\n"
                                 ". . . . . . .\n"
                                 "1 2 3 4 5 1 2\n"
                                 ". . . . . . .\n"
                                 ". . . . . . .\n"
                                 ". . . . . . .\n"));
    // Keeps the pig valid for the checks after the truck has gone.
    engine::RefPtr<BlockSprite> pig(at(c.x, 3));
    m_obstacles->doTrack(tag(c.x, 3));
    engine::Sprite* truck = truckOn(m_background.get());
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->isFlipX(), c.fromRight);
    // The truck moves on the background and the pig's position is relative to the board layer, so
    // the layer's own position is added before the two are compared.
    float pigX = m_layer->getPosition().x + getPosition(c.x, 3).x;
    EXPECT_EQ(truck->getPosition().x > pigX, c.fromRight);
    EXPECT_EQ(m_sounds, std::vector<std::string>{"Small_car_engine1.mp3"});
    run(1.1);
    // A truck from the right drives past the pig and stops 15 to its left; one from the left stops
    // 15 to its right.
    EXPECT_NEAR(truck->getPosition().x, pigX + (c.fromRight ? -15 : 15), 0.01) << "it stops beside the pig";
    EXPECT_FALSE(pig->isRemove());
    run(1.0);
    EXPECT_TRUE(pig->isRemove());
    EXPECT_FALSE(pig->isVisible());
    // The pig on the truck is a separate node. The real one is hidden and stays on the board
    // layer, as the last check shows.
    EXPECT_EQ(truck->getChildren().size(), 1u) << "the pig rides on the truck";
    EXPECT_TRUE(played("dona3.mp3"));
    // The pig is flagged by now, but the removal is asked for only once the truck has driven off,
    // and then just once.
    EXPECT_EQ(m_removals, 0);
    run(1.6);
    EXPECT_EQ(truckOn(m_background.get()), nullptr);
    EXPECT_EQ(m_removals, 1);
    EXPECT_EQ(pig->getParent(), m_layer.get()) << "the removal itself takes the pig off the board";
}

INSTANTIATE_TEST_SUITE_P(Columns, TruckRun,
                         ::testing::Values(TruckCase{0, true}, TruckCase{2, true}, TruckCase{3, false},
                                           TruckCase{6, false}));

TEST_F(ObstaclesPart, NoTruckGoesToAnEmptyCell)
{
    // The board is left undrawn, so the tag names a valid cell without a pig. Neither a truck nor
    // its engine sound may start.
    m_obstacles->doTrack(tag(3, 3));
    EXPECT_EQ(truckOn(m_background.get()), nullptr);
    EXPECT_TRUE(m_sounds.empty());
}
