// Touch swallowing, tap-to-close and the touch-end callback of the modal layer.
#include "Classes/ModalLayer.h"

#include "engine/Menu.h"

using namespace engine;

RefPtr<ModalLayer> ModalLayer::create()
{
    RefPtr<ModalLayer> layer = makeRef<ModalLayer>();
    return layer->init() ? layer : nullptr;
}

bool ModalLayer::init()
{
    if (!Layer::init())
        return false;
    isTouchEnd_ = false;
    touchTarget_ = nullptr;
    touchCallback_ = nullptr;
    ignoreAnchorPointForPosition(false);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

bool ModalLayer::onTouchBegan(Touch*) { return true; }

void ModalLayer::onTouchEnded(Touch*)
{
    // Removal may drop the parent's hold on the layer; keep it alive for the callback.
    RefPtr<ModalLayer> keep(this);
    if (isTouchEnd_)
        removeFromParentAndCleanup(true);
    if (touchTarget_ && touchCallback_)
        (touchTarget_->*touchCallback_)(this);
}

void ModalLayer::addMenu(Menu* menu, Node* parent)
{
    parent->addChild(menu);
    menu->setTouchPriority(kMenuTouchPriority);
}

void ModalLayer::setTouchCB(Ref* target, SEL_CallFuncN callback)
{
    touchTarget_ = target;
    touchCallback_ = callback;
}

void ModalLayer::setIsTouchEnd(bool removeOnTouchEnd) { isTouchEnd_ = removeOnTouchEnd; }

void ModalLayer::menuCloseCallback(Ref*) { removeFromParentAndCleanup(true); }
