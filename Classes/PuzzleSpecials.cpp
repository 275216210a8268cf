// Special pigs: what a stage may make, the hit that flags or reserves, the boar and the big black pig alone and in
// pairs, reserved specials and those left after the stage (the golden pot in PuzzleSpecialsPot.cpp).
#include "Classes/PuzzleSpecials.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/BlockSprite.h"
#include "Classes/PuzzleBoard.h"
#include "Classes/PuzzleScene.h"
#include "Classes/SpecialLook.h"
#include "Classes/Widgets.h"
#include "engine/Action.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animation.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"

namespace {

// Firing a special flags the blocks it reaches for removal and shows a picture crossing or
// bursting on the scene layer; the host's removal pass then takes the flagged blocks. A special
// that is reached is only reserved, and doReserveSP later fires one reserved special a call, so
// chains unfold one step at a time. The swap, the reserve and the end-of-stage clearing all end in
// the same firing methods. These flag the fired block before sweeping its cells, so that it cannot
// reserve itself. The flags sit on the blocks, so delayed steps look at the board again before
// starting a pass.
constexpr int kZRunner = 6; // on the scene layer
// Both the runner's crossing and the wait before its removal pass use this time, so the row goes
// as the boar leaves the screen. Changing only one of them would pull the two apart.
constexpr float kRunnerTime = 1.5f;

bool isSpecial(kBlock kind) { return kind == kBlockInoshishi || kind == kBlockBomb || kind == kBlockKinchoki; }

} // namespace

// The flag passed in is the member that mirrors the stored key, so the store is written and
// flushed once and later firings return at once. Only the seen flag changes here; what the stage
// may make stays as startStage worked it out.
void PuzzleSpecials::storeFirstUse(const char* key, bool& seen)
{
    if (seen) {
        return;
    }
    seen = true;
    engine::UserDefault::getInstance()->setBoolForKey(key, true);
    engine::UserDefault::getInstance()->flush();
}

void PuzzleSpecials::startStage(int stageNo)
{
    m_bombDelay = 0;
    auto* store = engine::UserDefault::getInstance();
    m_seenInoshishi = store->getBoolForKey("inoshishi", false);
    m_seenBomb = store->getBoolForKey("bom", false);
    m_seenKinchoki = store->getBoolForKey("kinchoki", false);
    // Stage number and history are joined by "or": on stage 2 with only the bomb stored, the bomb
    // may be made and the other two may not; on stage 4 with nothing stored, the boar and the bomb
    // may.
    m_canInoshishi = stageNo >= 3 || m_seenInoshishi;
    m_canBomb = stageNo >= 4 || m_seenBomb;
    m_canKinchoki = stageNo >= 5 || m_seenKinchoki;
}

bool PuzzleSpecials::canMakeSpecial(kBlock special) const
{
    // Any kind other than these three answers false, so callers may pass a plain kind.
    return (special == kBlockInoshishi && m_canInoshishi) || (special == kBlockBomb && m_canBomb) ||
        (special == kBlockKinchoki && m_canKinchoki);
}

bool PuzzleSpecials::isSeen(kBlock special) const
{
    return (special == kBlockInoshishi && m_seenInoshishi) || (special == kBlockBomb && m_seenBomb) ||
        (special == kBlockKinchoki && m_seenKinchoki);
}

// One run lasts the number of frames times perFrame times loops: two frames at 0.25 with one loop
// take half a second. Callers must test for null before they run or wrap the result.
engine::RefPtr<engine::Animate> PuzzleSpecials::animationOf(const std::vector<std::string>& frames, float perFrame,
                                                            unsigned loops)
{
    auto animation = engine::Animation::create();
    for (const std::string& name : frames) {
        animation->addSpriteFrameWithName(name);
    }
    // Without a single frame there is nothing to play, and an empty loop would never end.
    if (animation->getFrames().empty()) {
        return nullptr;
    }
    animation->setDelayPerUnit(perFrame);
    animation->setLoops(loops);
    return engine::Animate::create(animation);
}

