// The shuffle of a stuck board: the message sliding through, the movable pigs dealt anew, the cascade after it.
#include "Classes/PuzzleShuffle.h"

#include <cstdlib>
#include <vector>

#include "Classes/BlockSprite.h"
#include "Classes/GameColors.h"
#include "Classes/ModalLayer.h"
#include "Classes/Popup.h"
#include "Classes/PuzzleBoard.h"
#include "Classes/PuzzleTurn.h"
#include "Classes/Translation.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

// Deals the movable pigs of a stuck board anew. The message waits until no block moves and none is
// left to remove, then slides in, rests a second and slides out through a chain of action
// callbacks. After that shuffle hands the tags round and starts the moves, and shuffleMoveAfter
// polls until the pigs have landed, then scans for lines and starts removal. The host's shuffling
// flag stays up from the message to the landing and turns away a second message in between.
void PuzzleShuffle::showShuffleMessage()
{
    if (m_host.isBlockMoving()) {
        // Books a single retry, and each retry comes back to this test until the blocks stand
        // still.
        m_host.sceneLayer()->scheduleOnce([this](float dt) { showShuffleMessageLater(dt); }, "showShuffleMessageLater",
                                          0.05f);
        return;
    }
    if (m_host.isRemoveBlocks()) {
        m_host.removeBlock(0);
        return;
    }
    if (m_host.isShuffling()) {
        return;
    }
    m_host.setShuffling(true);
    m_turn.countShuffle();
    auto message = m_host.createModalLayer();
    auto frame = engine::Sprite::createWithSpriteFrameName("popupF.png");
    if (!frame) {
        // The callbacks that lead to shuffle hang on this frame, so an empty sprite keeps the
        // chain going when the picture is missing.
        frame = engine::Sprite::create();
    }
    message->addChild(frame);
    auto text =
        engine::Label::create(tr("没有可以移动的猪了\n要洗牌了哦！"), "Helvetica-Bold", 25 * m_host.popupScale());
    text->setHorizontalAlignment(engine::TextAlignment::Center);
    // Brown like every caption: white would vanish on the cream frame.
    text->setColor(GameColors::kCaption);
    text->setPosition(engine::Point(frame->getContentSize().width / 2, frame->getContentSize().height / 2));
    frame->addChild(text);
    Popup::fitFrame(frame.get());
    engine::Node* background = m_host.popupParent();
    engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Point centre = background->convertToNodeSpace(engine::Point(win.width / 2, win.height / 2));
    engine::Point right =
        background->convertToNodeSpace(engine::Point(win.width + frame->getContentSize().width, win.height / 2));
    frame->setPosition(engine::Point(right.x, centre.y));
    background->addChild(message, kZShuffleMessage, kTagShuffleMessage);
    frame->runAction(
        engine::Sequence::create(engine::EaseBackOut::create(engine::MoveTo::create(0.5f, centre)),
                                 engine::CallFuncN::create(this, &PuzzleShuffle::shuffleMessageShowAfter)));
}

void PuzzleShuffle::showShuffleMessageLater(float) { showShuffleMessage(); }

void PuzzleShuffle::shuffleMessageShowAfter(engine::Node* node)
{
    node->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                             engine::CallFuncN::create(this, &PuzzleShuffle::shuffleMessageGone)));
}

void PuzzleShuffle::shuffleMessageGone(engine::Node* node)
{
    engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Point left =
        m_host.popupParent()->convertToNodeSpace(engine::Point(-node->getContentSize().width, win.height / 2));
    // Keeps the frame's present height, so it slides out level.
    left.y = node->getPosition().y;
    node->runAction(engine::Sequence::create(engine::EaseBackIn::create(engine::MoveTo::create(0.5f, left)),
                                             engine::CallFuncN::create(this, &PuzzleShuffle::shuffleMessageGoneAfter)));
}

void PuzzleShuffle::shuffleMessageGoneAfter(engine::Node*)
{
    // The callback's node is only the frame; the tag reaches the modal layer that holds it.
    m_host.popupParent()->removeChildByTag(kTagShuffleMessage);
    shuffle();
}

// Blocks that fail this test keep their tag and their cell.
bool PuzzleShuffle::isShuffled(const BlockSprite* block)
{
    return block && block->getBlockType() < kBlockKinchoki && !block->getOri() && !block->getOldpig();
}

void PuzzleShuffle::shuffle()
{
    std::vector<int> tags;
    std::vector<BlockSprite*> blocks;
    for (PositionIndex cell : m_board.cells()) {
        BlockSprite* block = m_board.blockAt(cell.x, cell.y);
        if (isShuffled(block)) {
            tags.push_back(block->getTag());
            blocks.push_back(block);
        }
    }
    for (BlockSprite* block : blocks) {
        // Each tag drawn is erased, so no two pigs get the same cell. Tags and pigs shrink in
        // step: with three pigs the modulus is 3, 2 and then 1, never 0.
        size_t r = static_cast<size_t>(lrand48()) % tags.size();
        block->setTag(tags[r]);
        tags.erase(tags.begin() + static_cast<long>(r));
        PositionIndex p = PuzzleBoard::cellOfTag(block->getTag());
        block->runAction(engine::MoveTo::create(0.5f, m_host.getPosition(p.x, p.y)));
    }
    m_host.sceneLayer()->schedule([this](float dt) { shuffleMoveAfter(dt); }, "shuffleMoveAfter", 0.05f);
}

void PuzzleShuffle::shuffleMoveAfter(float)
{
    if (m_host.isBlockMoving()) {
        return;
    }
    // Without this the poll would scan and remove again every 0.05 s.
    m_host.sceneLayer()->unschedule("shuffleMoveAfter");
    m_host.setShuffling(false);
    // A new line clears the shuffle count; otherwise it stands and brings continuePlay nearer to
    // its limit.
    if (m_host.scanSameTypeBlock()) {
        m_turn.resetShuffles();
    }
    m_host.removeBlock(0);
}
