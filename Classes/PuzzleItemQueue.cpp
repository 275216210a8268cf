// The items of a stage on their way to the board: selection, the waiting queue and what it has spoken for.
#include "Classes/PuzzleItemQueue.h"

#include <map>

int PuzzleItemQueue::pop()
{
    int item = m_waiting.front();
    m_waiting.pop_front();
    return item;
}

int PuzzleItemQueue::stockLeft(int itemNo, int stock) const
{
    for (int item : m_waiting) {
        stock -= item == itemNo;
    }
    return stock;
}

int PuzzleItemQueue::pointsLeft(int points, const std::function<int(int)>& stockOf,
                                const std::function<int(int)>& priceOf) const
{
    std::map<int, int> usesBefore;
    for (int item : m_waiting) {
        if (usesBefore[item]++ >= stockOf(item)) {
            points -= priceOf(item);
        }
    }
    return points;
}
