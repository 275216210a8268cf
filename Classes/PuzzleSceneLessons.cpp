// The first-time lessons in the scene: the lesson box rising and leaving, its messages, the board it dims and lights,
// the arrow over the item bar, and play starting when it has gone.
#include <vector>

#include "Classes/BlockSprite.h"
#include "Classes/PuzzleLesson.h"
#include "Classes/PuzzleScene.h"
#include "Classes/StageInfo.h"
#include "Classes/Translation.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

// Runs a first-time lesson from the rising box to the start of play. The board is locked while the
// box is up; once it has risen, showTutorial puts up one message per call, lighting cells or
// pointing at the item bar on the way. When the messages run out, it undoes the lighting, records
// the lesson as taught and sends the box away. Play starts only after the box has left.
void PuzzleScene::setTutorialsEnabled(bool enabled) { PuzzleLesson::setEnabled(enabled); }

namespace {

// The tag lets the board's movement checks tell this endless blink from a real move.
engine::RefPtr<engine::Action> blinkForever()
{
    auto blink = engine::RepeatForever::create(engine::Blink::create(0.75f, 2));
    blink->setTag(PuzzleScene::kActionTagBlink);
    return blink;
}

} // namespace

PuzzleScene::kLesson PuzzleScene::tutorialLesson() const
{
    return PuzzleLesson::dueAt(m_stageInfo.get(), m_isEndless, m_items.isPresentGiven());
}

void PuzzleScene::showTutorialMessageBox()
{
    m_lesson.open(tutorialLesson());
    // With no lesson due, the board stays unlocked and no box appears.
    if (m_lesson.lesson() == kLessonNone) {
        return;
    }
    auto box = engine::Sprite::createWithSpriteFrameName("popupF.png");
    if (!box) {
        // Without the picture an empty sprite takes its place, so the lesson can still run and
        // reach the start of play.
        box = engine::Sprite::create();
    }
    float h = box->getContentSize().height;
    // The box is placed by its centre. With a height of 200 it starts at -100, just below the
    // screen, and comes to rest 200 under the middle.
    box->setPosition(m_background->convertToNodeSpace(engine::Point(m_winWidth / 2, -h / 2)));
    m_background->addChild(box.get(), kZTutorialBox, kTagTutorialBox);
    m_isBoardLocked = true;
    engine::Point rest = m_background->convertToNodeSpace(engine::Point(m_winWidth / 2, m_winHeight / 2 - h));
    box->runAction(
        engine::Sequence::create(engine::EaseBackOut::create(engine::MoveTo::create(0.2f, rest)),
                                 engine::CallFuncN::create(this, &PuzzleScene::showTutorialMessageBoxAfter)));
}

void PuzzleScene::showTutorialMessageBoxAfter(engine::Node* box)
{
    PuzzleLesson::fillBox(box, m_uiScale, this, engine::menu_selector(&PuzzleScene::menuBtnCB));
    m_lesson.begin();
    showTutorial();
}

// Does nothing unless a lesson is under way and the box has been filled with its text and menu.
void PuzzleScene::showTutorial()
{
    engine::Node* box = m_background->getChildByTag(kTagTutorialBox);
    engine::Node* menu = box ? box->getChildByTag(kTagTutorialArrowMenu) : nullptr;
    auto* text = box ? dynamic_cast<engine::Label*>(box->getChildByTag(kTagTutorialText)) : nullptr;
    if (m_lesson.step() == -1 || !menu || !text) {
        return;
    }
    menu->setVisible(false);
    kLesson lesson = m_lesson.lesson();
    // Read before nextMessage is called, so the tests for steps 1 and 2 below refer to the step as
    // it stood before that call.
    int step = m_lesson.step();
    PuzzleLesson::Highlight highlight;
    bool highlights = PuzzleLesson::highlightOf(lesson, highlight);
    if (const char* message = m_lesson.nextMessage(*m_stageInfo)) {
        text->setString(tr(message));
        // The arrow hidden above comes back after a second, which leaves time to read. The timer
        // keeps running until closeTutorial stops it.
        schedule(&PuzzleScene::showTutorialNextBtn, 1.0f);
        if (step == 2 && highlights) {
            highlightCells(highlight);
        }
        if (lesson == kLessonItems && step == 1) {
            showItemArrow();
        }
        return;
    }
    if (highlights) {
        // Undone before the lesson closes, so play does not begin on a darkened board.
        undoHighlight(highlight.pig);
    }
    PuzzleLesson::recordTaught(lesson);
    if (lesson == kLessonItems) {
        m_background->removeChildByTag(kTagItemArrow);
    }
    closeTutorial();
}

bool PuzzleScene::isItemLessonAwaitingTap() const
{
    return m_lesson.lesson() == kLessonItems && m_background->getChildByTag(kTagTutorialBox) &&
        m_lesson.isAtClosingStep();
}

