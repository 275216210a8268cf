// Menu items.
#include "engine/MenuItem.h"

namespace engine {

// Gives a button its hit rectangle, its callback and up to three pictures to switch between. The
// sprite's creation functions fill the picture slots first and attach the target or callback last,
// returning null if initialisation fails. Each state setter of MenuItemSprite stores its flag
// through the base class and then calls updateImages, which works out the visible picture from the
// flags and slots. The pictures are ordinary children of the item, so they move and draw with it.
MenuItem::MenuItem() { setAnchorPoint({0.5f, 0.5f}); }

Rect MenuItem::rect() const
{
    const Size& s = getContentSize();
    // Steps back from the position by the anchor's share of the size: an 80 x 40 item at (100, 50)
    // with a centred anchor starts at (60, 30).
    Point origin = getPosition() - Point(s.width * getAnchorPoint().x, s.height * getAnchorPoint().y);
    return {origin, s};
}

void MenuItem::activate()
{
    if (!enabled_)
        return;
    // The callback may remove the item or its menu; keep it alive for the call.
    RefPtr<MenuItem> keep(this);
    // A target with a selector takes precedence over a callback set on the same item. With
    // neither, activation does nothing.
    if (target_ && sel_)
        (target_->*sel_)(this);
    else if (callback_)
        callback_(this);
}

void MenuItem::setTarget(Ref* target, SEL_MenuHandler sel)
{
    target_ = target;
    sel_ = sel;
}

RefPtr<MenuItemSprite> MenuItemSprite::createWithTarget(Node* normal, Node* selected, Node* disabled, Ref* target,
                                                        SEL_MenuHandler sel)
{
    RefPtr<MenuItemSprite> item(new MenuItemSprite);
    if (!item->initWithImages(normal, selected, disabled))
        return nullptr;
    item->setTarget(target, sel);
    return item;
}

RefPtr<MenuItemSprite> MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback cb)
{
    RefPtr<MenuItemSprite> item(new MenuItemSprite);
    if (!item->initWithImages(normal, selected, disabled))
        return nullptr;
    item->setCallback(std::move(cb));
    return item;
}

RefPtr<MenuItemSprite> MenuItemSprite::create(Node* normal, Node* selected, Callback cb)
{
    return create(normal, selected, nullptr, std::move(cb));
}

bool MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled)
{
    // The normal picture is required because it gives the item its size and stands in for the
    // other two.
    if (!normal || !Node::init())
        return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    setCascadeOpacityEnabled(true);
    return true;
}

void MenuItemSprite::replaceImage(RefPtr<Node>& slot, Node* image)
{
    // Setting the same picture again must leave it alone, since removing it with cleanup would
    // stop its actions.
    if (slot == image)
        return;
    // The old picture has to leave the tree before the slot is overwritten, as the slot is what
    // identifies it.
    if (slot)
        removeChild(slot.get(), true);
    slot = image;
    if (image) {
        addChild(image);
        // With its anchor and position at zero, the picture's bottom-left corner meets that of the
        // item's content rectangle.
        image->setAnchorPoint({0, 0});
        image->setPosition(0, 0);
    }
}

void MenuItemSprite::setNormalImage(Node* image)
{
    replaceImage(normal_, image);
    // The touch area follows the normal picture only. A null image leaves the previous size in
    // place.
    if (image)
        setContentSize(image->getContentSize());
    updateImages();
}

void MenuItemSprite::setSelectedImage(Node* image)
{
    replaceImage(selectedImage_, image);
    updateImages();
}

void MenuItemSprite::setDisabledImage(Node* image)
{
    replaceImage(disabled_, image);
    updateImages();
}

void MenuItemSprite::selected()
{
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected()
{
    MenuItem::unselected();
    updateImages();
}

void MenuItemSprite::setEnabled(bool on)
{
    MenuItem::setEnabled(on);
    updateImages();
}

void MenuItemSprite::updateImages()
{
    // Without the picture for a state, the normal one stands in.
    Node* shown = normal_.get();
    // Disabled beats selected: an item disabled while pressed shows its disabled picture, or the
    // normal one if it has none, never the selected one.
    if (!isEnabled() && disabled_)
        shown = disabled_.get();
    else if (isEnabled() && isSelected() && selectedImage_)
        shown = selectedImage_.get();
    for (Node* n : {normal_.get(), selectedImage_.get(), disabled_.get()})
        if (n)
            n->setVisible(n == shown);
}

void MenuItemSprite::setColor(const Color3B& color)
{
    // Only the pictures present now are tinted. One set later keeps its own colour until the next
    // call.
    MenuItem::setColor(color);
    for (Node* n : {normal_.get(), selectedImage_.get(), disabled_.get()})
        if (n)
            n->setColor(color);
}

void MenuItemSprite::setOpacity(uint8_t opacity)
{
    MenuItem::setOpacity(opacity);
    for (Node* n : {normal_.get(), selectedImage_.get(), disabled_.get()})
        if (n)
            n->setOpacity(opacity);
}

} // namespace engine
