// The cascade: removal passes, straight falls, diagonal fills past obstacles, refill from above, chain scoring.
#include "Classes/PuzzleCascade.h"

#include <cmath>
#include <cstdlib>

#include "Classes/BlockSprite.h"
#include "Classes/GameColors.h"
#include "Classes/PuzzleBoard.h"
#include "Classes/PuzzleObstacles.h"
#include "Classes/PuzzleSwap.h"
#include "Classes/PuzzleTurn.h"
#include "Classes/SpecialLook.h"
#include "Classes/StageInfo.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Log.h"

namespace {
// After a removal the board goes through a loop of timed steps. removeBlockExec() shrinks the
// marked blocks, searchNewPosition() drops the others straight down, checkBlankBlockSpace() slides
// blocks diagonally or adds new ones, and allMoveAfter() starts another round or ends the turn.
// Those last three steps return while isBlockMoving() and unschedule themselves before they act.
// Tags and cell map entries change when a move starts, not when it lands; the move flag and the
// running actions tell when a block has arrived.
constexpr int kZScoreGain = 20;
// The steps waiting on the scene's clock, named after what they run.
constexpr const char* kStepRemove = "removeBlock";
constexpr const char* kStepFall = "searchNewPosition";
constexpr const char* kStepFill = "checkBlankBlockSpace";
constexpr const char* kStepSettle = "allMoveAfter";
const engine::Color3B& kRed = GameColors::kWarning;
const engine::Color3B kBlue{0, 0, 255};
const engine::Color3B& kBrown = GameColors::kCaption;
} // namespace

void PuzzleCascade::reset()
{
    m_isRemoveExec = false;
    m_removeDuration = 0.5f;
    m_fallSpeed = 500;
}

// Calls add up: the first takes the shrink from 0.5 to 0.125 seconds and the speed from 500 to
// 2000, a second to 0.03125 and 8000. reset() brings the start values back.
void PuzzleCascade::speedUp()
{
    m_removeDuration *= 0.25f;
    m_fallSpeed *= 4;
}

void PuzzleCascade::schedule(const char* name, void (PuzzleCascade::*step)(float))
{
    // The step keeps a pointer to this object, so the object must outlive any step still
    // scheduled.
    m_host.scheduleStep(name, [this, step](float dt) { (this->*step)(dt); });
}

void PuzzleCascade::removeBlock(float)
{
    // While a round is running and marks remain, this waits and leaves the marks to that round, so
    // no second pass starts on top of it.
    if (m_isRemoveExec && isRemoveBlocks()) {
        schedule(kStepRemove, &PuzzleCascade::removeBlock);
        return;
    }
    m_host.unscheduleStep(kStepRemove);
    m_host.resetIdleTime();
    engine::log("Call removeExcec from removeBlock");
    removeBlockExec();
}

void PuzzleCascade::removeBlockExec()
{
    engine::log("removeBlockExec");
    m_host.stopBlink();
    // This stays set through all rounds of the cascade, until allMoveAfter() ends the turn or
    // hands over to a reserved special.
    m_isRemoveExec = true;
    m_host.setBoardMoving(true);
    // The chain grows once for each removal pass, however many blocks go in it.
    m_turn.addChainStep();
    bool soundPlayed = false;
    for (int x = 0; x < PuzzleBoard::kSize; x++) {
        for (int y = 0; y < PuzzleBoard::kSize; y++) {
            BlockSprite* block = m_board.blockAt(x, y);
            if (!block) {
                continue;
            }
            // The cage must be handled first. freeCage() clears the mark, so the checks below
            // leave the pig and the cell's fence alone, and the pig needs another removal to go.
            if (block->getOri() && block->isRemove()) {
                freeCage(block);
            }
            if (block->isRemove()) {
                m_host.breakFence(x, y);
            }
            // Equal kinds mean no change is due. A block with a different next kind turns into
            // that special instead of leaving the board.
            if (block->getBlockType() == block->getNextBlockType()) {
                // A shrinking block is still on the layer, but its map entry is already empty. The
                // second test keeps it from being shrunk and counted twice.
                if (block->isRemove() && !m_board.isEmpty(x, y)) {
                    m_board.cell(x, y) = PuzzleBoard::kEmpty;
                    shrinkBlock(block, soundPlayed);
                }
            } else {
                turnIntoSpecial(block);
            }
        }
    }
    // From here the move flags of the shrinking blocks hold back the fall step.
    m_host.setBoardMoving(false);
    schedule(kStepFall, &PuzzleCascade::searchNewPosition);
}

