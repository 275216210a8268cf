// The puzzle scene: creation, stage start and play start, the heads-up pieces the board writes to and the state dump.
#include <cstdlib>
#include <fstream>

#include "Classes/AppPlatform.h"
#include "Classes/BlockSprite.h"
#include "Classes/LifeClock.h"
#include "Classes/PuzzleScene.h"
#include "Classes/SceneChange.h"
#include "Classes/StageInfo.h"
#include "Classes/Util.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"

// Creates the puzzle scene and takes it from an empty layer to the start of play. init() measures
// the window and makes the helper objects; startGame() picks the stage or the endless rules and
// lays out the background, board, display and blocks. m_isMoving then holds the board while the
// title is scheduled, and startPlay() starts the clock and either the waiting items or the hint
// timer. The remaining methods refresh the display, play sounds and effects, and write the state
// out as JSON.
engine::RefPtr<engine::Scene> PuzzleScene::scene() { return sceneWithLayer<PuzzleScene>(); }

engine::RefPtr<engine::Scene> PuzzleScene::startedScene(bool endless, int kinds)
{
    auto scene = PuzzleScene::scene();
    // The factory returns a plain scene, so the puzzle layer is found among its children by type.
    // The game is set up before the caller receives the scene.
    for (const auto& child : scene->getChildren()) {
        if (auto* puzzle = dynamic_cast<PuzzleScene*>(child.get())) {
            puzzle->startGame(endless, kinds);
        }
    }
    return scene;
}

// Null when no scene is running or the running one holds no puzzle layer, so callers must test it.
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
    // Sizes are drawn for a width of 704, which gives 1; a window 640 wide gives about 0.91.
    m_uiScale = m_winWidth / 640 / 1.1f;
    setTouchEnabled(true);
    m_result = new PuzzleResultPopup(*this);
    m_gameOver = new PuzzleGameOverPopups(*this);
    m_noLife = new PuzzleNoLifePopup(*this);
    m_shuffle = new PuzzleShuffle(*this, m_board, m_turn);
    m_intro = new PuzzleStageIntro(*this, m_board);
    m_banner = new PuzzleStageBanner(*this);
    m_clearBonus = new PuzzleClearBonus(*this, m_board, m_turn);
    m_swap = new PuzzleSwap(*this, m_board);
    AppPlatform::hideAdView();
    return true;
}

void PuzzleScene::startGame(bool endless, int kinds)
{
    // The seed has a resolution of one second, so two starts within the same second get the same
    // random sequence.
    srand48(Util::getSystemCurrentTimeSec());
    std::string background;
    if (!endless) {
        LifeClock::spendStartLife();
        m_isEndless = false;
        m_stageNo = engine::UserDefault::getInstance()->getIntegerForKey("stage_no", 0);
        m_stageInfo = Util::getStageInfo(m_stageNo);
        // An unknown stage number gets a blank stage instead of null, since the steps below use
        // m_stageInfo without testing it.
        if (!m_stageInfo) {
            engine::log("no stage %d", m_stageNo);
            m_stageInfo = StageInfo::create();
        }
        // World 2, area 3 gives bg2_3.png.
        background =
            "bg" + std::to_string(m_stageInfo->getWorldNo()) + "_" + std::to_string(m_stageInfo->getAreaNo()) + ".png";
    } else {
        m_isEndless = true;
        m_stageInfo = StageInfo::create();
        m_stageInfo->setAreaNo(4);
        m_stageInfo->setStageKind(1);
        // Only 5 and 6 are taken as given; anything else, 0 or 7 for example, becomes 4.
        m_stageInfo->setBlockKind(kinds == 5 || kinds == 6 ? kinds : 4);
        background = "bg_tokoton.png";
    }
    auto bg = engine::Sprite::create(background);
    // A missing picture is replaced by an empty sprite of the window's size, because the board is
    // placed from the background's content size.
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
    // Must come before createHud(), which reads the remaining moves and the score from m_turn.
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
    // The view's lower edge lies on the window's top edge, so the board starts just out of sight:
    // a background 1200 high and a window 1000 high give a y of 1100. In x it is centred.
    view->setPosition(engine::Point((bg.width - size.width) / 2, (bg.height + m_winHeight) / 2));
    m_background->addChild(view, 2, kTagBoardView);
}

void PuzzleScene::startPlay()
{
    m_isPlaying = true;
    // Comes before the early return below, so the clock of a timed stage runs in both cases.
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
    // Comes after build(), which creates the display that this writes to.
    updateClockLabel();
}

void PuzzleScene::updateScoreLabel()
{
    // Number and score line are refreshed together so that they cannot show different scores.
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
    // The track loops. Unlike playSound(), this does not ask for the sound setting; startGame()
    // asks before it calls.
    engine::AudioEngine::getInstance()->playBackgroundMusic(name, true);
}

void PuzzleScene::addEffect(engine::Node* parent, const char* file, const engine::Point& at, int z)
{
    auto effect = engine::ParticleSystem::create(file);
    // An effect that cannot be loaded is skipped silently. One that loads removes itself when it
    // finishes, so callers keep no pointer to it.
    if (effect) {
        effect->setPosition(at);
        effect->setAutoRemoveOnFinish(true);
        parent->addChild(effect, z);
    }
}

bool PuzzleScene::dumpState(const std::string& path, const std::string& leadingFields) const
{
    // leadingFields goes in as it is, so it must be empty or hold complete JSON fields ending in a
    // comma, such as "turn": 3, with its quotes.
    std::string json = "{" + leadingFields + "\"stage\": " + std::to_string(m_stageInfo ? m_stageInfo->getNo() : 0) +
        ", \"score\": " + std::to_string(m_turn.score()) + ", \"remainMove\": " + std::to_string(m_turn.remainMove()) +
        ", \"board\": [";
    // The outer array runs over x and the inner one over y, so each inner array is a column of the
    // board.
    for (int x = 0; x < PuzzleBoard::kSize; x++) {
        json += x ? ", [" : "[";
        for (int y = 0; y < PuzzleBoard::kSize; y++) {
            BlockSprite* block = m_board.isEmpty(x, y) ? nullptr : blockAt(x, y);
            // -1 stands both for an empty cell and for one that has no block sprite at the moment.
            int value = m_board.isEmpty(x, y) ? -1 : (block ? block->getBlockType() : -1);
            json += (y ? ", " : "") + std::to_string(value);
        }
        json += "]";
    }
    json += "]";
    // The cursor field is written only while the cursor is shown, so a reader must accept its
    // absence.
    if (m_keys.isShown()) {
        json += ", \"cursor\": [" + std::to_string(m_keys.cursorX()) + ", " + std::to_string(m_keys.cursorY()) + "]";
    }
    json += "}\n";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << json;
    // Flushing before the test makes a failed write count as well as a file that could not be
    // opened.
    return static_cast<bool>(out.flush());
}
