// The stage introduction: the title card sliding through with the goal and the target, the board sliding down, the
// cages dropping onto their pigs, then the lesson or play.
#include "Classes/PuzzleStageIntro.h"

#include <algorithm>
#include <string>

#include "Classes/BlockSprite.h"
#include "Classes/GameColors.h"
#include "Classes/ModalLayer.h"
#include "Classes/PuzzleBoard.h"
#include "Classes/PuzzleScene.h"
#include "Classes/StageInfo.h"
#include "Classes/Translation.h"
#include "Classes/Widgets.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"

// Picks the goal text and plays a stage's opening as a chain in which each action's callback
// starts the next part. The title card slides in, waits, and leaves to the left; then the board
// slides down, the cages drop, and the tutorial or play begins. The board is held still from the
// first step until it has arrived. The wait and a touch on the card share one exit, guarded by a
// flag that is never cleared, so one object plays the title through once.
std::string PuzzleStageIntro::goalSentence(int clearMethod, bool timed, bool endless)
{
    if (endless) {
        return tr("全猪玩个爽吧！");
    }
    // A clear method without a case of its own asks only for the target score.
    switch (clearMethod) {
    case kClearMethodDelPig:
        return timed ? tr("时间内消除指定数量的猪吧\n时间内通过目标分数吧") : tr("消除指定数量的猪吧\n通过目标分数吧");
    case kClearMethodFence:
        return timed ? tr("时间内消除全部的栅栏吧\n时间内通过目标分数吧") : tr("消除全部的栅栏吧\n通过目标分数吧");
    case kClearMethodOri:
        return timed ? tr("时间内放出笼子里的猪\n时间内通过目标分数吧") : tr("放出笼子里的猪\n通过目标分数吧");
    default:
        return timed ? tr("时间内通过目标分数吧") : tr("通过目标分数吧");
    }
}

namespace {
const engine::Color3B& kCaptionBrown = GameColors::kCaption;
const engine::Color3B& kTargetRed = GameColors::kWarning;

// Under the title card's line: the flag, then the caption with the target under it, the pair centred on the frame.
void addTargetScore(engine::Node* frame, engine::Node* line, float lineY, int minScore, float s)
{
    engine::Size size = frame->getContentSize();
    auto flag = Widgets::picture("flag_green.png");
    auto caption = engine::Label::create(tr("目标分数"), "Helvetica", 40 * s);
    caption->setColor(kCaptionBrown);
    auto target = engine::Label::create(std::to_string(minScore), "Helvetica-Bold", 40 * s);
    target->setColor(kTargetRed);
    // Caption and target share one centre x, so the wider of the two sets the row's width. With a
    // frame 600 wide, a flag of 80, text of 160 and s at 1, the row is 270 and left is 165; the
    // flag centres at 205 and the text at 355, leaving 165 free on the right too.
    float textWidth = std::max(caption->getContentSize().width, target->getContentSize().width);
    float rowWidth = flag->getContentSize().width + 30 * s + textWidth;
    float left = (size.width - rowWidth) / 2;
    float captionY = lineY - line->getContentSize().height / 2 - 10 * s - caption->getContentSize().height / 2;
    float targetY = captionY - caption->getContentSize().height / 2 - target->getContentSize().height / 2;
    flag->setPosition(engine::Point(left + flag->getContentSize().width / 2, (captionY + targetY) / 2));
    float textX = left + flag->getContentSize().width + 30 * s + textWidth / 2;
    caption->setPosition(engine::Point(textX, captionY));
    target->setPosition(engine::Point(textX, targetY));
    frame->addChild(flag.get());
    frame->addChild(caption.get());
    frame->addChild(target.get());
}

} // namespace

void PuzzleStageIntro::showStageTitle(float)
{
    // Stays set through the whole introduction; puzzleLayerShowAfter clears it once the board is
    // in place.
    m_host.setBoardMoving(true);
    engine::Sprite* frame = nullptr;
    // createPopup fills frame through its reference parameter, and all the layout below is
    // measured from that frame's size.
    auto card = m_host.createPopup("popupB.png", frame, -1);
    engine::Size size = frame->getContentSize();
    float s = m_host.popupScale();
    const StageInfo& stage = m_host.playedStage();
    engine::Node* background = m_host.popupParent();
    engine::Size win = engine::Director::getInstance()->getWinSize();

    // A time of 0 means the stage has no time limit, which selects the untimed wording.
    auto goal = engine::Label::create(goalSentence(stage.getClearMethod(), stage.getTime() > 0, m_host.isEndless()),
                                      "Helvetica-Bold", 25 * s);
    goal->setHorizontalAlignment(engine::TextAlignment::Center);
    goal->setColor(kCaptionBrown);
    goal->setPosition(engine::Point(size.width / 2, size.height - 90 * s - 50 * s));
    frame->addChild(goal.get());

    auto line = Widgets::picture("line2.png");
    float lineY = 150 * s;
    line->setPosition(engine::Point(size.width / 2, lineY));
    frame->addChild(line.get());

    addTargetScore(frame, line.get(), lineY, stage.getMinScore(), s);

    // This replaces the popup's usual waiting place above the screen. A window 640 wide and a
    // frame 600 wide start the card at x 1240, fully off the right edge.
    card->setPosition(background->convertToNodeSpace(engine::Point(win.width + size.width, win.height / 2)));
    // The callback is the same one the wait ends in, so a touch merely brings the exit forward.
    card->setTouchCB(this, &PuzzleStageIntro::stageTitleGone);
    background->addChild(card.get(), kZStageTitle, kTagStageTitle);
    engine::Point centre = background->convertToNodeSpace(engine::Point(win.width / 2, win.height / 2));
    card->runAction(engine::Sequence::create(engine::EaseBackOut::create(engine::MoveTo::create(0.5f, centre)),
                                             engine::CallFuncN::create(this, &PuzzleStageIntro::stageTitleShowAfter)));
}

