// Actions: exact end values and durations, eases, sequence and callback order, tags, and actions of removed
// or not-yet-running nodes.
#include "EngineFixture.h"

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// One eased variant of the same move: `name` becomes the test's suffix, and `wrap` puts the ease
// around a raw action, returning a reference that owns the result.
struct EaseCase {
    const char* name;
    std::function<RefPtr<ActionInterval>(ActionInterval*)> wrap;
};

class ActionEndTest : public EngineTest, public ::testing::WithParamInterface<EaseCase> { };

// A 0.5 s move is still running after 29 frames and lands exactly on its target at frame 30.
TEST_P(ActionEndTest, EasedMoveEndsExactlyOnTimeAndTarget)
{
    auto node = Node::create();
    scene->addChild(node);
    // These decimals have no exact binary form, so an end point worked out as start plus
    // difference could miss the target by a rounding error.
    node->setPosition(13.3f, -7.1f);
    const Point target(101.7f, 55.9f);
    node->runAction(GetParam().wrap(MoveTo::create(0.5f, target)));
    // 29 frames of 1/60 s make about 0.483 s, just short of the 0.5 s duration.
    frames(29);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    EXPECT_NE(node->getPosition(), target);
    frames(1);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPosition(), target);
}

// The last argument builds the test names from the cases, so each `name` must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Eases, ActionEndTest,
    ::testing::Values(
        EaseCase{"Plain", [](ActionInterval* a) { return RefPtr<ActionInterval>(a); }},
        EaseCase{"EaseIn", [](ActionInterval* a) { return RefPtr<ActionInterval>(EaseIn::create(a, 2)); }},
        EaseCase{"EaseOut", [](ActionInterval* a) { return RefPtr<ActionInterval>(EaseOut::create(a, 2)); }},
        EaseCase{"EaseInOut", [](ActionInterval* a) { return RefPtr<ActionInterval>(EaseInOut::create(a, 3)); }},
        EaseCase{"EaseBackIn", [](ActionInterval* a) { return RefPtr<ActionInterval>(EaseBackIn::create(a)); }},
        EaseCase{"EaseBackOut", [](ActionInterval* a) { return RefPtr<ActionInterval>(EaseBackOut::create(a)); }},
        EaseCase{"EaseBounceOut", [](ActionInterval* a) { return RefPtr<ActionInterval>(EaseBounceOut::create(a)); }}),
    [](const auto& info) { return std::string(info.param.name); });

using ActionTest = EngineTest;

TEST_F(ActionTest, EaseCurvesBendTheMiddle)
{
    // Halfway through, ease-in lags, ease-out leads, back-in pulls below the start, back-out overshoots the end.
    struct {
        const char* name;
        RefPtr<ActionInterval> (*make)(ActionInterval*);
        // Bounds around a power curve of rate 2 at half time: 0.5 squared is 0.25 for "in", and
        // the square root of 0.5 is about 0.71 for "out".
        float low, high;
    } cases[] = {
        {"in", [](ActionInterval* a) { return RefPtr<ActionInterval>(EaseIn::create(a, 2)); }, 0.2f, 0.3f},
        {"out", [](ActionInterval* a) { return RefPtr<ActionInterval>(EaseOut::create(a, 2)); }, 0.65f, 0.75f},
    };
    for (auto& c : cases) {
        auto node = Node::create();
        scene->addChild(node);
        node->runAction(c.make(MoveTo::create(1.0f, Point(100, 0))));
        frames(30);
        // The node starts at 0 and moves to 100, so this is the share of the way covered after
        // half the time.
        float x = node->getPositionX() / 100;
        EXPECT_GT(x, c.low) << c.name;
        EXPECT_LT(x, c.high) << c.name;
    }
    auto backIn = Node::create();
    auto backOut = Node::create();
    scene->addChild(backIn);
    scene->addChild(backOut);
    backIn->runAction(EaseBackIn::create(MoveTo::create(1.0f, Point(100, 0))));
    backOut->runAction(EaseBackOut::create(MoveTo::create(1.0f, Point(100, 0))));
    // The back eases leave the range near their ends, not in the middle: back-in is sampled after
    // 0.2 s, and back-out after 12 + 36 frames, 0.8 s.
    frames(12);
    EXPECT_LT(backIn->getPositionX(), 0);
    frames(36);
    EXPECT_GT(backOut->getPositionX(), 100);
}

