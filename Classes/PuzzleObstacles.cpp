// The obstacles and goal pigs: their placement at the start, goal counts and tests, fences, flu, countdown and old
// pigs, the poop collector and the truck.
#include "Classes/PuzzleObstacles.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Classes/BlockSprite.h"
#include "Classes/PuzzleBoard.h"
#include "Classes/PuzzleScene.h"
#include "Classes/StageInfo.h"
#include "Classes/Util.h"
#include "engine/Action.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animation.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

namespace {
// The truck, the goal boxes and the carried poop are siblings on the background, so their orders
// compare with each other: the truck at 22 drives over the boxes at 13, and a poop at 5 passes
// beneath them.
constexpr int kZTruck = 22;
constexpr int kZGoalBox = 13;
constexpr int kZCarriedPoop = 5;
// Counts among the children of one block only, so it has no bearing on the three orders above.
constexpr int kZCountdownBadge = 11;

// What a goal box shows: the pigs removed so far, never past the target, and the target.
std::string goalText(int count, int target)
{
    // Both numbers are padded to two places: 3 of 10 reads " 3/10", and 12 of 10 is held at
    // "10/10". Two ints of any size fit into the 32 bytes.
    char text[32];
    std::snprintf(text, sizeof text, "%2d/%2d", std::min(count, target), target);
    return text;
}
} // namespace

// Only the plain pigs are entered with a zero. Other kinds get their entry from operator[] when
// first counted, starting at 0 too. The targets and the fences are not touched here.
void PuzzleObstacles::resetCounts()
{
    m_delPigCount.clear();
    for (int kind = kBlockPig1; kind <= kBlockPig5; kind++) {
        m_delPigCount[static_cast<kBlock>(kind)] = 0;
    }
}

// The order decides what a cell named in several tables becomes. One listed for both poop and flu
// ends as a flu pig, since applyFlu changes the kind last, and a countdown set afterwards stays on
// top of either.
void PuzzleObstacles::place()
{
    applyCages();
    applyPoop();
    applyFlu();
    applyCountdownPigs();
    showGoalBoxes();
    placeFences();
}

// Tags without a block on the board are dropped, so callers may use each pointer without a null
// check. The board must have been dealt before this is called.
std::vector<BlockSprite*> PuzzleObstacles::laidBlocks(const char* table) const
{
    const StageInfo& stage = m_host.playedStage();
    std::vector<BlockSprite*> blocks;
    for (int tag : Util::getEnemyTag(stage.getWorldNo(), stage.getAreaNo(), stage.getStageNo(), table)) {
        if (BlockSprite* block = m_board.block(tag)) {
            blocks.push_back(block);
        }
    }
    return blocks;
}

void PuzzleObstacles::applyCages()
{
    if (m_host.playedStage().getOri()) {
        for (BlockSprite* block : laidBlocks("ori")) {
            block->setOri(true);
        }
    }
}

void PuzzleObstacles::applyPoop()
{
    if (m_host.playedStage().getUnchi()) {
        for (BlockSprite* block : laidBlocks("unchi")) {
            m_host.changeBlockKind(block, kBlockUnchi, "unchi.png");
        }
    }
}

void PuzzleObstacles::applyFlu()
{
    if (m_host.playedStage().getInfl()) {
        for (BlockSprite* block : laidBlocks("infl")) {
            m_host.changeBlockKind(block, kBlockInfl, "infl.png");
            addFluEffects(block);
        }
    }
}

// The effects are children of the block at its centre, so they travel with it when it moves.
void PuzzleObstacles::addFluEffects(BlockSprite* block)
{
    engine::Point centre(block->getContentSize().width / 2, block->getContentSize().height / 2);
    m_host.addEffect(block, "Inful.plist", centre, PuzzleBoard::kZEffect);
    m_host.addEffect(block, "Inful_Def.plist", centre, PuzzleBoard::kZEffect);
}

