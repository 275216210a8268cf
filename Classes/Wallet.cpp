// Purchases, uses, prizes and gifts as one Progress change each. A stock lives in the player database and the
// balance in the store; the change carries both, so a stop between the two files can neither lose the points
// nor the item.
#include "Classes/Wallet.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <ctime>

#include "Classes/LifeClock.h"
#include "Classes/Progress.h"
#include "Classes/Util.h"
#include "engine/Log.h"

namespace {

// Lives and points are kept as balances, so these two prizes must not reach the stock.
bool isStocked(int itemNo) { return itemNo != Wallet::kLifeItem && itemNo != Wallet::kPointsItem; }

// Seconds east of UTC on the device now; kept with the day played so a new time zone cannot open a new day.
int utcOffsetNow(int64_t now)
{
    std::time_t t = static_cast<std::time_t>(now);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<int>(local.tm_gmtoff);
}

// Adds in 64 bits and caps the sum, so a balance of INT_MAX - 10 plus 50 ends at INT_MAX. A
// negative balance counts as 0: -20 plus 50 gives 50.
int addCapped(int balance, int64_t amount)
{
    return static_cast<int>(std::min<int64_t>(static_cast<int64_t>(std::max(balance, 0)) + amount, INT_MAX));
}

int now() { return static_cast<int>(Util::getSystemCurrentTimeSec()); }

Wallet::Purchase commitPurchase(Progress& change)
{
    return change.commit() ? Wallet::Purchase::Bought : Wallet::Purchase::NotSaved;
}

} // namespace

Wallet::Purchase Wallet::buy(int itemNo, int price)
{
    // A pending booking is finished first, so that the balance and stock read below are current.
    settle();
    int balance = Util::getPoint();
    // A negative price is refused because subtracting it would add points.
    if (price < 0 || balance < price) {
        engine::log("not enough points: %d for %d", balance, price);
        return Purchase::NotEnoughPoints;
    }
    Progress change;
    change.setInt("point", balance - price);
    if (itemNo == kLifeItem) {
        change.setInt("life", LifeClock::kMaxLife);
    } else {
        int stock = Util::getUserItemSum(itemNo);
        if (stock >= INT_MAX) {
            engine::log("stock of item %d is full", itemNo);
            return Purchase::StockFull;
        }
        // A negative sum counts as no stock, so the first purchase gives 1.
        change.setStock(itemNo, stock < 0 ? 1 : stock + 1);
    }
    return commitPurchase(change);
}

Wallet::Purchase Wallet::buyLives(int price)
{
    int balance = Util::getPoint();
    if (price < 0 || balance < price) {
        engine::log("refill: %d points, %d needed", balance, price);
        return Purchase::NotEnoughPoints;
    }
    Progress change;
    // getRemainTime counts 1800 seconds from last_update_time, so storing the present time starts
    // a full period.
    change.setInt("point", balance - price).setInt("life", LifeClock::kMaxLife).setInt("last_update_time", now());
    return commitPurchase(change);
}

bool Wallet::payForUse(int itemNo, int price)
{
    settle();
    int stock = Util::getUserItemSum(itemNo);
    // Stock goes first, so an item in stock is used whatever the price or balance.
    if (stock >= 1)
        return Progress().setStock(itemNo, stock - 1).commit();
    int balance = Util::getPoint();
    if (price < 0 || balance < price)
        return false;
    return Progress().setInt("point", balance - price).commit();
}

bool Wallet::bookPigletPrize(int itemNo)
{
    settle();
    // One clock reading serves both the date and its zone, so the pair that isPigletCheck reads
    // back belongs together.
    int64_t today = Util::getSystemCurrentTimeSec();
    Progress change;
    change.setInt("piglet_last_date", static_cast<int>(today)).setInt("piglet_last_zone", utcOffsetNow(today));
    if (itemNo == kLifeItem) {
        change.setInt("life", LifeClock::kMaxLife);
    } else if (itemNo == kPointsItem) {
        change.setInt("point", addCapped(Util::getPoint(), kPrizePoints));
    } else if (isStocked(itemNo)) {
        int stock = Util::getUserItemSum(itemNo);
        // A full stock takes no more, yet the change is still committed, so the day counts as
        // played.
        if (stock < INT_MAX)
            change.setStock(itemNo, stock < 0 ? 1 : stock + 1);
    }
    return change.commit();
}

bool Wallet::giveStarterItems()
{
    settle();
    Progress change;
    for (int item = 5; item <= 8; item++) {
        int stock = Util::getUserItemSum(item);
        // A full stock is written back unchanged and a negative one starts from 0, so -1 becomes 1
        // and 2 becomes 3.
        change.setStock(item, stock >= INT_MAX ? stock : std::max(stock, 0) + 1);
    }
    // The flag travels with the items, so a failed commit leaves it unset too.
    return change.setBool("isItemPresent", true).commit();
}

// The list replaces the stored one as a whole, so the caller must pass it with the new gift
// already in it.
bool Wallet::creditGift(const std::string& listKey, const std::string& list, int points)
{
    return Progress().setInt("point", addCapped(Util::getPoint(), points)).setString(listKey, list).commit();
}

void Wallet::settle() { Progress::settle(); }
