// Purchases and prizes as one store write each. A stock lives in the player database, not in the store: the
// write that takes the points also records the stock it pays for ("pending_stock_*"), and settle() carries that
// amount over into the database, so a stop between the two files can neither lose the points nor the item.
#include "Classes/Wallet.h"

#include <climits>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "Classes/LifeClock.h"
#include "Classes/Util.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

namespace {

const char* const kPendingItem = "pending_stock_item";
const char* const kPendingSum = "pending_stock_sum";

using Values = std::vector<std::pair<std::string, int>>;

engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

bool isStocked(int itemNo) { return itemNo != Wallet::kLifeItem && itemNo != Wallet::kPointsItem; }

// The store write of a stock change: the amount to reach, settled into the database right after.
void addPendingStock(Values& values, int itemNo, int sum)
{
    values.emplace_back(kPendingItem, itemNo);
    values.emplace_back(kPendingSum, sum);
}

// Seconds east of UTC on the device now; kept with the day played so a new time zone cannot open a new day.
int utcOffsetNow(int64_t now)
{
    std::time_t t = static_cast<std::time_t>(now);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<int>(local.tm_gmtoff);
}

} // namespace

Wallet::Purchase Wallet::buy(int itemNo, int price)
{
    settle();
    int balance = Util::getPoint();
    if (price < 0 || balance < price) {
        engine::log("not enough points: %d for %d", balance, price);
        return Purchase::NotEnoughPoints;
    }
    Values values{{"point", balance - price}};
    if (itemNo == kLifeItem) {
        values.emplace_back("life", LifeClock::kMaxLife);
    } else {
        int stock = Util::getUserItemSum(itemNo);
        if (stock >= INT_MAX) {
            engine::log("stock of item %d is full", itemNo);
            return Purchase::StockFull;
        }
        addPendingStock(values, itemNo, stock < 0 ? 1 : stock + 1);
    }
    store()->setIntegersForKeys(values);
    settle();
    return Purchase::Bought;
}

void Wallet::bookPigletPrize(int itemNo)
{
    settle();
    int64_t now = Util::getSystemCurrentTimeSec();
    Values values{{"piglet_last_date", static_cast<int>(now)}, {"piglet_last_zone", utcOffsetNow(now)}};
    if (itemNo == kLifeItem) {
        values.emplace_back("life", LifeClock::kMaxLife);
    } else if (itemNo == kPointsItem) {
        int balance = Util::getPoint();
        values.emplace_back("point", balance > INT_MAX - kPrizePoints ? INT_MAX : balance + kPrizePoints);
    } else if (isStocked(itemNo)) {
        int stock = Util::getUserItemSum(itemNo);
        if (stock < INT_MAX) {
            addPendingStock(values, itemNo, stock < 0 ? 1 : stock + 1);
        }
    }
    store()->setIntegersForKeys(values);
    settle();
}

void Wallet::settle()
{
    if (!store()->hasKey(kPendingItem)) {
        return;
    }
    int itemNo = store()->getIntegerForKey(kPendingItem);
    int sum = store()->getIntegerForKey(kPendingSum);
    int stock = Util::getUserItemSum(itemNo);
    if (stock < sum) {
        Util::setUserItem(itemNo, sum - stock);
        if (Util::getUserItemSum(itemNo) != sum) {
            engine::log("stock of item %d not stored; kept pending", itemNo);
            return;
        }
    }
    store()->setIntegersForKeys({}, {kPendingItem, kPendingSum});
}