void PuzzleScene::showTutorialNextBtn(float)
{
    engine::Node* box = m_background->getChildByTag(kTagTutorialBox);
    if (engine::Node* menu = box ? box->getChildByTag(kTagTutorialArrowMenu) : nullptr) {
        // A step of -1 keeps the arrow hidden if the timer fires outside a running lesson.
        menu->setVisible(m_lesson.step() != -1);
    }
}

// White leaves a block in its own colours and the grey darkens it. Only cells inside the stage's
// playing area are touched, and empty ones are skipped.
void PuzzleScene::highlightCells(const PuzzleLesson::Highlight& highlight)
{
    const std::vector<PositionIndex>& lit = highlight.lit;
    PositionIndex pig = highlight.pig;
    for (int x = m_board.xStart(); x < m_board.xEnd(); x++) {
        for (int y = m_board.yStart(); y < m_board.yEnd(); y++) {
            if (BlockSprite* block = blockAt(x, y)) {
                bool on = false;
                for (const PositionIndex& cell : lit) {
                    on = on || (cell.x == x && cell.y == y);
                }
                block->setColor(on ? engine::Color3B{255, 255, 255} : engine::Color3B{82, 82, 82});
            }
        }
    }
    BlockSprite* block = blockAt(pig.x, pig.y);
    if (!block) {
        return;
    }
    block->runAction(blinkForever());
    auto arrow = engine::Sprite::createWithSpriteFrameName(highlight.arrowFrame);
    if (arrow) {
        arrow->setScale(0.5f);
        engine::Size size = block->getContentSize();
        // The arrow is drawn at half size, so a quarter of its full height is half of what is
        // seen. A picture 40 high shows as 20, and its centre at -10 puts its edge against the
        // block.
        arrow->setPosition(highlight.arrowBelow
                               ? engine::Point(size.width / 2, -arrow->getContentSize().height / 4)
                               : engine::Point(size.width + arrow->getContentSize().width / 4, size.height / 2));
        block->addChild(arrow.get(), kZEffect, kTagPigArrow);
    }
}

// Clears the whole playing area instead of just the lit cells, so it needs only the pig's position
// from the highlight.
void PuzzleScene::undoHighlight(PositionIndex blinking)
{
    for (int x = m_board.xStart(); x < m_board.xEnd(); x++) {
        for (int y = m_board.yStart(); y < m_board.yEnd(); y++) {
            if (BlockSprite* block = blockAt(x, y)) {
                block->setColor(engine::Color3B{255, 255, 255});
                block->removeChildByTag(kTagPigArrow);
            }
        }
    }
    // The pig of the guided swap keeps blinking until the player touches the board; the hint then blinks its pair.
    if (BlockSprite* block = blockAt(blinking.x, blinking.y)) {
        startBlink(block);
    }
}

void PuzzleScene::showItemArrow()
{
    engine::Node* bar = m_background->getChildByTag(kTagItemMenu);
    auto arrow = engine::Sprite::createWithSpriteFrameName("arrow_down_select.png");
    if (!bar || !arrow) {
        return;
    }
    arrow->setScale(0.5f);
    arrow->setRotation(180);
    arrow->setPosition(engine::Point(bar->getPosition().x, bar->getPosition().y - 50 * m_uiScale));
    arrow->runAction(engine::RepeatForever::create(engine::Blink::create(0.75f, 2)));
    m_background->addChild(arrow.get(), 17, kTagItemArrow);
}

// The board is unlocked at once, while the box is still sliding out, but play waits for
// showTutorialMessageBoxGoneAfter.
void PuzzleScene::closeTutorial()
{
    m_lesson.close();
    unschedule(&PuzzleScene::showTutorialNextBtn);
    engine::Node* box = m_background->getChildByTag(kTagTutorialBox);
    if (engine::Node* menu = box ? box->getChildByTag(kTagTutorialArrowMenu) : nullptr) {
        menu->setVisible(false);
    }
    m_isBoardLocked = false;
    if (!box) {
        // With no box to animate, the last step is called directly; otherwise play would never
        // start.
        showTutorialMessageBoxGoneAfter(nullptr);
        return;
    }
    engine::Point out = m_background->convertToNodeSpace(engine::Point(m_winWidth / 2, -box->getContentSize().height));
    // Keeps the box's own x, so it leaves straight down.
    out.x = box->getPosition().x;
    box->runAction(
        engine::Sequence::create(engine::EaseBackIn::create(engine::MoveTo::create(0.5f, out)),
                                 engine::CallFuncN::create(this, &PuzzleScene::showTutorialMessageBoxGoneAfter)));
}

// Accepts null for a lesson that had no box. The lesson is finished before startPlay runs.
void PuzzleScene::showTutorialMessageBoxGoneAfter(engine::Node* box)
{
    if (box) {
        box->removeFromParentAndCleanup(true);
    }
    m_lesson.finish();
    startPlay();
}

// False when there is no stage or the lesson guides no swap; without a stage the four coordinates
// are left untouched.
bool PuzzleScene::getTutorialSwap(int& x1, int& y1, int& x2, int& y2) const
{
    return m_stageInfo && m_lesson.guidedSwap(m_stageInfo->getNo(), x1, y1, x2, y2);
}
