// The node tree: drawing order by z with stable ties, tags, geometry through anchors, scales and rotation,
// and removal from inside a node's own callback.
#include "EngineFixture.h"

#include "engine/ActionInstant.h"
#include "engine/AutoreleasePool.h"
#include "engine/Log.h"

#include <cmath>

using namespace engine;

namespace {

using NodeTest = EngineTest;

// Builds small node trees and checks order, geometry and lifetime through the public calls; this
// helper turns the drawing order into a list of tags that can be compared at once. Trees built
// apart from the scene are enough for order and geometry, while callbacks and running state need
// the fixture's scene. Objects released during a frame live until that frame ends, which the tests
// reach by calling frames(1).
std::vector<int> tagsInOrder(Node* parent)
{
    std::vector<int> tags;
    for (auto& c : parent->getChildren())
        tags.push_back(c->getTag());
    return tags;
}

TEST_F(NodeTest, ChildrenSortByZAndKeepArrivalOrderAmongEquals)
{
    auto parent = Node::create();
    // Tags are 1 to 6 in order of arrival. Tag 4 has z -1, tags 2 and 5 have 0, and tags 1, 3 and
    // 6 have 5, which gives 4, 2, 5, 1, 3, 6.
    int zs[] = {5, 0, 5, -1, 0, 5};
    for (int i = 0; i < 6; ++i)
        parent->addChild(Node::create(), zs[i], i + 1);
    EXPECT_EQ(tagsInOrder(parent), (std::vector<int>{4, 2, 5, 1, 3, 6}));
    parent->reorderChild(parent->getChildByTag(1), 0); // goes last among the zeros
    // The list reads the same because the first of the fives and the last of the zeros are the
    // same place; only the z of tag 1 has changed.
    EXPECT_EQ(tagsInOrder(parent), (std::vector<int>{4, 2, 5, 1, 3, 6}));
    // Setting the z a node already has still counts as a new arrival: tag 2 moves behind 5 and 1.
    parent->getChildByTag(2)->setZOrder(0);
    EXPECT_EQ(tagsInOrder(parent), (std::vector<int>{4, 5, 1, 2, 3, 6}));
    EXPECT_EQ(parent->getChildByTag(42), nullptr);
    parent->removeChildByTag(5);
    EXPECT_EQ(tagsInOrder(parent), (std::vector<int>{4, 1, 2, 3, 6}));
}

TEST_F(NodeTest, AddChildRefusesAChildWithAParentOrItselfAndSaysWhy)
{
    auto first = Node::create();
    auto second = Node::create();
    auto child = Node::create();
    first->addChild(child, 0, 7);
    struct {
        int id;
        Node* parent;
        Node* child;
        const char* said;
    } cases[] = {
        {1, second.get(), child.get(), "already has a parent"},
        {2, second.get(), second.get(), "its own child"},
        {3, second.get(), nullptr, "no child"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        LogCapture log;
        c.parent->addChild(c.child, 0, 9);
        EXPECT_TRUE(log.contains(c.said));
        // A refused child must leave no trace in the list.
        EXPECT_TRUE(second->getChildren().empty());
    }
    EXPECT_EQ(child->getParent(), first.get());
    // The refused call asked for tag 9; finding the child under 7 shows that it was turned down
    // before its tag was touched.
    EXPECT_EQ(first->getChildByTag(7), child.get()) << "the first parent keeps it under its tag";
}

TEST_F(NodeTest, BoundingBoxFollowsAnchorScaleAndIgnoreAnchor)
{
    // The lower left corner is the position minus anchor times scaled size. For anchor (1, 1) and
    // scale (2, 0.5), the size is 80 x 10 and the corner (100 - 80, 50 - 10) = (20, 40). An
    // ignored anchor puts the corner on the position itself, and a mirrored node still has a
    // positive width.
    struct {
        Point anchor;
        bool ignore;
        float sx, sy;
        Rect expected;
    } cases[] = {
        {{0, 0}, false, 1, 1, {100, 50, 40, 20}},      {{0.5f, 0.5f}, false, 1, 1, {80, 40, 40, 20}},
        {{0.5f, 0.5f}, true, 1, 1, {100, 50, 40, 20}}, {{1, 1}, false, 2, 0.5f, {20, 40, 80, 10}},
        {{0.5f, 0}, false, -1, 1, {80, 50, 40, 20}},
    };
    for (auto& c : cases) {
        auto n = Node::create();
        n->setContentSize(Size(40, 20));
        n->setPosition(100, 50);
        n->setAnchorPoint(c.anchor);
        n->ignoreAnchorPointForPosition(c.ignore);
        n->setScale(c.sx, c.sy);
        Rect box = n->boundingBox();
        EXPECT_NEAR(box.origin.x, c.expected.origin.x, 1e-4);
        EXPECT_NEAR(box.origin.y, c.expected.origin.y, 1e-4);
        EXPECT_NEAR(box.size.width, c.expected.size.width, 1e-4);
        EXPECT_NEAR(box.size.height, c.expected.size.height, 1e-4);
    }
}

TEST_F(NodeTest, WorldAndNodeSpaceRoundTripThroughRotatedParents)
{
    auto board = Node::create();
    board->setPosition(50, 60);
    board->setScale(2);
    auto cell = Node::create();
    cell->setContentSize(Size(10, 10));
    cell->setAnchorPoint({0.5f, 0.5f});
    cell->setPosition(20, 0);
    cell->setRotation(90); // clockwise
    board->addChild(cell);
    // The cell's top-left corner, (-5, 5) from its centre, turns clockwise to (5, 5): (25, 5) on the board.
    Point world = cell->convertToWorldSpace({0, 10});
    // The board doubles (25, 5) to (50, 10) and adds its position (50, 60), giving (100, 70).
    EXPECT_NEAR(world.x, 100, 1e-4);
    EXPECT_NEAR(world.y, 70, 1e-4);
    Point back = cell->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 0, 1e-4);
    EXPECT_NEAR(back.y, 10, 1e-4);
    // Measured from the anchor instead of the corner: (20, 0) on the board is where the cell's
    // anchor sits, so the result is zero.
    Point ar = cell->convertToNodeSpaceAR(board->convertToWorldSpace({20, 0}));
    EXPECT_NEAR(ar.x, 0, 1e-4);
    EXPECT_NEAR(ar.y, 0, 1e-4);
}

TEST_F(NodeTest, NodeRemovingItselfInItsCallbackStaysValidUntilTheFrameEnds)
{
    bool alive = true;
    // Reports its destruction through a flag that must outlive it; the pointer has to be set right
    // after creation, since the destructor writes through it.
    struct Watched : Node {
        bool* alive;
        ~Watched() override { *alive = false; }
    };
    {
        auto n = makeRef<Watched>();
        n->alive = &alive;
        scene->addChild(n);
        // The local reference ends with this block, so when the callback runs the node has no
        // owner left in the test, and removing it from the scene must not destroy it under the
        // running action.
        n->runAction(CallFuncN::create([&](Node* self) {
            self->removeFromParent();
            EXPECT_TRUE(alive);
            self->setTag(3); // still a valid object
        }));
    }
    frames(1);
    // The end of the frame lets go of the last reference.
    EXPECT_FALSE(alive);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(NodeTest, FramePoolKeepsTextsForOneFrame)
{
    // The pointer is good only until the frame ends, so the text is compared before frames(1).
    const char* text = AutoreleasePool::getInstance()->addString("4.4");
    EXPECT_STREQ(text, "4.4");
    EXPECT_GE(AutoreleasePool::getInstance()->size(), 1u);
    frames(1);
    EXPECT_EQ(AutoreleasePool::getInstance()->size(), 0u);
}

TEST_F(NodeTest, RunningStateFollowsTheTree)
{
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    // Having a parent is not enough: a node runs only while its chain of parents reaches the
    // running scene, and the change passes down from the parent to the child.
    EXPECT_FALSE(child->isRunning());
    scene->addChild(parent);
    EXPECT_TRUE(child->isRunning());
    parent->removeFromParent();
    EXPECT_FALSE(child->isRunning());
}

} // namespace
