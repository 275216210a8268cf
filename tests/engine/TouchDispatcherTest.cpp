// Touch delivery: priority order, newest first among equals, claiming, swallowing, and changes made during delivery.
#include "engine/TouchDispatcher.h"

#include "engine/Touch.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Point;
using engine::Touch;

// Drives the TouchDispatcher singleton with made-up touches and compares the calls it makes with
// written-out lists. Recorder delegates append each call to this shared list, and take() empties
// it, so a second check in the same test starts afresh. Delegates are registered by pointer with a
// dispatcher that outlives the test, so TearDown unregisters whatever is left.
std::vector<std::string> events;

// Writes "name:phase:id" for every call; claims the touches `claims` accepts.
struct Recorder : engine::TouchDelegate {
    // Claims each touch unless given another rule. With never() as the rule, a recorder is offered
    // touches but gets no moves or ends.
    Recorder(
        std::string n, std::function<bool(Touch*)> c = [](Touch*) { return true; })
        : name(std::move(n)), claims(std::move(c))
    {
    }
    bool onTouchBegan(Touch* t) override
    {
        // Noted before the hook runs, so the call is on record even when the hook changes the
        // delegates. The claim is decided after the hook.
        note("began", t);
        if (onBegan)
            onBegan();
        return claims(t);
    }
    void onTouchMoved(Touch* t) override { note("moved", t); }
    void onTouchEnded(Touch* t) override
    {
        note("ended", t);
        if (onEnded)
            onEnded();
    }
    void onTouchCancelled(Touch* t) override { note("cancelled", t); }
    void note(const char* phase, Touch* t) { events.push_back(name + ":" + phase + ":" + std::to_string(t->getID())); }

    std::string name;
    std::function<bool(Touch*)> claims;
    // Optional hooks that let a test add or remove delegates from inside a delivery; an empty one
    // is skipped.
    std::function<void()> onBegan;
    std::function<void()> onEnded;
};

bool never(Touch*) { return false; }

struct TouchDispatcherTest : ::testing::Test {
    void SetUp() override { events.clear(); }
    void TearDown() override
    {
        d->removeAllDelegates();
        // Also part of the shared dispatcher: left off, it would silence the tests that follow.
        d->setDispatchEvents(true);
    }
    // One finger: down, one move, up.
    void tap(int id = 1)
    {
        // The finger goes up at the end, so the same id can be used for the next tap.
        d->touchBegan(id, {10, 10});
        d->touchMoved(id, {12, 11});
        d->touchEnded(id, {12, 11});
    }
    std::vector<std::string> take() { return std::exchange(events, {}); }

    engine::TouchDispatcher* d = engine::TouchDispatcher::getInstance();
};

using Events = std::vector<std::string>;

TEST_F(TouchDispatcherTest, LowerPriorityFirstAndNewestFirstAmongEquals)
{
    // All four decline, so the touch is neither claimed nor swallowed and travels down the whole
    // list.
    Recorder a("a", never), b("b", never), c("c", never), menu("menu", never);
    d->addTargetedDelegate(&a, 0, false);
    d->addTargetedDelegate(&menu, -128, true);
    d->addTargetedDelegate(&b, 5, false);
    // Equal in priority to a but added later, so it is served before a.
    d->addTargetedDelegate(&c, 0, false);
    d->touchBegan(1, {0, 0});
    EXPECT_EQ(take(), (Events{"menu:began:1", "c:began:1", "a:began:1", "b:began:1"}));
}

TEST_F(TouchDispatcherTest, ClaimingAndSwallowing)
{
    struct Case {
        const char* name;
        // Swallowing takes effect only together with a claim, as the third case shows: a front
        // that declines leaves the touch to back.
        bool frontClaims, frontSwallows;
        Events expected;
    } cases[] = {
        {"swallowing claimant hides the touch", true, true, {"front:began:1", "front:moved:1", "front:ended:1"}},
        {"claimant that does not swallow shares it",
         true,
         false,
         {"front:began:1", "back:began:1", "front:moved:1", "back:moved:1", "front:ended:1", "back:ended:1"}},
        {"a swallower that declines swallows nothing",
         false,
         true,
         {"front:began:1", "back:began:1", "back:moved:1", "back:ended:1"}},
    };
    for (const Case& c : cases) {
        Recorder front("front", [&](Touch*) { return c.frontClaims; });
        Recorder back("back");
        d->addTargetedDelegate(&front, -1, c.frontSwallows);
        d->addTargetedDelegate(&back, 0, true);
        tap();
        EXPECT_EQ(take(), c.expected) << c.name;
        // front and back end with this pass of the loop, so they must be unregistered before it
        // closes.
        d->removeAllDelegates();
    }
}

TEST_F(TouchDispatcherTest, OnlyTheClaimantGetsMovesAndEndOfEachTouch)
{
    // The left half of the screen belongs to "left"; "all" sees what is left over.
    Recorder left("left", [](Touch* t) { return t->getLocation().x < 100; });
    Recorder all("all");
    d->addTargetedDelegate(&left, 0, true);
    d->addTargetedDelegate(&all, 1, true);
    // Delivered in one batch but claimed one by one: x = 50 is below 100 and goes to left, while x
    // = 150 is declined by left and passes on to all.
    auto one = Touch::create(1, {50, 0});
    auto two = Touch::create(2, {150, 0});
    d->touchesBegan({one.get(), two.get()});
    d->touchesMoved({one.get(), two.get()});
    d->touchesCancelled({two.get()});
    d->touchesEnded({one.get()});
    // The first end closed the claim, so a repeated end for the same touch reaches nobody.
    d->touchesEnded({one.get()});
    EXPECT_EQ(take(),
              (Events{"left:began:1", "left:began:2", "all:began:2", "left:moved:1", "all:moved:2", "all:cancelled:2",
                      "left:ended:1"}));
}