// Half a second up and half a second down make one beat a second. The action has no end, so it
// must be run by itself and not as a step of a sequence.
engine::RefPtr<engine::Action> PuzzleSpecials::ScaleToRepeat()
{
    return engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(0.5f, 1.2f), engine::ScaleTo::create(0.5f, 1.0f)));
}

bool PuzzleSpecials::fireSwappedSpecial(BlockSprite* a, BlockSprite* b, bool vertical)
{
    kBlock ka = a->getBlockType();
    kBlock kb = b->getBlockType();
    // The order of these three tests decides mixed pairs. A pot with a boar or a bomb is handled
    // as a pot, and a boar with a bomb as a boar whose partner widens its run. The bomb branch is
    // therefore reached only with another bomb or a block that is none of the three.
    if (ka == kBlockKinchoki || kb == kBlockKinchoki) {
        BlockSprite* pot = ka == kBlockKinchoki ? a : b;
        BlockSprite* other = pot == a ? b : a;
        // Flu and old pigs give the pot no kind to take.
        if (other->getBlockType() == kBlockInfl || other->getBlockType() == kBlockOldpig) {
            return false;
        }
        doKinchoki(pot->getTag(), other->getTag());
        return true;
    }
    if (ka == kBlockInoshishi || kb == kBlockInoshishi) {
        BlockSprite* boar = ka == kBlockInoshishi ? a : b;
        BlockSprite* other = boar == a ? b : a;
        doInoshishi(boar->getTag(), other->getTag(), vertical ? kDirectionVertical : kDirectionHorizontal);
        return true;
    }
    if (ka == kBlockBomb || kb == kBlockBomb) {
        BlockSprite* bomb = ka == kBlockBomb ? a : b;
        BlockSprite* other = bomb == a ? b : a;
        doBomb(bomb->getTag(), other->getTag());
        return true;
    }
    return false;
}

void PuzzleSpecials::hitBlock(BlockSprite* block, kRemove reason)
{
    // A block already flagged is left alone. This keeps a fired special and its partner, both
    // flagged before the sweep, from being reserved by their own hit.
    if (!block || block->isRemove()) {
        return;
    }
    kBlock kind = block->getBlockType();
    if (!isSpecial(kind)) {
        block->setRemove(true);
        if (reason == kRemoveBomb) {
            block->setRemoveReson(kRemoveBomb);
        }
        return;
    }
    // The direction is noted before the reserve test, so a boar that is already waiting takes the
    // direction of the latest run to hit it. A bomb's hit leaves the noted direction as it was.
    if (kind == kBlockInoshishi && (reason == kRemoveVertical || reason == kRemoveHorizontal)) {
        block->setRemoveReson(reason);
    }
    if (block->isSPReserve()) {
        return;
    }
    // A special that is hit waits, pulsing, for the board to rest.
    block->setSPReserve(true);
    // The children are cleared first so that the pulsing picture is the only one on the block. The
    // pulse is a child, so scaling it leaves the block's own scale untouched.
    block->removeAllChildren();
    auto pulse = Widgets::picture(specialLook(kind)->frame);
    pulse->setPosition(engine::Point(block->getContentSize().width / 2, block->getContentSize().height / 2));
    block->addChild(pulse, PuzzleScene::kZEffect);
    pulse->runAction(ScaleToRepeat());
}

bool PuzzleSpecials::hasUntakenRemoval()
{
    for (PositionIndex c : PuzzleBoard::grid()) {
        BlockSprite* block = m_board.blockAt(c.x, c.y);
        // A flagged block whose cell the board already counts as empty has been taken by an
        // earlier pass and needs no new one.
        if (block && block->isRemove() && !m_board.isEmpty(c.x, c.y)) {
            return true;
        }
    }
    return false;
}

