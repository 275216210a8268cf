// Reference counting: lifetimes through RefPtr copies, moves, casts and resets.
#include "engine/Ref.h"

#include <gtest/gtest.h>

namespace {

// Counts destructions through a pointer to the test's own integer, which must therefore outlive
// the object.
struct Tracked : engine::Ref {
    explicit Tracked(int* deaths) : deaths_(deaths) { }
    ~Tracked() override { ++*deaths_; }
    int* deaths_;
};

struct Derived : Tracked {
    using Tracked::Tracked;
};

TEST(RefPtr, LastHolderDeletesObject)
{
    int deaths = 0;
    {
        auto a = engine::makeRef<Tracked>(&deaths);
        EXPECT_EQ(a->getReferenceCount(), 1u);
        engine::RefPtr<Tracked> b = a;
        EXPECT_EQ(a->getReferenceCount(), 2u);
        // Drops the count from 2 to 1, so the object lives on until b leaves the inner block.
        a = nullptr;
        EXPECT_EQ(deaths, 0);
        EXPECT_EQ(b->getReferenceCount(), 1u);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(RefPtr, MoveTransfersWithoutExtraCount)
{
    int deaths = 0;
    auto a = engine::makeRef<Derived>(&deaths);
    // The move also converts to the base type; a is left empty and the count stays at 1.
    engine::RefPtr<Tracked> b = std::move(a);
    EXPECT_FALSE(a);
    EXPECT_EQ(b->getReferenceCount(), 1u);
    b.reset();
    EXPECT_EQ(deaths, 1);
}

TEST(RefPtr, SelfAssignmentKeepsObject)
{
    int deaths = 0;
    auto a = engine::makeRef<Tracked>(&deaths);
    auto& alias = a;
    // Both sides are the same RefPtr with a count of 1. Releasing the old pointer before holding
    // the new one would delete the object, and the reset below has the same trap.
    a = alias;
    a.reset(a.get());
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(a->getReferenceCount(), 1u);
}

TEST(RefPtr, RefCastChecksType)
{
    int deaths = 0;
    engine::RefPtr<Tracked> base = engine::makeRef<Derived>(&deaths);
    auto derived = engine::refCast<Derived>(base);
    ASSERT_TRUE(derived);
    // A successful cast is a further holder; a failed one, as on the plain object below, gives an
    // empty pointer.
    EXPECT_EQ(base->getReferenceCount(), 2u);
    engine::RefPtr<Tracked> plain = engine::makeRef<Tracked>(&deaths);
    EXPECT_FALSE(engine::refCast<Derived>(plain));
}

} // namespace

namespace {

TEST(RefPtr, AssignsFromPointersToDerivedTypes)
{
    int deaths = 0;
    engine::RefPtr<Tracked> base;
    engine::RefPtr<Derived> derived = engine::makeRef<Derived>(&deaths);
    base = derived;
    EXPECT_EQ(derived->getReferenceCount(), 2u);
    // Replacing the pointer releases the first object, which derived still holds, so each object
    // now has one holder.
    base = engine::makeRef<Derived>(&deaths);
    EXPECT_EQ(base->getReferenceCount(), 1u);
    EXPECT_EQ(derived->getReferenceCount(), 1u);
    base = nullptr;
    // Only the second object has died.
    EXPECT_EQ(deaths, 1);
}

} // namespace
