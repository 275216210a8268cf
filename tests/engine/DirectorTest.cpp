// The director: scene replace, push and pop through timed transitions with input off, lifecycle callbacks
// in order, the old scene's timers stopped, and the show-all mapping of window pixels to design points.
#include "EngineFixture.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Clock.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/TouchDispatcher.h"
#include "engine/Transition.h"

#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Collects the lifecycle callbacks of all Screens in the order they happen. It outlives a single
// test, so a test clears it just before the step it checks, which also drops the events of its own
// opening scene.
std::vector<std::string> g_events;

struct Screen : Layer {
    std::string name;
    int ticks = 0;
    int touches = 0;
    // Builds a scene holding one Screen. The pointer left in out owns nothing: it is good while
    // the scene, or a RefPtr the test takes, keeps the layer alive.
    static RefPtr<Scene> scene(const std::string& name, Screen** out = nullptr)
    {
        auto s = Scene::create();
        auto layer = makeRef<Screen>();
        layer->init();
        layer->name = name;
        layer->setTouchEnabled(true);
        // The callback captures a bare pointer, so the layer's own timer does not hold a reference
        // that would keep the layer alive.
        layer->schedule([l = layer.get()](float) { ++l->ticks; }, "tick");
        s->addChild(layer);
        if (out)
            *out = layer.get();
        return s;
    }
    void onEnter() override
    {
        Layer::onEnter();
        // Logged after the base class has entered, while onExit logs before the base class leaves,
        // so both entries are written while the layer is on stage.
        g_events.push_back(name + ".enter");
    }
    void onEnterTransitionDidFinish() override
    {
        Layer::onEnterTransitionDidFinish();
        g_events.push_back(name + ".ready");
    }
    void onExit() override
    {
        g_events.push_back(name + ".exit");
        Layer::onExit();
    }
    bool onTouchBegan(Touch*) override
    {
        ++touches;
        return true;
    }
};

using DirectorTest = EngineTest;

struct TransitionCase {
    const char* name;
    // A plain function pointer, so the lambdas given for it cannot capture; each receives the
    // incoming scene and wraps it in one transition style.
    RefPtr<Scene> (*make)(Scene*);
};

class DirectorTransitionTest : public EngineTest, public ::testing::WithParamInterface<TransitionCase> { };