void PuzzleSpecials::removeBlockAfter(float delay)
{
    // Several runners finishing together need one removal pass, not one each.
    m_host.sceneLayer()->runAction(
        engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create([this] {
                                     if (hasUntakenRemoval()) {
                                         m_host.removeBlock(0);
                                     }
                                 })));
}

engine::Point PuzzleSpecials::screenPositionOf(engine::Node* block) const
{
    // Blocks stand in the board layer's coordinates while runners and blasts stand in the scene
    // layer's, so the point goes through world space to stay right wherever the board layer is
    // placed.
    return m_host.sceneLayer()->convertToNodeSpace(m_host.getBoardLayer()->convertToWorldSpace(block->getPosition()));
}

PuzzleSpecials::kDirection PuzzleSpecials::randomDirection()
{
    // Each call moves the random sequence on by two draws, and only the second decides the
    // direction.
    lrand48();
    return lrand48() % 2 == 0 ? kDirectionHorizontal : kDirectionVertical;
}

void PuzzleSpecials::doInoshishi(int tag, int otherTag, kDirection dir)
{
    BlockSprite* boar = m_board.block(tag);
    if (!boar) {
        return;
    }
    storeFirstUse("inoshishi", m_seenInoshishi);
    BlockSprite* partner = otherTag ? m_board.block(otherTag) : nullptr;
    bool wide = false;
    bool cross = false;
    if (partner) {
        wide = partner->getBlockType() == kBlockBomb;
        cross = partner->getBlockType() == kBlockInoshishi;
        // The partner is flagged before the sweep, so a special swapped with the boar is used up
        // by this run and not reserved for later.
        partner->setRemove(true);
    }
    kDirection partnerDir = dir;
    if (cross) {
        // Of two boars, this one turns across the given direction and the partner keeps it, so
        // together they clear a cross. For a horizontal swap, this boar takes its column and the
        // partner its row.
        dir = dir == kDirectionHorizontal ? kDirectionVertical : kDirectionHorizontal;
    }
    PositionIndex target;
    if (partner) {
        target = PuzzleBoard::cellOfTag(partner->getTag());
    } else {
        // Without a partner a random cell stands in as the target. It only decides from which side
        // the runner comes; the cells hit are the same either way.
        target.x = static_cast<int>(lrand48() % m_board.xEnd());
        target.y = static_cast<int>(lrand48() % m_board.yEnd());
    }
    PositionIndex p = PuzzleBoard::cellOfTag(tag);
    boar->setRemove(true);
    // A bomb as partner widens the run to three lines: a boar at row 4 running horizontally hits
    // rows 3, 4 and 5. At the board's edge, isInside drops the line that falls outside.
    int spread = wide ? 1 : 0;
    for (int offset = -spread; offset <= spread; offset++) {
        for (int k = 0; k < PuzzleBoard::kSize; k++) {
            int x = dir == kDirectionHorizontal ? k : p.x + offset;
            int y = dir == kDirectionHorizontal ? p.y + offset : k;
            if (m_board.isInside(x, y)) {
                // A boar hit by a row runs up or down its column later, and the other way round.
                hitBlock(m_board.blockAt(x, y), dir == kDirectionHorizontal ? kRemoveVertical : kRemoveHorizontal);
            }
        }
    }
    runBoar(boar, dir, target, wide);
    if (cross) {
        // The second run is called without a partner, so it cannot branch again, and it alone sets
        // the delayed removal pass that serves both runs.
        doInoshishi(partner->getTag(), 0, partnerDir);
    } else {
        removeBlockAfter(kRunnerTime);
    }
}

