// Cost of a desktop frame of a board-sized scene (300 sprites, 20 labels): drawn in full by the software renderer
// (what a headless screenshot pays), and recorded then skipped as unchanged (what an idle window pays each frame;
// goal: under 1 ms, so the window sleeps through most of its 16.7 ms).
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/backend/sdl/Offscreen.h"
#include "engine/backend/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <string>

using namespace engine;

namespace {

std::string writeTile()
{
    std::string path = "/tmp/grumbo-bench-tile-" + std::to_string(::getpid()) + ".png";
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 80, 80, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 240, 150, 170, 255));
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
}

RefPtr<Scene> buildScene(const std::string& tile)
{
    RefPtr<Scene> scene = Scene::create();
    for (int i = 0; i < 300; ++i) {
        RefPtr<Sprite> s = Sprite::create(tile);
        s->setPosition(float(20 + (i % 15) * 20), float(20 + (i / 15) * 22));
        s->setScale(0.5f);
        s->setRotation(float(i % 4) * 10);
        scene->addChild(s.get());
    }
    for (int i = 0; i < 20; ++i) {
        RefPtr<Label> l = Label::create("分数 " + std::to_string(i * 1000), "Helvetica", 14);
        l->setPosition(160, float(20 + i * 22));
        scene->addChild(l.get());
    }
    return scene;
}

void runFrames(benchmark::State& state, bool presents)
{
    Director* d = Director::getInstance();
    d->reset();
    d->setFrameSize(Size(640, 960));
    d->setDesignResolutionSize(320, 480, ResolutionPolicy::ShowAll);
    d->setContentScaleFactor(2);
    std::string tile = writeTile();
    auto target = sdl::Offscreen::create(640, 960);
    target->renderer()->setPresents(presents);
    d->runWithScene(buildScene(tile).get());
    d->setRenderer(target->renderer());
    d->tick(0);
    for (auto _ : state)
        d->tick(0);
    d->setRenderer(nullptr);
    d->reset();
    TextureCache::getInstance()->removeAllTextures();
    std::remove(tile.c_str());
}

void BM_SoftwareFrameDrawnInFull(benchmark::State& state) { runFrames(state, false); }
void BM_UnchangedFrameRecordedAndSkipped(benchmark::State& state) { runFrames(state, true); }

} // namespace

BENCHMARK(BM_SoftwareFrameDrawnInFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnchangedFrameRecordedAndSkipped)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
