// The back key goes to the topmost visible keypad-enabled layer of the running scene, and to nobody mid-transition.
#include "engine/BackKey.h"

#include "EngineFixture.h"

#include "engine/Keyboard.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/Transition.h"

#include <map>

using namespace engine;

namespace {

class BackLayer : public Layer {
public:
    static RefPtr<BackLayer> make(bool keypad)
    {
        RefPtr<BackLayer> l = makeRef<BackLayer>();
        l->init();
        l->setKeypadEnabled(keypad);
        return l;
    }
    void keyBackClicked() override { ++presses; }
    int presses = 0;
};

} // namespace

class BackKeyTest : public EngineTest { };

TEST_F(BackKeyTest, TopmostVisibleKeypadLayerTakesThePress)
{
    // The scene holds `base` (keypad on), and over it `popup` whose keypad and visibility vary.
    struct Case {
        int id;
        bool popupKeypad;
        bool popupVisible;
        int popupZ;
        const char* taker; // "base", "popup" or "none"
        bool baseKeypad = true;
    } const cases[] = {
        {1, true, true, 5, "popup"},        {2, false, true, 5, "base"},
        {3, true, false, 5, "base"},        {4, true, true, -1, "base"}, // drawn before the base layer
        {5, false, true, 5, "none", false}, {6, true, true, 0, "popup"}, // equal z: the later added is drawn on top
    };
    for (const Case& c : cases) {
        RefPtr<BackLayer> base = BackLayer::make(c.baseKeypad);
        RefPtr<BackLayer> popup = BackLayer::make(c.popupKeypad);
        popup->setVisible(c.popupVisible);
        scene->addChild(base.get(), 0);
        scene->addChild(popup.get(), c.popupZ);
        bool taken = BackKey::press();
        std::string who = base->presses ? "base" : popup->presses ? "popup" : "none";
        EXPECT_EQ(who, c.taker) << "case " << c.id;
        EXPECT_EQ(taken, std::string(c.taker) != "none") << "case " << c.id;
        EXPECT_LE(base->presses + popup->presses, 1) << "case " << c.id;
        scene->removeAllChildren();
    }
}

TEST_F(BackKeyTest, LayerInsideAHiddenParentIsSkipped)
{
    RefPtr<BackLayer> base = BackLayer::make(true);
    RefPtr<Node> hidden = Node::create();
    RefPtr<BackLayer> inner = BackLayer::make(true);
    hidden->addChild(inner.get());
    hidden->setVisible(false);
    scene->addChild(base.get());
    scene->addChild(hidden.get());
    EXPECT_EQ(BackKey::target(), base.get());
}

TEST_F(BackKeyTest, NobodyGetsThePressWhileTheSceneIsChanging)
{
    RefPtr<BackLayer> base = BackLayer::make(true);
    scene->addChild(base.get());
    RefPtr<Scene> next = Scene::create();
    RefPtr<BackLayer> nextLayer = BackLayer::make(true);
    next->addChild(nextLayer.get());
    director()->replaceScene(TransitionFade::create(0.3f, next.get()).get());
    frames(2);
    EXPECT_FALSE(BackKey::press());
    frames(30);
    EXPECT_TRUE(BackKey::press());
    EXPECT_EQ(nextLayer->presses, 1);
    EXPECT_EQ(base->presses, 0);
}

namespace {

// A layer of buttons with key roles, each counting its presses.
struct ButtonLayer {
    RefPtr<Layer> layer = Layer::create();
    RefPtr<Menu> menu;
    std::map<std::string, int> pressed;

    RefPtr<MenuItemSprite> add(const std::string& name, MenuItem::KeyRole role)
    {
        RefPtr<MenuItemSprite> item =
            MenuItemSprite::create(Sprite::create().get(), nullptr, [this, name](Ref*) { ++pressed[name]; });
        item->setKeyRole(role);
        if (!menu) {
            menu = Menu::create();
            layer->addChild(menu.get());
        }
        menu->addChild(item.get());
        return item;
    }
};

} // namespace

TEST_F(BackKeyTest, EscapeAndReturnPressTheTopmostLayersBackAndDefaultButtons)
{
    ButtonLayer base;
    base.layer->setKeypadEnabled(true);
    base.add("return", MenuItem::KeyRole::Back);
    base.add("play", MenuItem::KeyRole::None);
    scene->addChild(base.layer.get());

    EXPECT_TRUE(Keyboard::press(*parseKeyPress("escape")));
    EXPECT_FALSE(Keyboard::press(*parseKeyPress("return"))); // no default button here
    EXPECT_EQ(base.pressed, (std::map<std::string, int>{{"return", 1}}));

    // A popup over the scene answers its keys itself, even a popup without buttons.
    ButtonLayer popup;
    popup.layer->setKeypadEnabled(true);
    scene->addChild(popup.layer.get(), 10);
    Keyboard::press(*parseKeyPress("escape"));
    EXPECT_EQ(base.pressed, (std::map<std::string, int>{{"return", 1}}));
    RefPtr<MenuItemSprite> no = popup.add("no", MenuItem::KeyRole::Back);
    popup.add("yes", MenuItem::KeyRole::Default);
    EXPECT_TRUE(Keyboard::press(*parseKeyPress("escape")));
    EXPECT_TRUE(Keyboard::press(*parseKeyPress("return")));
    EXPECT_FALSE(Keyboard::press(*parseKeyPress("alt+return"))); // not the bare key
    EXPECT_EQ(popup.pressed, (std::map<std::string, int>{{"no", 1}, {"yes", 1}}));

    // Refused as a tap would be: a disabled button, a menu shut by its first press, a hidden button.
    no->setEnabled(false);
    Keyboard::press(*parseKeyPress("escape"));
    no->setEnabled(true);
    popup.menu->setEnabled(false);
    Keyboard::press(*parseKeyPress("escape"));
    popup.menu->setEnabled(true);
    no->setVisible(false);
    Keyboard::press(*parseKeyPress("escape"));
    EXPECT_EQ(popup.pressed, (std::map<std::string, int>{{"no", 1}, {"yes", 1}}));
    EXPECT_EQ(base.pressed, (std::map<std::string, int>{{"return", 1}}));

    // A popup with no close of its own (an OK beside a share button): Escape presses its OK.
    ButtonLayer notice;
    notice.layer->setKeypadEnabled(true);
    notice.add("ok", MenuItem::KeyRole::Default);
    notice.add("share", MenuItem::KeyRole::None);
    scene->addChild(notice.layer.get(), 20);
    Keyboard::press(*parseKeyPress("escape"));
    EXPECT_EQ(notice.pressed, (std::map<std::string, int>{{"ok", 1}}));
    notice.layer->removeFromParent();

    // Once the popup is gone the scene's button answers again.
    popup.layer->removeFromParent();
    EXPECT_TRUE(Keyboard::press(*parseKeyPress("escape")));
    EXPECT_EQ(base.pressed, (std::map<std::string, int>{{"return", 2}}));
}
