// Money moving between the store and the player database: a purchase stopped at any moment keeps the points and
// the stock they paid for together, and a pending stock change is settled exactly once.
#include <gtest/gtest.h>

#include <climits>

#include "Classes/Util.h"
#include "Classes/Wallet.h"
#include "engine/UserDefault.h"
#include "tests/KilledWriter.h"
#include "tests/game/GameDataFixture.h"

namespace {

class WalletTest : public GameDataFixture {
protected:
    void SetUp() override
    {
        GameDataFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(createUserTables());
    }
    engine::UserDefault* reload()
    {
        engine::UserDefault::setPath(writable + "other.txt");
        engine::UserDefault::setPath(writable + "UserDefault.txt");
        return engine::UserDefault::getInstance();
    }
};

// A child buys item 3 for 10 points again and again and is killed at some point; after the next start's settle
// the points spent are exactly ten times the stock.
TEST_F(WalletTest, PurchaseKilledAnywhereKeepsPointsAndStockTogether)
{
    const int killAfter[] = {1, 7, 40};
    for (int acks : killAfter) {
        ASSERT_NO_FATAL_FAILURE(execUser("DELETE FROM user_item"));
        Util::setPoint(100000);
        killedwriter::Kill kill;
        ASSERT_NO_FATAL_FAILURE(killedwriter::killAfter(
            acks, [](int) { return Wallet::buy(3, 10) == Wallet::Purchase::Bought; }, kill));

        reload();
        Wallet::settle();
        int stock = Util::getUserItemSum(3);
        EXPECT_GE(stock, kill.last) << "killed after " << acks;
        EXPECT_EQ(Util::getPoint() + 10 * stock, 100000) << "killed after " << acks;
    }
}

TEST_F(WalletTest, PendingStockIsSettledOnceWhereverTheStopCame)
{
    struct {
        int id;
        int stockBefore; // what the database holds when the stop came
        int pending;     // what the store says was paid for
        int stockAfter;
    } cases[] = {
        {1, 2, 3, 3}, // stopped before the database write
        {2, 3, 3, 3}, // stopped after it, before the pending mark was cleared
        {3, 0, 1, 1}, // first of its kind
    };
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(execUser("DELETE FROM user_item"));
        if (c.stockBefore > 0) {
            Util::setUserItem(5, c.stockBefore);
        }
        engine::UserDefault::getInstance()->setIntegersForKeys(
            {{"pending_stock_item", 5}, {"pending_stock_sum", c.pending}});
        Wallet::settle();
        Wallet::settle();
        EXPECT_EQ(Util::getUserItemSum(5), c.stockAfter) << c.id;
        EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey("pending_stock_item")) << c.id;
    }
}

TEST_F(WalletTest, CountersStayWithinWhatTheStoreHolds)
{
    Util::setPoint(INT_MAX - 10);
    Wallet::bookPigletPrize(Wallet::kPointsItem);
    EXPECT_EQ(Util::getPoint(), INT_MAX);
    Util::setPoint(50);
    EXPECT_EQ(Wallet::buy(2, -5), Wallet::Purchase::NotEnoughPoints) << "a negative price never adds points";
    EXPECT_EQ(Util::getPoint(), 50);
    Util::setUserItem(2, INT_MAX);
    EXPECT_EQ(Wallet::buy(2, 10), Wallet::Purchase::StockFull);
    EXPECT_EQ(Util::getPoint(), 50);
    EXPECT_EQ(Util::getUserItemSum(2), INT_MAX);
}

TEST_F(WalletTest, PrizesBookTheirEffectAndTheDayTogether)
{
    Util::setLife(2);
    Util::setPoint(10);
    Wallet::bookPigletPrize(Wallet::kLifeItem);
    EXPECT_EQ(Util::getLife(), 5);
    EXPECT_FALSE(Util::isPigletCheck());
    engine::UserDefault::getInstance()->deleteValueForKey("piglet_last_date");
    Wallet::bookPigletPrize(Wallet::kPointsItem);
    EXPECT_EQ(Util::getPoint(), 60);
    Wallet::bookPigletPrize(6);
    EXPECT_EQ(Util::getUserItemSum(6), 1);
    EXPECT_EQ(Util::getUserItemSum(Wallet::kPointsItem), 0) << "the points prize is never stocked";
    EXPECT_EQ(Util::getUserItemSum(Wallet::kLifeItem), 0);
}

} // namespace
