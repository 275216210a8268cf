// The cascade: removal passes, straight falls, diagonal fills past obstacles, refill from above, chain scoring.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Classes/BlockSprite.h"
#include "Classes/GameColors.h"
#include "Classes/PuzzleScene.h"
#include "Classes/SpecialLook.h"
#include "Classes/StageInfo.h"
#include "Classes/Util.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Label.h"
#include "engine/Log.h"

namespace {
constexpr int kZScoreGain = 20;
const engine::Color3B& kRed = GameColors::kWarning;
const engine::Color3B kBlue{0, 0, 255};
const engine::Color3B& kBrown = GameColors::kCaption;
} // namespace

// Runs as a scheduled step and holds a new removal back while an earlier pass still has marked
// blocks on the board. Once that pass is done it unschedules itself, restarts the idle count and
// begins its own pass.
void PuzzleScene::removeBlock(float)
{
    if (m_isRemoveExec && isRemoveBlocks()) {
        scheduleStep(engine::schedule_selector(&PuzzleScene::removeBlock));
        return;
    }
    unscheduleStep(engine::schedule_selector(&PuzzleScene::removeBlock));
    resetIdleTime();
    engine::log("Call removeExcec from removeBlock");
    removeBlockExec();
}

// One removal pass, and the head of the loop: it schedules searchNewPosition, which leads through
// moveBlocks to checkBlankBlockSpace, then to a slide or the refill, and at last to allMoveAfter.
// Several of those steps call back here when marked blocks remain. m_isRemoveExec stays set
// through the whole loop, and allMoveAfter drops it when the chain is over.
void PuzzleScene::removeBlockExec()
{
    engine::log("removeBlockExec");
    stopBlink();
    m_isRemoveExec = true;
    m_isMoving = true;
    m_turn.addChainStep();
    bool soundPlayed = false;
    for (int x = 0; x < PuzzleBoard::kSize; x++) {
        for (int y = 0; y < PuzzleBoard::kSize; y++) {
            BlockSprite* block = blockAt(x, y);
            if (!block) {
                continue;
            }
            // Must come before the two removal tests below: freeCage clears the remove mark, so a
            // caged pig neither breaks the fence of its cell nor shrinks away in this pass.
            if (block->getOri() && block->isRemove()) {
                freeCage(block);
            }
            if (block->isRemove()) {
                breakFence(x, y);
            }
            // A next type that differs from the current one means the block is to become a
            // special. It then stays on the board even if it is marked for removal.
            if (block->getBlockType() == block->getNextBlockType()) {
                // The cell is emptied at once, but the sprite lives on until its shrinking ends.
                // Testing the cell as well keeps a later pass from shrinking and counting the same
                // block twice.
                if (block->isRemove() && !m_board.isEmpty(x, y)) {
                    m_board.cell(x, y) = PuzzleBoard::kEmpty;
                    shrinkBlock(block, soundPlayed);
                }
            } else {
                turnIntoSpecial(block);
            }
        }
    }
    // Has to be cleared before the next step, since searchNewPosition waits for as long as
    // isBlockMoving sees this flag.
    m_isMoving = false;
    scheduleStep(engine::schedule_selector(&PuzzleScene::searchNewPosition));
}

void PuzzleScene::freeCage(BlockSprite* block)
{
    // The pig stays where it is as a plain pig; only the cage goes.
    block->removeAllChildren();
    block->setOri(false);
    block->setRemove(false);
    playSound("ori_koware.mp3");
    // The reason is read here and cleared only afterwards, so a cage broken by a bomb still gets
    // its explosion.
    if (block->getRemoveReson() == kRemoveBomb) {
        addEffect(m_boardLayer, "Bom01.plist", block->getPosition(), kZEffect);
    }
    block->setRemoveReson(kRemoveNone);
}