// Pins both the order of the callbacks and the frame each falls in, by logging a frame counter
// that the node's own schedule advances.
TEST_F(ActionTest, SequenceRunsCallbacksInOrderAtTheirTimes)
{
    auto node = Node::create();
    scene->addChild(node);
    std::vector<std::pair<std::string, int>> log;
    int frame = 0;
    node->schedule([&](float) { ++frame; }, "count");
    // Passed to the sequence by address, so it has to live until the last callback has run.
    int data = 42;
    node->runAction(Sequence::create(
        CallFunc::create([&] { log.emplace_back("a", frame); }),
        CallFunc::create([&] { log.emplace_back("b", frame); }), DelayTime::create(0.25f),
        CallFuncN::create([&](Node* n) { log.emplace_back(n == node.get() ? "c:node" : "c:other", frame); }),
        MoveBy::create(0.25f, Point(10, 0)),
        CallFuncND::create(
            [&](Node*, void* d) { log.emplace_back("d:" + std::to_string(*static_cast<int*>(d)), frame); }, &data)));
    // Ten frames more than the sequence needs, so a callback that fired twice would show up in the
    // log.
    frames(40);
    // "a" and "b" see 1, not 0, because the scheduled counter runs before the actions of the same
    // frame. The instant actions take no time, so the 0.25 s delay ends at frame 15 and the 0.25 s
    // move at frame 30.
    std::vector<std::pair<std::string, int>> expected = {{"a", 1}, {"b", 1}, {"c:node", 15}, {"d:42", 30}};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(node->getPositionX(), 10);
}

// Records which member callbacks arrived, and what they were given, as strings in calling order.
struct Receiver : Node {
    std::vector<std::string> calls;
    void done() { calls.push_back("done"); }
    // The tag tells the node that runs the action from any other, such as the receiver itself,
    // which is given no tag.
    void gone(Node* n) { calls.push_back(n->getTag() == 7 ? "gone:7" : "gone:?"); }
    void withData(Node*, void* d) { calls.push_back(static_cast<const char*>(d)); }
};

TEST_F(ActionTest, MemberCallbacksReachTheirTarget)
{
    // Never added to the scene: only the node that runs the actions has to be in the tree.
    auto receiver = makeRef<Receiver>();
    auto node = Node::create();
    node->setTag(7);
    scene->addChild(node);
    // Not const because the callback data travels as a plain void pointer; withData() casts it
    // back to text.
    static char word[] = "data";
    node->runAction(Sequence::create(CallFunc::create(receiver.get(), &Receiver::done),
                                     CallFuncN::create(receiver.get(), &Receiver::gone),
                                     CallFuncND::create(receiver.get(), &Receiver::withData, word)));
    // Three instant actions in a row finish within one frame.
    frames(1);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"done", "gone:7", "data"}));
}

TEST_F(ActionTest, RemovedNodeActionsNeverFire)
{
    auto kept = Node::create();
    auto removed = Node::create();
    scene->addChild(kept);
    scene->addChild(removed);
    int fired = 0;
    removed->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++fired; })));
    // 0.05 s, half of the delay, so the callback is still pending when the node is removed.
    frames(3);
    scene->removeChild(removed);
    frames(30);
    EXPECT_EQ(fired, 0);
    // The local reference keeps the removed node alive, so it can still be asked.
    EXPECT_EQ(removed->numberOfRunningActions(), 0u);

    // RemoveSelf inside a sequence stops what follows it.
    kept->runAction(Sequence::create(RemoveSelf::create(), CallFunc::create([&] { ++fired; })));
    frames(2);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(kept->getParent(), nullptr);
}

TEST_F(ActionTest, ActionsOfANodeOutsideTheTreeWaitUntilItEnters)
{
    auto node = Node::create();
    node->runAction(MoveTo::create(0.1f, Point(50, 0)));
    // Longer than the 0.1 s move would take, so a clock running outside the tree would already
    // have finished it.
    frames(10);
    EXPECT_EQ(node->getPositionX(), 0);
    scene->addChild(node);
    // Exactly the full 0.1 s: the time spent waiting is neither counted nor made up for.
    frames(6);
    EXPECT_EQ(node->getPositionX(), 50);
}