void PuzzleStageIntro::stageTitleShowAfter(engine::Node* node)
{
    // The wait is an action of the card, which lets stageTitleGone cancel it along with everything
    // else running there.
    node->runAction(engine::Sequence::create(engine::DelayTime::create(3.0f),
                                             engine::CallFuncN::create(this, &PuzzleStageIntro::stageTitleGone)));
}

void PuzzleStageIntro::stageTitleGone(engine::Node* node)
{
    // The wait and a touch both end here, and touches may come again while the card leaves.
    if (m_isTitleGone) {
        return;
    }
    m_isTitleGone = true;
    PuzzleScene::disablePopup(node);
    // This ends a slide-in or wait that is still running. It has to come before the exit action is
    // started, or it would stop that as well.
    node->stopAllActions();
    // The widest child decides how far out the card must go: 600 gives an exit x of -600. Without
    // children the width stays 0.
    float width = 0;
    for (const auto& child : node->getChildren()) {
        width = std::max(width, child->getContentSize().width);
    }
    engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Point out = m_host.popupParent()->convertToNodeSpace(engine::Point(-width, win.height / 2));
    node->runAction(engine::Sequence::create(engine::EaseBackIn::create(engine::MoveTo::create(0.5f, out)),
                                             engine::CallFuncN::create(this, &PuzzleStageIntro::stageTitleGoneAfter)));
}

void PuzzleStageIntro::stageTitleGoneAfter(engine::Node*)
{
    engine::Node* background = m_host.popupParent();
    // The card is looked up by its tag rather than taken from the parameter, and the loop goes on
    // until no child with that tag remains.
    while (engine::Node* card = background->getChildByTag(kTagStageTitle)) {
        card->removeFromParentAndCleanup(true);
    }
    engine::Node* view = background->getChildByTag(PuzzleScene::kTagBoardView);
    // Windows up to 960 high place the board lower by 80 design units. With a background 960 high,
    // a board 700 high and scale 1, y is 480 - 350 - 80 = 50; in a taller window the same sizes
    // give 130.
    float offset = engine::Director::getInstance()->getWinSize().height <= 960 ? 80 * m_host.popupScale() : 0;
    float y = background->getContentSize().height / 2 - m_host.getBoardLayer()->getContentSize().height / 2 - offset;
    view->runAction(engine::Sequence::create(
        engine::EaseBackOut::create(engine::MoveTo::create(0.5f, engine::Point(view->getPosition().x, y))),
        engine::CallFuncN::create(this, &PuzzleStageIntro::puzzleLayerShowAfter)));
}

void PuzzleStageIntro::puzzleLayerShowAfter(engine::Node*)
{
    // All cages are attached in this first pass, before the second pass makes the blocks visible.
    // A cage is a child of its block and so is shown together with it.
    for (PositionIndex cell : m_board.cells()) {
        BlockSprite* block = m_board.blockAt(cell.x, cell.y);
        if (block && block->getOri()) {
            dropCage(block);
        }
    }
    for (PositionIndex cell : m_board.cells()) {
        if (BlockSprite* block = m_board.blockAt(cell.x, cell.y)) {
            block->setVisible(true);
        }
    }
    // The board is released before the branch, so both the tutorial and play begin with it free.
    m_host.setBoardMoving(false);
    if (m_host.isTutorialDue()) {
        m_host.showTutorialMessageBox(); // play starts when it closes
        return;
    }
    m_host.startPlay();
}

void PuzzleStageIntro::dropCage(BlockSprite* block)
{
    // If the picture's frame is not found, the cage is left out, and its closing sound with it.
    auto cage = engine::Sprite::createWithSpriteFrameName("ori.png");
    if (!cage) {
        return;
    }
    engine::Point centre(block->getContentSize().width / 2, block->getContentSize().height / 2);
    // The cage starts half its own height above the block's centre: in a block 80 by 80, a cage 80
    // high falls from (40, 80) to (40, 40).
    cage->setPosition(engine::Point(centre.x, centre.y + cage->getContentSize().height / 2));
    block->addChild(cage.get(), PuzzleScene::kZEffect);
    cage->runAction(engine::Sequence::create(engine::MoveTo::create(0.2f, centre),
                                             engine::CallFuncN::create(this, &PuzzleStageIntro::oriClosed)));
}

// Called once for each dropped cage, so three cages ask for the sound three times.
void PuzzleStageIntro::oriClosed(engine::Node*) { m_host.playSound("jail-door-close.mp3"); }
