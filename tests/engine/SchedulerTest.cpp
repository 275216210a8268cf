// Timers: intervals against frame steps, delays, repeats, re-scheduling, self-removal, and pausing a node's
// timers together with its actions.
#include "EngineFixture.h"

#include "engine/ActionInterval.h"
#include "engine/Scheduler.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

using SchedulerTest = EngineTest;

// Logs the frame number of each firing. The once callback logs it negated, so that both kinds can
// share one list and still be told apart.
struct Ticker : Node {
    std::vector<int> firedAt;
    std::vector<float> dts;
    // Must point at a counter before any timer fires, because every callback dereferences it.
    int* frame = nullptr;
    void tick(float dt)
    {
        firedAt.push_back(*frame);
        dts.push_back(dt);
    }
    void once(float) { firedAt.push_back(-*frame); }
    void stopSelf(float)
    {
        firedAt.push_back(*frame);
        unschedule(&Ticker::stopSelf);
    }
};

class FrameCounter {
public:
    explicit FrameCounter(Node* scene)
    {
        // Scheduled without an interval, so it runs every frame. Tests build the counter before
        // their own timers, and the expected lists rely on the number being raised first: a timer
        // firing in the first frame logs 1. The lambda holds a pointer to this object, so no frame
        // may run after the counter is gone.
        scene->schedule([this](float) { ++frame; }, "frames");
    }
    int frame = 0;
};

TEST_F(SchedulerTest, IntervalsFireOnTheRightFrames)
{
    // Frames last 1/60 s, so 0.05 s is 3 frames, 0.5 s is 30 and 1 s is 60; an interval of 0 fires
    // every frame. The runs of 10, 61 and 181 frames go one past the last firing.
    struct {
        float interval;
        int frames;
        std::vector<int> expected;
    } cases[] = {
        {0.0f, 3, {1, 2, 3}},
        {0.05f, 10, {3, 6, 9}},
        {1.0f, 181, {60, 120, 180}},
        {0.5f, 61, {30, 60}},
    };
    for (auto& c : cases) {
        // Comes before the counter and the node, since both attach to the scene.
        SetUp();
        FrameCounter counter(scene);
        auto t = makeRef<Ticker>();
        t->frame = &counter.frame;
        scene->addChild(t);
        t->schedule(&Ticker::tick, c.interval);
        frames(c.frames);
        EXPECT_EQ(t->firedAt, c.expected) << "interval " << c.interval;
        // A callback gets the time since its last firing, not the length of the frame: about 0.05
        // for a 0.05 s timer, and 1/60 when the interval is 0.
        for (float dt : t->dts)
            EXPECT_NEAR(dt, c.interval > 0 ? c.interval : 1.0f / 60, 1e-4) << "interval " << c.interval;
    }
}

TEST_F(SchedulerTest, OnceAfterDelayAndRepeatCounts)
{
    FrameCounter counter(scene);
    auto t = makeRef<Ticker>();
    t->frame = &counter.frame;
    scene->addChild(t);
    t->scheduleOnce(&Ticker::once, 0.5f);
    t->schedule(&Ticker::tick, 0.1f, 2, 1.0f); // first at 1 s, then two more 0.1 s apart
    frames(120);
    // 0.5 s is frame 30, negated by once. The delay of 1 s is frame 60, and 0.1 s steps add 6
    // frames each, giving 66 and 72. A repeat count of 2 thus means three firings, after which the
    // timer is gone.
    EXPECT_EQ(t->firedAt, (std::vector<int>{-30, 60, 66, 72}));
    EXPECT_FALSE(t->isScheduled(&Ticker::once));
    EXPECT_FALSE(t->isScheduled(&Ticker::tick));
}

TEST_F(SchedulerTest, ReschedulingOnlyChangesTheInterval)
{
    FrameCounter counter(scene);
    auto t = makeRef<Ticker>();
    t->frame = &counter.frame;
    scene->addChild(t);
    t->schedule(&Ticker::tick, 0.1f);
    frames(3);
    t->schedule(&Ticker::tick, 0.2f); // no second timer, no reset of the elapsed time
    frames(27);
    // The 3 frames already waited count towards the new 0.2 s, which is 12 frames, so it fires at
    // 12 and 24. A fresh start would give 15 and 27.
    EXPECT_EQ(t->firedAt, (std::vector<int>{12, 24}));
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleThemselvesAndScheduleOthers)
{
    FrameCounter counter(scene);
    auto t = makeRef<Ticker>();
    t->frame = &counter.frame;
    scene->addChild(t);
    t->schedule(&Ticker::stopSelf, 0.05f);
    int chained = 0;
    // Adds one timer and removes its own from inside a callback, so the scheduler's timers change
    // while it is running them.
    t->schedule(
        [&](float) {
            t->schedule([&](float) { ++chained; }, "chained");
            t->unschedule("starter");
        },
        "starter");
    frames(12);
    EXPECT_EQ(t->firedAt, (std::vector<int>{3}));
    // The starter runs in frame 1 and the chained timer from frame 2, which leaves 12 - 1 = 11
    // calls.
    EXPECT_EQ(chained, 11); // from the frame after the starter ran
}