void PuzzleCascade::freeCage(BlockSprite* block)
{
    // The pig stays where it is as a plain pig; only the cage goes.
    block->removeAllChildren();
    block->setOri(false);
    block->setRemove(false);
    m_host.playSound("ori_koware.mp3");
    // The reason must be read before it is cleared below.
    if (block->getRemoveReson() == kRemoveBomb) {
        m_host.addEffect(m_host.getBoardLayer(), "Bom01.plist", block->getPosition(), PuzzleBoard::kZEffect);
    }
    block->setRemoveReson(kRemoveNone);
}

// soundPlayed is shared by the whole pass, so several pigs make one sound. A block removed by a
// bomb plays none and leaves the flag as it was.
void PuzzleCascade::shrinkBlock(BlockSprite* block, bool& soundPlayed)
{
    // The flag is not cleared again: the block leaves the layer in removingBlock() when the shrink
    // ends, and until then it keeps the fall step waiting.
    block->setMove(true);
    m_host.delPigCounUp(block->getBlockType());
    if (!soundPlayed && block->getRemoveReson() != kRemoveBomb) {
        m_host.playSound("spo.mp3");
        soundPlayed = true;
    }
    block->runAction(engine::Sequence::create(engine::ScaleTo::create(m_removeDuration, 0),
                                              engine::CallFuncN::create(this, &PuzzleCascade::removingBlock)));
    const char* effect = block->getBlockType() == kBlockKinchoki ? "Flower01.plist" : "burst.plist";
    m_host.addEffect(m_host.getBoardLayer(), effect, block->getPosition(), PuzzleBoard::kZEffect);
}

void PuzzleCascade::dressAsSpecial(BlockSprite* block, kBlock kind)
{
    // A kind without a look keeps its present picture and makes no sound.
    const SpecialLook* look = specialLook(kind);
    if (!look) {
        return;
    }
    block->setDisplayFrameName(look->frame);
    m_host.playSound(look->sound);
    addLookEffects(block, *look, PuzzleBoard::kZEffect);
    if (look->raised) {
        m_host.getBoardLayer()->reorderChild(block, PuzzleBoard::kZRaisedBlock);
    }
}

void PuzzleCascade::addLookEffects(BlockSprite* block, const SpecialLook& look, int z)
{
    // The effects become children of the block, so the point is the middle of the block in its own
    // coordinates.
    engine::Point at(block->getContentSize().width / 2, block->getContentSize().height / 2);
    if (look.lowEffects) {
        at.y -= 5 * m_host.uiScale();
    }
    for (const char* effect : look.effects) {
        if (effect) {
            m_host.addEffect(block, effect, at, z);
        }
    }
}

void PuzzleCascade::turnIntoSpecial(BlockSprite* block)
{
    block->stopAllActions();
    // The countdown ends together with its badge, so the new special does not carry it on.
    if (block->getOldpig()) {
        block->setOldpig(false);
        block->setCountdown(0);
        block->removeChildByTag(PuzzleObstacleTags::kTagCountdownBadge);
    }
    // This must come before setBlockType(), since the pig is counted under its old kind.
    m_host.delPigCounUp(block->getBlockType());
    kBlock special = block->getNextBlockType();
    block->setBlockType(special);
    // Without this the next isRemoveBlocks() would find the fresh special still marked and start a
    // pass that removes it.
    block->setRemove(false);
    dressAsSpecial(block, special);
}

