// Obstacles and goal pigs: goal counters and tests, flu, countdown and old pigs, the poop collector and the truck.
#include <cstdio>
#include <cstdlib>

#include "Classes/BlockSprite.h"
#include "Classes/PuzzleScene.h"
#include "Classes/StageInfo.h"
#include "engine/Action.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animation.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

namespace {
// Tracks a stage's goals and obstacles and animates the two items that clear blocks. The goal
// tests isOriPig, isFence and isDelPig answer true while work is left. checkInfl and checkOldpig
// move their obstacle on by one step per call. The collector and the truck run as chains of
// actions, where a finished move calls the next method; on the way blocks are only hidden and
// flagged with setRemove, and the end of the chain hands over to useItemAnimationEnd or
// removeBlock.
constexpr int kZTruck = 22;
} // namespace

// Counts a kind even when it has no target, but the label stops at the target: 12 of 10 shows as
// 10/10, and 3 of 10 as 3/10 with a leading space.
void PuzzleScene::delPigCounUp(kBlock kind)
{
    int count = ++m_delPigCount[kind];
    auto target = m_delPigTarget.find(kind);
    engine::Node* box = m_background ? m_background->getChildByTag(kTagGoalBox + kind) : nullptr;
    if (target == m_delPigTarget.end() || !box) {
        return;
    }
    if (auto* label = dynamic_cast<engine::Label*>(box->getChildByTag(kTagGoalLabel + kind))) {
        char text[32];
        std::snprintf(text, sizeof text, "%2d/%2d", std::min(count, target->second), target->second);
        label->setString(text);
    }
}

// countdown and badge are separate because a new countdown pig is stored one higher than it shows.
// The old badge goes first, so a repeated call replaces the number instead of stacking a second
// one.
void PuzzleScene::makeCountdownPig(BlockSprite* block, int countdown, int badge)
{
    block->removeChildByTag(kTagCountdownBadge);
    auto picture = engine::Sprite::createWithSpriteFrameName("countdown" + std::to_string(badge) + ".png");
    if (picture) {
        engine::Size size = block->getContentSize();
        picture->setPosition(engine::Point(size.width - picture->getContentSize().width / 2,
                                           size.height - picture->getContentSize().height / 2));
        block->addChild(picture, 11, kTagCountdownBadge);
    }
    block->setCountdown(countdown);
    block->setOldpig(true);
}

// Goes over the full grid, not just the stage's range as the scans below do. The flag is counted,
// not the kind, so a pig whose countdown has run out no longer fills a place under the limit.
int PuzzleScene::countCountdownPigs()
{
    int count = 0;
    for (int x = 0; x < PuzzleBoard::kSize; x++) {
        for (int y = 0; y < PuzzleBoard::kSize; y++) {
            BlockSprite* block = blockAt(x, y);
            if (block && block->getOldpig()) {
                count++;
            }
        }
    }
    return count;
}

void PuzzleScene::maybeMakeCountdownPig(BlockSprite* block)
{
    int limit = m_stageInfo->getOldpigFallLimit();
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
    int count = m_stageInfo->getOldpigCount();
    makeCountdownPig(block, count + 1, count);
    engine::log("after set oldpig ..... oldpig limit => %d,  current countdown pig=>%d", limit, countCountdownPigs());
}

bool PuzzleScene::isOriPig()
{
    for (int x = m_board.xStart(); x < m_board.xEnd(); x++) {
        for (int y = m_board.yStart(); y < m_board.yEnd(); y++) {
            BlockSprite* block = blockAt(x, y);
            if (block && block->getOri()) {
                return true;
            }
        }
    }
    return false;
}

bool PuzzleScene::isFence() { return !m_fenceTags.empty(); }

// True while at least one kind is short of its target. With no targets at all it is false, which
// isClearTaskDone reads as done.
bool PuzzleScene::isDelPig()
{
    for (const auto& [kind, target] : m_delPigTarget) {
        if (m_delPigCount[kind] < target) {
            return true;
        }
    }
    return false;
}

bool PuzzleScene::isInfectable(BlockSprite* block) const
{
    kBlock kind = block->getBlockType();
    return kind != kBlockInfl && kind != kBlockUnchi && !block->getOri();
}

std::vector<int> PuzzleScene::infectableAround(int tag)
{
    std::vector<int> tags;
    for (int around : getAroundBlockTags(tag)) {
        if (isInfectable(getBlock(around))) {
            tags.push_back(around);
        }
    }
    return tags;
}

