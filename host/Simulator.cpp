// One simulated play runs frame by frame exactly as the headless host runs a --script: the same first frame of no
// time, the same 1/60 s steps, touches fed from parsed script lines before each frame's timers. So the trace it
// writes, played back with the same clock, makes the same game.
#include "host/Simulator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>

#include "Classes/PuzzleScene.h"
#include "Classes/StageInfo.h"
#include "Classes/Util.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "engine/TouchDispatcher.h"
#include "engine/UserDefault.h"
#include "host/InputScript.h"
#include "host/SceneProbe.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kDragSeconds = 0.1;

// A fresh player has seen nothing yet: no special, no lesson, no starter gift. A play must not learn from the one
// before it, and its trace must replay the same on a fresh data directory.
void forgetFirstUses()
{
    auto* store = engine::UserDefault::getInstance();
    for (const char* key :
         {"inoshishi", "bom", "kinchoki", "ori", "delpig", "unchi", "infl", "fence", "oldpig", "isItemPresent"}) {
        if (store->getBoolForKey(key, false)) {
            store->setBoolForKey(key, false);
        }
    }
}

void feedTouch(int id, engine::Point pixel, InputScript::Step::Kind phase)
{
    engine::Point at = engine::Director::getInstance()->convertToGL(pixel);
    engine::TouchDispatcher* touches = engine::TouchDispatcher::getInstance();
    if (phase == InputScript::Step::Kind::Down) {
        touches->touchBegan(id, at);
    } else if (phase == InputScript::Step::Kind::Move) {
        touches->touchMoved(id, at);
    } else {
        touches->touchEnded(id, at);
    }
}

// Script times are written just below the frame time they fall due in, so the replay's summed frame times meet them
// in the same frame.
std::string scriptTime(int64_t frame)
{
    return std::to_string(std::max(0.0, std::floor((double(frame) * kFrame - 5e-7) * 1e6) / 1e6));
}

// The window pixel of a cell's centre.
engine::Point cellPixel(PuzzleScene& puzzle, int x, int y)
{
    engine::Point world = puzzle.getBoardLayer()->convertToWorldSpace(puzzle.getPosition(x, y));
    engine::Point pixel = engine::Director::getInstance()->convertToUI(world);
    return engine::Point(std::round(pixel.x), std::round(pixel.y));
}

// Tracks one play: its end, what it spent, its shuffles, and the moves that remain to be fed.
class Play {
public:
    Play(int stage, StagePlayer& player, const Simulator::Settings& settings)
        : player_(player), settings_(settings), info_(Util::getStageInfo(stage))
    {
    }

    // The state before the frame's timers run: answer a popup or pick a move when the stage waits for one, then feed
    // what is due.
    void beforeFrame(int64_t frame, PuzzleScene* puzzle)
    {
        double now = double(frame) * kFrame;
        if (puzzle && (!drag_ || drag_->finished()) && !ended_) {
            if (int tag = popupAnswer(*puzzle); tag != 0) {
                startTap(frame, tag);
            } else if (isWaitingForMove(*puzzle)) {
                startDrag(frame, *puzzle);
            }
        }
        if (drag_) {
            drag_->playDue(now, actions_);
        }
    }

    // The state after the frame: shuffles and the stage's end, read off the popups a player would see.
    void afterFrame(int64_t frame, PuzzleScene* puzzle)
    {
        if (!puzzle || ended_) {
            return;
        }
        bool shuffling = puzzle->isShuffling();
        result_.shuffles += shuffling && !wasShuffling_;
        wasShuffling_ = shuffling;
        bool offer = onScreen(PuzzleScene::kTagContinueNo);
        bool gameOver = onScreen(PuzzleScene::kTagRetryYes);
        if (!spentCaptured_ && (puzzle->isCleared() || puzzle->isGameOver() || offer || gameOver)) {
            captureSpent(*puzzle);
        }
        if (onScreen(PuzzleScene::kTagResultOk)) {
            result_.cleared = true;
            end(frame, *puzzle);
            return;
        }
        if (!gameOver) {
            return;
        }
        switch (puzzle->getGameOverReason()) {
        case PuzzleScene::kGameOverTimeUp:
            result_.over = PlayResult::Over::TimeUp;
            break;
        case PuzzleScene::kGameOverNoPossibleMove:
            result_.over = PlayResult::Over::NoPossibleMove;
            break;
        default:
            result_.over = PlayResult::Over::NoMove;
            break;
        }
        end(frame, *puzzle);
    }

