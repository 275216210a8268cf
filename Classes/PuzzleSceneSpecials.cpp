// Special pigs: the boar, the big black pig and the golden pot, alone and in pairs, reserved and after the stage.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Classes/BlockSprite.h"
#include "Classes/ModalLayer.h"
#include "Classes/PuzzleScene.h"
#include "Classes/SpecialLook.h"
#include "Classes/Widgets.h"
#include "engine/Action.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animation.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"

namespace {

// Fires the special pigs and spreads their effects over the board. A swap comes in through
// fireSwappedSpecial, a special waiting its turn through doReserveSP, and the sweep of leftover
// specials through doClearBonusSP; from there doInoshishi, doBomb or doKinchoki does the work.
// These flag cells for removal, or through hitBlock put a special they catch on reserve, and leave
// the taking of flagged cells to removeBlock. Flagging and taking are often apart in time, so the
// delayed callbacks of the boar and the bomb first look for flags that are still untaken.
constexpr int kZRunner = 6; // on the scene layer
constexpr int kZPotShow = 23;
// Shared by the runner's move and the removal booked in doInoshishi, so the pigs go as the boar
// finishes its run.
constexpr float kRunnerTime = 1.5f;

// Separates what hitBlock flags at once from what it reserves, and limits the reserve and bonus
// sweeps to pigs that can fire.
bool isSpecial(kBlock kind) { return kind == kBlockInoshishi || kind == kBlockBomb || kind == kBlockKinchoki; }

void storeFirstUse(const char* key, bool& seen)
{
    if (seen) {
        return;
    }
    // The reference writes back into the scene's own flag, so later uses return before touching
    // UserDefault and the flush to disk is not repeated.
    seen = true;
    engine::UserDefault::getInstance()->setBoolForKey(key, true);
    engine::UserDefault::getInstance()->flush();
}

} // namespace

// Callers must test the result, since it is null when no frame could be added. The play time is
// frames times perFrame times loops: six frames at 0.125 s in two loops take 1.5 s.
engine::RefPtr<engine::Animate> PuzzleScene::animationOf(const std::vector<std::string>& frames, float perFrame,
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

// One swell and shrink takes a second and repeats until the node goes or its actions are stopped.
engine::RefPtr<engine::Action> PuzzleScene::ScaleToRepeat()
{
    return engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(0.5f, 1.2f), engine::ScaleTo::create(0.5f, 1.0f)));
}

// The order of the tests decides who leads: pot before boar before bomb. A boar swapped with a
// bomb therefore goes to doInoshishi with the bomb as partner, and a pot swapped with either one
// leads in doKinchoki. On false nothing has been flagged.
bool PuzzleScene::fireSwappedSpecial(BlockSprite* a, BlockSprite* b, bool vertical)
{
    kBlock ka = a->getBlockType();
    kBlock kb = b->getBlockType();
    if (ka == kBlockKinchoki || kb == kBlockKinchoki) {
        // With two pots a leads and b is the partner; doKinchoki recognises the pair itself.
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
    // Reached only when the pair holds neither pot nor boar, so a special partner here can only be
    // a second bomb.
    if (ka == kBlockBomb || kb == kBlockBomb) {
        BlockSprite* bomb = ka == kBlockBomb ? a : b;
        BlockSprite* other = bomb == a ? b : a;
        doBomb(bomb->getTag(), other->getTag());
        return true;
    }
    return false;
}

// A plain pig is flagged at once, a special is only reserved and fires later through doReserveSP.
// Blocks already flagged are passed over, so a firing special has to be flagged before its own
// sweep; otherwise the sweep would reserve it to fire again.
void PuzzleScene::hitBlock(BlockSprite* block, kRemove reason)
{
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
    // Stands before the reserve test, so a boar that is already waiting still takes the direction
    // of the latest hit.
    if (kind == kBlockInoshishi && (reason == kRemoveVertical || reason == kRemoveHorizontal)) {
        block->setRemoveReson(reason);
    }
    // A second hit must not rebuild the picture and restart its pulse.
    if (block->isSPReserve()) {
        return;
    }
    // A special that is hit waits, pulsing, for the board to rest.
    block->setSPReserve(true);
    block->removeAllChildren();
    auto pulse = Widgets::picture(specialLook(kind)->frame);
    pulse->setPosition(engine::Point(block->getContentSize().width / 2, block->getContentSize().height / 2));
    block->addChild(pulse, kZEffect);
    pulse->runAction(ScaleToRepeat());
}

// The flag alone is not enough: a flagged sprite counts only while the board still holds something
// in its cell, so cells emptied by an earlier pass do not call for another.
bool PuzzleScene::hasUntakenRemoval()
{
    for (int x = 0; x < PuzzleBoard::kSize; x++) {
        for (int y = 0; y < PuzzleBoard::kSize; y++) {
            BlockSprite* block = blockAt(x, y);
            if (block && block->isRemove() && !m_board.isEmpty(x, y)) {
                return true;
            }
        }
    }
    return false;
}

// The check runs when the delay ends, not when it is booked, so a callback whose cells were
// emptied in the meantime does nothing.
void PuzzleScene::removeBlockAfter(float delay)
{
    // Several runners finishing together need one removal pass, not one each.
    runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create([this] {
                                           if (hasUntakenRemoval()) {
                                               removeBlock();
                                           }
                                       })));
}