// At most one block falls ill per call. Only sick blocks that still have a possible victim beside
// them are collected, and an empty list returns early, so neither modulo below divides by zero.
void PuzzleScene::checkInfl()
{
    std::vector<int> sick;
    for (int x = m_board.xStart(); x < m_board.xEnd(); x++) {
        for (int y = m_board.yStart(); y < m_board.yEnd(); y++) {
            BlockSprite* block = blockAt(x, y);
            if (block && block->getBlockType() == kBlockInfl && !block->isRemove() &&
                !infectableAround(block->getTag()).empty()) {
                sick.push_back(block->getTag());
            }
        }
    }
    if (sick.empty()) {
        return;
    }
    lrand48();
    int source = sick[lrand48() % sick.size()];
    std::vector<int> around = infectableAround(source);
    lrand48();
    BlockSprite* victim = getBlock(around[lrand48() % around.size()]);
    // A countdown pig keeps its countdown under the flu.
    changeBlockKind(victim, kBlockInfl, "infl.png");
    playSound("poison.mp3");
    engine::Point centre(victim->getContentSize().width / 2, victim->getContentSize().height / 2);
    addEffect(victim, "Inful.plist", centre, kZEffect);
    addEffect(victim, "Inful_Def.plist", centre, kZEffect);
}

// With an oldpig count of 3 a block starts at 4 under a badge of 3. Three calls leave 3, 2 and 1,
// with the badge to match, and the fourth finds 0 left and turns it into kBlockOldpig. The flag
// decides who counts down, so a pig with the flu goes on aging.
void PuzzleScene::checkOldpig()
{
    for (int x = m_board.xStart(); x < m_board.xEnd(); x++) {
        for (int y = m_board.yStart(); y < m_board.yEnd(); y++) {
            BlockSprite* block = blockAt(x, y);
            if (!block || !block->getOldpig() || block->getBlockType() == kBlockOldpig) {
                continue;
            }
            int left = block->getCountdown() - 1;
            if (left >= 1) {
                makeCountdownPig(block, left, left);
                continue;
            }
            changeBlockKind(block, kBlockOldpig, "old_pig.png");
            block->setCountdown(0);
            block->setOldpig(false);
            block->removeChildByTag(kTagCountdownBadge);
            addEffect(block, "oldpig.plist",
                      engine::Point(block->getContentSize().width / 2, block->getContentSize().height / 2), kZEffect);
            playSound("solemnity1.mp3");
        }
    }
}

BlockSprite* PuzzleScene::firstUnflaggedPoop()
{
    for (int x = m_board.xStart(); x < m_board.xEnd(); x++) {
        for (int y = m_board.yStart(); y < m_board.yEnd(); y++) {
            BlockSprite* block = blockAt(x, y);
            if (block && block->getBlockType() == kBlockUnchi && !block->isRemove()) {
                return block;
            }
        }
    }
    return nullptr;
}

engine::Point PuzzleScene::backgroundPositionOf(engine::Node* block) const
{
    return m_background->convertToNodeSpace(m_boardLayer->convertToWorldSpace(block->getPosition()));
}

// One lap of the collector's loop: move to the first unflagged poop, let moveFunbaAfter flag it,
// come back here. Each lap flags one, so in the end none is found and the collector leaves to the
// right. A null node has no actions to run, so the item is ended at once.
void PuzzleScene::moveFunba(engine::Node* node)
{
    if (!node) {
        useItemAnimationEnd();
        return;
    }
    BlockSprite* poop = firstUnflaggedPoop();
    if (!poop) {
        engine::Point right =
            m_background->convertToNodeSpace(engine::Point(m_winWidth + node->getContentSize().width, m_winHeight / 2));
        node->runAction(engine::Sequence::create(engine::MoveTo::create(0.35f, right),
                                                 engine::CallFuncN::create([this](engine::Node* collector) {
                                                     collector->removeFromParent();
                                                     useItemAnimationEnd();
                                                 })));
        return;
    }
    node->runAction(engine::Sequence::create(engine::MoveTo::create(0.35f, backgroundPositionOf(poop)),
                                             engine::CallFuncN::create(this, &PuzzleScene::moveFunbaAfter)));
}