    bool ended() const { return ended_; }
    int64_t endFrame() const { return endFrame_; }
    PlayResult& result() { return result_; }
    const std::vector<std::string>& scriptLines() const { return lines_; }

private:
    bool isWaitingForMove(PuzzleScene& puzzle) const
    {
        if (puzzle.isCleared() || puzzle.isGameOver() || puzzle.isShuffling() || !puzzle.isBoardIdle()) {
            return false;
        }
        engine::Node* background = puzzle.getChildByTag(PuzzleScene::kTagBackground);
        if (!background || background->getChildByTag(PuzzleScene::kTagPopup)) {
            return false;
        }
        // The board drops into its place when play starts; before that its cells are off the window.
        engine::Point corner = cellPixel(puzzle, puzzle.getXStart(), puzzle.getYEnd() - 1);
        return corner.x >= 0 && corner.y >= 0 && corner.x < settings_.windowWidth && corner.y < settings_.windowHeight;
    }

    static bool onScreen(int tag) { return SceneProbe::topmostWithTag(SceneProbe::currentScene(), tag) != nullptr; }

    // The button a player presses now on an open popup, 0 for none: the continue offer is declined (nothing scores
    // after it) and a tutorial is read through.
    int popupAnswer(PuzzleScene& puzzle)
    {
        engine::Node* background = puzzle.getChildByTag(PuzzleScene::kTagBackground);
        if (!background) {
            return 0;
        }
        // A popup is answered once it has arrived: while it slides in its buttons are not where they end up.
        engine::Node* popup = background->getChildByTag(PuzzleScene::kTagPopup);
        if (popup && popup->numberOfRunningActions() == 0 && onScreen(PuzzleScene::kTagContinueNo) && !declined_) {
            declined_ = true;
            return PuzzleScene::kTagContinueNo;
        }
        // Each press of the box's arrow shows the next message; the last one closes the box.
        engine::Node* box = background->getChildByTag(PuzzleScene::kTagTutorialBox);
        if (box && box->numberOfRunningActions() == 0 && onScreen(PuzzleScene::kTagTutorialNext)) {
            return PuzzleScene::kTagTutorialNext;
        }
        return 0;
    }

    void startTap(int64_t frame, int tag)
    {
        std::string line = scriptTime(frame) + " tap " + std::to_string(tag);
        std::string error;
        drag_ = InputScript::parse(line, error);
        lines_.push_back(line);
    }

    void startDrag(int64_t frame, PuzzleScene& puzzle)
    {
        // After a lesson the board takes only its guided swap.
        StagePlayer::Move guided{};
        std::optional<StagePlayer::Move> move = puzzle.getTutorialSwap(guided.x1, guided.y1, guided.x2, guided.y2)
            ? std::optional<StagePlayer::Move>(guided)
            : player_.choose(puzzle);
        if (!move) {
            return;
        }
        engine::Point from = cellPixel(puzzle, move->x1, move->y1);
        engine::Point to = cellPixel(puzzle, move->x2, move->y2);
        char line[160];
        std::snprintf(line, sizeof line, "%s drag %.0f %.0f %.0f %.0f %.1f", scriptTime(frame).c_str(), from.x, from.y,
                      to.x, to.y, kDragSeconds);
        std::string error;
        drag_ = InputScript::parse(line, error);
        lines_.push_back(line);
    }

    void captureSpent(PuzzleScene& puzzle)
    {
        spentCaptured_ = true;
        if (info_ && info_->getTime() >= 1) {
            result_.movesUsed = info_->getTime() - puzzle.getRemainTime();
        } else if (info_) {
            result_.movesUsed = info_->getMoveCount() - std::max(puzzle.getRemainMove(), 0);
        }
    }

    void end(int64_t frame, PuzzleScene& puzzle)
    {
        ended_ = true;
        endFrame_ = frame;
        result_.score = puzzle.getScore();
        result_.seconds = double(frame + 1) * kFrame;
    }