TEST_P(DirectorTransitionTest, ReplaceSwapsAfterTheDurationWithInputOff)
{
    Screen* a = nullptr;
    Screen* b = nullptr;
    director()->replaceScene(Screen::scene("a", &a));
    RefPtr<Screen> keepA = a; // the old scene is freed once replaced; its counters are still read below
    frames(1);
    g_events.clear();
    RefPtr<Scene> next = Screen::scene("b", &b);
    director()->replaceScene(GetParam().make(next));
    frames(1);
    EXPECT_NE(director()->getRunningScene(), next.get());
    // The incoming scene has been entered but is not ready, and the old one has not left: during
    // the transition both are on stage.
    EXPECT_EQ(g_events, (std::vector<std::string>{"b.enter"}));
    auto* dispatcher = TouchDispatcher::getInstance();
    EXPECT_FALSE(dispatcher->isDispatchEvents());
    dispatcher->touchBegan(1, {10, 10});
    dispatcher->touchEnded(1, {10, 10});
    // A whole tap is sent, and neither scene may count it; the sum catches a touch leaking to
    // either side.
    EXPECT_EQ(a->touches + b->touches, 0);

    frames(18); // 0.3 s have passed: the transition hands over on the next frame
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), next.get());
    // The old scene leaves before the new one is told it is ready, so by b's
    // onEnterTransitionDidFinish the handover is complete.
    EXPECT_EQ(g_events, (std::vector<std::string>{"b.enter", "a.exit", "b.ready"}));
    EXPECT_TRUE(dispatcher->isDispatchEvents());
    dispatcher->touchBegan(1, {10, 10});
    dispatcher->touchEnded(1, {10, 10});
    EXPECT_EQ(b->touches, 1);
    EXPECT_EQ(a->touches, 0);

    int aTicks = a->ticks;
    frames(10);
    EXPECT_EQ(a->ticks, aTicks); // the old scene was cleaned up
    // The last ten frames give ten ticks by themselves; more than ten shows b's timer was already
    // running before them.
    EXPECT_GT(b->ticks, 10);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, DirectorTransitionTest,
    ::testing::Values(
        TransitionCase{"Fade", [](Scene* s) { return RefPtr<Scene>(TransitionFade::create(0.3f, s)); }},
        TransitionCase{"RadialCCW",
                       [](Scene* s) { return RefPtr<Scene>(TransitionProgressRadialCCW::create(0.3f, s)); }},
        TransitionCase{"InOut", [](Scene* s) { return RefPtr<Scene>(TransitionProgressInOut::create(0.3f, s)); }},
        TransitionCase{"MoveInL", [](Scene* s) { return RefPtr<Scene>(TransitionMoveInL::create(0.3f, s)); }},
        TransitionCase{"MoveInR", [](Scene* s) { return RefPtr<Scene>(TransitionMoveInR::create(0.3f, s)); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DirectorTest, PushPausesTheSceneBelowAndPopResumesIt)
{
    Screen* menu = nullptr;
    Screen* game = nullptr;
    director()->replaceScene(Screen::scene("menu", &menu));
    frames(1);
    g_events.clear();
    director()->pushScene(Screen::scene("game", &game));
    frames(1);
    EXPECT_EQ(director()->getSceneCount(), 2u);
    // The scene below gets an exit although it stays on the stack, which is why its layer can
    // still be read through the bare pointer.
    EXPECT_EQ(g_events, (std::vector<std::string>{"menu.exit", "game.enter", "game.ready"}));
    int menuTicks = menu->ticks;
    frames(30);
    EXPECT_EQ(menu->ticks, menuTicks);

    g_events.clear();
    director()->popScene();
    frames(1);
    EXPECT_EQ(g_events, (std::vector<std::string>{"game.exit", "menu.enter", "menu.ready"}));
    frames(5);
    EXPECT_GT(menu->ticks, menuTicks); // not cleaned up by the push: its timers run again
    EXPECT_EQ(director()->getSceneCount(), 1u);
}

TEST_F(DirectorTest, PushThroughATransitionKeepsTheSceneBelow)
{
    Screen* menu = nullptr;
    director()->replaceScene(Screen::scene("menu", &menu));
    frames(1);
    RefPtr<Scene> game = Screen::scene("game");
    director()->pushScene(TransitionFade::create(0.3f, game));
    // 25 frames are about 0.42 s, longer than the 0.3 s fade, so the running scene must now be the
    // game itself and not the transition that was pushed.
    frames(25);
    EXPECT_EQ(director()->getRunningScene(), game.get());
    director()->popScene();
    int before = menu->ticks;
    frames(5);
    EXPECT_GT(menu->ticks, before);
}

TEST_F(DirectorTest, PoppingTheLastSceneEndsTheDirector)
{
    // The fixture's scene is the sole one on the stack, so this pop leaves nothing to return to.
    director()->popScene();
    EXPECT_TRUE(director()->isEnding());
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, "t");
    // One second would be sixty ticks for a running director; an ending one must return from
    // runFor without firing the timer.
    director()->runFor(1.0);
    EXPECT_EQ(ticks, 0);
}

TEST_F(DirectorTest, ResetCleansUpEverySceneOnce)
{
    // Counts cleanups and still passes them on to Scene. The test's own references keep both
    // scenes alive after reset(), so the counters can be read then.
    struct Counted : Scene {
        int cleanups = 0;
        void cleanup() override
        {
            ++cleanups;
            Scene::cleanup();
        }
    };
    auto below = makeRef<Counted>();
    below->init();
    auto top = makeRef<Counted>();
    top->init();
    director()->pushScene(below);
    // The frames after each push let it take effect, so that at reset() one scene is running and
    // the other waits on the stack.
    frames(2);
    director()->pushScene(top);
    frames(2);
    ASSERT_EQ(director()->getRunningScene(), top.get());
    director()->reset();
    EXPECT_EQ(top->cleanups, 1) << "the running scene";
    EXPECT_EQ(below->cleanups, 1) << "a scene below it";
}

TEST_F(DirectorTest, AnEmptyFrameSizeIsRefusedAndTheMappingStays)
{
    director()->setFrameSize(Size(640, 960));
    director()->setDesignResolutionSize(320, 480, ResolutionPolicy::ShowAll);
    for (Size empty : {Size(0, 960), Size(640, 0), Size(-1, -1)}) {
        SCOPED_TRACE(testing::Message() << empty.width << " x " << empty.height);
        // Created anew for each size, so each refusal has to log its own message.
        LogCapture log;
        director()->setFrameSize(empty);
        EXPECT_TRUE(log.contains("setFrameSize refused"));
        EXPECT_EQ(director()->getFrameSize(), Size(640, 960));
        EXPECT_EQ(director()->getScaleX(), 2);
        // With the scale still at 640 / 320 = 2, the middle pixel (320, 480) maps to the middle of
        // the design, (160, 240).
        EXPECT_EQ(director()->convertToGL(Point(320, 480)), Point(160, 240));
    }
}

TEST_F(DirectorTest, RunForAdvancesVirtualTime)
{
    double before = director()->getTotalTime();
    director()->runFor(2.5);
    EXPECT_NEAR(director()->getTotalTime() - before, 2.5, 1e-9);
}

TEST_F(DirectorTest, ShowAllLetterboxesAndMapsPixelsToDesignPoints)
{
    // The scale is the smaller of the two side ratios and the rest becomes bars. For 480 x 800
    // over 320 x 480 the ratios are 1.5 and 1.67, so the picture is 720 high and the 80 left over
    // split into 40 above and below. Pixel y 400 is then (400 - 40) / 1.5 = 240 from the top, and
    // 480 - 240 = 240 in design points, whose y runs upwards.
    struct {
        Size frame;
        Size design;
        float scale;
        Rect viewport;
        Point pixel;
        Point design_point;
    } cases[] = {
        {{640, 1136}, {320, 568}, 2, {0, 0, 640, 1136}, {0, 0}, {0, 568}},
        {{480, 800}, {320, 480}, 1.5f, {0, 40, 480, 720}, {240, 400}, {160, 240}},
        {{1000, 960}, {320, 480}, 2, {180, 0, 640, 960}, {180, 960}, {0, 0}},
    };
    for (auto& c : cases) {
        director()->setFrameSize(c.frame);
        director()->setDesignResolutionSize(c.design.width, c.design.height, ResolutionPolicy::ShowAll);
        EXPECT_EQ(director()->getScaleX(), c.scale);
        EXPECT_EQ(director()->getViewportRect(), c.viewport);
        EXPECT_EQ(director()->getWinSize(), c.design);
        EXPECT_EQ(director()->convertToGL(c.pixel), c.design_point);
        // Back from design points to pixels, so the two conversions must undo each other, bars and
        // flipped y included.
        EXPECT_EQ(director()->convertToUI(c.design_point), c.pixel);
    }
}

} // namespace