// Countdown and badge start equal here, unlike for a pig of the refill, which gets one turn more.
// A block that already counts down is passed over, so its count is not started again.
void PuzzleObstacles::applyCountdownPigs()
{
    int count = m_host.playedStage().getOldpigCount();
    if (count <= 0) {
        return;
    }
    for (BlockSprite* block : laidBlocks("oldpig")) {
        if (!block->getOldpig()) {
            makeCountdownPig(block, count, count);
            engine::log("countdown start => %d", block->getTag());
        }
    }
}

void PuzzleObstacles::showGoalBoxes()
{
    const StageInfo& stage = m_host.playedStage();
    if (stage.getClearMethod() != kClearMethodDelPig) {
        return;
    }
    // The targets are loaded only for stages cleared by removing pigs. While the map is empty,
    // isDelPig() answers false and delPigCounUp() looks for no label to change.
    m_delPigTarget = Util::getDelPigTag(stage.getWorldNo(), stage.getAreaNo(), stage.getStageNo());
    int i = 1;
    for (const auto& [kind, target] : m_delPigTarget) {
        // The position advances only when a box was really added, so a kind with missing pictures
        // leaves no gap in the row.
        if (addGoalBox(i, kind, target)) {
            i++;
        }
    }
}

bool PuzzleObstacles::addGoalBox(int i, kBlock kind, int target)
{
    auto box = engine::Sprite::createWithSpriteFrameName("miniframe.png");
    auto pig = engine::Sprite::createWithSpriteFrameName(BlockSprite::getBlockImageFileName(kind));
    if (!box || !pig) {
        return false;
    }
    engine::Node* background = m_host.boardBackground();
    float s = m_host.uiScale();
    float winHeight = m_host.windowSize().height;
    engine::Size boxSize = box->getContentSize();
    // Boxes stand one width plus 30 units apart. With a box 100 wide and s = 1, the first is
    // centred at 100 + 0 - 20 = 80 and the second at 200 + 30 - 20 = 210.
    float x = i * boxSize.width + 30 * s * (i - 1) - 20 * s;
    // The last term adds half of what the background is taller than the window, so the row keeps
    // its distance from the window's bottom edge when the background is centred. A pig 60 high, a
    // window of 960 and a background of 1000 give 30 + 30 + 20 = 80.
    float y = pig->getContentSize().height / 2 + (winHeight > 480 ? 30 : 5) +
        (background->getContentSize().height - winHeight) / 2;
    box->setPosition(engine::Point(x, y));
    pig->setPosition(engine::Point(0, boxSize.height / 2));
    box->addChild(pig);
    auto label = engine::Label::create(goalText(0, target), "Helvetica", 30 * s);
    label->setColor(engine::Color3B::RED);
    label->setPosition(engine::Point(boxSize.width / 2 + pig->getContentSize().width / 4, boxSize.height / 2));
    // The kind is added to the tag of both the label and the box, which is how delPigCounUp()
    // finds the pair again.
    box->addChild(label, 0, kTagGoalLabel + kind);
    background->addChild(box, kZGoalBox, kTagGoalBox + kind);
    return true;
}

void PuzzleObstacles::placeFences()
{
    const StageInfo& stage = m_host.playedStage();
    if (!stage.getFence()) {
        return;
    }
    // This list, not the sprites, is the record of standing fences: isFence() and breakFence() go
    // by it, so a fence whose picture is missing still counts until it is broken.
    m_fenceTags = Util::getFenceInfo(stage.getWorldNo(), stage.getAreaNo(), stage.getStageNo());
    engine::Layer* layer = m_host.getBoardLayer();
    for (int tag : m_fenceTags) {
        // A node with this tag already on the layer is kept, so one fence is never drawn twice.
        if (layer->getChildByTag(tag)) {
            continue;
        }
        auto fence = engine::Sprite::createWithSpriteFrameName("wood_fence.png");
        if (fence) {
            PositionIndex p = PuzzleBoard::cellOfFenceTag(tag);
            fence->setPosition(m_host.getPosition(p.x, p.y));
            layer->addChild(fence, PuzzleBoard::kZFence, tag);
        }
    }
}

