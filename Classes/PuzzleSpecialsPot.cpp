// The golden pot: one kind taken, a kind turned into boars or big black pigs that then fire, two pots the whole board.
#include "Classes/PuzzleSpecials.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Classes/BlockSprite.h"
#include "Classes/ModalLayer.h"
#include "Classes/PuzzleBoard.h"
#include "Classes/PuzzleScene.h"
#include "Classes/SpecialLook.h"
#include "Classes/Widgets.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animation.h"
#include "engine/Sprite.h"

namespace {
// A pot either flags every block of one kind, marks that kind to become boars or bombs, or, with a
// second pot, plays a show and hits the whole board. A conversion takes two steps: doKinchoki
// stores the new kind as each block's next kind, and half a second later changeBomb or
// changeInoshishi makes it the real kind and times each firing. Until then, a next kind that
// differs from the present one is the only mark of a waiting block. The pot is flagged at the
// start, so each path must lead to a removal pass.
constexpr int kZPotShow = 23;
}

void PuzzleSpecials::changeInoshishi(engine::Node*)
{
    turnPendingSpecials(engine::callfuncN_selector(&PuzzleSpecials::startInoshishi), [this](BlockSprite* block) {
        m_host.dressAsSpecial(block, kBlockInoshishi);
        // The delay is the same for each block, so all the new boars start together. Their delayed
        // removal passes also fall due together, and the check in removeBlockAfter skips those
        // with nothing left to take.
        return 0.5f;
    });
}

void PuzzleSpecials::turnPendingSpecials(engine::SEL_CallFuncN start, const std::function<float(BlockSprite*)>& dress)
{
    // The list is gathered before any block changes, since a block stops counting as pending once
    // its kind is set to its next kind.
    std::vector<BlockSprite*> pending = pendingSpecials();
    // The pot drew a kind no pig on the board has: nothing turns, and the pot still goes.
    if (pending.empty()) {
        m_host.removeBlock(0);
        return;
    }
    for (BlockSprite* block : pending) {
        block->stopAllActions();
        block->setBlockType(block->getNextBlockType());
        // dress is called once for each block in grid order and may keep a running state between
        // calls, as the bombs' stagger does.
        float delay = dress(block);
        block->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                                  engine::CallFuncN::createWithSelector(this, start)));
    }
}

std::vector<BlockSprite*> PuzzleSpecials::pendingSpecials()
{
    std::vector<BlockSprite*> pending;
    for (PositionIndex c : PuzzleBoard::grid()) {
        BlockSprite* block = m_board.blockAt(c.x, c.y);
        // This holds only while blocks that are not waiting have equal present and next kinds. A
        // block left with two different kinds would be turned and fired with the rest.
        if (block && block->getBlockType() != block->getNextBlockType()) {
            pending.push_back(block);
        }
    }
    return pending;
}

void PuzzleSpecials::changeBomb(engine::Node*)
{
    // The big black pigs go off one after another.
    turnPendingSpecials(engine::callfuncN_selector(&PuzzleSpecials::startBomb), [this](BlockSprite* block) {
        block->setDisplayFrameName(specialLook(kBlockBomb)->frame);
        // From a stagger of 0, three bombs get delays of 0.5, 0.85 and 1.2 seconds. The stagger is
        // then 1.05, so without a reset the next group's first bomb would wait 1.55 seconds.
        float delay = m_bombDelay + 0.5f;
        m_bombDelay += 0.35f;
        return delay;
    });
}