namespace {

TEST_F(DirectorTest, SetClockRunsOnWithGameTime)
{
    Clock::set(1700000000);
    director()->runFor(90);
    EXPECT_EQ(Clock::nowSec(), 1700000090);
    // The clock is shared by the whole test program; left set, it would give later tests this
    // fixed time.
    Clock::useSystemTime();
}

TEST_F(DirectorTest, StoppedAnimationFreezesTimersUntilRestarted)
{
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, "t");
    director()->stopAnimation();
    director()->runFor(1);
    EXPECT_EQ(ticks, 0);
    director()->startAnimation();
    director()->runFor(1);
    // Exactly one second of frames: the second spent stopped is not made up for after the restart.
    EXPECT_EQ(ticks, 60);
}

TEST_F(DirectorTest, TheFrameThatRestartsTheLoopCreditsTimersNoneOfTheTimeItStoodStill)
{
    // A window slept through the background and wakes with one long frame, whose input restarts the loop.
    float counted = 0;
    scene->schedule([&](float dt) { counted += dt; }, "t");
    Clock::set(1700000000);
    director()->stopAnimation();
    // The pump runs inside tick(), so the loop is stopped when the long frame begins and running
    // before it ends.
    director()->setInputPump([&] { director()->startAnimation(); });
    director()->tick(45);
    // Without the pump the next tick is an ordinary frame of a running loop.
    director()->setInputPump(nullptr);
    EXPECT_FLOAT_EQ(counted, 0);
    EXPECT_EQ(Clock::nowSec(), 1700000045) << "the device clock saw the time pass";
    director()->tick(0.5);
    // Still 0.5 in total, so the 45 s are not credited one frame late either.
    EXPECT_FLOAT_EQ(counted, 0.5);
    Clock::useSystemTime();
}