void PuzzleCascade::removingBlock(engine::Node* node)
{
    m_host.stopBlink();
    int gain = m_turn.scoreBlock();
    // The label needs the node's parent to work out its place, so it must be made before the node
    // is removed.
    showScoreGain(node, gain);
    node->removeFromParent();
    m_host.updateScoreLabel();
}

void PuzzleCascade::showScoreGain(engine::Node* node, int gain)
{
    lrand48();
    // r + 1 runs from 1 to 9. The four even numbers give red, 3 and 9 give blue, and 1, 5 and 7
    // give brown; 6 is red because the even test comes first.
    long r = lrand48() % 9;
    const engine::Color3B& colour = (r + 1) % 2 == 0 ? kRed : ((r + 1) % 3 == 0 ? kBlue : kBrown);
    auto label = engine::Label::create(std::to_string(gain), "Helvetica-Bold", 30 * m_host.uiScale());
    label->setColor(colour);
    // The label hangs on the background and not on the block, which is about to go, so the
    // position is converted by way of world coordinates.
    engine::Point world = node->getParent()->convertToWorldSpace(node->getPosition());
    label->setPosition(m_host.boardBackground()->convertToNodeSpace(world));
    m_host.boardBackground()->addChild(label, kZScoreGain);
    label->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveBy::create(0.5f, engine::Point(0, 50 * m_host.uiScale())),
                              engine::FadeOut::create(0.5f)),
        engine::CallFuncN::create(this, &PuzzleCascade::removeScoreLabel)));
}

void PuzzleCascade::removeScoreLabel(engine::Node* node) { node->removeFromParent(); }

void PuzzleCascade::searchNewPosition(float)
{
    m_host.stopBlink();
    // Shrinking blocks still carry their marks. Waiting for them first means that a mark found
    // below is a new one and deserves its own pass.
    if (isBlockMoving()) {
        return;
    }
    m_host.unscheduleStep(kStepFall);
    if (isRemoveBlocks()) {
        engine::log("call removeBlockExec from searchNewPosition");
        removeBlockExec();
        return;
    }
    for (int x = m_board.xStart(); x < m_board.xEnd(); x++) {
        for (int y = m_board.yStart(); y < m_board.yEnd(); y++) {
            if (m_board.isBlankCell(x, y) || m_board.blockAt(x, y)) {
                continue;
            }
            // Every empty cell lowers each block above it by one row, up to the first obstacle.
            for (int k = y + 1; k < m_board.yEnd(); k++) {
                BlockSprite* above = m_board.blockAt(x, k);
                if (!above) {
                    continue;
                }
                // Blocks above an obstacle stay where they are too, so the search up this column
                // ends here.
                if ((above->getBlockType() == kBlockUnchi && !above->isRemove()) || above->getOri()) {
                    break;
                }
                // The next row collects the lowering so far. With rows 0 and 1 empty and blocks at
                // 2 and 3, the pass for row 0 gives them 1 and 2, and the pass for row 1 gives 0
                // and 1.
                int row = (above->getNextPosY() != -1 ? above->getNextPosY() : k) - 1;
                // A hole cannot hold a block, so it is skipped: with a hole at 1 and row 0 empty,
                // a block at 2 goes to 0.
                while (row > m_board.yStart() && m_board.isBlankCell(x, row)) {
                    row--;
                }
                above->setNextPos(x, row);
            }
        }
    }
    moveBlocks();
}

