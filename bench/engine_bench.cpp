// Cost of one headless frame: 500 nodes, 200 running actions (eased moves, scales, fades, blinks, delayed
// callbacks), a few timers; with no renderer (the headless case) and with a renderer that draws nothing.
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

RefPtr<ActionInterval> busyAction(int i)
{
    switch (i % 4) {
    case 0:
        return Sequence::create(EaseBackOut::create(MoveBy::create(0.5f, Point(30, 0))),
                                EaseIn::create(MoveBy::create(0.5f, Point(-30, 0)), 2));
    case 1:
        return Sequence::create(ScaleTo::create(0.3f, 1.2f), ScaleTo::create(0.3f, 1.0f));
    case 2:
        return Sequence::create(FadeTo::create(0.4f, 80), FadeTo::create(0.4f, 255), CallFunc::create([] {}));
    default:
        return Blink::create(0.75f, 2);
    }
}

// 25 columns of 20 nodes under one board node; 200 of them run a repeating action.
RefPtr<Scene> buildScene()
{
    auto scene = Scene::create();
    auto board = Node::create();
    scene->addChild(board);
    int running = 0;
    for (int i = 0; i < 500; ++i) {
        auto n = Node::create();
        n->setContentSize(Size(40, 40));
        n->setPosition(static_cast<float>(i % 25) * 12, static_cast<float>(i / 25) * 12);
        board->addChild(n, i % 7, 10000 + i);
        if (i % 5 < 2 && running < 200) {
            n->runAction(RepeatForever::create(busyAction(running)));
            ++running;
        }
    }
    scene->schedule([](float) {}, "poll", 0.05f);
    scene->schedule([](float) {}, "clock", 1.0f);
    return scene;
}

void frames(benchmark::State& state, Renderer* renderer)
{
    Director* d = Director::getInstance();
    d->reset();
    d->setRenderer(renderer);
    d->runWithScene(buildScene());
    d->tick(0);
    for (auto _ : state)
        d->tick(1.0 / 60);
    d->setRenderer(nullptr);
    d->reset();
}

void BM_HeadlessFrame(benchmark::State& state) { frames(state, nullptr); }

void BM_FrameWithNullRenderer(benchmark::State& state)
{
    NullRenderer renderer;
    frames(state, &renderer);
}

} // namespace

BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithNullRenderer)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
