// The puzzle scene: creation, stage start, the heads-up pieces the board writes to and the state dump.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "Classes/AppPlatform.h"
#include "Classes/BlockSprite.h"
#include "Classes/GameColors.h"
#include "Classes/LifeClock.h"
#include "Classes/ModalLayer.h"
#include "Classes/PuzzleScene.h"
#include "Classes/SceneChange.h"
#include "Classes/StageInfo.h"
#include "Classes/Translation.h"
#include "Classes/Util.h"
#include "Classes/Widgets.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"

namespace {
constexpr int kZStageTitle = 21;
} // namespace

engine::RefPtr<engine::Scene> PuzzleScene::scene() { return sceneWithLayer<PuzzleScene>(); }

engine::RefPtr<engine::Scene> PuzzleScene::startedScene(bool endless, int kinds)
{
    auto scene = PuzzleScene::scene();
    for (const auto& child : scene->getChildren()) {
        if (auto* puzzle = dynamic_cast<PuzzleScene*>(child.get())) {
            puzzle->startGame(endless, kinds);
        }
    }
    return scene;
}

PuzzleScene* PuzzleScene::running()
{
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) {
        return nullptr;
    }
    for (const auto& child : scene->getChildren()) {
        if (auto* puzzle = dynamic_cast<PuzzleScene*>(child.get())) {
            return puzzle;
        }
    }
    return nullptr;
}

engine::RefPtr<PuzzleScene> PuzzleScene::create() { return createLayer<PuzzleScene>(); }

bool PuzzleScene::init()
{
    if (!engine::Layer::init()) {
        return false;
    }
    Util::setShowStoryMap(false);
    engine::Size win = engine::Director::getInstance()->getWinSize();
    m_winWidth = win.width;
    m_winHeight = win.height;
    m_uiScale = m_winWidth / 640 / 1.1f;
    setTouchEnabled(true);
    m_result = new PuzzleResultPopup(*this);
    m_gameOver = new PuzzleGameOverPopups(*this);
    m_noLife = new PuzzleNoLifePopup(*this);
    m_shuffle = new PuzzleShuffle(*this, m_board, m_turn);
    AppPlatform::hideAdView();
    return true;
}

void PuzzleScene::startGame(bool endless, int kinds)
{
    srand48(Util::getSystemCurrentTimeSec());
    std::string background;
    if (!endless) {
        LifeClock::spendStartLife();
        m_isEndless = false;
        m_stageNo = engine::UserDefault::getInstance()->getIntegerForKey("stage_no", 0);
        m_stageInfo = Util::getStageInfo(m_stageNo);
        if (!m_stageInfo) {
            engine::log("no stage %d", m_stageNo);
            m_stageInfo = StageInfo::create();
        }
        background =
            "bg" + std::to_string(m_stageInfo->getWorldNo()) + "_" + std::to_string(m_stageInfo->getAreaNo()) + ".png";
    } else {
        m_isEndless = true;
        m_stageInfo = StageInfo::create();
        m_stageInfo->setAreaNo(4);
        m_stageInfo->setStageKind(1);
        m_stageInfo->setBlockKind(kinds == 5 || kinds == 6 ? kinds : 4);
        background = "bg_tokoton.png";
    }
    auto bg = engine::Sprite::create(background);
    if (!bg) {
        bg = engine::Sprite::create();
        bg->setContentSize(engine::Size(m_winWidth, m_winHeight));
    }
    bg->setPosition(engine::Point(m_winWidth / 2, m_winHeight / 2));
    addChild(bg, 0, kTagBackground);
    m_background = bg;

    initForValues();
    if (m_stageInfo->getBlankCell()) {
        m_board.setBlankCells(
            Util::getBlankCellTag(m_stageInfo->getWorldNo(), m_stageInfo->getAreaNo(), m_stageInfo->getStageNo()));
    }
    createFrameLayer();
    placeBoardAboveScreen();
    setLimits();
    createHud();
    createPlayButtons();
    showBlock();
    setStageInit();
    if (Util::isSound()) {
        playMusic("game.mp3");
    }
    // Nothing on the board is touched before play starts.
    m_isMoving = true;
    scheduleOnce(&PuzzleScene::showStageTitle, 0.5f);
}

