// Buttons: a menu item calls back with itself on a release inside it; MenuItemSprite shows a normal,
// a selected (pressed) and a disabled picture.
#pragma once

#include "engine/Node.h"
#include "engine/Selectors.h"

#include <functional>

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    // The rectangle a touch must hit, in the parent's space.
    Rect rect() const;
    // Pressed / released look.
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    // Calls the callback with this item (only when enabled).
    virtual void activate();
    virtual void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    // The member function (`&Scene::menuBtnCB`) of `target` to call, or a function.
    void setTarget(Ref* target, SEL_MenuHandler sel);
    void setCallback(Callback cb) { callback_ = std::move(cb); }
    // Which key presses the item as a finger would: Escape its layer's back button (close, No, cancel,
    // return, skip), Return its default button (OK, Yes, Start).
    enum class KeyRole { None, Back, Default };
    void setKeyRole(KeyRole role) { keyRole_ = role; }
    KeyRole getKeyRole() const { return keyRole_; }

protected:
    MenuItem();

private:
    Ref* target_ = nullptr; // the scene owning the menu; not retained, or it would keep itself alive
    SEL_MenuHandler sel_ = nullptr;
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
    KeyRole keyRole_ = KeyRole::None;
};

class MenuItemSprite : public MenuItem {
public:
    // Pictures for the states (selected and disabled may be null); calls target->*sel(item) on release.
    template <class T>
    static RefPtr<MenuItemSprite> create(Node* normal, Node* selected, Node* disabled, T* target, void (T::*sel)(Ref*))
    {
        return createWithTarget(normal, selected, disabled, target, static_cast<SEL_MenuHandler>(sel));
    }
    template <class T>
    static RefPtr<MenuItemSprite> create(Node* normal, Node* selected, T* target, void (T::*sel)(Ref*))
    {
        return createWithTarget(normal, selected, nullptr, target, static_cast<SEL_MenuHandler>(sel));
    }
    static RefPtr<MenuItemSprite> createWithTarget(Node* normal, Node* selected, Node* disabled, Ref* target,
                                                   SEL_MenuHandler sel);
    static RefPtr<MenuItemSprite> create(Node* normal, Node* selected, Node* disabled, Callback cb);
    static RefPtr<MenuItemSprite> create(Node* normal, Node* selected, Callback cb);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_.get(); }
    Node* getSelectedImage() const { return selectedImage_.get(); }
    Node* getDisabledImage() const { return disabled_.get(); }

    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;
    // Tint and opacity go to every picture.
    void setColor(const Color3B& color) override;
    void setOpacity(uint8_t opacity) override;

private:
    bool initWithImages(Node* normal, Node* selected, Node* disabled);
    void replaceImage(RefPtr<Node>& slot, Node* image);
    // Shows the picture for the current state.
    void updateImages();

    RefPtr<Node> normal_;
    RefPtr<Node> selectedImage_;
    RefPtr<Node> disabled_;
};

} // namespace engine
