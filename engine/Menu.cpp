// Menus.
#include "engine/Menu.h"

#include "engine/Director.h"
#include "engine/MenuItem.h"
#include "engine/Touch.h"

namespace engine {

// Builds a menu from item pointers, lays its children out in a line and follows one touch from
// began through moved to ended or cancelled. The began, moved and ended handlers share
// itemForTouch to turn a touch into an item, and selectedItem_ carries the pressed item from one
// call to the next. tracking_ is raised when a touch is accepted and dropped when it ends or is
// cancelled, so a second touch is refused meanwhile. The align methods read sizes and scales when
// called, so they have to run again after items change.
RefPtr<Menu> Menu::createWithList(std::initializer_list<MenuItem*> items)
{
    return createWithArray(std::vector<MenuItem*>(items));
}

RefPtr<Menu> Menu::createWithArray(const std::vector<MenuItem*>& items)
{
    RefPtr<Menu> menu = makeRef<Menu>();
    return menu->initWithItems(items) ? menu : nullptr;
}

bool Menu::initWithItems(const std::vector<MenuItem*>& items)
{
    if (!Layer::init())
        return false;
    setTouchPriority(kDefaultTouchPriority);
    setTouchEnabled(true);
    Size s = Director::getInstance()->getWinSize();
    setPosition(s.width / 2, s.height / 2);
    // Counts only the items really added: for {a, null, b}, a gets z 0 and b gets z 1. Later items
    // draw above earlier ones.
    int z = 0;
    for (MenuItem* item : items)
        if (item)
            addChild(item, z++);
    setCascadeOpacityEnabled(true);
    return true;
}

void Menu::alignItemsHorizontallyWithPadding(float padding)
{
    // Starting at -padding cancels the one gap too many that the loop adds. Three items 100 wide
    // with padding 5 give -5 + 3 * 105 = 310, so the first centre is at -155 + 50 = -105.
    float width = -padding;
    for (auto& child : children_)
        width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2;
    for (auto& child : children_) {
        float w = child->getContentSize().width * child->getScaleX();
        // Places the item's centre, which relies on the (0.5, 0.5) anchor set by the MenuItem
        // constructor.
        child->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

void Menu::alignItemsVerticallyWithPadding(float padding)
{
    float height = -padding;
    for (auto& child : children_)
        height += child->getContentSize().height * child->getScaleY() + padding;
    // Y grows upwards, so the first child goes on top. Heights 40 and 20 with padding 5 total 65,
    // giving centres at 12.5 and -22.5.
    float y = height / 2;
    for (auto& child : children_) {
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

MenuItem* Menu::itemForTouch(Touch* touch) const
{
    Point local = convertToNodeSpace(touch->getLocation());
    // The topmost item wins where items overlap.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        // Children that are not menu items give null here and are passed over.
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(local))
            return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch)
{
    if (tracking_ || !enabled_ || !isVisible())
        return false;
    // A node's visible flag says nothing about its ancestors, so a menu inside a hidden parent has
    // to be found by walking up.
    for (Node* p = getParent(); p; p = p->getParent())
        if (!p->isVisible())
            return false;
    selectedItem_ = itemForTouch(touch);
    if (!selectedItem_)
        return false;
    tracking_ = true;
    selectedItem_->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch)
{
    MenuItem* under = itemForTouch(touch);
    if (under == selectedItem_.get())
        return;
    if (selectedItem_)
        selectedItem_->unselected();
    // This is null while the finger is off every item. The touch stays tracked, so sliding onto
    // another item selects that one.
    selectedItem_ = under;
    if (selectedItem_)
        selectedItem_->selected();
}

void Menu::onTouchEnded(Touch* touch)
{
    tracking_ = false;
    // The local reference keeps the item alive until the handler returns, whatever its callback
    // removes.
    RefPtr<MenuItem> item = std::move(selectedItem_);
    if (!item)
        return;
    item->unselected();
    // The end may come without a move event before it: check where the finger left.
    if (itemForTouch(touch) == item.get())
        item->activate();
}

void Menu::onTouchCancelled(Touch*)
{
    tracking_ = false;
    if (selectedItem_)
        selectedItem_->unselected();
    selectedItem_ = nullptr;
}

void Menu::onExit()
{
    // Leaving the tree in mid-touch counts as a cancel. Otherwise the item would stay pressed and
    // tracking_ would refuse every touch after the menu is entered again.
    if (tracking_)
        onTouchCancelled(nullptr);
    Layer::onExit();
}

} // namespace engine
