// Cost of a desktop frame of a board-sized scene (300 sprites, 20 labels) for the software renderer (straight
// pictures blitted, or everything as triangles) and the accelerated renderer: drawn in full, with one pig moved (the
// software renderer redraws two small rectangles), with a board of pigs falling (goal on a GPU: under 2 ms), and
// unchanged (recorded, compared and not drawn); and the story map with every stage of world 1 open, dragged and zoomed,
// and idle.
#include "Classes/GameApplication.h"
#include "Classes/ServerRequest.h"
#include "Classes/StoryMapScene.h"
#include "Classes/Util.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"
#include "engine/backend/sdl/Offscreen.h"
#include "engine/backend/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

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

// Pigs turned and shrunk (drawn as triangles), or straight at their own size as on a board at rest (blitted by
// the software renderer).
enum class Pigs { Mixed, Straight };

RefPtr<Scene> buildScene(const std::string& tile, Pigs pigs)
{
    RefPtr<Scene> scene = Scene::create();
    for (int i = 0; i < 300; ++i) {
        RefPtr<Sprite> s = Sprite::create(tile);
        s->setPosition(float(20 + (i % 15) * 20), float(20 + (i / 15) * 22));
        if (pigs == Pigs::Mixed) {
            s->setScale(0.5f);
            s->setRotation(float(i % 4) * 10);
        }
        scene->addChild(s.get());
    }
    for (int i = 0; i < 20; ++i) {
        RefPtr<Label> l = Label::create("分数 " + std::to_string(i * 1000), "Helvetica", 14);
        l->setPosition(160, float(20 + i * 22));
        scene->addChild(l.get());
    }
    return scene;
}

enum class Output { Software, SoftwareTriangles, Gl };
enum class Change { Full, OneSprite, Cascade, Idle };

// Where frames go: the software renderer on a memory surface (what a window without a GPU draws with), or the
// accelerated renderer of a hidden window (a real GPU, or Mesa's CPU rasteriser without one).
struct Target {
    std::unique_ptr<sdl::Offscreen> offscreen;
    SDL_Window* window = nullptr;
    std::unique_ptr<sdl::SdlRenderer> accelerated;
    sdl::SdlRenderer* renderer = nullptr;

