// The player's money moving: shop purchases and daily prizes, each booked in one write of the store, so that a
// stop at any moment keeps all of a booking or none of it.
#pragma once

class Wallet {
public:
    // The life refill: sets lives to five and is never stocked.
    static constexpr int kLifeItem = 1;
    // The daily game's points prize: adds kPrizePoints and is never stocked.
    static constexpr int kPointsItem = 9;
    static constexpr int kPrizePoints = 50;

    enum class Purchase {
        Bought,          // paid, and the item is the player's
        NotEnoughPoints, // refused: nothing changed
        StockFull,       // refused: the stock cannot count one more; nothing changed
    };

    // Pays price points for one of an item: the life refill sets lives to five, any other item adds one to its
    // stock. The new balance and what it bought reach the store together.
    static Purchase buy(int itemNo, int price);

    // Books the daily game's prize (lives to five, 50 points, or one more in stock) and marks today as played,
    // in the same write.
    static void bookPigletPrize(int itemNo);

    // Finishes a stock change that a stop cut short between the store and the player database: the stock
    // reaches what was paid for. Harmless when nothing is pending.
    static void settle();
};
