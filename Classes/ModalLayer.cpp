// Touch swallowing, tap-to-close and the touch-end callback of the modal layer.
#include "Classes/ModalLayer.h"

#include "engine/BackKey.h"
#include "engine/Menu.h"

engine::RefPtr<ModalLayer> ModalLayer::create()
{
    engine::RefPtr<ModalLayer> layer = engine::makeRef<ModalLayer>();
    return layer->init() ? layer : nullptr;
}

bool ModalLayer::init()
{
    if (!engine::Layer::init())
        return false;
    m_isTouchEnd = false;
    m_touchTarget = nullptr;
    m_touchCallback = nullptr;
    ignoreAnchorPointForPosition(false);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    // A popup takes the keys while it is up, so nothing under it answers them.
    setKeypadEnabled(true);
    return true;
}

void ModalLayer::keyBackClicked()
{
    if (engine::BackKey::pressButton(this, engine::MenuItem::KeyRole::Back))
        return;
    // A popup closed by a tap anywhere is closed by the back key too.
    if (m_isTouchEnd || (m_touchTarget && m_touchCallback))
        ModalLayer::onTouchEnded(nullptr);
}

bool ModalLayer::onTouchBegan(engine::Touch*) { return true; }

void ModalLayer::onTouchEnded(engine::Touch*)
{
    // Removal may drop the parent's hold on the layer; keep it alive for the callback.
    engine::RefPtr<ModalLayer> keep(this);
    if (m_isTouchEnd)
        removeFromParentAndCleanup(true);
    if (m_touchTarget && m_touchCallback)
        (m_touchTarget->*m_touchCallback)(this);
}

void ModalLayer::addMenu(engine::Menu* menu, engine::Node* parent)
{
    parent->addChild(menu);
    menu->setTouchPriority(kMenuTouchPriority);
}

void ModalLayer::setTouchCB(engine::Ref* target, engine::SEL_CallFuncN callback)
{
    m_touchTarget = target;
    m_touchCallback = callback;
}

void ModalLayer::setIsTouchEnd(bool removeOnTouchEnd) { m_isTouchEnd = removeOnTouchEnd; }

void ModalLayer::menuCloseCallback(engine::Ref*) { removeFromParentAndCleanup(true); }
