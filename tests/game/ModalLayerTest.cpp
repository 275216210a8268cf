// The modal layer: swallowing every touch, its own menus first, touch-end callback and removal, stacking.
#include <gtest/gtest.h>

#include "Classes/ModalLayer.h"
#include "Classes/Popup.h"
#include "engine/BackKey.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/TouchDispatcher.h"

using namespace engine;

namespace {

// A layer of the scene below the popup, such as the board: counts the touches it is given.
class BoardLayer : public Layer {
public:
    static RefPtr<BoardLayer> create()
    {
        RefPtr<BoardLayer> layer = makeRef<BoardLayer>();
        layer->init();
        layer->setTouchEnabled(true);
        return layer;
    }
    bool onTouchBegan(Touch*) override
    {
        ++began;
        return true;
    }
    int began = 0;
};

// The scene's handler object: counts touch callbacks and remembers what it was called with.
class Handler : public Ref {
public:
    void touched(Node* node)
    {
        ++calls;
        last = node;
        // Read during the callback, because a later look at the node could not tell whether the
        // removal came before or after the call.
        lastHadParent = node->getParent() != nullptr;
    }
    int calls = 0;
    Node* last = nullptr;
    bool lastHadParent = false;
};

class Modal : public ::testing::Test {
protected:
    void SetUp() override
    {
        director = Director::getInstance();
        director->reset();
        // The dispatcher is a singleton, so delegates left registered by an earlier test would
        // still take this test's taps.
        TouchDispatcher::getInstance()->removeAllDelegates();
        director->setDesignResolutionSize(320, 480, ResolutionPolicy::ShowAll);
        scene = Scene::create();
        director->runWithScene(scene);
        director->tick(0);
        board = BoardLayer::create();
        scene->addChild(board);
        // The 60 x 30 button centred at (160, 100) covers x 130 to 190 and y 85 to 115; taps such
        // as (20, 400) or (40, 40) miss it and fall to the board.
        sceneMenu = menuWithButton(Point(160, 100), &sceneButtonPresses);
        scene->addChild(sceneMenu);
    }
    void TearDown() override
    {
        director->reset();
        TouchDispatcher::getInstance()->removeAllDelegates();
    }

    // A menu at the origin with one 60 x 30 button centred at `at`.
    RefPtr<Menu> menuWithButton(const Point& at, int* presses)
    {
        RefPtr<Node> picture = Node::create();
        picture->setContentSize(Size(60, 30));
        RefPtr<MenuItemSprite> item = MenuItemSprite::create(picture, nullptr, [presses](Ref*) { ++*presses; });
        item->setPosition(at);
        RefPtr<Menu> menu = Menu::create(item.get());
        menu->setPosition(0, 0);
        return menu;
    }

    // The layer is placed by its middle, hence the centre position. The caller's reference is one
    // besides the scene's, so a removed layer can still be examined.
    RefPtr<ModalLayer> showModal()
    {
        RefPtr<ModalLayer> layer = ModalLayer::create();
        layer->setPosition(Popup::centre());
        scene->addChild(layer);
        return layer;
    }

    void tap(float x, float y)
    {
        TouchDispatcher::getInstance()->touchBegan(1, Point(x, y));
        TouchDispatcher::getInstance()->touchEnded(1, Point(x, y));
    }

