// Menus and touch layers in the running tree: priorities against layers, pressed looks, release inside,
// popups on swallowing layers, and registration following the node's life.
#include "EngineFixture.h"

#include "engine/Layer.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/TouchDispatcher.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// A button-sized node standing in for a picture.
RefPtr<Node> picture(float w, float h)
{
    // The size is what counts here, because the tests hit items by position and look at
    // visibility, not at pixels.
    auto n = Node::create();
    n->setContentSize(Size(w, h));
    return n;
}

// Records the touches it gets, in order. `claim` is what onTouchBegan answers: a layer that claims
// a touch receives the moves and the end that follow.
struct Board : Layer {
    std::vector<std::string> events;
    bool claim = true;
    bool onTouchBegan(Touch*) override
    {
        events.push_back("began");
        return claim;
    }
    void onTouchMoved(Touch*) override { events.push_back("moved"); }
    void onTouchEnded(Touch*) override { events.push_back("ended"); }
};

// Collects the tags of the items that called back. The cast holds because the senders in these
// tests are menu items, which are nodes.
struct Pressed : Ref {
    std::vector<int> tags;
    void menuBtnCB(Ref* sender) { tags.push_back(static_cast<Node*>(sender)->getTag()); }
};

class MenuTest : public EngineTest {
protected:
    // Presses at one point and lifts the same finger at another, with no move in between, so the
    // release position alone has to decide.
    void tap(const Point& p, const Point& release)
    {
        auto* d = TouchDispatcher::getInstance();
        d->touchBegan(1, p);
        d->touchEnded(1, release);
    }
    void tap(const Point& p) { tap(p, p); }

    // Both pictures are 40 x 20 points, so an item covers 20 points either side of its centre and
    // 10 above and below. The tag tells the items apart in Pressed.
    RefPtr<MenuItemSprite> button(int tag, Pressed* handler)
    {
        auto normal = picture(40, 20);
        auto selected = picture(40, 20);
        auto item = MenuItemSprite::create(normal, selected, handler, &Pressed::menuBtnCB);
        item->setTag(tag);
        return item;
    }
};

TEST_F(MenuTest, ReleaseInsideCallsBackWithTheItem)
{
    Pressed pressed;
    auto menu = Menu::create(button(3, &pressed), button(4, &pressed));
    menu->alignItemsHorizontallyWithPadding(10);
    scene->addChild(menu);
    frames(1);
    // The menu's origin is the screen centre (160, 240); items 40 wide, 10 apart: centres at 135 and 185.
    tap({135, 240});
    // The items span x 115 to 155 and 165 to 205, and y 230 to 250. So (185, 245) is inside the
    // second one, and x 160 falls between the two.
    tap({185, 245});
    tap({160, 240});            // the gap between them
    tap({135, 240}, {300, 10}); // released outside
    EXPECT_EQ(pressed.tags, (std::vector<int>{3, 4}));
}

TEST_F(MenuTest, PressedPictureShowsWhileTheFingerIsOnTheItem)
{
    Pressed pressed;
    auto item = button(1, &pressed);
    auto disabledPic = picture(40, 20);
    item->setDisabledImage(disabledPic);
    auto menu = Menu::create(item);
    scene->addChild(menu);
    frames(1);
    auto* d = TouchDispatcher::getInstance();
    d->touchBegan(1, {160, 240});
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    // The finger is still down but has left the item, which must go back to its normal picture at
    // once and not wait for the release.
    d->touchMoved(1, {10, 10});
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    d->touchEnded(1, {10, 10});
    // A disabled item shows its third picture and ignores the tap. The list is empty at the end
    // because the first touch was released outside.
    item->setEnabled(false);
    EXPECT_TRUE(disabledPic->isVisible());
    tap({160, 240});
    EXPECT_TRUE(pressed.tags.empty());
}