// Counts the pig at once but leaves the score to removingBlock, which runs when the shrinking
// ends. The caller shares soundPlayed over the whole pass, so ten pigs going together make one
// sound; pigs removed by a bomb make none here and leave the flag as it was.
void PuzzleScene::shrinkBlock(BlockSprite* block, bool& soundPlayed)
{
    block->setMove(true);
    delPigCounUp(block->getBlockType());
    if (!soundPlayed && block->getRemoveReson() != kRemoveBomb) {
        playSound("spo.mp3");
        soundPlayed = true;
    }
    block->runAction(engine::Sequence::create(engine::ScaleTo::create(m_removeDuration, 0),
                                              engine::CallFuncN::create(this, &PuzzleScene::removingBlock)));
    const char* effect = block->getBlockType() == kBlockKinchoki ? "Flower01.plist" : "burst.plist";
    addEffect(m_boardLayer, effect, block->getPosition(), kZEffect);
}

// Changes only the look, never the type. A kind without an entry keeps its present picture and
// stays silent.
void PuzzleScene::dressAsSpecial(BlockSprite* block, kBlock kind)
{
    const SpecialLook* look = specialLook(kind);
    if (!look) {
        return;
    }
    block->setDisplayFrameName(look->frame);
    playSound(look->sound);
    addLookEffects(block, *look, kZEffect);
    if (look->raised) {
        m_boardLayer->reorderChild(block, kZRaisedBlock);
    }
}

void PuzzleScene::addLookEffects(BlockSprite* block, const SpecialLook& look, int z)
{
    // The effects become children of the block, so the point is its centre in its own coordinates,
    // not a place on the board.
    engine::Point at(block->getContentSize().width / 2, block->getContentSize().height / 2);
    if (look.lowEffects) {
        at.y -= 5 * m_uiScale;
    }
    for (const char* effect : look.effects) {
        if (effect) {
            addEffect(block, effect, at, z);
        }
    }
}

// Ends with type and next type equal and the remove mark gone, so the following pass treats the
// block as an ordinary one and does not convert it again.
void PuzzleScene::turnIntoSpecial(BlockSprite* block)
{
    block->stopAllActions();
    // The countdown belongs to the pig that is being replaced, so its badge and number must not
    // pass on to the special.
    if (block->getOldpig()) {
        block->setOldpig(false);
        block->setCountdown(0);
        block->removeChildByTag(kTagCountdownBadge);
    }
    // The old type has to be counted before setBlockType overwrites it.
    delPigCounUp(block->getBlockType());
    kBlock special = block->getNextBlockType();
    block->setBlockType(special);
    block->setRemove(false);
    dressAsSpecial(block, special);
}

void PuzzleScene::removingBlock(engine::Node* node)
{
    stopBlink();
    int gain = m_turn.scoreBlock();
    // The label takes its place from the node's parent, so it must be made before the node is
    // removed.
    showScoreGain(node, gain);
    node->removeFromParent();
    updateScoreLabel();
}

// Puts the label on the background rather than on the block, so it can rise and fade for half a
// second after the block has gone. The position goes through world space because the two nodes
// have different parents.
void PuzzleScene::showScoreGain(engine::Node* node, int gain)
{
    lrand48();
    long r = lrand48() % 9;
    // r + 1 runs from 1 to 9: 2, 4, 6 and 8 give red, 3 and 9 give blue, and 1, 5 and 7 give
    // brown. The even test comes first, so 6 is red although it also divides by 3.
    const engine::Color3B& colour = (r + 1) % 2 == 0 ? kRed : ((r + 1) % 3 == 0 ? kBlue : kBrown);
    auto label = engine::Label::create(std::to_string(gain), "Helvetica-Bold", 30 * m_uiScale);
    label->setColor(colour);
    engine::Point world = node->getParent()->convertToWorldSpace(node->getPosition());
    label->setPosition(m_background->convertToNodeSpace(world));
    m_background->addChild(label, kZScoreGain);
    label->runAction(
        engine::Sequence::create(engine::Spawn::create(engine::MoveBy::create(0.5f, engine::Point(0, 50 * m_uiScale)),
                                                       engine::FadeOut::create(0.5f)),
                                 engine::CallFuncN::create(this, &PuzzleScene::removeScoreLabel)));
}

void PuzzleScene::removeScoreLabel(engine::Node* node) { node->removeFromParent(); }