constexpr double kNever = std::numeric_limits<double>::infinity();
struct IdleCase {
    int id;
    // Receives a fresh node already added to the running scene, before the 15 frames are run.
    std::function<void(Node*)> setUp;
    double idle; // seconds after 0.25 s of frames
};

// The idle time is the shortest wait among what is scheduled: a one-second timer has 0.75 s left
// after 0.25 s, while a timer or an action that works every frame leaves none.
const IdleCase kIdleCases[] = {
    {1, [](Node*) {}, kNever},
    {2, [](Node* n) { n->schedule([](float) {}, "clock", 1.0f); }, 0.75},
    {3, [](Node* n) { n->scheduleOnce([](float) {}, "later", 2.0f); }, 1.75},
    {4, [](Node* n) { n->schedule([](float) {}, "frame"); }, 0},
    {5, [](Node* n) { n->runAction(DelayTime::create(5)); }, 4.75},
    {6,
     [](Node* n) {
         n->schedule([](float) {}, "clock", 1.0f);
         // A paused node's timer cannot come due, so it does not limit the wait.
         n->pauseSchedulerAndActions();
     },
     kNever},
    {7,
     [](Node* n) {
         n->runAction(DelayTime::create(5));
         // The same holds for a paused node's actions: the 4.75 s left of the delay no longer
         // count.
         n->pauseSchedulerAndActions();
     },
     kNever},
    {8, [](Node*) {}, 0},
    {9, [](Node* n) { n->runAction(MoveBy::create(1, Point(10, 0))); }, 0},
    // A blink of 2 s in 3 slices toggles every third of a second, and is woken just past the toggle.
    {10, [](Node* n) { n->runAction(Blink::create(2, 3)); }, 1.0 / 3 - 0.25 + 0.001},
    {11, [](Node* n) { n->runAction(Blink::create(2, 2)); }, 0.251},
    {12, [](Node* n) { n->runAction(Sequence::create(DelayTime::create(1), CallFunc::create([] {}))); }, 0.75},
    {13, [](Node* n) { n->runAction(Sequence::create(DelayTime::create(0.1f), MoveBy::create(1, Point(10, 0)))); }, 0},
    {14,
     [](Node* n) {
         // The wait looks through nested actions: the blink starts at 0.2 s and toggles halfway
         // through its one-second slice, at 0.7 s, which is 0.45 s away.
         n->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.2f), Blink::create(1, 1))));
     },
     0.45 + 0.001},
    {15,
     [](Node* n) {
         // The nearest of several changes wins: the blink toggles at 0.5 s and the long delay ends
         // at 3 s, but the first repeat ends at 0.4 s, 0.15 s away.
         n->runAction(Spawn::create(DelayTime::create(3), Blink::create(1, 1)));
         n->runAction(Repeat::create(DelayTime::create(0.4f), 3));
     },
     0.15},
    {16,
     [](Node* n) {
         n->runAction(DelayTime::create(3));
         // A fade changes the node each frame, so the long delay beside it gains no rest.
         n->runAction(FadeTo::create(1, 0));
     },
     0},
};