TEST_F(MenuTest, MenusAreServedBeforeTouchLayersAndPopupsBeforeMenus)
{
    Pressed pressed;
    auto board = makeRef<Board>();
    board->init();
    board->setTouchEnabled(true);
    scene->addChild(board);
    auto menu = Menu::create(button(5, &pressed));
    scene->addChild(menu);
    frames(1);
    // The board and the button both lie under this point, and the menu is asked first. The tap at
    // (20, 20) misses the button and so reaches the board.
    tap({160, 240});
    EXPECT_EQ(pressed.tags, (std::vector<int>{5}));
    EXPECT_TRUE(board->events.empty()); // the menu claimed and swallowed it
    tap({20, 20});
    EXPECT_EQ(board->events, (std::vector<std::string>{"began", "ended"}));

    // A popup: a swallowing layer at -129 with its own menu at -130 over the rest.
    auto popup = makeRef<Board>();
    popup->init();
    popup->setTouchPriority(-129);
    popup->setTouchEnabled(true);
    auto popupMenu = Menu::create(button(9, &pressed));
    popupMenu->setTouchPriority(-130);
    popupMenu->setPosition(160, 100);
    popup->addChild(popupMenu);
    scene->addChild(popup);
    // Forgets the earlier touches, so the check for an empty list below speaks for the popup
    // alone.
    board->events.clear();
    // Lower priorities are asked first. The menu at -130 has no item here, so the touch goes on to
    // the popup at -129, which claims it and keeps it from the scene's menu. The next tap hits the
    // popup's button and so adds nothing to the popup's events.
    tap({160, 240}); // over the scene's button, under the popup
    tap({160, 100}); // the popup's button
    EXPECT_EQ(pressed.tags, (std::vector<int>{5, 9}));
    EXPECT_EQ(popup->events, (std::vector<std::string>{"began", "ended"}));
    EXPECT_TRUE(board->events.empty());

    // Once the popup is gone its handlers are too.
    popup->removeFromParent();
    tap({160, 240});
    EXPECT_EQ(pressed.tags, (std::vector<int>{5, 9, 5}));
}

// Taps three times: under a hidden parent, on a disabled menu, and with both switched back on.
// Just the last tap may call back, hence a single 2.
TEST_F(MenuTest, HiddenMenusAndMenusUnderHiddenParentsIgnoreTouches)
{
    Pressed pressed;
    auto holder = Node::create();
    auto menu = Menu::create(button(2, &pressed));
    holder->addChild(menu);
    scene->addChild(holder);
    frames(1);
    holder->setVisible(false);
    tap({160, 240});
    menu->setEnabled(false);
    holder->setVisible(true);
    tap({160, 240});
    menu->setEnabled(true);
    tap({160, 240});
    EXPECT_EQ(pressed.tags, (std::vector<int>{2}));
}

TEST_F(MenuTest, ItemRemovingItsMenuInTheCallbackIsSafe)
{
    // The item has to exist before its menu, so the callback refers to this variable, which is
    // filled in before the first tap.
    Menu* raw = nullptr;
    int calls = 0;
    auto item = MenuItemSprite::create(picture(40, 20), nullptr, [&](Ref*) {
        ++calls;
        raw->removeFromParent();
    });
    {
        auto menu = Menu::create(item);
        raw = menu.get();
        scene->addChild(menu); // only the scene holds it after this block
    }
    // With the test's own reference gone, removing the menu in the callback could destroy the item
    // while its callback still runs, which is the case under test.
    item = nullptr;
    frames(1);
    tap({160, 240});
    frames(1);
    // A menu that was still registered would raise the count to 2.
    tap({160, 240});
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(TouchDispatcher::getInstance()->hasDelegate(raw));
}

TEST_F(MenuTest, LayerColorCoversTheDesignArea)
{
    auto layer = LayerColor::create(Color4B(0, 0, 0, 128));
    // Without a given size the layer takes the design size, 320 x 480 here.
    EXPECT_EQ(layer->getContentSize(), Size(320, 480));
    EXPECT_EQ(layer->getOpacity(), 128);
    auto small = LayerColor::create(Color4B(255, 0, 0, 255), 50, 60);
    EXPECT_EQ(small->boundingBox(), Rect(0, 0, 50, 60));
}

} // namespace
