// The player's money and stock moving: purchases, items paid for in play, daily prizes, starter items and gifts,
// each booked through one all-or-nothing change, so that a stop at any moment keeps all of a booking or none.
#pragma once

#include <string>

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
        NotSaved,        // the files refused the booking: nothing changed, and the player was told
    };

    // Pays price points for one of an item: the life refill sets lives to five, any other item adds one to its
    // stock. The new balance and what it bought reach the files together.
    static Purchase buy(int itemNo, int price);
    // Pays price points for the refill offered on the map and in the puzzle: lives to five and a recovery period
    // starting now.
    static Purchase buyLives(int price);
    // Pays for one use of an item in play: one from the stock when there is one, else price points. False, with
    // nothing changed, when neither is there or the booking could not be stored.
    static bool payForUse(int itemNo, int price);

    // Books the daily game's prize (lives to five, 50 points, or one more in stock) and marks today as played,
    // in the same change; false when it could not be stored.
    static bool bookPigletPrize(int itemNo);
    // Gives the starter items (one each of items 5 to 8) and marks them given; false when it could not be stored.
    static bool giveStarterItems();
    // Pays a gift's points and adds its number to the list under listKey in one change; false when not stored.
    static bool creditGift(const std::string& listKey, const std::string& list, int points);

    // Finishes a booking that a stop cut short between the store and the player database. Harmless when nothing
    // is pending.
    static void settle();
};
