// A layer of buttons: finds the item under a touch, shows it pressed while the finger stays on it and
// activates it on release inside. Registers at priority -128 unless told otherwise.
#pragma once

#include "engine/Layer.h"

#include <initializer_list>
#include <vector>

namespace engine {

class MenuItem;

class Menu : public Layer {
public:
    static constexpr int kDefaultTouchPriority = -128;

    // A menu of the items (items or RefPtrs to them; null entries are skipped), centred on the screen.
    template <class... Items> static RefPtr<Menu> create(const Items&... items)
    {
        return createWithList({static_cast<MenuItem*>(items)...});
    }
    static RefPtr<Menu> createWithList(std::initializer_list<MenuItem*> items);
    static RefPtr<Menu> createWithArray(const std::vector<MenuItem*>& items);

    // Whether the menu reacts to touches at all.
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    // Lays the items out in a row / column centred on the menu's origin, `padding` points apart.
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5); }
    void alignItemsHorizontallyWithPadding(float padding);
    void alignItemsVertically() { alignItemsVerticallyWithPadding(5); }
    void alignItemsVerticallyWithPadding(float padding);

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;

protected:
    bool initWithItems(const std::vector<MenuItem*>& items);

private:
    // The enabled, visible item under the touch, or null.
    MenuItem* itemForTouch(Touch* touch) const;

    RefPtr<MenuItem> selectedItem_;
    bool tracking_ = false;
    bool enabled_ = true;
};

} // namespace engine
