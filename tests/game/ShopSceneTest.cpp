// The shop through its screen: what each purchase costs and books, refusals that change nothing, the life refill
// only at 0 lives, buttons that act once, pages and the way back.
#include <gtest/gtest.h>

#include "Classes/MenuScene.h"
#include "Classes/ShopScene.h"
#include "Classes/StoryMapScene.h"
#include "Classes/Util.h"
#include "engine/Keyboard.h"
#include "engine/Label.h"
#include "tests/game/ExtrasFixture.h"

namespace {

// Drives the shop screen by taps and key presses, then compares the screen with the stored
// balance, lives and stock. A test first sets up the balance or other stored values it depends on,
// starts the scene, opens an item's popup and answers it. Effects are read back twice, from
// storage through Util and stock(), and from what the scene shows. Animations take time, so the
// tests let the clock run on before they look at a popup that closes or a scene that follows.
class ShopSceneTest : public CatalogueTest {
protected:
    // Gives an empty string when the label is not on screen or the node is not a Label, so a
    // comparison with a number fails instead of crashing.
    std::string pointLabel() const
    {
        auto* label = dynamic_cast<engine::Label*>(visible(ShopScene::kTagPointLabel));
        return label ? label->getString() : "";
    }

    // Opens the buy popup of an item, turning to the second page first when the item lives there.
    void openItem(int itemNo)
    {
        // Assumes the shop stands on its first page. Items 1 to 4 are there and 5 to 8 on the
        // second, so item 8 needs one turn to the right and item 3 none.
        if (itemNo > ShopScene::kItemsPerPage) {
            ASSERT_TRUE(tap(ShopScene::kTagRight));
        }
        // A failed assertion leaves just this helper, not the test that called it. Callers
        // therefore wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(tap(ShopScene::kTagItemBase + itemNo)) << "item " << itemNo << " not on screen";
    }
};

TEST_F(ShopSceneTest, PurchasesPayAndBookOnlyWhatTheBalanceCovers)
{
    // The rows sit on both sides of each price. Item 3 costs 120, so 500 points leave 380, 120
    // leave 0 and 119 are refused.
    struct {
        int id;
        int item;
        int points;
        int life;
        bool bought;
        int pointsAfter;
        int lifeAfter;
        int stockAfter; // -1: no stock row
        const char* shown;
    } cases[] = {
        {1, 3, 500, 5, true, 380, 5, 1, "再走5步\n购入了"},
        {2, 3, 120, 5, true, 0, 5, 1, "再走5步\n购入了"}, // exactly the price
        {3, 3, 119, 5, false, 119, 5, -1, ShopScene::kNotEnoughPoints},
        {4, 8, 140, 2, true, 0, 2, 1, "金罐魔法\n购入了"},    // second page
        {5, 1, 150, 0, true, 0, 5, -1, "生命全回复\n购入了"}, // the refill sets lives, never stock
        {6, 1, 149, 0, false, 149, 0, -1, ShopScene::kNotEnoughPoints},
        {7, 2, 0, 5, false, 0, 5, -1, ShopScene::kNotEnoughPoints},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The rows share one database. Without this, the item 3 bought in row 1 would still be in
        // stock in row 2 and the expected count of 1 would be wrong.
        ASSERT_NO_FATAL_FAILURE(execUser("DELETE FROM user_item"));
        // Balance and lives are stored before the scene starts, because the shop is built from
        // them and row 5 needs 0 lives for the refill to be offered.
        Util::setPoint(c.points);
        Util::setLife(c.life);
        int64_t lastUpdate = 1700000000;
        Util::setLastUpdateTime(static_cast<int>(lastUpdate));
        ASSERT_TRUE(start<ShopScene>());
        ASSERT_NO_FATAL_FAILURE(openItem(c.item));
        ASSERT_TRUE(tap(ShopScene::kTagYes));
        EXPECT_EQ(Util::getPoint(), c.pointsAfter);
        EXPECT_EQ(Util::getLife(), c.lifeAfter);
        // A refill expects -1 even though it was paid for: it raises the lives from 0 to 5 and
        // books no stock row.
        EXPECT_EQ(stock(c.item), c.stockAfter);
        EXPECT_EQ(Util::getLastUpdateTime(), lastUpdate) << "the shop's refill leaves the life clock alone";
        EXPECT_TRUE(shows(c.shown));
        if (!c.bought) {
            EXPECT_FALSE(showsPiece("购入了"));
            EXPECT_TRUE(visible(ShopScene::kTagYes)) << "a refused purchase keeps the buy popup open";
            // The label must still show the old balance, so a refusal may not even change the
            // display for a moment that lasts.
            EXPECT_EQ(pointLabel(), std::to_string(c.points));
            continue;
        }
        EXPECT_EQ(pointLabel(), std::to_string(c.pointsAfter));
        // A touch anywhere on the result makes a new shop with the new stock on its badge.
        tapAt(160, 20);
        ShopScene* next = runningLayer<ShopScene>();
        ASSERT_NE(next, nullptr);
        // Gives the new shop time to finish sliding in before its page and popup are checked.
        run(0.7);
        // Row 4 buys on the second page, yet the new shop opens on the first.
        EXPECT_EQ(next->getPage(), 1);
        EXPECT_EQ(visible(ShopScene::kTagPopup), nullptr);
    }
}

TEST_F(ShopSceneTest, AnItemTheCatalogueDoesNotListIsNotSold)
{
    ASSERT_NO_FATAL_FAILURE(execUser("DELETE FROM user_item"));
    // Removes the catalogue entry while the button stays on screen, so the purchase is confirmed
    // for an item that has no price to look up.
    ASSERT_NO_FATAL_FAILURE(execData("DELETE FROM item WHERE no = 5"));
    Util::setPoint(500);
    ASSERT_TRUE(start<ShopScene>());
    ASSERT_NO_FATAL_FAILURE(openItem(5));
    ASSERT_TRUE(tap(ShopScene::kTagYes));
    EXPECT_EQ(Util::getPoint(), 500) << "no price is not a price of 0";
    // Still no row at all, which differs from a row with a count of 0.
    EXPECT_EQ(stock(5), -1);
    EXPECT_TRUE(shows(ShopScene::kNotForSale));
    EXPECT_FALSE(showsPiece("购入了"));
    EXPECT_TRUE(visible(ShopScene::kTagYes)) << "the popup stays until No";
}

TEST_F(ShopSceneTest, StockBadgeAppearsAfterTheFirstPurchase)
{
    Util::setPoint(1000);
    ASSERT_TRUE(start<ShopScene>());
    // The balance reads 1000 here, so this check relies on shows() comparing whole texts and not
    // pieces of them.
    EXPECT_FALSE(shows("1")) << "no badge with nothing in stock";
    ASSERT_NO_FATAL_FAILURE(openItem(2));
    ASSERT_TRUE(tap(ShopScene::kTagYes));
    // The touch on the result replaces the scene, so the button has to be looked up again
    // afterwards; a pointer taken before it would belong to the old shop.
    tapAt(160, 240);
    run(0.7);
    engine::Node* button = visible(ShopScene::kTagItemBase + 2);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(taptest::showsText(button, "1"));
    ASSERT_NO_FATAL_FAILURE(openItem(2));
    ASSERT_TRUE(tap(ShopScene::kTagYes));
    tapAt(160, 240);
    run(0.7);
    EXPECT_TRUE(taptest::showsText(visible(ShopScene::kTagItemBase + 2), "2"));
    // Two purchases of item 2 at 100 each: 1000 - 200 = 800.
    EXPECT_EQ(Util::getPoint(), 800);
}

TEST_F(ShopSceneTest, LifeRefillWhileLivesRemainShowsTheWarningOnly)
{
    Util::setPoint(1000);
    // One life is the smallest number that must block the refill. The balance is ample, so the
    // refusal can't come from the price.
    Util::setLife(1);
    ASSERT_TRUE(start<ShopScene>());
    ASSERT_TRUE(tap(ShopScene::kTagItemBase + 1));
    EXPECT_TRUE(shows("生命还有剩余哟\n(生命变为0后可以购入)"));
    // Without a Yes button the warning offers no way to pay.
    EXPECT_EQ(visible(ShopScene::kTagYes), nullptr);
    tapAt(160, 240);
    EXPECT_EQ(visible(ShopScene::kTagPopup), nullptr);
    EXPECT_EQ(Util::getPoint(), 1000);
    EXPECT_EQ(Util::getLife(), 1);
    // The list is usable again.
    ASSERT_TRUE(tap(ShopScene::kTagItemBase + 2));
    EXPECT_TRUE(visible(ShopScene::kTagYes));
}

TEST_F(ShopSceneTest, ButtonsActOnce)
{
    Util::setPoint(1000);
    ShopScene* shop = start<ShopScene>();
    ASSERT_TRUE(shop);
    ASSERT_NO_FATAL_FAILURE(openItem(4));
    // A second item under the open popup does nothing.
    ASSERT_TRUE(tap(ShopScene::kTagItemBase + 3, 0.1) || true);
    // The tap on item 3 must not replace the selection, or Yes would buy something other than what
    // the popup shows.
    EXPECT_EQ(shop->getSelectedItem(), 4);
    // Yes twice in a row pays once.
    engine::Node* yes = visible(ShopScene::kTagYes);
    ASSERT_NE(yes, nullptr);
    // The position is taken once, before the first tap, so that the second tap lands on the same
    // spot whatever the first one did to the button.
    engine::Point at = taptest::centreOf(yes);
    taptest::tapAt(at);
    taptest::tapAt(at);
    run(0.7);
    // One payment of 120 leaves 880; a second one would leave 760.
    EXPECT_EQ(Util::getPoint(), 880);
    EXPECT_EQ(stock(4), 1);
    // The result popup leaves once, even when touched twice.
    taptest::tapAt(engine::Point(160, 240));
    taptest::tapAt(engine::Point(160, 240));
    run(0.7);
    EXPECT_EQ(stock(4), 1);
    // The touch led on to another shop. The old pointer serves here just as an address to compare
    // with.
    EXPECT_NE(runningLayer<ShopScene>(), shop);
}

TEST_F(ShopSceneTest, NoClosesThePopupWithoutPaying)
{
    Util::setPoint(1000);
    ShopScene* shop = start<ShopScene>();
    ASSERT_NO_FATAL_FAILURE(openItem(5));
    ASSERT_TRUE(tap(ShopScene::kTagNo));
    EXPECT_EQ(visible(ShopScene::kTagPopup), nullptr);
    // 0 stands for no item selected.
    EXPECT_EQ(shop->getSelectedItem(), 0);
    EXPECT_EQ(Util::getPoint(), 1000);
    EXPECT_EQ(stock(5), -1);
}

// One sequence of key presses on the open popup of item 3, given as names separated by single
// spaces, with the balance and stock expected at the end. A stock of -1 means no row.
struct KeyCase {
    int id;
    const char* keys;
    int points; // after the answer
    int stock;
};

const KeyCase kKeyCases[] = {
    {1, "escape", 1000, -1},
    {2, "escape escape", 1000, -1}, // the second press, over the shop again, is its return: leaving
    {3, "return", 1000 - 120, 1},
};

// Joins the shop helpers with a KeyCase parameter, so the key tests can use openItem and stock.
class ShopKeys : public ShopSceneTest, public ::testing::WithParamInterface<KeyCase> { };

TEST_P(ShopKeys, EscapeIsNoAndReturnIsYesOnThePurchasePopup)
{
    const KeyCase& c = GetParam();
    Util::setPoint(1000);
    start<ShopScene>();
    ASSERT_NO_FATAL_FAILURE(openItem(3));
    ASSERT_NE(visible(ShopScene::kTagPopup), nullptr);
    std::string keys = c.keys;
    // Walks through the names. For "escape escape" the first space is at 6, so the first name is
    // characters 0 to 5 and the next search starts at 7; no space follows, so the rest is taken
    // and the loop ends.
    for (size_t at = 0; at < keys.size();) {
        size_t end = keys.find(' ', at);
        std::string name = keys.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // The parse result is dereferenced unchecked, so every name in the table has to be one
        // that parseKeyPress knows.
        engine::Keyboard::press(*engine::parseKeyPress(name));
        // Each key gets its time to act. The second escape is meant for the shop, so the popup
        // must be gone before it is pressed.
        run(0.7);
        at = end == std::string::npos ? keys.size() : end + 1;
    }
    EXPECT_EQ(Util::getPoint(), c.points);
    EXPECT_EQ(stock(3), c.stock);
}

// Names the cases by id, which must therefore be unique in the table.
INSTANTIATE_TEST_SUITE_P(Answers, ShopKeys, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::to_string(info.param.id); });