class DirectorTestIdle : public DirectorTest, public ::testing::WithParamInterface<IdleCase> { };

TEST_P(DirectorTestIdle, IdleTimeIsTheWaitForTheNextTimerWhenNothingMoves)
{
    const IdleCase& c = GetParam();
    auto node = Node::create();
    scene->addChild(node);
    c.setUp(node.get());
    frames(15);
    // Case 8 asks with a scene change still pending, which needs a frame at once. It is requested
    // after the frames above because they would have carried it out.
    if (c.id == 8)
        director()->replaceScene(Scene::create());
    double idle = director()->getIdleTime();
    // Infinity needs its own comparison: the difference of two infinities is not a number, so
    // EXPECT_NEAR would fail.
    if (c.idle == kNever)
        EXPECT_EQ(idle, kNever) << "case " << c.id;
    else
        EXPECT_NEAR(idle, c.idle, 1e-3) << "case " << c.id;
}

INSTANTIATE_TEST_SUITE_P(Cases, DirectorTestIdle, ::testing::ValuesIn(kIdleCases),
                         [](const ::testing::TestParamInfo<IdleCase>& info) {
                             return "case" + std::to_string(info.param.id);
                         });

TEST_F(DirectorTest, SleepingThroughTheIdleTimeOfABlinkAndADelayShowsEachChange)
{
    // The window's way: tick once for the whole idle time, or a frame when there is none.
    auto pig = Node::create();
    scene->addChild(pig);
    int called = 0;
    pig->runAction(Sequence::create(Blink::create(1, 2), DelayTime::create(2), CallFunc::create([&] { ++called; })));
    std::vector<std::pair<double, bool>> seen; // game time, visible
    double now = 0;
    int ticks = 0;
    // The limit on ticks ends the loop if idle times stay so tiny that game time hardly advances.
    while (now < 3.2 && ticks < 1000) {
        double idle = director()->getIdleTime();
        // Once the sequence is over the idle time is infinite; the upper bound turns that into
        // ordinary frames, so the loop still reaches 3.2 s.
        double dt = idle > 0 && idle < 10 ? idle : 1.0 / 60;
        director()->tick(float(dt));
        now += dt;
        ++ticks;
        // Notes the first state and then just the changes, so four entries mean exactly three
        // toggles after the first tick.
        if (seen.empty() || seen.back().second != pig->isVisible())
            seen.push_back({now, pig->isVisible()});
    }
    // Hidden at once, shown at 0.25, hidden at 0.5, shown at 0.75 and on from the end; the call at 3 s.
    ASSERT_EQ(seen.size(), 4u);
    const double toggles[] = {0, 0.25, 0.5, 0.75};
    // Starts at 1 because the first entry carries the time of the first tick, not of a toggle. The
    // tolerance is one frame plus the small margin by which a blink is woken late.
    for (size_t i = 1; i < 4; ++i)
        EXPECT_NEAR(seen[i].first, toggles[i], 1.0 / 60 + 0.002) << i;
    EXPECT_EQ(called, 1);
    EXPECT_LT(ticks, 80); // far fewer than 190 frames
}

TEST_F(DirectorTest, OneTickForTheWholeIdleTimeFiresTheTimerOnce)
{
    int fired = 0;
    scene->schedule([&](float) { ++fired; }, "clock", 1.0f);
    frames(6);
    double idle = director()->getIdleTime();
    // Six frames leave about 0.9 s. Stopping one frame short of that must not fire the timer; the
    // frame that follows completes the second.
    director()->tick(idle - 1.0 / 60);
    EXPECT_EQ(fired, 0);
    director()->tick(1.0 / 60);
    EXPECT_EQ(fired, 1);
    // Having fired on time, the timer is a full interval away again, with nothing carried over
    // from the long tick.
    EXPECT_NEAR(director()->getIdleTime(), 1.0, 1e-3);
}

} // namespace
