// The item bar on its own: which buttons it offers, what their badges count, what is left to pay with, and the
// confirmation's cost lines.
#include "Classes/PuzzleItemBar.h"

#include <gtest/gtest.h>

#include "Classes/ModalLayer.h"
#include "Classes/Popup.h"
#include "Classes/PuzzleItemQueue.h"
#include "Classes/Util.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

#include "tests/game/GameDataFixture.h"

namespace {

// One price for all items keeps the sums simple: 100 points pay for one use and leave 20, too few
// for a second.
constexpr int kPrice = 80;

// Runs the bar on real item and user tables, with its menu on a bare background. The bar works
// from two sources, the stock and points kept by Util and the uses waiting in the queue, and the
// tests change either one and ask the bar again.
class PuzzleItemBarTest : public GameDataFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(GameDataFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(createGameTables());
        ASSERT_NO_FATAL_FAILURE(createUserTables());
        // Items 1 to 8 all exist, so an item missing from the bar was left out by the bar and not
        // by the data.
        for (int item = 1; item <= 8; item++) {
            ASSERT_NO_FATAL_FAILURE(execData("INSERT INTO item VALUES(" + std::to_string(item) + ", 'item " +
                                             std::to_string(item) + "', " + std::to_string(kPrice) + ", 'detail')"));
        }
        director = engine::Director::getInstance();
        // The director is one shared instance, so it is reset here and again in TearDown to keep
        // one test's scene out of the next.
        director->reset();
        director->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::ShowAll);
        scene = engine::Scene::create();
        director->runWithScene(scene);
        director->tick(0);
        background = engine::Node::create();
        scene->addChild(background);
        // Attached once. Tests may clear the background and call build() again without repeating
        // this.
        bar.attach(background, 0.5f);
    }
    void TearDown() override
    {
        director->reset();
        GameDataFixture::TearDown();
    }

    // The presses are the scene's business: here nobody hears them.
    void build(bool withPoop) { bar.build(withPoop, nullptr, nullptr); }
    engine::Node* button(int item) const
    {
        int i = PuzzleItemBar::positionOf(item);
        // An item that is not on the bar has position -1, which must not be added to the first
        // button's tag, so it gives null, as does a bar without a menu.
        return bar.menu() && i >= 0 ? bar.menu()->getChildByTag(PuzzleItemBar::kTagItemButton + i) : nullptr;
    }
    // The count a button's badge shows, 0 for the plus badge, -1 without a badge.
    int badgeCount(int item) const
    {
        engine::Node* badge = button(item) ? button(item)->getChildByTag(PuzzleItemBar::kTagItemBadge) : nullptr;
        if (!badge) {
            return -1;
        }
        // The number is taken from the badge's first label. A badge without a label is the plus
        // badge and falls through to 0.
        for (const auto& child : badge->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child.get())) {
                return std::stoi(label->getString());
            }
        }
        return 0;
    }
    // A failed ASSERT returns from this helper only, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop the test as well.
    static void stock(int item, int count) { ASSERT_TRUE(Util::setUserItem(item, count)); }

    engine::Director* director = nullptr;
    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<engine::Node> background;
    // Must stay declared before the bar, which is built from it: members are constructed in this
    // order and destroyed in reverse.
    PuzzleItemQueue queue;
    PuzzleItemBar bar{queue};
};