// The count rises before the target and the box are looked up, so kinds without a goal are counted
// too. It keeps growing past the target, and only the text stops there.
void PuzzleObstacles::delPigCounUp(kBlock kind)
{
    int count = ++m_delPigCount[kind];
    auto target = m_delPigTarget.find(kind);
    engine::Node* background = m_host.boardBackground();
    engine::Node* box = background ? background->getChildByTag(kTagGoalBox + kind) : nullptr;
    if (target == m_delPigTarget.end() || !box) {
        return;
    }
    if (auto* label = dynamic_cast<engine::Label*>(box->getChildByTag(kTagGoalLabel + kind))) {
        label->setString(goalText(count, target->second));
    }
}

bool PuzzleObstacles::isOriPig()
{
    for (PositionIndex c : m_board.cells()) {
        BlockSprite* block = m_board.blockAt(c.x, c.y);
        if (block && block->getOri()) {
            return true;
        }
    }
    return false;
}

bool PuzzleObstacles::isFence() { return !m_fenceTags.empty(); }

// Every target has to be met: with targets of 10 and 5, counts of 12 and 4 still answer true
// because of the second. The lookup by operator[] adds a zero entry for a kind not counted yet, so
// the method can't be const.
bool PuzzleObstacles::isDelPig()
{
    for (const auto& [kind, target] : m_delPigTarget) {
        if (m_delPigCount[kind] < target) {
            return true;
        }
    }
    return false;
}

// May be called for any cell, since one without a standing fence returns before the sound. The
// entry is erased even when no sprite was found, otherwise isFence() would go on reporting it.
void PuzzleObstacles::breakFence(int x, int y)
{
    int fenceTag = Util::getFenceTag(x, y);
    auto it = std::find(m_fenceTags.begin(), m_fenceTags.end(), fenceTag);
    if (it == m_fenceTags.end()) {
        return;
    }
    if (engine::Node* fence = m_host.getBoardLayer()->getChildByTag(fenceTag)) {
        fence->removeFromParent();
    }
    m_host.playSound("fence_break.mp3");
    m_fenceTags.erase(it);
}

// Both creates a countdown pig and updates one, which is why the old badge goes first. The badge
// lies flush in the top right corner: on a block 80 wide, a badge 20 wide is centred at x = 70.
// Without its picture the countdown still runs, only unseen.
void PuzzleObstacles::makeCountdownPig(BlockSprite* block, int countdown, int badge)
{
    block->removeChildByTag(kTagCountdownBadge);
    auto picture = engine::Sprite::createWithSpriteFrameName("countdown" + std::to_string(badge) + ".png");
    if (picture) {
        engine::Size size = block->getContentSize();
        picture->setPosition(engine::Point(size.width - picture->getContentSize().width / 2,
                                           size.height - picture->getContentSize().height / 2));
        block->addChild(picture, kZCountdownBadge, kTagCountdownBadge);
    }
    block->setCountdown(countdown);
    block->setOldpig(true);
}

// Counts by the flag, not by the kind. A pig that has turned old has lost the flag in
// checkOldpig(), so it frees a place under the stage's limit.
int PuzzleObstacles::countCountdownPigs()
{
    int count = 0;
    for (PositionIndex c : PuzzleBoard::grid()) {
        BlockSprite* block = m_board.blockAt(c.x, c.y);
        if (block && block->getOldpig()) {
            count++;
        }
    }
    return count;
}