void PuzzleSpecials::doKinchoki(int tag, int otherTag)
{
    storeFirstUse("kinchoki", m_seenKinchoki);
    BlockSprite* pot = m_board.block(tag);
    if (!pot) {
        return;
    }
    pot->setRemove(true);
    BlockSprite* partner = otherTag ? m_board.block(otherTag) : nullptr;
    if (partner && partner->getBlockType() == kBlockKinchoki) {
        partner->setRemove(true);
        doKinchokiAndKinchoki(tag, otherTag);
        return;
    }
    // Pig1 is only a filler when there is no partner; the tests further down check the partner as
    // well.
    kBlock partnerKind = partner ? partner->getBlockType() : kBlockPig1;
    bool turnsIntoSpecial = partner && (partnerKind == kBlockBomb || partnerKind == kBlockInoshishi);
    // With -1 no kind is taken: a partner that is neither plain, boar, bomb nor pot leaves only
    // the pot to be removed.
    long kind = -1;
    if (!partner || turnsIntoSpecial) {
        // Without a plain partner the pot draws its kind.
        lrand48();
        // The draw gives 0 up to the count less one, and is compared directly with block kinds, so
        // the plain kinds must be numbered from 0 without gaps.
        kind = lrand48() % m_host.blockKindCount();
    } else if (partnerKind < m_host.blockKindCount()) {
        kind = partnerKind;
    }
    m_host.playSound("shine03.mp3");
    if (kind >= 0) {
        for (PositionIndex c : PuzzleBoard::grid()) {
            BlockSprite* block = m_board.blockAt(c.x, c.y);
            if (!block || block->getBlockType() != kind) {
                continue;
            }
            if (turnsIntoSpecial) {
                block->setNextBlockType(partnerKind);
            } else {
                // A plain partner needs no flag of its own, as it matches the kind and is caught
                // by this loop.
                block->setRemove(true);
                m_host.addEffect(block, "Coin01.plist",
                                 engine::Point(block->getContentSize().width / 2, block->getContentSize().height / 2),
                                 PuzzleScene::kZEffect);
            }
        }
    }
    if (partnerKind == kBlockBomb && partner) {
        // No pass starts here, because the marked blocks must stay on the board until they turn.
        // With the further half second set on turning, the first one fires about a second after
        // the pot.
        m_host.sceneLayer()->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.5f), engine::CallFuncN::create(this, &PuzzleSpecials::changeBomb)));
    } else if (partnerKind == kBlockInoshishi && partner) {
        m_host.sceneLayer()->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.5f), engine::CallFuncN::create(this, &PuzzleSpecials::changeInoshishi)));
    } else {
        m_host.removeBlock(0);
    }
}

void PuzzleSpecials::doKinchokiAndKinchoki(int tag, int otherTag)
{
    if (BlockSprite* pot = m_board.block(tag)) {
        pot->setRemove(true);
    }
    if (BlockSprite* other = m_board.block(otherTag)) {
        other->setRemove(true);
    }
    auto modal = m_host.createModalLayer();
    engine::Node* background = m_host.popupParent();
    background->addChild(modal, kZPotShow, PuzzleScene::kTagPopup);
    engine::Size win = m_host.windowSize();
    engine::Point centre = background->convertToNodeSpace(engine::Point(win.width / 2, win.height / 2));
    // The two halos turn opposite ways. Their four seconds outlast the show, so they are still
    // moving when the layer is removed.
    for (float turn : {180.0f, -180.0f}) {
        auto halo = Widgets::picture("Ani_Gokou.png");
        halo->setPosition(centre);
        modal->addChild(halo, kZPotShow + 1);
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
                                            engine::CallFuncN::create(this, &PuzzleSpecials::doKinchokiCircleAfter)));
    m_host.playSound("chokichoki.mp3");
}

void PuzzleSpecials::doKinchokiCircleAfter(engine::Node* node)
{
    // The pot animation sits on the modal layer; both go.
    if (engine::Node* modal = node->getParent()) {
        modal->removeFromParent();
    }
    for (PositionIndex c : PuzzleBoard::grid()) {
        BlockSprite* block = m_board.blockAt(c.x, c.y);
        if (!block || block->isRemove()) {
            continue;
        }
        bool plain = block->getBlockType() < m_host.blockKindCount();
        // Specials are reserved here instead of flagged, so they stay on the board and fire later.
        // The vertical reason makes each boar among them run along its column.
        hitBlock(block, kRemoveVertical);
        if (plain) {
            m_host.addEffect(block, "Coin01.plist",
                             engine::Point(block->getContentSize().width / 2, block->getContentSize().height / 2),
                             PuzzleScene::kZEffect);
        }
    }
    m_host.removeBlock(0);
}
