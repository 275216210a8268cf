// The popup slides shared by every scene.
#include "Classes/Popup.h"

#include "Classes/ModalLayer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Node.h"

using namespace engine;

namespace {

RefPtr<FiniteTimeAction> slideTo(const Point& target, bool arriving)
{
    RefPtr<MoveTo> move = MoveTo::create(Popup::kSlideTime, target);
    if (arriving)
        return EaseBackOut::create(move);
    return EaseBackIn::create(move);
}

RefPtr<FiniteTimeAction> thenRun(std::function<void()> after)
{
    return CallFunc::create([after = std::move(after)] {
        if (after)
            after();
    });
}

// Removal comes before the continuation, so the next step never sees the old popup.
RefPtr<FiniteTimeAction> removeThenRun(Node* popup, std::function<void()> after)
{
    return CallFunc::create([popup, after = std::move(after)] {
        std::function<void()> next = after;
        popup->removeFromParentAndCleanup(true);
        if (next)
            next();
    });
}

// A missing picture (already logged by the cache) leaves an empty sprite, so the popup still works.
RefPtr<Sprite> spriteOrBlank(const std::string& frameName)
{
    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName(frameName);
    return sprite ? sprite : Sprite::create();
}

} // namespace

Point Popup::centre()
{
    const Size& win = Director::getInstance()->getWinSize();
    return Point(win.width / 2, win.height / 2);
}

Point Popup::aboveScreen(Node* popup)
{
    const Size& win = Director::getInstance()->getWinSize();
    return Point(win.width / 2, win.height + popup->getContentSize().height);
}

void Popup::slideIn(Node* popup, std::function<void()> after)
{
    popup->runAction(Sequence::create(slideTo(centre(), true), thenRun(std::move(after))));
}

void Popup::slideOut(Node* popup, std::function<void()> after)
{
    popup->runAction(Sequence::create(slideTo(aboveScreen(popup), false), removeThenRun(popup, std::move(after))));
}

void Popup::showBanner(Node* popup, float stay, std::function<void()> after)
{
    popup->runAction(Sequence::create(slideTo(centre(), true), DelayTime::create(stay),
                                      slideTo(aboveScreen(popup), false), removeThenRun(popup, std::move(after))));
}

RefPtr<ModalLayer> Popup::createLayer()
{
    RefPtr<ModalLayer> layer = ModalLayer::create();
    layer->setPosition(aboveScreen(layer));
    return layer;
}

Sprite* Popup::addFrame(ModalLayer* layer, const std::string& frameName)
{
    RefPtr<Sprite> frame = spriteOrBlank(frameName);
    const Size& size = layer->getContentSize();
    frame->setPosition(size.width / 2, size.height / 2);
    layer->addChild(frame);
    return frame.get();
}

std::string Popup::pressedName(const std::string& picture, const std::string& suffix)
{
    const std::string extension = ".png";
    if (picture.size() < extension.size() ||
        picture.compare(picture.size() - extension.size(), extension.size(), extension))
        return picture + suffix;
    return picture.substr(0, picture.size() - extension.size()) + suffix + extension;
}

RefPtr<MenuItemSprite> Popup::button(const std::string& picture, int tag, Ref* target, SEL_MenuHandler handler,
                                     const std::string& pressedSuffix)
{
    RefPtr<MenuItemSprite> item = MenuItemSprite::createWithTarget(
        spriteOrBlank(picture), spriteOrBlank(pressedName(picture, pressedSuffix)), nullptr, target, handler);
    item->setTag(tag);
    return item;
}

Menu* Popup::addButtons(ModalLayer* layer, Node* frame, const std::vector<MenuItem*>& items, const Point& at)
{
    RefPtr<Menu> menu = Menu::createWithArray(items);
    menu->alignItemsHorizontallyWithPadding(kButtonGap);
    menu->setPosition(at);
    layer->addMenu(menu, frame);
    return menu.get();
}