    Director* director = nullptr;
    RefPtr<Scene> scene;
    RefPtr<BoardLayer> board;
    RefPtr<Menu> sceneMenu;
    int sceneButtonPresses = 0;
};

TEST_F(Modal, WithoutAPopupTheSceneGetsItsTouches)
{
    tap(160, 100);
    tap(20, 400);
    EXPECT_EQ(sceneButtonPresses, 1);
    EXPECT_EQ(board->began, 1);
}

TEST_F(Modal, NothingBelowReactsWhileThePopupButtonsWork)
{
    RefPtr<ModalLayer> layer = showModal();
    int popupPresses = 0;
    RefPtr<Menu> popupMenu = menuWithButton(Point(160, 200), &popupPresses);
    // addMenu both adopts the menu and moves it to the popup button priority. The scene's menu
    // comes from the same helper without that step, and the layer takes its tap.
    layer->addMenu(popupMenu, layer);

    tap(160, 100); // the scene's button
    tap(20, 400);  // the board
    tap(160, 200); // the popup's button

    EXPECT_EQ(sceneButtonPresses, 0);
    EXPECT_EQ(board->began, 0);
    EXPECT_EQ(popupPresses, 1);
    EXPECT_EQ(popupMenu->getTouchPriority(), ModalLayer::kMenuTouchPriority);
    EXPECT_EQ(popupMenu->getParent(), layer.get());
}

TEST_F(Modal, SetUpPlacesByAnchorAtPriorityBelowMenus)
{
    RefPtr<ModalLayer> layer = showModal();
    EXPECT_FALSE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(layer->getTouchPriority(), -129);
    EXPECT_TRUE(layer->isTouchEnabled());
    EXPECT_FALSE(layer->getIsTouchEnd());
    // With the anchor respected, a 320 x 480 layer whose middle is at (160, 240) starts at 160 -
    // 160 and 240 - 240, which is (0, 0). Were the anchor ignored, the position itself would be
    // the corner.
    EXPECT_EQ(layer->boundingBox().origin, Point(0, 0));
}

TEST_F(Modal, SwallowsEvenWhileStillAboveTheScreen)
{
    // No frames are run, so the layer stays at its starting place above the 480-high screen. The
    // board must be blocked from the moment the layer is added, not from its arrival.
    RefPtr<ModalLayer> layer = Popup::createLayer();
    scene->addChild(layer);
    EXPECT_GT(layer->getPositionY(), 480.0f);
    tap(20, 400);
    EXPECT_EQ(board->began, 0);
}

TEST_F(Modal, TouchCallbackRunsOncePerTouchAnywhere)
{
    RefPtr<ModalLayer> layer = showModal();
    RefPtr<Handler> handler = makeRef<Handler>();
    layer->setTouchCB(handler.get(), &Handler::touched);

    tap(5, 5);
    tap(300, 470);
    // Begin and end are sent apart here so the count can be read between them: it stays at the 2
    // of the earlier taps and becomes 3 on release.
    TouchDispatcher::getInstance()->touchBegan(1, Point(100, 100));
    EXPECT_EQ(handler->calls, 2) << "not on touch begin";
    TouchDispatcher::getInstance()->touchEnded(1, Point(100, 100));

    EXPECT_EQ(handler->calls, 3);
    EXPECT_EQ(handler->last, layer.get());
    EXPECT_EQ(layer->getParent(), scene.get()) << "a callback alone does not close the layer";
}

TEST_F(Modal, TouchEndLayerRemovesItselfAtTheFirstTouchThenCallsBack)
{
    RefPtr<Handler> handler = makeRef<Handler>();
    ModalLayer* raw = nullptr;
    {
        // The inner scope drops the test's reference. Removal then releases the scene's one too,
        // and the handler still calls getParent on the layer, so the layer has to stay alive until
        // its callback returns.
        RefPtr<ModalLayer> layer = showModal();
        layer->setIsTouchEnd(true);
        layer->setTouchCB(handler.get(), &Handler::touched);
        raw = layer.get();
    } // the scene holds the only reference now

    tap(40, 40);
    EXPECT_EQ(handler->calls, 1);
    EXPECT_EQ(handler->last, raw);
    EXPECT_FALSE(handler->lastHadParent) << "removed before the callback";
    EXPECT_EQ(scene->getChildrenCount(), 2u);

    tap(40, 40);
    EXPECT_EQ(board->began, 1) << "touches reach the board again";
    EXPECT_EQ(handler->calls, 1);
}

TEST_F(Modal, NewestStackedLayerTakesTouchesFirst)
{
    RefPtr<Handler> older = makeRef<Handler>();
    RefPtr<Handler> newer = makeRef<Handler>();
    RefPtr<ModalLayer> first = showModal();
    first->setTouchCB(older.get(), &Handler::touched);
    RefPtr<ModalLayer> second = showModal();
    second->setTouchCB(newer.get(), &Handler::touched);
    second->setIsTouchEnd(true);

    // Both layers are made the same way, so the order of adding decides. The newer one takes the
    // first tap and removes itself; the second tap then goes to the older layer, and the board
    // gets neither.
    tap(50, 50);
    EXPECT_EQ(newer->calls, 1);
    EXPECT_EQ(older->calls, 0);

    tap(50, 50);
    EXPECT_EQ(newer->calls, 1);
    EXPECT_EQ(older->calls, 1);
    EXPECT_EQ(board->began, 0);
}

TEST_F(Modal, CloseButtonRemovesTheLayer)
{
    RefPtr<ModalLayer> layer = showModal();
    int popupPresses = 0;
    RefPtr<Node> picture = Node::create();
    picture->setContentSize(Size(60, 30));
    // The press removes the layer that owns the pressed menu. The local reference, captured by
    // reference, keeps the layer alive while its own button is still being handled.
    RefPtr<MenuItemSprite> close = MenuItemSprite::create(picture, nullptr, [&](Ref* sender) {
        ++popupPresses;
        layer->menuCloseCallback(sender);
    });
    close->setPosition(160, 300);
    RefPtr<Menu> menu = Menu::create(close.get());
    menu->setPosition(0, 0);
    layer->addMenu(menu, layer);

    tap(160, 300);
    EXPECT_EQ(popupPresses, 1);
    EXPECT_EQ(layer->getParent(), nullptr);
    tap(20, 400);
    EXPECT_EQ(board->began, 1);
}

TEST(PopupNames, PressedPictureNames)
{
    // The suffix goes in front of the extension, with a single underscore as the default; a name
    // without a dot gets it at the end.
    EXPECT_EQ(Popup::pressedName("popup_button_ok.png"), "popup_button_ok_.png");
    EXPECT_EQ(Popup::pressedName("popup_menu_button_resume.png", "_select"), "popup_menu_button_resume_select.png");
    EXPECT_EQ(Popup::pressedName("odd"), "odd_");
}

} // namespace

TEST_F(Modal, TheBackKeyDoesWhatATapOnAPopupWithoutButtonsDoes)
{
    const struct {
        int tn;
        bool removeOnTouch;
        bool callback;
        bool removed;
        int calls;
    } cases[] = {
        {1, true, false, true, 0},   // tap to close
        {2, false, true, false, 1},  // tap to go on: the scene's callback decides
        {3, false, false, false, 0}, // a blocker while the scene leaves: the key is swallowed
    };
    for (const auto& c : cases) {
        Handler handler;
        RefPtr<ModalLayer> layer = showModal();
        layer->setIsTouchEnd(c.removeOnTouch);
        if (c.callback)
            layer->setTouchCB(&handler, &Handler::touched);
        EXPECT_TRUE(BackKey::press()) << c.tn;
        EXPECT_EQ(layer->getParent() == nullptr, c.removed) << c.tn;
        EXPECT_EQ(handler.calls, c.calls) << c.tn;
        EXPECT_EQ(sceneButtonPresses, 0) << c.tn;
        // Clears the way for the next case, whose key press must meet one layer. In the first case
        // the layer has already left and has no parent.
        layer->removeFromParent();
    }
}