// Called again and again until the board is still. It only plans the straight falls by setting
// next positions; moveBlocks then carries them out in one go.
void PuzzleScene::searchNewPosition(float)
{
    stopBlink();
    if (isBlockMoving()) {
        return;
    }
    unscheduleStep(engine::schedule_selector(&PuzzleScene::searchNewPosition));
    if (isRemoveBlocks()) {
        engine::log("call removeBlockExec from searchNewPosition");
        removeBlockExec();
        return;
    }
    for (int x = m_board.xStart(); x < m_board.xEnd(); x++) {
        for (int y = m_board.yStart(); y < m_board.yEnd(); y++) {
            if (isBlankCell(x, y) || blockAt(x, y)) {
                continue;
            }
            // Every empty cell lowers each block above it by one row, up to the first obstacle.
            for (int k = y + 1; k < m_board.yEnd(); k++) {
                BlockSprite* above = blockAt(x, k);
                if (!above) {
                    continue;
                }
                // A caged pig, or an obstacle that is not about to be removed, neither falls nor
                // lets anything above it through, so the search up the column ends here.
                if ((above->getBlockType() == kBlockUnchi && !above->isRemove()) || above->getOri()) {
                    break;
                }
                // Starts from the position already planned, so several holes add up. With rows 2
                // and 3 empty, a block in row 4 is first planned for row 3 and then, for the
                // second hole, for row 2.
                int row = (above->getNextPosY() != -1 ? above->getNextPosY() : k) - 1;
                // Blank cells cannot hold a block, so the fall passes over them: if row 3 is
                // blank, a block due there goes on to row 2.
                while (row > m_board.yStart() && isBlankCell(x, row)) {
                    row--;
                }
                above->setNextPos(x, row);
            }
        }
    }
    moveBlocks();
}

void PuzzleScene::moveBlocks()
{
    m_isMoving = true;
    // Bottom up, so a block takes a tag its cell's old holder has already given up.
    for (int x = 0; x < PuzzleBoard::kSize; x++) {
        for (int y = 0; y < PuzzleBoard::kSize; y++) {
            BlockSprite* block = blockAt(x, y);
            // A next x of -1 means that no fall was planned for this block.
            if (!block || block->getNextPosX() == -1) {
                continue;
            }
            int nx = block->getNextPosX();
            int ny = block->getNextPosY();
            // The plan is wiped once it has been read; left in place, it would be added to in the
            // next search and move the block again.
            block->initNextPos();
            block->setTag(getTag(nx, ny));
            m_board.cell(x, y) = PuzzleBoard::kEmpty;
            m_board.cell(nx, ny) = block->getTag();
            fallTo(block, nx, ny, 3);
        }
    }
    m_isMoving = false;
    scheduleStep(engine::schedule_selector(&PuzzleScene::checkBlankBlockSpace));
}

// Moves the sprite only; callers must already have updated the tag and the cells. Dividing the
// distance by the speed makes long falls last longer. The rate is also the easing power: 3 gathers
// speed, 1 is even.
void PuzzleScene::fallTo(BlockSprite* block, int x, int y, float rate)
{
    block->setMove(true);
    engine::Point to = getPosition(x, y);
    engine::Point from = block->getPosition();
    // Rate 1 marks a diagonal slide, which is measured along both axes. A slide of 60 by 60 counts
    // as about 85, while a straight fall of 60 counts as 60.
    float distance =
        rate == 1 ? std::hypot(std::floor(to.x - from.x), std::floor(to.y - from.y)) : std::fabs(to.y - from.y);
    block->runAction(
        engine::Sequence::create(engine::EaseIn::create(engine::MoveTo::create(distance / m_fallSpeed, to), rate),
                                 engine::CallFuncN::create(this, &PuzzleScene::movedBlock)));
}

// Clears the move flag first, then shakes the block a little to both sides. The last step returns
// to the starting point, so repeated landings do not shift it.
void PuzzleScene::movedBlock(engine::Node* node)
{
    auto* block = static_cast<BlockSprite*>(node);
    block->setMove(false);
    float d = 3 * m_uiScale;
    if ((lrand48() % 5) % 2 == 0) {
        d = -d;
    }
    engine::Point p = block->getPosition();
    block->runAction(engine::Sequence::create(engine::MoveTo::create(0.05f, engine::Point(p.x - d, p.y)),
                                              engine::MoveTo::create(0.05f, engine::Point(p.x + d, p.y)),
                                              engine::MoveTo::create(0.05f, p)));
}

