// The items on their way to the board on their own: the queue's order and what waiting uses speak for.
#include "Classes/PuzzleItemQueue.h"

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(PuzzleItemQueue, ItemsTakeEffectInTheOrderConfirmed)
{
    PuzzleItemQueue queue;
    EXPECT_TRUE(queue.empty());
    queue.push(6);
    queue.push(2);
    // The second 6 keeps its own place behind the 2, so equal items are neither merged nor brought
    // together.
    queue.push(6);
    EXPECT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue.front(), 6);
    EXPECT_EQ(queue.pop(), 6);
    EXPECT_EQ(queue.pop(), 2);
    EXPECT_EQ(queue.pop(), 6);
    EXPECT_TRUE(queue.empty());
}

TEST(PuzzleItemQueue, WaitingUsesSpeakForStockThenPoints)
{
    // at() throws for an item without an entry, so an item added to a case needs its stock and
    // price here first.
    const std::map<int, int> stock = {{2, 1}, {6, 0}, {7, 2}};
    const std::map<int, int> price = {{2, 100}, {6, 250}, {7, 300}};
    auto stockOf = [&](int item) { return stock.at(item); };
    auto priceOf = [&](int item) { return price.at(item); };
    struct Case {
        const char* name;
        std::vector<int> waiting;
        int points;
        int stockLeft2, stockLeft7;
    };
    // In the last row three uses of 7 meet a stock of 2: two are free and the third costs 300, so
    // 1000 points become 700 and the stock left is 2 - 3 = -1. A negative stock thus counts the
    // uses still to be paid.
    const Case cases[] = {
        {"nothing waits", {}, 1000, 1, 2},
        {"a use within the stock costs no points", {2}, 1000, 0, 2},
        {"the second use of a one-item stock is paid", {2, 2}, 900, -1, 2},
        {"an item never stocked is paid each time", {6, 6}, 500, 1, 2},
        {"each item counts against its own stock", {7, 2, 7, 7}, 700, 0, -1},
    };
    for (const Case& c : cases) {
        PuzzleItemQueue queue;
        for (int item : c.waiting) {
            queue.push(item);
        }
        EXPECT_EQ(queue.pointsLeft(1000, stockOf, priceOf), c.points) << c.name;
        EXPECT_EQ(queue.stockLeft(2, stock.at(2)), c.stockLeft2) << c.name;
        EXPECT_EQ(queue.stockLeft(7, stock.at(7)), c.stockLeft7) << c.name;
    }
}

TEST(PuzzleItemQueue, SelectionAndTheStarterPresent)
{
    PuzzleItemQueue queue;
    EXPECT_EQ(queue.selected(), 0);
    queue.select(4);
    EXPECT_EQ(queue.selected(), 4);
    // 0 means that nothing is selected: a fresh queue answers it, and selecting it takes a choice
    // back.
    queue.select(0);
    EXPECT_EQ(queue.selected(), 0);
    EXPECT_FALSE(queue.isPresentGiven());
    queue.markPresentGiven();
    EXPECT_TRUE(queue.isPresentGiven());
}

} // namespace