TEST_F(SchedulerTest, PauseFreezesTimersAndActionsUntilResume)
{
    FrameCounter counter(scene);
    auto t = makeRef<Ticker>();
    t->frame = &counter.frame;
    scene->addChild(t);
    t->schedule(&Ticker::tick, 1.0f);
    t->runAction(MoveTo::create(1.0f, Point(60, 0)));
    frames(30);
    t->pauseSchedulerAndActions();
    // The counter hangs on the scene, which is not paused, so it keeps running: 30 + 120 + 5 = 155
    // frames by the resume. The timer still needs 30 frames, hence 185 below. The action likewise
    // stands at 30 of 60 points.
    frames(120);
    EXPECT_TRUE(t->firedAt.empty());
    EXPECT_FLOAT_EQ(t->getPositionX(), 30);
    // A timer added while paused waits too.
    int late = 0;
    t->schedule([&](float) { ++late; }, "late");
    frames(5);
    EXPECT_EQ(late, 0);
    t->resumeSchedulerAndActions();
    frames(30);
    EXPECT_EQ(t->firedAt, (std::vector<int>{185})); // 30 frames before the pause, 30 after
    EXPECT_EQ(t->getPositionX(), 60);
    EXPECT_EQ(late, 30);
}

TEST_F(SchedulerTest, KeyedTimersSayWhileTheyWaitAndMayStopThemselves)
{
    FrameCounter counter(scene);
    auto t = makeRef<Ticker>();
    t->frame = &counter.frame;
    scene->addChild(t);
    std::vector<std::string> order;
    t->schedule(
        [&](float) {
            order.push_back("step");
            // Removing itself frees the key, so the same name can be used again below.
            t->unschedule("step");
        },
        "step", 0.05f);
    t->schedule(&Ticker::tick, 0.05f);
    EXPECT_TRUE(t->isScheduled("step"));
    EXPECT_FALSE(t->isScheduled("other"));
    frames(3);
    // Added after frame 3, so it is first due at frame 6. It does not remove itself, which is why
    // the key is still scheduled afterwards.
    t->schedule([&](float) { order.push_back("again"); }, "step", 0.05f);
    frames(3);
    EXPECT_EQ(order, (std::vector<std::string>{"step", "again"}));
    EXPECT_EQ(t->firedAt, (std::vector<int>{3, 6})) << "the selector timer runs on beside it";
    EXPECT_TRUE(t->isScheduled("step"));
    t->unschedule("step");
    EXPECT_FALSE(t->isScheduled("step"));
}

TEST_F(SchedulerTest, CleanupOnRemovalStopsTimers)
{
    FrameCounter counter(scene);
    auto t = makeRef<Ticker>();
    t->frame = &counter.frame;
    scene->addChild(t);
    t->schedule(&Ticker::tick, 0);
    frames(2);
    // The local RefPtr keeps the node alive after its removal, so its log can still be read. The
    // two entries are from the frames before it.
    t->removeFromParent();
    frames(5);
    EXPECT_EQ(t->firedAt.size(), 2u);
    EXPECT_FALSE(t->isScheduled(&Ticker::tick));
}

TEST_F(SchedulerTest, UnscheduleAllStopsEveryTarget)
{
    // A scheduler of its own, driven by hand through update, so no frames are run and the scene's
    // timers play no part.
    Scheduler s;
    auto a = Node::create();
    auto b = Node::create();
    int calls = 0;
    s.schedule([&](float) { ++calls; }, a, "x", 0);
    s.schedule([&](float) { ++calls; }, b, "y", 0);
    s.update(0.1f);
    EXPECT_EQ(calls, 2);
    // One reference is the local variable and one the scheduler's; unscheduleAll gives the second
    // back.
    EXPECT_EQ(a->getReferenceCount(), 2u); // the scheduler holds its targets
    s.unscheduleAll();
    s.update(0.1f);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(a->getReferenceCount(), 1u);
}

} // namespace
