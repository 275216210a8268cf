// Cost of play on a real stage: the frames of one move on stage 2 (a swap that lines up three, then its animation
// and cascade over the 1.3 s until the next), drawn by the software renderer into a 640x960 picture that it keeps
// between frames, as a window without a GPU does, with the HD pictures.
#include "Classes/GameApplication.h"
#include "Classes/LoadingScene.h"
#include "Classes/PuzzleScene.h"
#include "Classes/Util.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/TouchDispatcher.h"
#include "engine/UserDefault.h"
#include "engine/backend/sdl/Offscreen.h"
#include "engine/backend/sdl/SdlRenderer.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60;
// One move every 1.3 s, as a quick player (and the desktop comparison) makes them.
constexpr int kFramesPerMove = 78;

// Stage 2 started and its title card tapped away, on a renderer that keeps its picture.
class StageRun {
public:
    explicit StageRun(const std::string& dir) : dir_(dir) { }

    // False with `error` set when the stage never reaches play.
    bool start(sdl::SdlRenderer* renderer, std::string& error)
    {
        Director* d = Director::getInstance();
        d->setRenderer(nullptr);
        d->reset();
        TouchDispatcher::getInstance()->removeAllDelegates();
        UserDefault::getInstance()->setIntegerForKey("stage_no", 2);
        scene_ = PuzzleScene::startedScene(false, 0);
        puzzle_ = scene_ ? dynamic_cast<PuzzleScene*>(scene_->getChildren().at(0).get()) : nullptr;
        if (!puzzle_) {
            error = "no puzzle scene";
            return false;
        }
        d->runWithScene(scene_.get());
        d->setRenderer(renderer);
        d->tick(0);
        frames(36);
        Point centre(d->getWinSize().width / 2, d->getWinSize().height / 2);
        TouchDispatcher::getInstance()->touchBegan(touchId_, centre);
        TouchDispatcher::getInstance()->touchEnded(touchId_++, centre);
        // The pigs are dealt once the card has gone.
        for (int i = 0; i < 600 && (!puzzle_->isPlaying() || !puzzle_->getBlock(puzzle_->getTag(0, 0))); i++)
            frames(1);
        if (!puzzle_->isPlaying() || !puzzle_->getBlock(puzzle_->getTag(0, 0))) {
            error = "play never started";
            return false;
        }
        return true;
    }

    // Runs frames until the board rests with a line to make (at most ten seconds); answers how many it ran, or -1
    // when play has ended, the moves are nearly out or no line comes.
    int framesUntilMove()
    {
        for (int i = 0; i < 600 && puzzle_->isPlaying(); i++) {
            if (puzzle_->getRemainMove() > 1 && findSwap())
                return i;
            frames(1);
        }
        return -1;
    }

    // Drags the found pig onto its neighbour and lifts the finger.
    void swap()
    {
        Point from = cellPoint(x1_, y1_), to = cellPoint(x2_, y2_);
        TouchDispatcher::getInstance()->touchBegan(touchId_, from);
        TouchDispatcher::getInstance()->touchMoved(touchId_, to);
        TouchDispatcher::getInstance()->touchEnded(touchId_++, to);
    }

    void frames(int n)
    {
        for (int i = 0; i < n; i++)
            Director::getInstance()->tick(kFrame);
    }

private:
    Point cellPoint(int x, int y) const
    {
        return puzzle_->getBoardLayer()->convertToWorldSpace(puzzle_->getPosition(x, y));
    }

    // The first two neighbours of the resting board whose swap makes a line.
    bool findSwap()
    {
        if (!puzzle_->isBoardIdle())
            return false;
        for (int x = 0; x < 7; x++)
            for (int y = 0; y < 7; y++)
                for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                    int nx = x + dx, ny = y + dy;
                    if (nx > 6 || ny > 6)
                        continue;
                    int a = puzzle_->getTag(x, y), b = puzzle_->getTag(nx, ny);
                    if (!puzzle_->getBlock(a) || !puzzle_->getBlock(b))
                        continue;
                    if (puzzle_->scanSameTypeBlockNextCheck(a, b, false) ||
                        puzzle_->scanSameTypeBlockNextCheck(b, a, false)) {
                        x1_ = x, y1_ = y, x2_ = nx, y2_ = ny;
                        return true;
                    }
                }
        return false;
    }

    std::string dir_;
    RefPtr<Scene> scene_;
    PuzzleScene* puzzle_ = nullptr;
    int touchId_ = 1;
    int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
};

// One iteration is one move: the swap, at least 1.3 s of frames, then frames until the board rests with a line to
// make. A stage out of moves starts again untimed. A fixed count of moves keeps the same deal and the same moves in
// every run.
void BM_MoveFrames(benchmark::State& state)
{
    Director* d = Director::getInstance();
    d->reset();
    Log::setStderr(false);
    std::string dir = "/tmp/grumbo-bench-moves-" + std::to_string(::getpid()) + "/";
    std::filesystem::create_directories(dir);
    FileUtils::getInstance()->setWritablePath(dir);
    FileUtils::getInstance()->setAssetRoot(GRUMBO_ASSET_DIR);
    FileUtils::getInstance()->setSearchResolutionsOrder({"HD"});
    UserDefault::setPath(dir + "UserDefault.xml");
    Clock::set(1700000000);
    d->setFrameSize(Size(640, 960));
    d->setDesignResolutionSize(320, 480, ResolutionPolicy::ShowAll);
    d->setContentScaleFactor(2);
    Util::initDbOnFirstStart();
    for (const char* sheet : GameApplication::kSpriteSheets)
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    LoadingScene::loadSheets();
    auto target = sdl::Offscreen::create(640, 960);
    std::string error;
    if (!target) {
        state.SkipWithError("no offscreen renderer");
    } else {
        target->renderer()->setPresents(true); // as a window does: unchanged frames are not drawn again
        StageRun run(dir);
        bool ok = run.start(target->renderer(), error);
        int settle = ok ? run.framesUntilMove() : 0;
        int64_t frames = 0;
        int restarts = 0;
        for (auto _ : state) {
            if (ok && settle < 0) {
                state.PauseTiming();
                ok = run.start(target->renderer(), error) &&
                    ((settle = run.framesUntilMove()) >= 0 || (error = "no line to make", false));
                restarts++;
                state.ResumeTiming();
            }
            if (!ok) {
                state.SkipWithError(error.c_str());
                break;
            }
            run.swap();
            run.frames(kFramesPerMove);
            settle = run.framesUntilMove();
            frames += kFramesPerMove + std::max(settle, 0);
        }
        state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
        state.counters["restarts"] = restarts;
    }
    d->setRenderer(nullptr);
    d->reset();
    TouchDispatcher::getInstance()->removeAllDelegates();
    target.reset();
    TextureCache::getInstance()->removeAllTextures();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    UserDefault::setPath("");
    std::filesystem::remove_all(dir);
    Log::setStderr(true);
}

} // namespace

BENCHMARK(BM_MoveFrames)->Unit(benchmark::kMillisecond)->Iterations(16);
BENCHMARK_MAIN();