// Goes through world space because blocks sit on the board layer, while the runner and the blast
// are children of the scene.
engine::Point PuzzleScene::screenPositionOf(engine::Node* block) const
{
    return convertToNodeSpace(m_boardLayer->convertToWorldSpace(block->getPosition()));
}

// The first draw is thrown away, and the second decides: even is horizontal, odd is vertical.
// Dropping the extra call would shift the later draws, as lrand48 has one sequence for the whole
// program.
PuzzleScene::kDirection PuzzleScene::randomDirection()
{
    lrand48();
    return lrand48() % 2 == 0 ? kDirectionHorizontal : kDirectionVertical;
}

// An otherTag of 0 means no partner. A bomb as partner widens the run to three lines. A boar as
// partner makes a cross: this boar runs at right angles to dir, then the partner is fired along
// dir by a second call, which gets no partner and so cannot recurse further.
void PuzzleScene::doInoshishi(int tag, int otherTag, kDirection dir)
{
    BlockSprite* boar = getBlock(tag);
    if (!boar) {
        return;
    }
    storeFirstUse("inoshishi", m_seenInoshishi);
    BlockSprite* partner = otherTag ? getBlock(otherTag) : nullptr;
    bool wide = false;
    bool cross = false;
    if (partner) {
        wide = partner->getBlockType() == kBlockBomb;
        cross = partner->getBlockType() == kBlockInoshishi;
        // Flagged before the sweep, so a bomb or boar partner is passed over by hitBlock and not
        // reserved for a second go.
        partner->setRemove(true);
    }
    // Kept before dir is turned: for a cross with dir horizontal, this boar runs vertically and
    // the partner horizontally.
    kDirection partnerDir = dir;
    if (cross) {
        dir = dir == kDirectionHorizontal ? kDirectionVertical : kDirectionHorizontal;
    }
    // The target only steers the picture, deciding from which side the runner enters. The cells
    // that are hit depend on the boar's own cell, dir and the width.
    PositionIndex target;
    if (partner) {
        target = getPositionIndex(partner->getTag());
    } else {
        target.x = static_cast<int>(lrand48() % m_board.xEnd());
        target.y = static_cast<int>(lrand48() % m_board.yEnd());
    }
    PositionIndex p = getPositionIndex(tag);
    boar->setRemove(true);
    // A spread of 1 gives the offsets -1, 0 and 1, so a wide horizontal run from row 4 takes rows
    // 3, 4 and 5. From row 0 the first offset would be row -1, which is why each cell passes
    // isInside.
    int spread = wide ? 1 : 0;
    for (int offset = -spread; offset <= spread; offset++) {
        for (int k = 0; k < PuzzleBoard::kSize; k++) {
            int x = dir == kDirectionHorizontal ? k : p.x + offset;
            int y = dir == kDirectionHorizontal ? p.y + offset : k;
            if (isInside(x, y)) {
                // A boar hit by a row runs up or down its column later, and the other way round.
                hitBlock(blockAt(x, y), dir == kDirectionHorizontal ? kRemoveVertical : kRemoveHorizontal);
            }
        }
    }
    runBoar(boar, dir, target, wide);
    // Only the last run books the removal. In a cross that is the partner's call, which ends in
    // the else branch, so both runs share one pass.
    if (cross) {
        doInoshishi(partner->getTag(), 0, partnerDir);
    } else {
        removeBlockAfter(kRunnerTime);
    }
}