// A limit of 0 or less turns this off for the stage, and poop is never chosen. With a limit of 3,
// a third countdown pig may still be made while two stand, but not a fourth.
void PuzzleObstacles::maybeMakeCountdownPig(BlockSprite* block)
{
    const StageInfo& stage = m_host.playedStage();
    int limit = stage.getOldpigFallLimit();
    if (limit <= 0 || block->getBlockType() == kBlockUnchi) {
        return;
    }
    int current = countCountdownPigs();
    engine::log("oldpig limit => %d,  current countdown pig=>%d", limit, current);
    if (current >= limit) {
        return;
    }
    engine::log("set old pig!");
    // One turn more than the badge: the countdown step at the end of this turn takes it off.
    int count = stage.getOldpigCount();
    // With a stage count of 5 the pig gets a countdown of 6 under a badge of 5. The next
    // checkOldpig() brings the countdown to 5 and sets the badge to 5 again, so the player sees no
    // change in the turn it fell.
    makeCountdownPig(block, count + 1, count);
    engine::log("after set oldpig ..... oldpig limit => %d,  current countdown pig=>%d", limit, countCountdownPigs());
}

// Needs a block that is not null. A cage protects from the flu, while a countdown does not.
bool PuzzleObstacles::isInfectable(BlockSprite* block) const
{
    kBlock kind = block->getBlockType();
    return kind != kBlockInfl && kind != kBlockUnchi && !block->getOri();
}

std::vector<int> PuzzleObstacles::infectableAround(int tag)
{
    std::vector<int> tags;
    for (int around : m_host.getAroundBlockTags(tag)) {
        if (isInfectable(m_board.block(around))) {
            tags.push_back(around);
        }
    }
    return tags;
}

// Only flu pigs with at least one infectable neighbour are gathered, so the second draw never
// divides by zero. At most one pig falls ill per call, however many flu pigs there are.
void PuzzleObstacles::checkInfl()
{
    std::vector<int> sick;
    for (PositionIndex c : m_board.cells()) {
        BlockSprite* block = m_board.blockAt(c.x, c.y);
        if (block && block->getBlockType() == kBlockInfl && !block->isRemove() &&
            !infectableAround(block->getTag()).empty()) {
            sick.push_back(block->getTag());
        }
    }
    if (sick.empty()) {
        return;
    }
    // The result is thrown away, but the draw still advances the shared lrand48 sequence. Dropping
    // it would change every later number drawn from the same seed.
    lrand48();
    // lrand48 gives no negative numbers, so the remainder is always a valid index: with 3 sick
    // pigs a draw of 10 picks index 1.
    int source = sick[lrand48() % sick.size()];
    std::vector<int> around = infectableAround(source);
    lrand48();
    BlockSprite* victim = m_board.block(around[lrand48() % around.size()]);
    // A countdown pig keeps its countdown under the flu.
    m_host.changeBlockKind(victim, kBlockInfl, "infl.png");
    m_host.playSound("poison.mp3");
    addFluEffects(victim);
}

void PuzzleObstacles::checkOldpig()
{
    for (PositionIndex c : m_board.cells()) {
        BlockSprite* block = m_board.blockAt(c.x, c.y);
        if (!block || !block->getOldpig() || block->getBlockType() == kBlockOldpig) {
            continue;
        }
        // A countdown of 2 becomes 1 and gets the badge 1. A countdown of 1 reaches 0, and the pig
        // turns old in this same step.
        int left = block->getCountdown() - 1;
        if (left >= 1) {
            makeCountdownPig(block, left, left);
            continue;
        }
        m_host.changeBlockKind(block, kBlockOldpig, "old_pig.png");
        block->setCountdown(0);
        // Clearing the flag takes the pig out of countCountdownPigs(), so the refill may make a
        // new countdown pig in its place.
        block->setOldpig(false);
        block->removeChildByTag(kTagCountdownBadge);
        m_host.addEffect(block, "oldpig.plist",
                         engine::Point(block->getContentSize().width / 2, block->getContentSize().height / 2),
                         PuzzleBoard::kZEffect);
        m_host.playSound("solemnity1.mp3");
    }
}

// The remove flag doubles as the collector's progress mark: a poop already fetched is still on the
// board but is passed over here.
BlockSprite* PuzzleObstacles::firstUnflaggedPoop()
{
    for (PositionIndex c : m_board.cells()) {
        BlockSprite* block = m_board.blockAt(c.x, c.y);
        if (block && block->getBlockType() == kBlockUnchi && !block->isRemove()) {
            return block;
        }
    }
    return nullptr;
}