    explicit Target(Output output)
    {
        if (output != Output::Gl) {
            offscreen = sdl::Offscreen::create(640, 960);
            renderer = offscreen ? offscreen->renderer() : nullptr;
            if (renderer) {
                renderer->setPresents(true); // as a window does: unchanged frames are not drawn again
                renderer->setBlits(output == Output::Software);
            }
            return;
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return;
        window = SDL_CreateWindow("bench", 0, 0, 640, 960, SDL_WINDOW_HIDDEN);
        SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (r) {
            accelerated = std::make_unique<sdl::SdlRenderer>(r);
            renderer = accelerated.get();
        }
    }
    ~Target()
    {
        accelerated.reset();
        if (window) {
            SDL_DestroyWindow(window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
};

// One frame per iteration after the change: everything drawn again, one pig moved a point, a 7 x 7 board of
// pigs falling a point (a heavy cascade), or nothing at all.
void BM_Frame(benchmark::State& state, Output output, Change change, Pigs kind = Pigs::Mixed)
{
    Director* d = Director::getInstance();
    d->reset();
    d->setFrameSize(Size(640, 960));
    d->setDesignResolutionSize(320, 480, ResolutionPolicy::ShowAll);
    d->setContentScaleFactor(2);
    std::string tile = writeTile();
    {
        Target target(output);
        if (!target.renderer) {
            state.SkipWithError("no renderer of this kind here");
            std::remove(tile.c_str());
            return;
        }
        target.renderer->setAlwaysFull(change == Change::Full);
        RefPtr<Scene> scene = buildScene(tile, kind);
        std::vector<Node*> pigs;
        for (const auto& child : scene->getChildren())
            if (pigs.size() < 49)
                pigs.push_back(child.get());
        d->runWithScene(scene.get());
        d->setRenderer(target.renderer);
        d->tick(0);
        float step = 1;
        for (auto _ : state) {
            if (change == Change::OneSprite)
                pigs[0]->setPositionX(pigs[0]->getPositionX() + step);
            else if (change == Change::Cascade)
                for (Node* pig : pigs)
                    pig->setPositionY(pig->getPositionY() - step);
            step = -step;
            d->tick(0);
        }
        d->setRenderer(nullptr);
        d->reset();
    }
    TextureCache::getInstance()->removeAllTextures();
    std::remove(tile.c_str());
}

// The story map of world 1 with all 58 stages open, on a 640x960 window with the HD pictures: a frame while a finger
// drags and pinches it (drawn in full), and a frame of the idle map (recorded then skipped as unchanged).
void runStoryMapFrames(benchmark::State& state, bool moving)
{
    Director* d = Director::getInstance();
    d->reset();
    Log::setStderr(false);
    std::string dir = "/tmp/grumbo-bench-map-" + std::to_string(::getpid()) + "/";
    std::filesystem::create_directories(dir);
    FileUtils::getInstance()->setWritablePath(dir);
    FileUtils::getInstance()->setAssetRoot(GRUMBO_ASSET_DIR);
    FileUtils::getInstance()->setSearchResolutionsOrder({"HD"});
    UserDefault::setPath(dir + "UserDefault.xml");
    d->setFrameSize(Size(640, 960));
    d->setDesignResolutionSize(320, 480, ResolutionPolicy::ShowAll);
    d->setContentScaleFactor(2);
    for (const char* sheet : GameApplication::kSpriteSheets)
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    Util::initDbOnFirstStart();
    UserDefault::getInstance()->setIntegerForKey("clear_stage", 58);
    // A server that takes the connection and never answers: the clock check stays pending, nothing pops up.
    int silent = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(silent, 4);
    socklen_t length = sizeof address;
    ::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length);
    ServerRequest::setBaseUrl("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)));

    RefPtr<Scene> scene = Scene::create();
    RefPtr<StoryMapScene> map = StoryMapScene::create();
    scene->addChild(map.get());
    map->createMap(1);
    auto target = sdl::Offscreen::create(640, 960);
    target->renderer()->setPresents(!moving);
    d->runWithScene(scene.get());
    d->setRenderer(target->renderer());
    d->tick(0);
    ScrollView* view = map->getScrollView();
    Point start = view->getContentOffset();
    int frame = 0;
    for (auto _ : state) {
        if (moving) {
            frame++;
            view->setZoomScale(0.8f + 0.7f * float(frame % 60) / 60);
            view->setContentOffset(start + Point(float(frame % 120), float(frame % 90)));
        }
        d->tick(0);
    }
    d->setRenderer(nullptr);
    d->reset();
    HttpClient::getInstance()->shutdown();
    ::close(silent);
    TextureCache::getInstance()->removeAllTextures();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    UserDefault::setPath("");
    std::filesystem::remove_all(dir);
    Log::setStderr(true);
}

void BM_StoryMapFrameWhileDraggedAndZoomed(benchmark::State& state) { runStoryMapFrames(state, true); }
void BM_StoryMapIdleFrame(benchmark::State& state) { runStoryMapFrames(state, false); }

} // namespace

BENCHMARK_CAPTURE(BM_Frame, software_full, Output::Software, Change::Full)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, software_one_sprite, Output::Software, Change::OneSprite)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, software_cascade, Output::Software, Change::Cascade)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, software_idle, Output::Software, Change::Idle)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, software_full_straight, Output::Software, Change::Full, Pigs::Straight)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, software_full_straight_as_triangles, Output::SoftwareTriangles, Change::Full,
                  Pigs::Straight)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, software_cascade_straight, Output::Software, Change::Cascade, Pigs::Straight)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, software_cascade_straight_as_triangles, Output::SoftwareTriangles, Change::Cascade,
                  Pigs::Straight)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, gl_full, Output::Gl, Change::Full)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, gl_one_sprite, Output::Gl, Change::OneSprite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, gl_cascade, Output::Gl, Change::Cascade)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, gl_idle, Output::Gl, Change::Idle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoryMapFrameWhileDraggedAndZoomed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoryMapIdleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