// Only shows the run; the cells were flagged by the caller. A boar at x 2 with its target at x 5
// has towardsTarget true, starts beyond the right edge and runs left. Equal coordinates give
// false, and the runner then goes right or up.
void PuzzleScene::runBoar(BlockSprite* boar, kDirection dir, PositionIndex target, bool wide)
{
    PositionIndex p = getPositionIndex(boar->getTag());
    engine::Point at = screenPositionOf(boar);
    std::vector<std::string> frames;
    // Every branch below has to fill both entries, since the effect loop reads both.
    const char* effects[2];
    bool mirrored = false;
    bool towardsTarget = dir == kDirectionHorizontal ? p.x < target.x : p.y < target.y;
    if (dir == kDirectionHorizontal) {
        frames = {"inoshishi_left1.png", "inoshishi_left2.png"};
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
    runner->setScale(wide ? 4.5f : 1.5f);
    engine::Size size = runner->getContentSize();
    // Takes the scale into account, so the enlarged runner also starts and ends outside the
    // window.
    float w = size.width * runner->getScale();
    float h = size.height * runner->getScale();
    engine::Point from, to;
    if (dir == kDirectionHorizontal) {
        // The runner enters from the partner's side and leaves through the other.
        from = towardsTarget ? engine::Point(m_winWidth + w, at.y) : engine::Point(-w, at.y);
        to =
            towardsTarget ? engine::Point(-1000 * m_uiScale, at.y) : engine::Point(m_winWidth + 1000 * m_uiScale, at.y);
    } else {
        from = towardsTarget ? engine::Point(at.x, m_winHeight + h) : engine::Point(at.x, -h);
        to = towardsTarget ? engine::Point(at.x, -h) : engine::Point(at.x, m_winHeight + h);
    }
    runner->setPosition(from);
    addChild(runner, kZRunner);
    // Uses the unscaled size, because the smoke is a child of the runner and its position is
    // scaled along with it.
    engine::Point smoke(size.width / 2 + 10 * m_uiScale, size.height / 2);
    for (const char* effect : effects) {
        addEffect(runner, effect, smoke, 0);
        // The effect just added is taken from the end of the child list and turned to suit the
        // flipped runner. The list may be empty if no effect was added, and back() on an empty
        // list is undefined.
        if (mirrored && !runner->getChildren().empty()) {
            runner->getChildren().back()->setRotation(180);
        }
    }
    // The two frames last 0.5 s, so they are repeated for as long as the runner lives, as an
    // action of their own beside the move.
    if (auto legs = animationOf(frames, 0.25f, 1)) {
        runner->runAction(engine::RepeatForever::create(legs));
    }
    runner->runAction(engine::Sequence::create(engine::MoveTo::create(kRunnerTime, to),
                                               engine::CallFuncN::create(this, &PuzzleScene::removingBlock)));
    playSound("Inosisi.mp3");
}

// Each turned pig draws its own direction and runs without a partner.
void PuzzleScene::startInoshishi(engine::Node* node)
{
    kDirection dir = randomDirection();
    doInoshishi(node->getTag(), 0, dir);
}

// Each pig gets the same 0.5 s wait, so the boars set off together, unlike the staggered bombs.
void PuzzleScene::changeInoshishi(engine::Node*)
{
    turnPendingSpecials(engine::callfuncN_selector(&PuzzleScene::startInoshishi), [this](BlockSprite* block) {
        dressAsSpecial(block, kBlockInoshishi);
        return 0.5f;
    });
}

// Turns the pigs that doKinchoki marked through their next type. The dress callback changes the
// look once the type is set, and returns the seconds to wait before start fires that pig.
void PuzzleScene::turnPendingSpecials(engine::SEL_CallFuncN start, const std::function<float(BlockSprite*)>& dress)
{
    std::vector<BlockSprite*> pending = pendingSpecials();
    // The pot drew a kind no pig on the board has: nothing turns, and the pot still goes.
    if (pending.empty()) {
        // The pot was flagged in doKinchoki without a removal being booked, so the pass has to
        // begin here.
        removeBlock();
        return;
    }
    for (BlockSprite* block : pending) {
        // Must come before the new sequence is run, or it would stop that one too.
        block->stopAllActions();
        // Makes both types equal, so pendingSpecials will not collect this pig again.
        block->setBlockType(block->getNextBlockType());
        float delay = dress(block);
        block->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                                  engine::CallFuncN::createWithSelector(this, start)));
    }
}

