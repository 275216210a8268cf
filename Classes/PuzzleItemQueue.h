// The items of a stage on their way to the board: the one under a confirmation or a continue offer, the confirmed
// ones waiting for their effect in order, and what the waiting ones have already spoken for.
#pragma once

#include <cstddef>
#include <functional>
#include <list>

class PuzzleItemQueue {
public:
    // The item under the confirmation or the offer, 0 for none.
    int selected() const { return m_selected; }
    void select(int itemNo) { m_selected = itemNo; }

    // Queues a confirmed item behind the others.
    void push(int itemNo) { m_waiting.push_back(itemNo); }
    bool empty() const { return m_waiting.empty(); }
    size_t size() const { return m_waiting.size(); }
    // The next item to take effect; only when not empty.
    int front() const { return m_waiting.front(); }
    // The next item takes effect and leaves the queue.
    int pop();

    // What is left of a stock of the item once the waiting uses of it are taken off.
    int stockLeft(int itemNo, int stock) const;
    // What is left of the points once the waiting uses the stock cannot cover are paid: a use is paid in points when
    // the uses of its item before it have taken the whole stock.
    int pointsLeft(int points, const std::function<int(int)>& stockOf, const std::function<int(int)>& priceOf) const;

    // The starter items were given at this start.
    void markPresentGiven() { m_isPresentGiven = true; }
    bool isPresentGiven() const { return m_isPresentGiven; }

private:
    int m_selected = 0;
    std::list<int> m_waiting;
    bool m_isPresentGiven = false;
};