void PuzzleCascade::moveBlocks()
{
    m_host.setBoardMoving(true);
    // Bottom up, so a block takes a tag its cell's old holder has already given up.
    for (int x = 0; x < PuzzleBoard::kSize; x++) {
        for (int y = 0; y < PuzzleBoard::kSize; y++) {
            BlockSprite* block = m_board.blockAt(x, y);
            // A next column of -1 means the block has nowhere to go.
            if (!block || block->getNextPosX() == -1) {
                continue;
            }
            // The target must be read before initNextPos() clears it.
            int nx = block->getNextPosX();
            int ny = block->getNextPosY();
            block->initNextPos();
            block->setTag(PuzzleBoard::tagOf(nx, ny));
            // If a block higher up moves into this cell, its own turn comes later in the column
            // and fills the entry again.
            m_board.cell(x, y) = PuzzleBoard::kEmpty;
            m_board.cell(nx, ny) = block->getTag();
            fallTo(block, nx, ny, 3);
        }
    }
    m_host.setBoardMoving(false);
    schedule(kStepFill, &PuzzleCascade::checkBlankBlockSpace);
}

// A rate of 1 marks a diagonal slide, measured along its slope; other rates measure the height
// alone. At the starting speed a fall of 100 units takes 0.2 seconds.
void PuzzleCascade::fallTo(BlockSprite* block, int x, int y, float rate)
{
    block->setMove(true);
    engine::Point to = m_host.getPosition(x, y);
    engine::Point from = block->getPosition();
    float distance =
        rate == 1 ? std::hypot(std::floor(to.x - from.x), std::floor(to.y - from.y)) : std::fabs(to.y - from.y);
    block->runAction(
        engine::Sequence::create(engine::EaseIn::create(engine::MoveTo::create(distance / m_fallSpeed, to), rate),
                                 engine::CallFuncN::create(this, &PuzzleCascade::movedBlock)));
}

void PuzzleCascade::movedBlock(engine::Node* node)
{
    auto* block = static_cast<BlockSprite*>(node);
    // The wobble that follows still counts as a running action, so the steps wait another 0.15
    // seconds for it.
    block->setMove(false);
    float d = 3 * m_host.uiScale();
    // The remainders 0, 2 and 4 flip the sign, so three times in five the wobble starts to the
    // right.
    if ((lrand48() % 5) % 2 == 0) {
        d = -d;
    }
    engine::Point p = block->getPosition();
    // The last move goes back to the exact landing point, so wobbles do not add up to a drift.
    block->runAction(engine::Sequence::create(engine::MoveTo::create(0.05f, engine::Point(p.x - d, p.y)),
                                              engine::MoveTo::create(0.05f, engine::Point(p.x + d, p.y)),
                                              engine::MoveTo::create(0.05f, p)));
}

void PuzzleCascade::checkBlankBlockSpace(float)
{
    if (isBlockMoving()) {
        return;
    }
    m_host.unscheduleStep(kStepFill);
    // Marked blocks go first, then slides, and new blocks come when neither is left. A slide opens
    // the cell it came from, so the straight fall has to run again.
    if (isRemoveBlocks()) {
        engine::log("call removeExcec from checkBlankSpace");
        removeBlockExec();
    } else if (nanameMove()) {
        schedule(kStepFall, &PuzzleCascade::searchNewPosition);
    } else {
        addNewBlocks();
    }
}

bool PuzzleCascade::isShadowed(int x, int y) const
{
    // An obstacle anywhere higher in the column counts, not just one directly above, because new
    // blocks cannot get past it.
    for (int k = y + 1; k < m_board.yEnd(); k++) {
        BlockSprite* above = m_board.blockAt(x, k);
        if (above && (above->getBlockType() == kBlockUnchi || above->getOri())) {
            return true;
        }
    }
    return false;
}

bool PuzzleCascade::canSlideDiagonally(int x, int y) const
{
    if (x < m_board.xStart() || x >= m_board.xEnd() || y >= m_board.yEnd()) {
        return false;
    }
    BlockSprite* block = m_board.blockAt(x, y);
    // A block still on its way from an earlier slide waits for the next round.
    return block && block->getBlockType() != kBlockUnchi && !block->getOri() && !block->getMove();
}