// A next type that differs from the current one is the whole test. The match scan sets the same
// field when it reserves a special, so a pig still waiting from there is collected as well.
std::vector<BlockSprite*> PuzzleScene::pendingSpecials()
{
    std::vector<BlockSprite*> pending;
    for (int x = 0; x < PuzzleBoard::kSize; x++) {
        for (int y = 0; y < PuzzleBoard::kSize; y++) {
            BlockSprite* block = blockAt(x, y);
            if (block && block->getBlockType() != block->getNextBlockType()) {
                pending.push_back(block);
            }
        }
    }
    return pending;
}

// Hits a square around the bomb: radius 1 takes 3 by 3 cells, and a second bomb as partner raises
// it to 5 by 5. From cell 4,4 with radius 2 that is columns and rows 2 to 6.
void PuzzleScene::doBomb(int tag, int otherTag)
{
    storeFirstUse("bom", m_seenBomb);
    BlockSprite* bomb = getBlock(tag);
    if (!bomb) {
        return;
    }
    int r = 1;
    if (BlockSprite* partner = otherTag ? getBlock(otherTag) : nullptr) {
        if (partner->getBlockType() == kBlockBomb) {
            r = 2;
        }
        partner->setRemove(true);
        // The sweep passes over flagged blocks, so the reason is set by hand here and for the bomb
        // itself below.
        partner->setRemoveReson(kRemoveBomb);
    }
    bomb->setRemove(true);
    bomb->setRemoveReson(kRemoveBomb);
    PositionIndex p = getPositionIndex(tag);
    for (int x = p.x - r; x <= p.x + r; x++) {
        for (int y = p.y - r; y <= p.y + r; y++) {
            if (isInside(x, y)) {
                hitBlock(blockAt(x, y), kRemoveBomb);
            }
        }
    }
    auto blast = Widgets::picture(specialLook(kBlockBomb)->frame);
    blast->setPosition(screenPositionOf(bomb));
    addChild(blast, kZRunner);
    // The callback hangs on the separate picture and not on the bomb's sprite, so it still comes
    // if the sprite is taken during the blast.
    blast->runAction(engine::Sequence::create(engine::ScaleTo::create(m_removeDuration, 3),
                                              engine::CallFuncN::create(this, &PuzzleScene::doBombAfter)));
}

void PuzzleScene::startBomb(engine::Node* node) { doBomb(node->getTag(), 0); }

void PuzzleScene::doBombAfter(engine::Node* node)
{
    playSound("bom.mp3");
    addEffect(this, "Bom01.plist", node->getPosition(), kZRunner);
    addEffect(this, "Impact01.plist", node->getPosition(), kZRunner);
    // Comes after the last use of the node's position, since the node may be freed once it is
    // detached.
    node->removeFromParent();
    // A swap that also made a line has taken the blast's cells in its own pass already; an empty pass here would
    // lift the next cascade line one chain step.
    if (hasUntakenRemoval()) {
        removeBlock();
    }
}