TEST(PuzzleItemBarTags, ButtonsMapToTheBarsItemsInOrder)
{
    // The tags 47 and 53 lie just outside the five buttons and give 0, the answer for no item.
    // Between them the items run 2, 5, 6, 7, 8, so tag and item number do not differ by a fixed
    // amount.
    const struct {
        int tag, item;
    } cases[] = {{47, 0}, {48, 2}, {49, 5}, {50, 6}, {51, 7}, {52, 8}, {53, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(PuzzleItemBar::itemOfButton(c.tag), c.item) << c.tag;
        // The way back is checked for real buttons only, since 0 stands for no item and has no
        // place on the bar.
        if (c.item) {
            EXPECT_EQ(PuzzleItemBar::kTagItemButton + PuzzleItemBar::positionOf(c.item), c.tag);
        }
    }
    EXPECT_EQ(PuzzleItemBar::positionOf(3), -1) << "moves are offered only to continue";
    EXPECT_EQ(PuzzleItemBar::positionOf(1), -1);
}

TEST_F(PuzzleItemBarTest, OffersThePoopCollectorOnlyWithPoop)
{
    // The second round builds on the same bar, so menu() must then return the new menu, without
    // the collector's button.
    for (bool withPoop : {true, false}) {
        background->removeAllChildren();
        build(withPoop);
        ASSERT_NE(bar.menu(), nullptr);
        EXPECT_EQ(bar.menu()->getChildren().size(), withPoop ? 5u : 4u) << withPoop;
        EXPECT_EQ(button(2) != nullptr, withPoop);
        // These four are found under the same tags in both rounds: leaving out the collector does
        // not move the others' tags up.
        for (int item : {5, 6, 7, 8}) {
            EXPECT_NE(button(item), nullptr) << item;
        }
    }
}

TEST_F(PuzzleItemBarTest, BadgesCountTheStockAndFollowItsChange)
{
    ASSERT_NO_FATAL_FAILURE(stock(5, 2));
    ASSERT_NO_FATAL_FAILURE(stock(6, 1));
    build(true);
    EXPECT_EQ(badgeCount(5), 2);
    EXPECT_EQ(badgeCount(6), 1);
    EXPECT_EQ(badgeCount(7), 0) << "no stock: the plus badge, paid in points";
    // The count is added to the stock, not set: one of item 6 and -1 leave none.
    ASSERT_NO_FATAL_FAILURE(stock(6, -1));
    ASSERT_NO_FATAL_FAILURE(stock(7, 3));
    EXPECT_EQ(badgeCount(6), 1) << "a badge changes only when refreshed";
    bar.refreshBadge(6);
    bar.refreshBadge(7);
    EXPECT_EQ(badgeCount(6), 0);
    EXPECT_EQ(badgeCount(7), 3);
    // The children are counted because a lookup by tag returns a single node and would not reveal
    // an old badge left beneath.
    int badges = 0;
    for (const auto& child : button(6)->getChildren()) {
        badges += child->getTag() == PuzzleItemBar::kTagItemBadge;
    }
    EXPECT_EQ(badges, 1) << "the old badge is replaced, not covered";
    bar.refreshBadge(3); // not on the bar: nothing to refresh
}

TEST_F(PuzzleItemBarTest, WaitingUsesSpendTheStockFirstThenThePoints)
{
    ASSERT_NO_FATAL_FAILURE(stock(6, 1));
    ASSERT_TRUE(Util::setPoint(100));
    EXPECT_EQ(bar.stockLeft(6), 1);
    EXPECT_EQ(bar.pointsLeft(), 100);
    EXPECT_TRUE(bar.canPay(6));
    // Nothing is spent yet: a waiting use is only counted against what is left. The first takes
    // the one in stock and leaves the 100 points alone; the second finds no stock and is set
    // against the points, 100 - 80 = 20.
    queue.push(6);
    EXPECT_EQ(bar.stockLeft(6), 0);
    EXPECT_EQ(bar.pointsLeft(), 100);
    EXPECT_TRUE(bar.canPay(6)) << "100 points pay for one at 80";
    queue.push(6);
    EXPECT_EQ(bar.pointsLeft(), 100 - kPrice);
    EXPECT_FALSE(bar.canPay(6)) << "20 points are left";
    // Item 0 is what itemOfButton() gives for a tag that is no button, so it must not count as
    // payable.
    EXPECT_FALSE(bar.canPay(0));
}

TEST_F(PuzzleItemBarTest, ConfirmationShowsTheBalanceOnlyWhenPaidInPoints)
{
    ASSERT_TRUE(Util::setPoint(150));
    ASSERT_NO_FATAL_FAILURE(stock(6, 1));
    // Item 6 has one in stock and item 7 none, so the same points give one confirmation of each
    // kind.
    for (int item : {6, 7}) {
        auto popup = ModalLayer::create();
        engine::Sprite* frame = Popup::addFrame(popup.get(), "popupE.png");
        // warnPointsShort() receives just the popup, and its warning is looked for on this frame,
        // so the frame carries the tag it is known by.
        frame->setTag(PuzzleItemBar::kTagItemFrame);
        bar.fillConfirmation(popup.get(), frame, item, nullptr, nullptr);
        auto* balance = dynamic_cast<engine::Label*>(frame->getChildByTag(PuzzleItemBar::kTagPointsLabel));
        if (item == 6) {
            EXPECT_EQ(balance, nullptr) << "a use from the stock costs no points";
            continue;
        }
        ASSERT_NE(balance, nullptr);
        EXPECT_EQ(balance->getString(), "150pt】");
        // Called twice, as two presses of Yes would, and the count below must still be one.
        bar.warnPointsShort(popup.get());
        bar.warnPointsShort(popup.get());
        int warnings = 0;
        for (const auto& child : frame->getChildren()) {
            warnings += child->getTag() == PuzzleItemBar::kTagPointsShort;
        }
        EXPECT_EQ(warnings, 1) << "said once however often Yes is pressed";
    }
}

TEST_F(PuzzleItemBarTest, NoticeStandsUnderTheBarAndGoesByItself)
{
    bar.showNotice("not now");
    engine::Node* first = background->getChildByTag(PuzzleItemBar::kTagShortNotice);
    ASSERT_NE(first, nullptr) << "a stage without a bar says it too";
    // The height is copied now because the background is cleared next, and the notice may not
    // outlive that.
    float withoutBar = first->getPositionY();
    background->removeAllChildren();
    build(false);
    bar.showNotice("not now");
    bar.showNotice("still not");
    int notices = 0;
    for (const auto& child : background->getChildren()) {
        notices += child->getTag() == PuzzleItemBar::kTagShortNotice;
    }
    EXPECT_EQ(notices, 1) << "a new notice replaces the last";
    engine::Node* notice = background->getChildByTag(PuzzleItemBar::kTagShortNotice);
    ASSERT_NE(notice, nullptr);
    // The full height is added to the position. For an anchor between 0 and 1 that is the notice's
    // top edge or higher, so passing means that it clears the menu's position.
    EXPECT_LT(notice->getPositionY() + notice->getContentSize().height, bar.menu()->getPositionY());
    EXPECT_NE(notice->getPositionY(), withoutBar);
    // Two notices were shown in a row; after 1.6 seconds none may be left, including the one that
    // replaced the first.
    director->runFor(1.6);
    EXPECT_EQ(background->getChildByTag(PuzzleItemBar::kTagShortNotice), nullptr);
}

} // namespace