TEST_F(ShopSceneTest, ArrowsTurnBetweenTheTwoPages)
{
    ShopScene* shop = start<ShopScene>();
    // An arrow is shown just where there is a page to turn to: no left arrow on page 1 and no
    // right arrow on page 2.
    EXPECT_EQ(visible(ShopScene::kTagLeft), nullptr);
    for (int n = 1; n <= 4; n++) {
        EXPECT_TRUE(visible(ShopScene::kTagItemBase + n)) << n;
    }
    ASSERT_TRUE(tap(ShopScene::kTagRight));
    EXPECT_EQ(shop->getPage(), 2);
    EXPECT_EQ(visible(ShopScene::kTagRight), nullptr);
    EXPECT_EQ(visible(ShopScene::kTagItemBase + 1), nullptr) << "the old page is removed";
    for (int n = 5; n <= 8; n++) {
        EXPECT_TRUE(visible(ShopScene::kTagItemBase + n)) << n;
    }
    ASSERT_TRUE(tap(ShopScene::kTagLeft));
    EXPECT_EQ(shop->getPage(), 1);
    EXPECT_TRUE(visible(ShopScene::kTagItemBase + 1));
}

TEST_F(ShopSceneTest, ButtonsWaitWhileTheListSlidesIn)
{
    Util::setPoint(1000);
    // Stops after 0.1, while the list is still moving; the next line makes sure of that.
    ShopScene* shop = start<ShopScene>(0.1);
    EXPECT_TRUE(shop->isMoving());
    // Calls the button's callback directly instead of tapping, so it is the callback itself that
    // has to refuse while the list moves.
    shop->menuBtnCB(shop->getChildByTag(ShopScene::kTagRightMenu)->getChildByTag(ShopScene::kTagRight));
    // Leaves enough time for a page turn to show if one had been started or put off until the list
    // stood still.
    run(0.7);
    EXPECT_EQ(shop->getPage(), 1);
}

TEST_F(ShopSceneTest, ReturnGoesToTheMapOfTheCurrentWorldOrTheTitleMenu)
{
    // World 0 means no map to go back to, so return leads to the title menu, while world 2 leads
    // to the story map.
    store()->setIntegerForKey("current_world", 0);
    ASSERT_TRUE(start<ShopScene>());
    ASSERT_TRUE(tap(ShopScene::kTagReturn));
    EXPECT_TRUE(runningLayer<MenuScene>());
    store()->setIntegerForKey("current_world", 2);
    store()->setIntegerForKey("clear_stage", 60); // a map with nothing cleared would leave for the first story
    ASSERT_TRUE(start<ShopScene>());
    ASSERT_TRUE(tap(ShopScene::kTagReturn));
    EXPECT_TRUE(runningLayer<StoryMapScene>());
}

} // namespace