bool PuzzleCascade::nanameMove()
{
    bool moved = false;
    for (int x = m_board.xStart(); x < m_board.xEnd(); x++) {
        // The top row is left out, as a slide comes from the row above.
        for (int y = m_board.yStart(); y < m_board.yEnd() - 1; y++) {
            if (m_board.isBlankCell(x, y) || m_board.blockAt(x, y) || !m_board.isEmpty(x, y)) {
                continue;
            }
            if (!isShadowed(x, y)) {
                // If nothing shadows this cell, nothing shadows the cells over it either, so the
                // rest of the column can be skipped.
                break; // the refill reaches this one from the top
            }
            // The right-hand neighbour is preferred: an empty (2,1) takes the block at (3,2), and
            // the one at (1,2) if the first cannot slide.
            int fromX = canSlideDiagonally(x + 1, y + 1) ? x + 1 : (canSlideDiagonally(x - 1, y + 1) ? x - 1 : -1);
            if (fromX == -1) {
                continue;
            }
            BlockSprite* block = m_board.blockAt(fromX, y + 1);
            // The new tag takes effect at once, so the rest of the scan already sees the source
            // cell as free and may fill it in the same round.
            block->setTag(PuzzleBoard::tagOf(x, y));
            m_board.cell(fromX, y + 1) = PuzzleBoard::kEmpty;
            m_board.cell(x, y) = block->getTag();
            fallTo(block, x, y, 1);
            moved = true;
        }
    }
    return moved;
}

void PuzzleCascade::addNewBlocks()
{
    m_host.stopBlink();
    lrand48();
    m_host.setBoardMoving(true);
    m_newBlocks.clear();
    for (int x = m_board.xStart(); x < m_board.xEnd(); x++) {
        // Going down from the top, the column ends at the first obstacle; cells under it are left
        // to nanameMove().
        for (int y = m_board.yEnd() - 1; y >= m_board.yStart(); y--) {
            BlockSprite* standing = m_board.blockAt(x, y);
            if (standing && (standing->getBlockType() == kBlockUnchi || standing->getOri())) {
                break;
            }
            if (m_board.isBlankCell(x, y) || !m_board.isEmpty(x, y)) {
                continue;
            }
            addNewBlock(x, y);
        }
    }
    moveBlocksAfter_addNewBlocks();
}

void PuzzleCascade::addNewBlock(int x, int y)
{
    lrand48();
    auto kind = static_cast<kBlock>(lrand48() % m_turn.newPigKinds(m_host.blockKindCount()));
    bool poop = false;
    if (m_host.playedStage().getUnchi()) {
        lrand48();
        long r = lrand48() % 15;
        // r + 1 runs from 1 to 15 and 11 is its one multiple of 11, so the chance is 1 in 15.
        poop = (r + 1) % 11 == 0;
    }
    auto block = BlockSprite::createWithBlockType(kind);
    if (!block) {
        return;
    }
    if (poop) {
        m_host.changeBlockKind(block, kBlockUnchi, "unchi.png");
    }
    // New pigs queue up above the board, the lowest destination starting lowest.
    int emptyBelow = 0;
    // The new blocks are not in the map yet, so cells about to be filled still count as empty.
    // With 4, 5 and 6 empty, their pigs start at rows 7, 8 and 9 and each falls three rows.
    for (int k = m_board.yStart(); k < y; k++) {
        if (m_board.isEmpty(x, k)) {
            emptyBelow++;
        }
    }
    block->setPosition(m_host.getPosition(x, 7 + emptyBelow));
    block->setNextPos(x, y);
    // The block gets its destination's tag from the start, so blockAt() finds it there while it is
    // still drawn above the board.
    m_host.getBoardLayer()->addChild(block, PuzzleBoard::kZBlock, PuzzleBoard::tagOf(x, y));
    m_newBlocks.push_back(block);
}