// Blocks are placed in the board layer's coordinates, the collector and the truck in the
// background's, so the point goes through world space. The block must be a direct child of the
// board layer.
engine::Point PuzzleObstacles::backgroundPositionOf(engine::Node* block) const
{
    return m_host.boardBackground()->convertToNodeSpace(
        m_host.getBoardLayer()->convertToWorldSpace(block->getPosition()));
}

// Takes turns with moveFunbaAfter(), one round for each poop, until no unflagged one is left. Both
// ways out call useItemAnimationEnd(), without which the item would never be reported as finished.
void PuzzleObstacles::moveFunba(engine::Node* node)
{
    if (!node) {
        m_host.useItemAnimationEnd();
        return;
    }
    BlockSprite* poop = firstUnflaggedPoop();
    if (!poop) {
        engine::Size win = m_host.windowSize();
        // One collector's width beyond the right edge of the window, at half its height, so the
        // sprite is out of sight before it is removed.
        engine::Point right = m_host.boardBackground()->convertToNodeSpace(
            engine::Point(win.width + node->getContentSize().width, win.height / 2));
        node->runAction(engine::Sequence::create(engine::MoveTo::create(0.35f, right),
                                                 engine::CallFuncN::create([this](engine::Node* collector) {
                                                     collector->removeFromParent();
                                                     m_host.useItemAnimationEnd();
                                                 })));
        return;
    }
    node->runAction(engine::Sequence::create(engine::MoveTo::create(0.35f, backgroundPositionOf(poop)),
                                             engine::CallFuncN::create(this, &PuzzleObstacles::moveFunbaAfter)));
}

void PuzzleObstacles::moveFunbaAfter(engine::Node* node)
{
    // The poop is searched for again rather than passed along. It is the one flown to as long as
    // no flag has changed during the flight.
    if (BlockSprite* poop = firstUnflaggedPoop()) {
        poop->setVisible(false);
        // The flag has to be set before moveFunba() runs again, or the collector would pick the
        // same poop each time. The block is only hidden and marked here, and a copy is what gets
        // carried away.
        poop->setRemove(true);
    }
    auto copy = engine::Sprite::createWithSpriteFrameName("unchi.png");
    if (!copy) {
        // An empty sprite stands in for a missing picture, so the actions below have a node to run
        // on.
        copy = engine::Sprite::create();
    }
    engine::Node* background = m_host.boardBackground();
    copy->setPosition(node->getPosition());
    background->addChild(copy, kZCarriedPoop);
    engine::Point top =
        background->convertToNodeSpace(engine::Point(node->getPosition().x, m_host.windowSize().height));
    // Only the height needed converting. The collector's x is already in background coordinates,
    // and converting it again would shift it: with the background's origin at -50, an x of 300
    // would become 350.
    top.x = node->getPosition().x;
    copy->runAction(engine::Sequence::create(engine::DelayTime::create(0.35f), engine::MoveTo::create(0.35f, top),
                                             engine::CallFuncN::create(this, &PuzzleObstacles::unchiMoveAfter)));
    // The collector waits as long as the copy does, 0.35 seconds, so both set off from the cell at
    // the same moment.
    node->runAction(engine::Sequence::create(engine::DelayTime::create(0.35f),
                                             engine::CallFuncN::create(this, &PuzzleObstacles::moveFunba)));
}

void PuzzleObstacles::unchiMoveAfter(engine::Node* node) { node->removeFromParent(); }