// The order matters: leftover removals go first, then slides past obstacles, and new pigs come
// only when nothing can slide. After a slide the straight falls are searched again, because the
// slide has left a hole behind it.
void PuzzleScene::checkBlankBlockSpace(float)
{
    if (isBlockMoving()) {
        return;
    }
    unscheduleStep(engine::schedule_selector(&PuzzleScene::checkBlankBlockSpace));
    if (isRemoveBlocks()) {
        engine::log("call removeExcec from checkBlankSpace");
        removeBlockExec();
    } else if (nanameMove()) {
        scheduleStep(engine::schedule_selector(&PuzzleScene::searchNewPosition));
    } else {
        addNewBlocks();
    }
}

// True when an obstacle or cage stands anywhere higher in the column, which new pigs from above
// cannot pass.
bool PuzzleScene::isShadowed(int x, int y) const
{
    for (int k = y + 1; k < m_board.yEnd(); k++) {
        BlockSprite* above = blockAt(x, k);
        if (above && (above->getBlockType() == kBlockUnchi || above->getOri())) {
            return true;
        }
    }
    return false;
}

bool PuzzleScene::canSlideDiagonally(int x, int y) const
{
    if (x < m_board.xStart() || x >= m_board.xEnd() || y >= m_board.yEnd()) {
        return false;
    }
    BlockSprite* block = blockAt(x, y);
    // A block still on its way from an earlier slide waits for the next round.
    return block && block->getBlockType() != kBlockUnchi && !block->getOri() && !block->getMove();
}

// Moves blocks one row down and one column sideways into shadowed holes, and tells the caller
// whether anything moved. The top row is left out because a slide needs a row above it.
bool PuzzleScene::nanameMove()
{
    bool moved = false;
    for (int x = m_board.xStart(); x < m_board.xEnd(); x++) {
        for (int y = m_board.yStart(); y < m_board.yEnd() - 1; y++) {
            if (isBlankCell(x, y) || blockAt(x, y) || !m_board.isEmpty(x, y)) {
                continue;
            }
            // If nothing blocks this cell, nothing blocks the cells above it either, so the rest
            // of the column can be skipped.
            if (!isShadowed(x, y)) {
                break; // the refill reaches this one from the top
            }
            // The right neighbour is preferred over the left one; -1 means that neither can move.
            int fromX = canSlideDiagonally(x + 1, y + 1) ? x + 1 : (canSlideDiagonally(x - 1, y + 1) ? x - 1 : -1);
            if (fromX == -1) {
                continue;
            }
            BlockSprite* block = blockAt(fromX, y + 1);
            block->setTag(getTag(x, y));
            // Tag and cells change before the animation ends, so the rest of the scan already sees
            // the source as free and the target as taken.
            m_board.cell(fromX, y + 1) = PuzzleBoard::kEmpty;
            m_board.cell(x, y) = block->getTag();
            fallTo(block, x, y, 1);
            moved = true;
        }
    }
    return moved;
}

void PuzzleScene::addNewBlocks()
{
    stopBlink();
    lrand48();
    m_isMoving = true;
    m_newBlocks.clear();
    for (int x = m_board.xStart(); x < m_board.xEnd(); x++) {
        // Goes from the top down and stops at the first obstacle or cage. Holes beneath it stay
        // empty for nanameMove to fill.
        for (int y = m_board.yEnd() - 1; y >= m_board.yStart(); y--) {
            BlockSprite* standing = blockAt(x, y);
            if (standing && (standing->getBlockType() == kBlockUnchi || standing->getOri())) {
                break;
            }
            if (isBlankCell(x, y) || !m_board.isEmpty(x, y)) {
                continue;
            }
            // The cell itself stays empty until moveBlocksAfter_addNewBlocks, because addNewBlock
            // counts the empty cells below to find its starting height.
            addNewBlock(x, y);
        }
    }
    moveBlocksAfter_addNewBlocks();
}