    StagePlayer& player_;
    const Simulator::Settings& settings_;
    engine::RefPtr<StageInfo> info_;
    std::optional<InputScript> drag_;
    InputScript::Actions actions_ = [] {
        InputScript::Actions a;
        a.touch = feedTouch;
        a.locate = [](int tag) -> std::optional<engine::Point> {
            engine::Node* node = SceneProbe::topmostWithTag(SceneProbe::currentScene(), tag);
            if (!node) {
                return std::nullopt;
            }
            return engine::Director::getInstance()->convertToUI(SceneProbe::centreInWorld(node));
        };
        return a;
    }();
    std::vector<std::string> lines_;
    PlayResult result_;
    bool ended_ = false;
    bool wasShuffling_ = false;
    bool spentCaptured_ = false;
    bool declined_ = false;
    int64_t endFrame_ = 0;
};

void writeTrace(const std::string& path, int stage, int64_t clock, const Play& play)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "# stage " << stage << " from clock " << clock << ": grumbo --headless --stage " << stage << " --clock "
        << clock << " --script " << path << "\n";
    for (const std::string& line : play.scriptLines()) {
        out << line << "\n";
    }
    // The board as the play left it, one frame after its end.
    out << scriptTime(play.endFrame() + 1) << " dump " << path << ".end.json\n";
}

const char* overName(PlayResult::Over over)
{
    switch (over) {
    case PlayResult::Over::None:
        return "";
    case PlayResult::Over::NoMove:
        return "no_move";
    case PlayResult::Over::TimeUp:
        return "time_up";
    case PlayResult::Over::NoPossibleMove:
        return "no_possible_move";
    case PlayResult::Over::Unfinished:
        return "unfinished";
    }
    return "";
}

void writePlayLog(const std::string& path, int stage, const std::vector<PlayResult>& plays)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "stage,clock,cleared,score,moves_used,shuffles,over,seconds\n";
    for (const PlayResult& p : plays) {
        out << stage << "," << p.clock << "," << p.cleared << "," << p.score << "," << p.movesUsed << "," << p.shuffles
            << "," << overName(p.over) << "," << p.seconds << "\n";
    }
}

} // namespace

PlayResult Simulator::playOnce(int stage, int64_t clock, StagePlayer& player, const Settings& settings,
                               const std::string& tracePath)
{
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setFrameSize(engine::Size(float(settings.windowWidth), float(settings.windowHeight)));
    forgetFirstUses();
    engine::Clock::set(clock);
    engine::UserDefault::getInstance()->setIntegerForKey("stage_no", stage);
    director->runWithScene(PuzzleScene::startedScene(false, 0));

    Play play(stage, player, settings);
    int64_t frame = 0;
    director->setInputPump([&] { play.beforeFrame(frame, PuzzleScene::running()); });
    // The host's first frame takes no time; every later one a sixtieth of a second.
    director->tick(0);
    const auto cap = static_cast<int64_t>(kPlayTimeCap / kFrame);
    for (; frame < cap && !play.ended(); frame++) {
        director->tick(kFrame);
        play.afterFrame(frame, PuzzleScene::running());
    }
    director->setInputPump(nullptr);
    PlayResult result = play.result();
    result.clock = clock;
    if (!play.ended()) {
        result.over = PlayResult::Over::Unfinished;
        if (PuzzleScene* puzzle = PuzzleScene::running()) {
            result.score = puzzle->getScore();
        }
    }
    if (!tracePath.empty()) {
        writeTrace(tracePath, stage, clock, play);
    }
    director->reset();
    return result;
}

StageReport Simulator::playStage(int stage, const Settings& settings, std::vector<PlayResult>* results)
{
    auto info = Util::getStageInfo(stage);
    std::vector<PlayResult> plays;
    StagePlayer::Goal goal = StagePlayer::goalOfStage(stage);
    for (int i = 0; i < settings.plays; i++) {
        int64_t clock = settings.seed + i;
        StagePlayer player(settings.player, static_cast<uint64_t>(clock) * 2654435761u + static_cast<uint64_t>(stage),
                           goal);
        std::string trace = settings.trace.empty() ? std::string() : tracePathOf(settings, clock);
        plays.push_back(playOnce(stage, clock, player, settings, trace));
    }
    if (!settings.playLog.empty()) {
        writePlayLog(settings.playLog, stage, plays);
    }
    StageReport report = StageReport::of(stage, plays, info ? info->getMinScore() : 0,
                                         info ? info->getMiddleScore() : 0, info ? info->getMaxScore() : 0);
    if (results) {
        *results = std::move(plays);
    }
    return report;
}

std::string Simulator::tracePathOf(const Settings& settings, int64_t clock)
{
    return settings.plays == 1 ? settings.trace : settings.trace + "." + std::to_string(clock);
}