TEST_F(TouchDispatcherTest, RemovedDuringDeliveryIsNeverCalledAgain)
{
    Recorder first("first", never), second("second");
    // second is due right after first for this very touch, so the removal has to count at once and
    // not from the next touch on.
    first.onBegan = [&] { d->removeDelegate(&second); };
    d->addTargetedDelegate(&first, 0, false);
    d->addTargetedDelegate(&second, 1, false);
    tap();
    EXPECT_EQ(take(), (Events{"first:began:1"}));
    EXPECT_FALSE(d->hasDelegate(&second));
}

TEST_F(TouchDispatcherTest, ClaimantRemovedMidGestureMissesTheRest)
{
    Recorder popup("popup"), other("other");
    d->addTargetedDelegate(&popup, -128, true);
    d->addTargetedDelegate(&other, 0, true);
    d->touchBegan(1, {0, 0});
    // popup had swallowed the touch. Its removal does not hand the gesture to other, which saw no
    // beginning and so gets no move or end.
    d->removeDelegate(&popup);
    d->touchMoved(1, {1, 1});
    d->touchEnded(1, {1, 1});
    EXPECT_EQ(take(), (Events{"popup:began:1"}));
}

TEST_F(TouchDispatcherTest, AddedDuringDeliveryWaitsForTheNextTouch)
{
    Recorder opener("opener", never), popup("popup");
    // At -130 popup would come before opener, yet the touch already under way does not reach it.
    opener.onBegan = [&] { d->addTargetedDelegate(&popup, -130, true); };
    d->addTargetedDelegate(&opener, 0, false);
    d->touchBegan(1, {0, 0});
    EXPECT_EQ(take(), (Events{"opener:began:1"}));
    // Otherwise a further delivery to opener would register popup again.
    opener.onBegan = nullptr;
    d->touchBegan(2, {0, 0});
    // popup now claims and swallows the touch, so opener no longer hears of it.
    EXPECT_EQ(take(), (Events{"popup:began:2"}));
}

TEST_F(TouchDispatcherTest, DelegateMayRemoveItselfAndOthersWhenItEnds)
{
    Recorder button("button"), later("later", never);
    // Empties the list while the dispatcher is still delivering the end to button. The second tap
    // then finds no delegates.
    button.onEnded = [&] { d->removeAllDelegates(); };
    d->addTargetedDelegate(&button, 0, false);
    d->addTargetedDelegate(&later, 1, false);
    tap();
    tap();
    EXPECT_EQ(take(), (Events{"button:began:1", "later:began:1", "button:moved:1", "button:ended:1"}));
    EXPECT_FALSE(d->hasDelegate(&button));
}

TEST_F(TouchDispatcherTest, SetPriorityReordersMenus)
{
    Recorder m128("m128", never), m129("m129", never), m130("m130", never);
    d->addTargetedDelegate(&m130, -128, true);
    d->addTargetedDelegate(&m129, -129, true);
    // Starts level with m130 and is newer, so without the change of priority below it would be
    // served before m130.
    d->addTargetedDelegate(&m128, -128, true);
    d->setPriority(-130, &m130);
    d->touchBegan(1, {0, 0});
    EXPECT_EQ(take(), (Events{"m130:began:1", "m129:began:1", "m128:began:1"}));
}

TEST_F(TouchDispatcherTest, DispatchOffDeliversNothing)
{
    Recorder r("r");
    d->addTargetedDelegate(&r, 0, true);
    d->setDispatchEvents(false);
    tap();
    EXPECT_TRUE(take().empty());
    d->setDispatchEvents(true);
    tap();
    // Began, moved and ended: delivery works again once it is switched back on.
    EXPECT_EQ(take().size(), 3u);
}

TEST_F(TouchDispatcherTest, RegisteringTwiceKeepsOneEntry)
{
    Recorder r("r", never);
    d->addTargetedDelegate(&r, 0, false);
    // Registered again with another priority: one call must follow, not two. Which of the two
    // priorities holds is not checked here.
    d->addTargetedDelegate(&r, -5, false);
    d->touchBegan(1, {0, 0});
    EXPECT_EQ(take(), (Events{"r:began:1"}));
}

TEST(Touch, TracksPreviousStartAndDelta)
{
    auto t = Touch::create(7, {10, 20});
    t->setLocation({15, 18});
    t->setLocation({16, 30});
    EXPECT_EQ(t->getID(), 7);
    EXPECT_EQ(t->getStartLocation(), Point(10, 20));
    EXPECT_EQ(t->getPreviousLocation(), Point(15, 18));
    EXPECT_EQ(t->getLocation(), Point(16, 30));
    // Measured from the previous location, not the start: (16 - 15, 30 - 18) is (1, 12).
    EXPECT_EQ(t->getDelta(), Point(1, 12));
}

} // namespace
