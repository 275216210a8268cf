// The full-screen layer under every popup: it swallows every touch so nothing below reacts, while its own menus work.
#pragma once

#include "engine/Layer.h"
#include "engine/Selectors.h"

namespace engine {
class Menu;
}

class ModalLayer : public engine::Layer {
public:
    // Served before the engine's menus (-128), so nothing under the layer sees a touch.
    static constexpr int kTouchPriority = -129;
    // Menus on the layer come before the layer itself.
    static constexpr int kMenuTouchPriority = -130;

    // A new layer, placed by its anchor, taking every touch.
    static engine::RefPtr<ModalLayer> create();
    bool init() override;

    // Claims every touch, wherever it begins.
    bool onTouchBegan(engine::Touch* touch) override;
    // Removes the layer when isTouchEnd is set, then calls the touch callback (if any) with the layer.
    void onTouchEnded(engine::Touch* touch) override;

    // Adds a menu to parent (usually the popup frame on this layer) at the priority of the layer's menus.
    void addMenu(engine::Menu* menu, engine::Node* parent);
    // Sets what is called when a touch on the layer ends.
    void setTouchCB(engine::Ref* target, engine::SEL_CallFuncN callback);
    template <class T> void setTouchCB(T* target, void (T::*callback)(engine::Node*))
    {
        setTouchCB(target, static_cast<engine::SEL_CallFuncN>(callback));
    }
    // Whether the layer removes itself when a touch on it ends.
    void setIsTouchEnd(bool removeOnTouchEnd);
    bool getIsTouchEnd() const { return m_isTouchEnd; }
    // The back key: the popup's close, No or cancel button (with none, its OK), or what a tap on the layer does.
    void keyBackClicked() override;
    // Removes the layer from its parent (a close button's handler).
    void menuCloseCallback(engine::Ref* sender);

private:
    bool m_isTouchEnd = false;
    engine::Ref* m_touchTarget = nullptr;
    engine::SEL_CallFuncN m_touchCallback = nullptr;
};