TEST_F(ActionTest, TagsFindAndStopActions)
{
    auto node = Node::create();
    scene->addChild(node);
    auto blink = RepeatForever::create(Blink::create(0.75f, 2));
    blink->setTag(16);
    node->runAction(blink);
    node->runAction(MoveTo::create(1, Point(5, 5)));
    // Checked before any frame has passed: actions count as running from the call of runAction().
    EXPECT_EQ(node->numberOfRunningActions(), 2u);
    EXPECT_EQ(node->getActionByTag(16), blink.get());
    EXPECT_EQ(node->getActionByTag(99), nullptr);
    // The move needs 60 frames and the blink never ends, so both are still running when the tag is
    // stopped and just the move remains.
    frames(5);
    node->stopActionByTag(16);
    EXPECT_EQ(node->getActionByTag(16), nullptr);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    node->stopAllActions();
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatSpawnAndRepeatForeverKeepTime)
{
    auto node = Node::create();
    scene->addChild(node);
    int rounds = 0;
    // Three rounds of 0.1 s take 18 frames, reached after the 12 and 6 frames below.
    node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++rounds; })), 3));
    auto spawned = Node::create();
    scene->addChild(spawned);
    spawned->runAction(Spawn::create(MoveTo::create(0.2f, Point(20, 0)), ScaleTo::create(0.5f, 2)));
    frames(12);
    EXPECT_EQ(spawned->getPositionX(), 20);
    // The spawn counts as one action and lasts as long as its longest part: the move is over after
    // 0.2 s, the scaling runs to 0.5 s.
    EXPECT_EQ(spawned->numberOfRunningActions(), 1u);
    frames(6);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    frames(12);
    EXPECT_EQ(spawned->getScale(), 2);
    EXPECT_EQ(spawned->numberOfRunningActions(), 0u);

    int ticks = 0;
    auto forever = Node::create();
    scene->addChild(forever);
    forever->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++ticks; }))));
    // 300 frames hold ten rounds of 30. Losing a single frame per round would make it 31 and leave
    // only nine ticks.
    frames(60 * 5);
    EXPECT_EQ(ticks, 10);
}

TEST_F(ActionTest, PropertyActionsEndOnTheirValues)
{
    auto node = Node::create();
    scene->addChild(node);
    node->setRotation(350);
    node->setOpacity(200);
    node->setScale(2, 3);
    node->runAction(RotateTo::create(0.2f, 10)); // the short way: through 360, not back through 180
    node->runAction(FadeTo::create(0.2f, 17));
    node->runAction(TintTo::create(0.2f, 125, 82, 36));
    node->runAction(ScaleBy::create(0.2f, 0.5f));
    frames(6);
    // Halfway along the short way the angle is near 360; the long way would have it near 180.
    EXPECT_GT(node->getRotation(), 350);
    frames(6);
    // The turn runs on to 370 but must end on the 10 that was asked for.
    EXPECT_EQ(node->getRotation(), 10);
    EXPECT_EQ(node->getOpacity(), 17);
    EXPECT_EQ(node->getColor(), Color3B(125, 82, 36));
    // ScaleBy multiplies each axis by itself: 2 becomes 1 and 3 becomes 1.5.
    EXPECT_EQ(node->getScaleX(), 1);
    EXPECT_EQ(node->getScaleY(), 1.5f);

    node->runAction(Sequence::create(FadeOut::create(0.1f), Hide::create()));
    // The fade takes six frames; the seventh is slack.
    frames(7);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_FALSE(node->isVisible());
    node->runAction(Sequence::create(Show::create(), FadeIn::create(0.1f)));
    frames(7);
    // FadeIn goes to full opacity, not back to the 200 the node had before it faded out.
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionTest, BlinkTogglesAndRestoresVisibility)
{
    auto node = Node::create();
    scene->addChild(node);
    node->runAction(Blink::create(1.0f, 2));
    std::vector<bool> seen;
    for (int i = 0; i < 4; ++i) {
        // Two blinks in 1 s give slots of 0.5 s, hidden in the first half and shown in the second.
        // The short first step keeps the samples clear of the switches at 0.25, 0.5 and 0.75 s.
        frames(i == 0 ? 6 : 15); // 0.1 s, 0.35 s, 0.6 s, 0.85 s
        seen.push_back(node->isVisible());
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
    // Brings the total to 66 frames, 1.1 s, past the end of the blink.
    frames(15);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, OrbitTurnsEdgeOnAndBackFaceOn)
{
    auto card = Node::create();
    scene->addChild(card);
    card->setScale(1.5f);
    card->runAction(OrbitCamera::create(0.25f, 1, 0, 0, 90, 0, 0));
    // Eight of the 15 frames, so the card is partly turned; the next eight take it past the end,
    // at 90 degrees.
    frames(8);
    EXPECT_GT(card->getOrbitFactor(), 0);
    EXPECT_LT(card->getOrbitFactor(), 1);
    frames(8);
    EXPECT_EQ(card->getOrbitFactor(), 0);
    EXPECT_EQ(card->boundingBox().size.width, 0);
    // Starts at 270 degrees and turns 90 more, so it ends at 360, facing front again.
    card->runAction(OrbitCamera::create(0.25f, 1, 0, 270, 90, 0, 0));
    frames(16);
    EXPECT_EQ(card->getOrbitFactor(), 1);
    // The orbit narrows the card through its own factor and leaves the scale set by the caller
    // alone.
    EXPECT_EQ(card->getScaleX(), 1.5f);
}

} // namespace
