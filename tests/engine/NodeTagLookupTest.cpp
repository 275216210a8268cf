// Finding a child by tag in a large node: after any mix of additions, removals, reorders and tag changes (equal tags
// included) the lookup answers what a walk of the children in drawing order answers.
#include "EngineFixture.h"

#include <random>

using namespace engine;

namespace {

using NodeTagLookupTest = EngineTest;

Node* firstByWalk(Node* parent, int tag)
{
    for (auto& c : parent->getChildren())
        if (c->getTag() == tag)
            return c.get();
    return nullptr;
}

TEST_F(NodeTagLookupTest, LargeNodeAnswersLikeAWalkThroughEveryChange)
{
    auto parent = Node::create();
    std::mt19937 rng(7);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int i = 0; i < 60; ++i)
        parent->addChild(Node::create(), pick(3), i);
    for (int step = 0; step < 3000; ++step) {
        auto& children = parent->getChildren();
        Node* some = children.empty() ? nullptr : children[static_cast<size_t>(pick(int(children.size())))].get();
        switch (pick(5)) {
        case 0:
            parent->addChild(Node::create(), pick(3), pick(80));
            break;
        case 1:
            if (some && children.size() > 40)
                parent->removeChild(some, true);
            break;
        case 2:
            if (some)
                some->setZOrder(pick(3));
            break;
        default:
            if (some)
                some->setTag(pick(80));
            break; // often a tag another child has
        }
        for (int tag = -1; tag < 80; ++tag)
            ASSERT_EQ(parent->getChildByTag(tag), firstByWalk(parent.get(), tag)) << "step " << step << " tag " << tag;
    }
}

TEST_F(NodeTagLookupTest, ADetachedChildsTagChangeLeavesItsOldParentAlone)
{
    auto parent = Node::create();
    for (int i = 0; i < 40; ++i)
        parent->addChild(Node::create(), 0, i);
    RefPtr<Node> child = parent->getChildByTag(5);
    parent->removeChild(child.get(), true);
    child->setTag(6);
    EXPECT_EQ(parent->getChildByTag(5), nullptr);
    EXPECT_EQ(parent->getChildByTag(6), firstByWalk(parent.get(), 6));
    EXPECT_NE(parent->getChildByTag(6), child.get());
}

} // namespace