void PuzzleCascade::moveBlocksAfter_addNewBlocks()
{
    // The map is filled after the last block has been placed, because addNewBlock() counts the
    // empty entries to choose a starting row.
    for (BlockSprite* block : m_newBlocks) {
        int x = block->getNextPosX();
        int y = block->getNextPosY();
        block->initNextPos();
        block->setTag(PuzzleBoard::tagOf(x, y));
        m_board.cell(x, y) = block->getTag();
        fallTo(block, x, y, 3);
        m_host.maybeMakeCountdownPig(block);
    }
    m_newBlocks.clear();
    m_host.setBoardMoving(false);
    schedule(kStepSettle, &PuzzleCascade::allMoveAfter);
}

void PuzzleCascade::allMoveAfter(float)
{
    m_host.stopBlink();
    m_host.resetBombDelay();
    if (isBlockMoving()) {
        return;
    }
    m_host.unscheduleStep(kStepSettle);
    // The refill can leave gaps under obstacles, so slides are tried before lines are looked for.
    if (nanameMove()) {
        schedule(kStepFall, &PuzzleCascade::searchNewPosition);
        return;
    }
    m_host.forgetTouch();
    if (m_host.scanSameTypeBlock()) {
        m_turn.resetShuffles();
        engine::log("Call removeExcec from all MoveAfter 1");
        removeBlockExec();
        return;
    }
    // Marks can also be there when the scan has found nothing; they get a pass of their own,
    // without a reset of the shuffle count.
    if (isRemoveBlocks()) {
        engine::log("Call removeExcec from all MoveAfter 2");
        removeBlockExec();
        return;
    }
    // This way out skips both startChain() and turnEnd(), so the chain goes on and the turn stays
    // open.
    if (m_host.doReserveSP()) {
        m_isRemoveExec = false;
        return;
    }
    // The test also corrects the map. It is true when an entry did not match the blocks, and the
    // fall then runs again on the corrected map.
    if (isBlankBlock()) {
        engine::log("Call searchNewPosition from all MoveAfter 3");
        schedule(kStepFall, &PuzzleCascade::searchNewPosition);
        return;
    }
    m_host.setBoardMoving(false);
    m_turn.startChain();
    // The flag must be down before turnEnd(), or isBoardIdle() would still answer no during that
    // call.
    m_isRemoveExec = false;
    m_host.turnEnd();
}

bool PuzzleCascade::isRemoveBlocks() const
{
    for (int x = 0; x < PuzzleBoard::kSize; x++) {
        for (int y = 0; y < PuzzleBoard::kSize; y++) {
            BlockSprite* block = m_board.blockAt(x, y);
            if (block && block->isRemove()) {
                return true;
            }
        }
    }
    return false;
}

// The board flag covers the time a step is rearranging blocks, the lock is the host's, and the
// last test looks at the blocks themselves.
bool PuzzleCascade::isBlockMoving() const
{
    return m_host.isBoardMoving() || m_host.isBoardLocked() ||
        m_board.isAnyBlockMoving(PuzzleSwapTags::kActionTagBlink);
}

bool PuzzleCascade::isBlankBlock() { return m_board.syncWithBlocks(); }

bool PuzzleCascade::isBoardIdle() const
{
    if (m_host.isBoardMoving() || m_host.isBoardLocked() || m_isRemoveExec || isRemoveBlocks()) {
        return false;
    }
    // The idle hint blinks forever on a board at rest.
    if (m_board.isAnyBlockMoving(PuzzleSwapTags::kActionTagBlink)) {
        return false;
    }
    // Between two steps the blocks may all stand still while the next step is waiting, so a quiet
    // board is idle only when none of the four is scheduled.
    return !m_host.isStepScheduled(kStepRemove) && !m_host.isStepScheduled(kStepFall) &&
        !m_host.isStepScheduled(kStepFill) && !m_host.isStepScheduled(kStepSettle);
}
