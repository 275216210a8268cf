// The engine demo.
#include "engine/DemoScene.h"

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"

namespace engine {

namespace {

// Both buttons report to menuBtnCB(), which tells them apart by these tags.
constexpr int kOpenTag = 1;
constexpr int kCloseTag = 2;
const Color3B kBrown(125, 82, 36);

// A flat button picture: a coloured box with a caption.
RefPtr<Node> buttonPicture(const char* caption, Color4B fill)
{
    auto box = LayerColor::create(fill, 120, 44);
    box->ignoreAnchorPointForPosition(false);
    auto label = Label::create(caption, "Helvetica-Bold", 20);
    // The middle of the 120 by 44 box.
    label->setPosition(60, 22);
    box->addChild(label);
    return box;
}

// Claims every touch, so with swallowing nothing under it reacts.
struct SwallowLayer : Layer {
    bool onTouchBegan(Touch*) override { return true; }
};

// Builds two separate pictures, the darker one for the normal state and the lighter one for the
// pressed state.
RefPtr<MenuItemSprite> button(const char* caption, int tag, DemoScene* target)
{
    auto item =
        MenuItemSprite::create(buttonPicture(caption, Color4B(125, 82, 36, 255)),
                               buttonPicture(caption, Color4B(200, 140, 70, 255)), target, &DemoScene::menuBtnCB);
    item->setTag(tag);
    return item;
}

} // namespace

RefPtr<Scene> DemoScene::scene()
{
    auto scene = Scene::create();
    scene->addChild(create());
    return scene;
}

RefPtr<DemoScene> DemoScene::create()
{
    RefPtr<DemoScene> layer(new DemoScene);
    // When init() fails the reference is dropped, which frees the layer, and the caller gets null.
    return layer->init() ? layer : nullptr;
}

bool DemoScene::init()
{
    // The base must be set up first, since everything below is placed by the content size.
    if (!Layer::init())
        return false;
    addChild(LayerColor::create(Color4B(250, 240, 220, 255)), -1);
    auto title = Label::create("grumbo engine demo", "Helvetica-Bold", 24);
    title->setColor(kBrown);
    title->setPosition(getContentSize().width / 2, getContentSize().height - 40);
    addChild(title);
    addMovers();
    addOpenButton();
    setTouchEnabled(true);
    schedule(&DemoScene::reportTimer, 1.0f);
    return true;
}

void DemoScene::addMovers()
{
    // Starts five figures at x 40, stacked 60 apart from y 120 up to y 360, each running to and
    // fro for as long as it exists.
    const Size& s = getContentSize();
    for (int i = 0; i < 5; ++i) {
        auto pig = DrawNode::create();
        pig->drawDot({0, 0}, 18, Color4F(1.0f, 0.7f, 0.75f, 1));
        pig->drawSegment({-8, 6}, {8, 6}, 2, Color4F(0.4f, 0.2f, 0.1f, 1));
        pig->setPosition(40, 120 + 60.0f * i);
        addChild(pig);
        float there = s.width - 40;
        // The way out takes 1 s for the first and 2 s for the fifth, so with the 0.2 s wait and 1
        // s return their rounds last 2.2 s to 3.2 s and drift out of step.
        auto go = EaseInOut::create(MoveTo::create(1.0f + 0.25f * i, Point(there, pig->getPositionY())), 2);
        // The position is read now, before any action moves the figure, so the return leg always
        // ends at its starting place.
        auto back = EaseBackOut::create(MoveTo::create(1.0f, pig->getPosition()));
        pig->runAction(RepeatForever::create(Sequence::create(go, DelayTime::create(0.2f), back)));
    }
}

void DemoScene::addOpenButton()
{
    auto menu = Menu::create(button("popup", kOpenTag, this));
    menu->setPosition(getContentSize().width / 2, 60);
    addChild(menu, 5);
}

// Repeats the place set in addOpenButton(); the two must be changed together.
Point DemoScene::openButtonPosition() const { return {getContentSize().width / 2, 60}; }

// openPopup() places the close button with this same value, inside the popup. It therefore matches
// the scene's coordinates only once the popup has come to rest at (0, 0).
Point DemoScene::closeButtonPosition() const { return {getContentSize().width / 2, getContentSize().height / 2 - 40}; }

bool DemoScene::onTouchBegan(Touch*)
{
    // Only counts touches that got this far; returning false leaves them unclaimed. While the
    // popup's swallowing layer is up the count should stand still.
    ++backgroundTouches_;
    return false;
}

void DemoScene::menuBtnCB(Ref* sender)
{
    // The cast is unchecked, so only nodes may use this as their callback.
    int tag = static_cast<Node*>(sender)->getTag();
    if (tag == kOpenTag && !isPopupShown()) {
        ++opens_;
        openPopup();
    } else if (tag == kCloseTag) {
        // Counts every press of the close button, including one that is ignored below, so closes
        // can exceed opens.
        ++closes_;
        Node* popup = getChildByTag(kPopupTag);
        // A running action means the popup is still sliding in or already leaving; starting
        // another move then would set two against each other.
        if (popup && popup->numberOfRunningActions() == 0) {
            // One and a half screen heights up, for example 720 on a height of 480, which takes
            // the frame fully out of view.
            Point up(popup->getPositionX(), getContentSize().height * 1.5f);
            popup->runAction(Sequence::create(EaseBackIn::create(MoveTo::create(0.5f, up)),
                                              CallFuncN::create(this, &DemoScene::popupGoneAfter)));
        }
    }
}

void DemoScene::openPopup()
{
    const Size& s = getContentSize();
    // A swallowing layer under the popup: nothing below it sees touches while it is up.
    auto popup = makeRef<SwallowLayer>();
    popup->init();
    popup->setTouchPriority(-129);
    popup->setTouchEnabled(true);
    // Starts one screen height above its resting place, and the action at the end brings it down
    // in half a second.
    popup->setPosition(0, s.height);
    auto frame = LayerColor::create(Color4B(255, 255, 255, 235), 260, 200);
    // Half of 260 and half of 200 are subtracted to centre the frame.
    frame->setPosition(s.width / 2 - 130, s.height / 2 - 100);
    popup->addChild(frame);
    auto text = Label::create("弹出窗口\n(popup)", "Helvetica", 22, Size(240, 0), TextAlignment::Center);
    text->setColor(kBrown);
    text->setPosition(s.width / 2, s.height / 2 + 40);
    popup->addChild(text);
    auto menu = Menu::create(button("close", kCloseTag, this));
    // One step ahead of the swallowing layer's -129; that layer claims every touch, so the close
    // button has to be asked before it.
    menu->setTouchPriority(-130);
    menu->setPosition(closeButtonPosition());
    popup->addChild(menu);
    // Drawn above the open button's menu at 5; menuBtnCB() finds the popup again by this tag.
    addChild(popup, 20, kPopupTag);
    popup->runAction(Sequence::create(EaseBackOut::create(MoveTo::create(0.5f, Point(0, 0))),
                                      CallFuncN::create(this, &DemoScene::popupShowAfter)));
}

void DemoScene::popupShowAfter(Node*) { log("demo: popup shown"); }

void DemoScene::popupGoneAfter(Node* popup)
{
    // Runs as the last step of the popup's own sequence, and the pointer is not used after the
    // removal.
    popup->removeFromParent();
    log("demo: popup closed");
}

void DemoScene::reportTimer(float)
{
    // Counts timer calls, which are scheduled one second apart, rather than measured time.
    ++seconds_;
    log("demo: %d s, %u frames, popup %s, %d opened, %d closed, %d touches reached the background", seconds_,
        static_cast<unsigned>(Director::getInstance()->getTotalFrames()), isPopupShown() ? "up" : "down", opens_,
        closes_, backgroundTouches_);
}

} // namespace engine