void PuzzleSpecials::runBoar(BlockSprite* boar, kDirection dir, PositionIndex target, bool wide)
{
    PositionIndex p = PuzzleBoard::cellOfTag(boar->getTag());
    engine::Point at = screenPositionOf(boar);
    engine::Size win = m_host.windowSize();
    float scale = m_host.popupScale();
    std::vector<std::string> frames;
    const char* effects[2];
    bool mirrored = false;
    // Equal coordinates count as not towards the target, so the runner then crosses to the right
    // or upwards.
    bool towardsTarget = dir == kDirectionHorizontal ? p.x < target.x : p.y < target.y;
    if (dir == kDirectionHorizontal) {
        frames = {"inoshishi_left1.png", "inoshishi_left2.png"};
        // There are only left-facing pictures for a horizontal run, so a run to the right flips
        // them.
        mirrored = !towardsTarget;
        effects[0] = towardsTarget ? "Inosisi02.plist" : "Inosisi06.plist";
        effects[1] = towardsTarget ? "Inosisi01.plist" : "Inosisi05.plist";
    } else if (towardsTarget) {
        frames = {"inoshishi_down1.png", "inoshishi_down2.png"};
        effects[0] = "Inosisi08.plist";
        effects[1] = "Inosisi07.plist";
    } else {
        frames = {"inoshishi_up1.png", "inoshishi_up2.png"};
        effects[0] = "Inosisi04.plist";
        effects[1] = "Inosisi03.plist";
    }
    auto runner = Widgets::picture(frames[0]);
    runner->setFlipX(mirrored);
    // The wide runner is three times the usual size, to match the three lines it clears.
    runner->setScale(wide ? 4.5f : 1.5f);
    engine::Size size = runner->getContentSize();
    float w = size.width * runner->getScale();
    float h = size.height * runner->getScale();
    engine::Point from, to;
    if (dir == kDirectionHorizontal) {
        // The runner enters from the partner's side and leaves through the other.
        from = towardsTarget ? engine::Point(win.width + w, at.y) : engine::Point(-w, at.y);
        to = towardsTarget ? engine::Point(-1000 * scale, at.y) : engine::Point(win.width + 1000 * scale, at.y);
    } else {
        from = towardsTarget ? engine::Point(at.x, win.height + h) : engine::Point(at.x, -h);
        to = towardsTarget ? engine::Point(at.x, -h) : engine::Point(at.x, win.height + h);
    }
    runner->setPosition(from);
    m_host.sceneLayer()->addChild(runner, kZRunner);
    engine::Point smoke(size.width / 2 + 10 * scale, size.height / 2);
    for (const char* effect : effects) {
        m_host.addEffect(runner, effect, smoke, 0);
        // The rotation must follow each addEffect at once, because the newest effect is found as
        // the runner's last child. The test for children covers an effect that added none.
        if (mirrored && !runner->getChildren().empty()) {
            runner->getChildren().back()->setRotation(180);
        }
    }
    // The two frames last half a second together, so the legs go round three times in the 1.5
    // seconds of the crossing. Without frames the runner still crosses and its end still comes.
    if (auto legs = animationOf(frames, 0.25f, 1)) {
        runner->runAction(engine::RepeatForever::create(legs));
    }
    runner->runAction(engine::Sequence::create(
        engine::MoveTo::create(kRunnerTime, to),
        engine::CallFuncN::create([this](engine::Node* gone) { m_host.removingBlock(gone); })));
    m_host.playSound("Inosisi.mp3");
}

void PuzzleSpecials::startInoshishi(engine::Node* node)
{
    kDirection dir = randomDirection();
    doInoshishi(node->getTag(), 0, dir);
}