// Runs as a chain of actions on the truck: drive in, arriveTrack(), ridePigOnTrack(),
// goTrackAfter(). The tag is passed along rather than the block pointer, so each step looks the
// block up again and copes with its absence. An empty cell at the start sends no truck and ends
// without a removal pass.
void PuzzleObstacles::doTrack(int tag)
{
    BlockSprite* pig = m_board.block(tag);
    if (!pig) {
        return;
    }
    auto truck = engine::Sprite::createWithSpriteFrameName("item_5_1.png");
    if (!truck) {
        truck = engine::Sprite::create();
    }
    if (auto wheels = PuzzleScene::animationOf({"item_5_1.png", "item_5_2.png"}, 0.375f, 1)) {
        truck->runAction(engine::RepeatForever::create(wheels));
    }
    engine::Node* background = m_host.boardBackground();
    engine::Point at = backgroundPositionOf(pig);
    float w = truck->getContentSize().width;
    // Pigs in columns up to 2 are fetched from the right, those from column 3 on from the left, so
    // the truck crosses the wider part of the board on its way in.
    bool fromRight = PuzzleBoard::cellOfTag(tag).x <= 2;
    engine::Point left = background->convertToNodeSpace(engine::Point(-w, 0));
    engine::Point right = background->convertToNodeSpace(engine::Point(m_host.windowSize().width + w, 0));
    // The flip also serves as the truck's memory of its direction: ridePigOnTrack() reads it back
    // to choose the side to leave by.
    truck->setFlipX(fromRight);
    truck->setPosition(engine::Point(fromRight ? right.x : left.x, at.y));
    background->addChild(truck, kZTruck);
    // The truck stops 15 units past the pig's centre in its direction of travel. For a pig at x =
    // 100 and a scale of 1, that is 85 when coming from the right and 115 from the left.
    engine::Point stop(at.x + (fromRight ? -15 : 15) * m_host.uiScale(), at.y);
    truck->runAction(
        engine::Sequence::create(engine::MoveTo::create(1.0f, stop), engine::DelayTime::create(1.0f),
                                 engine::CallFuncN::create([this, tag](engine::Node* n) { arriveTrack(n, tag); })));
    m_host.playSound("Small_car_engine1.mp3");
}

// The block is flagged and hidden but stays on the board, because ridePigOnTrack() still needs its
// picture. The truck drives on even if the block has gone meanwhile.
void PuzzleObstacles::arriveTrack(engine::Node* node, int tag)
{
    if (BlockSprite* pig = m_board.block(tag)) {
        pig->setRemove(true);
        pig->setVisible(false);
    }
    ridePigOnTrack(node, tag);
}

void PuzzleObstacles::ridePigOnTrack(engine::Node* node, int tag)
{
    if (BlockSprite* pig = m_board.block(tag)) {
        // The rider copies the frame the hidden block currently shows, so it looks the same. As a
        // child of the truck it moves with it and is cleaned up with it.
        auto rider = engine::Sprite::createWithSpriteFrame(pig->displayFrame());
        if (rider) {
            rider->setPosition(engine::Point(node->getContentSize().width / 2, node->getContentSize().height));
            node->addChild(rider, 1);
        }
    }
    m_host.playSound("dona3.mp3");
    // The cast relies on the node being the sprite made in doTrack(). A flipped truck came from
    // the right and goes on to the left, so it never turns round.
    bool leftwards = static_cast<engine::Sprite*>(node)->isFlipX();
    float w = node->getContentSize().width;
    engine::Point away =
        m_host.boardBackground()->convertToNodeSpace(engine::Point(leftwards ? -w : m_host.windowSize().width + w, 0));
    // Only the x of the converted point is wanted, and keeping the truck's own y makes it leave in
    // a level line.
    away.y = node->getPosition().y;
    node->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.5f), engine::MoveTo::create(1.0f, away),
                                 engine::CallFuncN::create([this, tag](engine::Node* n) { goTrackAfter(n, tag); })));
}

// The tag is not needed, since arriveTrack() has already flagged the pig for the removal pass.
// That pass starts only after the truck is gone, so the board does not move beneath it.
void PuzzleObstacles::goTrackAfter(engine::Node* node, int)
{
    node->removeFromParent();
    m_host.removeBlock(0);
}