void PuzzleScene::changeBomb(engine::Node*)
{
    // The big black pigs go off one after another.
    turnPendingSpecials(engine::callfuncN_selector(&PuzzleScene::startBomb), [this](BlockSprite* block) {
        block->setDisplayFrameName(specialLook(kBlockBomb)->frame);
        // The member grows from pig to pig: starting from 0, the waits are 0.5, 0.85 and 1.2 s. It
        // keeps its value after this function, so a later chain starts from whatever it holds
        // then.
        float delay = m_bombDelay + 0.5f;
        m_bombDelay += 0.35f;
        return delay;
    });
}

// The partner decides the outcome. A second pot hands over to doKinchokiAndKinchoki, a plain pig
// has its whole kind removed, and a bomb or boar turns the pigs of a drawn kind into that special,
// fired after a pause. With no partner a drawn kind is removed.
void PuzzleScene::doKinchoki(int tag, int otherTag)
{
    storeFirstUse("kinchoki", m_seenKinchoki);
    BlockSprite* pot = getBlock(tag);
    if (!pot) {
        return;
    }
    pot->setRemove(true);
    BlockSprite* partner = otherTag ? getBlock(otherTag) : nullptr;
    if (partner && partner->getBlockType() == kBlockKinchoki) {
        partner->setRemove(true);
        doKinchokiAndKinchoki(tag, otherTag);
        return;
    }
    kBlock partnerKind = partner ? partner->getBlockType() : kBlockPig1;
    bool turnsIntoSpecial = partner && (partnerKind == kBlockBomb || partnerKind == kBlockInoshishi);
    // Stays -1 for a partner that is neither bomb nor boar and lies outside the kinds in play; the
    // loop is then skipped and no kind is removed.
    long kind = -1;
    if (!partner || turnsIntoSpecial) {
        // Without a plain partner the pot draws its kind.
        lrand48();
        // Gives 0 up to m_blockKindCount - 1, so with five kinds 0 to 4. The kind drawn need not
        // be on the board.
        kind = lrand48() % m_blockKindCount;
    } else if (partnerKind < m_blockKindCount) {
        kind = partnerKind;
    }
    playSound("shine03.mp3");
    for (int x = 0; x < PuzzleBoard::kSize && kind >= 0; x++) {
        for (int y = 0; y < PuzzleBoard::kSize; y++) {
            BlockSprite* block = blockAt(x, y);
            // A plain partner needs no flag of its own, as its type equals kind and the sweep
            // takes it too.
            if (!block || block->getBlockType() != kind) {
                continue;
            }
            if (turnsIntoSpecial) {
                // Marks the pig only; turnPendingSpecials makes the change after the pause booked
                // below.
                block->setNextBlockType(partnerKind);
            } else {
                block->setRemove(true);
                addEffect(block, "Coin01.plist",
                          engine::Point(block->getContentSize().width / 2, block->getContentSize().height / 2),
                          kZEffect);
            }
        }
    }
    // No removal is started on the bomb and boar paths. It is left to the turned pigs when they
    // fire, or to turnPendingSpecials when there are none.
    if (partnerKind == kBlockBomb && partner) {
        runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                           engine::CallFuncN::create(this, &PuzzleScene::changeBomb)));
    } else if (partnerKind == kBlockInoshishi && partner) {
        runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                           engine::CallFuncN::create(this, &PuzzleScene::changeInoshishi)));
    } else {
        removeBlock();
    }
}