void PuzzleSpecials::doBomb(int tag, int otherTag)
{
    storeFirstUse("bom", m_seenBomb);
    BlockSprite* bomb = m_board.block(tag);
    if (!bomb) {
        return;
    }
    // The radius counts cells on each side: 1 gives a square of 3 by 3, and 2, for a pair of
    // bombs, gives 5 by 5. A bomb in cell (0, 0) reaches from -1 to 1, and isInside drops the
    // negative cells.
    int r = 1;
    if (BlockSprite* partner = otherTag ? m_board.block(otherTag) : nullptr) {
        if (partner->getBlockType() == kBlockBomb) {
            r = 2;
        }
        partner->setRemove(true);
        partner->setRemoveReson(kRemoveBomb);
    }
    bomb->setRemove(true);
    bomb->setRemoveReson(kRemoveBomb);
    PositionIndex p = PuzzleBoard::cellOfTag(tag);
    for (int x = p.x - r; x <= p.x + r; x++) {
        for (int y = p.y - r; y <= p.y + r; y++) {
            if (m_board.isInside(x, y)) {
                hitBlock(m_board.blockAt(x, y), kRemoveBomb);
            }
        }
    }
    auto blast = Widgets::picture(specialLook(kBlockBomb)->frame);
    blast->setPosition(screenPositionOf(bomb));
    m_host.sceneLayer()->addChild(blast, kZRunner);
    // The cells are flagged already, but their removal pass waits until the picture has grown,
    // when doBombAfter asks for it.
    blast->runAction(engine::Sequence::create(engine::ScaleTo::create(m_host.removeDuration(), 3),
                                              engine::CallFuncN::create(this, &PuzzleSpecials::doBombAfter)));
}

void PuzzleSpecials::startBomb(engine::Node* node) { doBomb(node->getTag(), 0); }

void PuzzleSpecials::doBombAfter(engine::Node* node)
{
    m_host.playSound("bom.mp3");
    m_host.addEffect(m_host.sceneLayer(), "Bom01.plist", node->getPosition(), kZRunner);
    m_host.addEffect(m_host.sceneLayer(), "Impact01.plist", node->getPosition(), kZRunner);
    // The blast goes last because both effects take their position from it.
    node->removeFromParent();
    // A swap that also made a line has taken the blast's cells in its own pass already; an empty pass here would
    // lift the next cascade line one chain step.
    if (hasUntakenRemoval()) {
        m_host.removeBlock(0);
    }
}

void PuzzleSpecials::fireSpecial(BlockSprite* block, kDirection boarDir)
{
    switch (block->getBlockType()) {
    case kBlockKinchoki:
        doKinchoki(block->getTag(), 0);
        break;
    case kBlockBomb:
        doBomb(block->getTag(), 0);
        break;
    case kBlockInoshishi:
        doInoshishi(block->getTag(), 0, boarDir);
        break;
    default:
        break;
    }
}

bool PuzzleSpecials::doReserveSP()
{
    for (PositionIndex c : PuzzleBoard::grid()) {
        BlockSprite* block = m_board.blockAt(c.x, c.y);
        if (!block || !block->isSPReserve()) {
            continue;
        }
        // The reserve is cleared before firing so that the next call moves on to another block.
        // The return after one shot leaves the others reserved for later calls.
        block->setSPReserve(false);
        // A reserved pig that caught the flu has nothing left to fire.
        if (!isSpecial(block->getBlockType())) {
            continue;
        }
        kDirection dir;
        if (block->getRemoveReson() == kRemoveVertical) {
            dir = kDirectionVertical;
        } else if (block->getRemoveReson() == kRemoveHorizontal) {
            dir = kDirectionHorizontal;
        } else {
            dir = randomDirection();
        }
        fireSpecial(block, dir);
        return true;
    }
    return false;
}

bool PuzzleSpecials::doClearBonusSP()
{
    for (PositionIndex c : PuzzleBoard::grid()) {
        BlockSprite* block = m_board.blockAt(c.x, c.y);
        // Blocks already flagged are skipped, so repeated calls move on to specials not yet fired
        // and end with false when none is left.
        if (block && isSpecial(block->getBlockType()) && !block->isRemove()) {
            // Only a boar uses the direction, so the fixed value for the others just saves random
            // draws.
            kDirection dir = block->getBlockType() == kBlockInoshishi ? randomDirection() : kDirectionHorizontal;
            fireSpecial(block, dir);
            return true;
        }
    }
    return false;
}