void PuzzleScene::placeBoardAboveScreen()
{
    engine::Size size = m_boardLayer->getContentSize();
    auto view = engine::ScrollView::create(size, m_boardLayer);
    // The board only clips: it never scrolls, and the pigs take the touches.
    view->setTouchEnabled(false);
    view->setDirection(engine::ScrollView::Direction::None);
    view->setBounceable(false);
    view->setClippingToBounds(true);
    engine::Size bg = m_background->getContentSize();
    view->setPosition(engine::Point((bg.width - size.width) / 2, (bg.height + m_winHeight) / 2));
    m_background->addChild(view, 2, kTagBoardView);
}

std::string PuzzleScene::goalSentence(int clearMethod, bool timed, bool endless)
{
    if (endless) {
        return tr("全猪玩个爽吧！");
    }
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

void PuzzleScene::showStageTitle(float)
{
    m_isMoving = true;
    engine::Sprite* frame = nullptr;
    auto card = createPopup("popupB.png", frame);
    engine::Size size = frame->getContentSize();
    float s = m_uiScale;

    auto goal = engine::Label::create(
        goalSentence(m_stageInfo->getClearMethod(), m_stageInfo->getTime() > 0, m_isEndless), "Helvetica-Bold", 25 * s);
    goal->setHorizontalAlignment(engine::TextAlignment::Center);
    goal->setColor(kCaptionBrown);
    goal->setPosition(engine::Point(size.width / 2, size.height - 90 * s - 50 * s));
    frame->addChild(goal.get());

    auto line = Widgets::picture("line2.png");
    float lineY = 150 * s;
    line->setPosition(engine::Point(size.width / 2, lineY));
    frame->addChild(line.get());

    addTargetScore(frame, line.get(), lineY, m_stageInfo->getMinScore(), s);

    card->setPosition(m_background->convertToNodeSpace(engine::Point(m_winWidth + size.width, m_winHeight / 2)));
    card->setTouchCB(this, &PuzzleScene::stageTitleGone);
    m_background->addChild(card.get(), kZStageTitle, kTagStageTitle);
    engine::Point centre = m_background->convertToNodeSpace(engine::Point(m_winWidth / 2, m_winHeight / 2));
    card->runAction(engine::Sequence::create(engine::EaseBackOut::create(engine::MoveTo::create(0.5f, centre)),
                                             engine::CallFuncN::create(this, &PuzzleScene::stageTitleShowAfter)));
}

void PuzzleScene::stageTitleShowAfter(engine::Node* node)
{
    node->runAction(engine::Sequence::create(engine::DelayTime::create(3.0f),
                                             engine::CallFuncN::create(this, &PuzzleScene::stageTitleGone)));
}

void PuzzleScene::stageTitleGone(engine::Node* node)
{
    // The wait and a touch both end here, and touches may come again while the card leaves.
    if (m_isTitleGone) {
        return;
    }
    m_isTitleGone = true;
    disablePopup(node);
    node->stopAllActions();
    float width = 0;
    for (const auto& child : node->getChildren()) {
        width = std::max(width, child->getContentSize().width);
    }
    engine::Point out = m_background->convertToNodeSpace(engine::Point(-width, m_winHeight / 2));
    node->runAction(engine::Sequence::create(engine::EaseBackIn::create(engine::MoveTo::create(0.5f, out)),
                                             engine::CallFuncN::create(this, &PuzzleScene::stageTitleGoneAfter)));
}

void PuzzleScene::stageTitleGoneAfter(engine::Node*)
{
    while (engine::Node* card = m_background->getChildByTag(kTagStageTitle)) {
        card->removeFromParentAndCleanup(true);
    }
    engine::Node* view = m_background->getChildByTag(kTagBoardView);
    float offset = m_winHeight <= 960 ? 80 * m_uiScale : 0;
    float y = m_background->getContentSize().height / 2 - m_boardLayer->getContentSize().height / 2 - offset;
    view->runAction(engine::Sequence::create(
        engine::EaseBackOut::create(engine::MoveTo::create(0.5f, engine::Point(view->getPosition().x, y))),
        engine::CallFuncN::create(this, &PuzzleScene::puzzleLayerShowAfter)));
}

void PuzzleScene::puzzleLayerShowAfter(engine::Node*)
{
    for (int x = m_board.xStart(); x < m_board.xEnd(); x++) {
        for (int y = m_board.yStart(); y < m_board.yEnd(); y++) {
            BlockSprite* block = blockAt(x, y);
            if (block && block->getOri()) {
                dropCage(block);
            }
        }
    }
    for (int x = m_board.xStart(); x < m_board.xEnd(); x++) {
        for (int y = m_board.yStart(); y < m_board.yEnd(); y++) {
            if (BlockSprite* block = blockAt(x, y)) {
                block->setVisible(true);
            }
        }
    }
    m_isMoving = false;
    if (isTutorialDue()) {
        showTutorialMessageBox(); // play starts when it closes
        return;
    }
    startPlay();
}

void PuzzleScene::dropCage(BlockSprite* block)
{
    auto cage = engine::Sprite::createWithSpriteFrameName("ori.png");
    if (!cage) {
        return;
    }
    engine::Point centre(block->getContentSize().width / 2, block->getContentSize().height / 2);
    cage->setPosition(engine::Point(centre.x, centre.y + cage->getContentSize().height / 2));
    block->addChild(cage.get(), kZEffect);
    cage->runAction(engine::Sequence::create(engine::MoveTo::create(0.2f, centre),
                                             engine::CallFuncN::create(this, &PuzzleScene::oriClosed)));
}

void PuzzleScene::oriClosed(engine::Node*) { playSound("jail-door-close.mp3"); }

void PuzzleScene::startPlay()
{
    m_isPlaying = true;
    if (isTimed()) {
        schedule(&PuzzleScene::countDown, 1.0f);
    }
    if (!m_items.empty()) {
        // Items confirmed during the lesson come first; the end of the last one starts the hint and checks the board.
        m_isMoving = true;
        showUseItemPopup(false);
        return;
    }
    schedule(&PuzzleScene::scanSameTypeBlockNextTimer, 1.0f);
    // A deal can leave no possible move; it is shuffled before the player finds every swap sliding back.
    if (!scanSameTypeBlockNext(false)) {
        showShuffleMessage();
    }
}

void PuzzleScene::setLimits()
{
    m_turn.setLimits(m_isEndless, m_stageInfo->getTime(), m_stageInfo->getMoveCount());
    m_turn.setThresholds(m_stageInfo->getMinScore(), m_stageInfo->getMiddleScore(), m_stageInfo->getMaxScore());
}

void PuzzleScene::createHud()
{
    // The endless mode never counts moves; its label keeps the counter's starting value.
    std::string moves = isTimed() ? "Free" : std::to_string(m_isEndless ? 0 : m_turn.remainMove());
    m_hud.build(m_background, m_uiScale,
                PuzzleHud::Start{m_stageInfo->getMinScore(), m_isEndless, isTimed(), moves, m_turn.score()});
    updateClockLabel();
}

void PuzzleScene::updateScoreLabel()
{
    m_hud.showScore(m_turn.score());
    drawScoreLine();
}

void PuzzleScene::playSound(const char* name) const
{
    if (Util::isSound()) {
        engine::AudioEngine::getInstance()->playEffect(name);
    }
}

void PuzzleScene::playMusic(const char* name) const
{
    engine::AudioEngine::getInstance()->playBackgroundMusic(name, true);
}

void PuzzleScene::addEffect(engine::Node* parent, const char* file, const engine::Point& at, int z)
{
    auto effect = engine::ParticleSystem::create(file);
    if (effect) {
        effect->setPosition(at);
        effect->setAutoRemoveOnFinish(true);
        parent->addChild(effect, z);
    }
}

void PuzzleScene::scheduleStep(engine::SEL_SCHEDULE step) { scheduleSelector(step, 0.05f); }

void PuzzleScene::unscheduleStep(engine::SEL_SCHEDULE step) { unscheduleSelector(step); }

bool PuzzleScene::dumpState(const std::string& path, const std::string& leadingFields) const
{
    std::string json = "{" + leadingFields + "\"stage\": " + std::to_string(m_stageInfo ? m_stageInfo->getNo() : 0) +
        ", \"score\": " + std::to_string(m_turn.score()) + ", \"remainMove\": " + std::to_string(m_turn.remainMove()) +
        ", \"board\": [";
    for (int x = 0; x < PuzzleBoard::kSize; x++) {
        json += x ? ", [" : "[";
        for (int y = 0; y < PuzzleBoard::kSize; y++) {
            BlockSprite* block = m_board.isEmpty(x, y) ? nullptr : blockAt(x, y);
            int value = m_board.isEmpty(x, y) ? -1 : (block ? block->getBlockType() : -1);
            json += (y ? ", " : "") + std::to_string(value);
        }
        json += "]";
    }
    json += "]";
    if (m_keys.isShown()) {
        json += ", \"cursor\": [" + std::to_string(m_keys.cursorX()) + ", " + std::to_string(m_keys.cursorY()) + "]";
    }
    json += "}\n";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << json;
    return static_cast<bool>(out.flush());
}