// Flags just the two pots for now; the rest of the board is hit in doKinchokiCircleAfter when the
// show ends.
void PuzzleScene::doKinchokiAndKinchoki(int tag, int otherTag)
{
    if (BlockSprite* pot = getBlock(tag)) {
        pot->setRemove(true);
    }
    if (BlockSprite* other = getBlock(otherTag)) {
        other->setRemove(true);
    }
    auto modal = createModalLayer();
    // Under kTagPopup the layer also holds the clock, because countDown returns while the
    // background has a child with that tag.
    m_background->addChild(modal, kZPotShow, kTagPopup);
    // Background coordinates serve for the layer's children too, since createModalLayer puts its
    // origin on the background's.
    engine::Point centre = m_background->convertToNodeSpace(engine::Point(m_winWidth / 2, m_winHeight / 2));
    for (float turn : {180.0f, -180.0f}) {
        auto halo = Widgets::picture("Ani_Gokou.png");
        halo->setPosition(centre);
        modal->addChild(halo, kZPotShow + 1);
        // The turn is set for 4 s but the show closes after 0.75 + 1.5 + 0.75 = 3 s, so the halos
        // are still turning when they go.
        halo->runAction(engine::RotateTo::create(4.0f, turn));
    }
    auto pot = Widgets::picture("kinchoki1.png");
    pot->setPosition(centre);
    modal->addChild(pot, kZPotShow + 2);
    std::vector<std::string> frames;
    for (int i = 1; i <= 6; i++) {
        frames.push_back("kinchoki" + std::to_string(i) + ".png");
    }
    if (auto opening = animationOf(frames, 0.125f, 2)) {
        pot->runAction(engine::Sequence::create(engine::DelayTime::create(0.75f), opening));
    }
    // A pause, the six frames twice, a pause: the show lasts the same with or without its pictures.
    pot->runAction(engine::Sequence::create(engine::DelayTime::create(0.75f + 6 * 0.125f * 2 + 0.75f),
                                            engine::CallFuncN::create(this, &PuzzleScene::doKinchokiCircleAfter)));
    playSound("chokichoki.mp3");
}

void PuzzleScene::doKinchokiCircleAfter(engine::Node* node)
{
    // The pot animation sits on the modal layer; both go.
    if (engine::Node* modal = node->getParent()) {
        // The node goes with its parent and must not be used after this.
        modal->removeFromParent();
    }
    for (int x = 0; x < PuzzleBoard::kSize; x++) {
        for (int y = 0; y < PuzzleBoard::kSize; y++) {
            BlockSprite* block = blockAt(x, y);
            if (!block || block->isRemove()) {
                continue;
            }
            bool plain = block->getBlockType() < m_blockKindCount;
            // The reason matters only to boars, which are reserved to run vertically. Plain pigs
            // are flagged at once, and other specials wait for doReserveSP.
            hitBlock(block, kRemoveVertical);
            if (plain) {
                addEffect(block, "Coin01.plist",
                          engine::Point(block->getContentSize().width / 2, block->getContentSize().height / 2),
                          kZEffect);
            }
        }
    }
    removeBlock();
}

// Fires without a partner, so a pot draws its kind and a bomb keeps radius 1. Only the boar uses
// boarDir.
void PuzzleScene::fireSpecial(BlockSprite* block, kDirection boarDir)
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

// Fires at most one special per call, in column order, and returns true. The others keep their
// reserve mark for a later call; false means that none was left to fire.
bool PuzzleScene::doReserveSP()
{
    for (int x = 0; x < PuzzleBoard::kSize; x++) {
        for (int y = 0; y < PuzzleBoard::kSize; y++) {
            BlockSprite* block = blockAt(x, y);
            if (!block || !block->isSPReserve()) {
                continue;
            }
            // Cleared before firing, so that the next call does not find the same pig again.
            block->setSPReserve(false);
            // A reserved pig that caught the flu has nothing left to fire.
            if (!isSpecial(block->getBlockType())) {
                continue;
            }
            kDirection dir;
            // The reason was left by hitBlock: a boar caught in a horizontal run carries
            // kRemoveVertical and now runs along its column.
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
    }
    return false;
}

// Takes the first unflagged special, reserved or not, and fires only that one. True tells turnEnd
// to wait for another rest, false that no special is left.
bool PuzzleScene::doClearBonusSP()
{
    for (int x = 0; x < PuzzleBoard::kSize; x++) {
        for (int y = 0; y < PuzzleBoard::kSize; y++) {
            BlockSprite* block = blockAt(x, y);
            if (block && isSpecial(block->getBlockType()) && !block->isRemove()) {
                // The direction is drawn for a boar alone; the other two ignore it.
                kDirection dir = block->getBlockType() == kBlockInoshishi ? randomDirection() : kDirectionHorizontal;
                fireSpecial(block, dir);
                return true;
            }
        }
    }
    return false;
}