void PuzzleScene::addNewBlock(int x, int y)
{
    lrand48();
    auto kind = static_cast<kBlock>(lrand48() % m_turn.newPigKinds(m_blockKindCount));
    bool poop = false;
    if (m_stageInfo->getUnchi()) {
        lrand48();
        long r = lrand48() % 15;
        // Only r = 10 gives a multiple of 11, so one new block in fifteen becomes an obstacle, on
        // stages that have them.
        poop = (r + 1) % 11 == 0;
    }
    auto block = BlockSprite::createWithBlockType(kind);
    if (!block) {
        return;
    }
    if (poop) {
        changeBlockKind(block, kBlockUnchi, "unchi.png");
    }
    // New pigs queue up above the board, the lowest destination starting lowest.
    int emptyBelow = 0;
    for (int k = m_board.yStart(); k < y; k++) {
        if (m_board.isEmpty(x, k)) {
            emptyBelow++;
        }
    }
    // With rows 4, 5 and 6 empty, the new pig for row 4 starts at row 7, that for row 5 at row 8
    // and that for row 6 at row 9, so all three fall the same distance without overlapping.
    block->setPosition(getPosition(x, 7 + emptyBelow));
    block->setNextPos(x, y);
    m_boardLayer->addChild(block, kZBlock, getTag(x, y));
    m_newBlocks.push_back(block);
}

void PuzzleScene::moveBlocksAfter_addNewBlocks()
{
    for (BlockSprite* block : m_newBlocks) {
        int x = block->getNextPosX();
        int y = block->getNextPosY();
        block->initNextPos();
        block->setTag(getTag(x, y));
        m_board.cell(x, y) = block->getTag();
        fallTo(block, x, y, 3);
        maybeMakeCountdownPig(block);
    }
    m_newBlocks.clear();
    m_isMoving = false;
    scheduleStep(engine::schedule_selector(&PuzzleScene::allMoveAfter));
}

// Decides, once the refill has landed, whether the chain goes on. Slides, new lines, leftover
// marks, reserved specials and remaining holes are tried in that order, and the turn ends only
// when none of them applies.
void PuzzleScene::allMoveAfter(float)
{
    stopBlink();
    m_specials->resetBombDelay();
    if (isBlockMoving()) {
        return;
    }
    unscheduleStep(engine::schedule_selector(&PuzzleScene::allMoveAfter));
    if (nanameMove()) {
        scheduleStep(engine::schedule_selector(&PuzzleScene::searchNewPosition));
        return;
    }
    forgetTouch();
    if (scanSameTypeBlock()) {
        m_turn.resetShuffles();
        engine::log("Call removeExcec from all MoveAfter 1");
        removeBlockExec();
        return;
    }
    if (isRemoveBlocks()) {
        engine::log("Call removeExcec from all MoveAfter 2");
        removeBlockExec();
        return;
    }
    if (doReserveSP()) {
        m_isRemoveExec = false;
        return;
    }
    if (isBlankBlock()) {
        engine::log("Call searchNewPosition from all MoveAfter 3");
        scheduleStep(engine::schedule_selector(&PuzzleScene::searchNewPosition));
        return;
    }
    m_isMoving = false;
    m_turn.startChain();
    m_isRemoveExec = false;
    turnEnd();
}

bool PuzzleScene::isRemoveBlocks()
{
    for (int x = 0; x < PuzzleBoard::kSize; x++) {
        for (int y = 0; y < PuzzleBoard::kSize; y++) {
            BlockSprite* block = blockAt(x, y);
            if (block && block->isRemove()) {
                return true;
            }
        }
    }
    return false;
}

// The blink tag is passed on so that the hint's endless blinking does not count as movement;
// otherwise the waiting steps would never go on. A locked board holds them back too.
bool PuzzleScene::isBlockMoving() { return m_isMoving || m_isBoardLocked || m_board.isAnyBlockMoving(kActionTagBlink); }

bool PuzzleScene::isBlankBlock() { return m_board.syncWithBlocks(); }

bool PuzzleScene::isBoardIdle()
{
    if (m_isMoving || m_isBoardLocked || m_isRemoveExec || isRemoveBlocks()) {
        return false;
    }
    // The idle hint blinks forever on a board at rest.
    if (m_board.isAnyBlockMoving(kActionTagBlink)) {
        return false;
    }
    // Between two steps nothing may be moving, yet the cascade is not over while one of its steps
    // is still scheduled.
    return !isScheduled(&PuzzleScene::removeBlock) && !isScheduled(&PuzzleScene::searchNewPosition) &&
        !isScheduled(&PuzzleScene::checkBlankBlockSpace) && !isScheduled(&PuzzleScene::allMoveAfter);
}