void PuzzleScene::moveFunbaAfter(engine::Node* node)
{
    // Searches again instead of carrying the pointer over the flight; the first match is the same
    // block as long as the board has not changed in those 0.35 s.
    if (BlockSprite* poop = firstUnflaggedPoop()) {
        poop->setVisible(false);
        poop->setRemove(true);
    }
    auto copy = engine::Sprite::createWithSpriteFrameName("unchi.png");
    if (!copy) {
        copy = engine::Sprite::create();
    }
    copy->setPosition(node->getPosition());
    m_background->addChild(copy, 5);
    engine::Point top = m_background->convertToNodeSpace(engine::Point(node->getPosition().x, m_winHeight));
    // The node's x is already in background coordinates, so it replaces the converted one; only
    // the height needed converting.
    top.x = node->getPosition().x;
    copy->runAction(engine::Sequence::create(engine::DelayTime::create(0.35f), engine::MoveTo::create(0.35f, top),
                                             engine::CallFuncN::create(this, &PuzzleScene::unchiMoveAfter)));
    node->runAction(engine::Sequence::create(engine::DelayTime::create(0.35f),
                                             engine::CallFuncN::create(this, &PuzzleScene::moveFunba)));
}

void PuzzleScene::unchiMoveAfter(engine::Node* node) { node->removeFromParent(); }

// The truck takes 1 s to arrive, waits 1 s, loads the pig, pauses 0.5 s and drives off in 1 s, so
// removeBlock comes about 3.5 s after this call. A missing picture is replaced by an empty sprite,
// because the truck's own actions carry the chain.
void PuzzleScene::doTrack(int tag)
{
    BlockSprite* pig = getBlock(tag);
    if (!pig) {
        return;
    }
    auto truck = engine::Sprite::createWithSpriteFrameName("item_5_1.png");
    if (!truck) {
        truck = engine::Sprite::create();
    }
    if (auto wheels = animationOf({"item_5_1.png", "item_5_2.png"}, 0.375f, 1)) {
        truck->runAction(engine::RepeatForever::create(wheels));
    }
    engine::Point at = backgroundPositionOf(pig);
    float w = truck->getContentSize().width;
    bool fromRight = getPositionIndex(tag).x <= 2;
    engine::Point left = m_background->convertToNodeSpace(engine::Point(-w, 0));
    engine::Point right = m_background->convertToNodeSpace(engine::Point(m_winWidth + w, 0));
    truck->setFlipX(fromRight);
    truck->setPosition(engine::Point(fromRight ? right.x : left.x, at.y));
    m_background->addChild(truck, kZTruck);
    // Stops a little past the pig in the driving direction: coming from the right with a scale of
    // 2 and the pig at x 100, the truck halts at 70.
    engine::Point stop(at.x + (fromRight ? -15 : 15) * m_uiScale, at.y);
    truck->runAction(
        engine::Sequence::create(engine::MoveTo::create(1.0f, stop), engine::DelayTime::create(1.0f),
                                 engine::CallFuncN::create([this, tag](engine::Node* n) { arriveTrack(n, tag); })));
    playSound("Small_car_engine1.mp3");
}

// Looks the pig up again by its tag, since two seconds have passed since doTrack saw it. It is
// hidden here because a copy of its picture rides on the truck from now on.
void PuzzleScene::arriveTrack(engine::Node* node, int tag)
{
    if (BlockSprite* pig = getBlock(tag)) {
        pig->setRemove(true);
        pig->setVisible(false);
    }
    ridePigOnTrack(node, tag);
}

// The node must be the sprite made in doTrack, as the cast is unchecked. Its flip tells the
// heading: a truck that came from the right leaves by the left edge, so it crosses the window
// without turning back.
void PuzzleScene::ridePigOnTrack(engine::Node* node, int tag)
{
    BlockSprite* pig = getBlock(tag);
    if (pig) {
        auto rider = engine::Sprite::createWithSpriteFrame(pig->displayFrame());
        if (rider) {
            rider->setPosition(engine::Point(node->getContentSize().width / 2, node->getContentSize().height));
            node->addChild(rider, 1);
        }
    }
    playSound("dona3.mp3");
    bool leftwards = static_cast<engine::Sprite*>(node)->isFlipX();
    float w = node->getContentSize().width;
    engine::Point away = m_background->convertToNodeSpace(engine::Point(leftwards ? -w : m_winWidth + w, 0));
    away.y = node->getPosition().y;
    node->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.5f), engine::MoveTo::create(1.0f, away),
                                 engine::CallFuncN::create([this, tag](engine::Node* n) { goTrackAfter(n, tag); })));
}

// The flagged pig is handed to removeBlock only once the truck has left, so its place just looks
// empty during the drive.
void PuzzleScene::goTrackAfter(engine::Node* node, int)
{
    node->removeFromParent();
    removeBlock();
}
