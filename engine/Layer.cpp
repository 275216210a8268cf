// Layers and their touch registration.
#include "engine/Layer.h"

#include "engine/BackKey.h"
#include "engine/Director.h"
#include "engine/MenuItem.h"

namespace engine {

// Gives a node the size of the window and keeps it listed with the touch dispatcher while touches
// are enabled and the layer is running. The setters and the enter and exit hooks share the
// registered_ flag, which prevents a second registration or removal. Key presses that arrive here
// are turned into presses of a button chosen by its role.
RefPtr<Layer> Layer::create()
{
    RefPtr<Layer> layer = makeRef<Layer>();
    return layer->init() ? layer : nullptr;
}

bool Layer::init()
{
    if (!Node::init())
        return false;
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::keyBackClicked() { BackKey::pressButton(this, MenuItem::KeyRole::Back); }

bool Layer::keyPressed(const KeyPress& press)
{
    if (press.is(Key::Return))
        return BackKey::pressButton(this, MenuItem::KeyRole::Default);
    return false;
}

void Layer::setTouchEnabled(bool on)
{
    if (on == touchEnabled_)
        return;
    touchEnabled_ = on;
    refreshRegistration();
}

void Layer::setTouchPriority(int priority)
{
    if (priority == touchPriority_)
        return;
    // Stored even while unregistered, since the next registration reads it.
    touchPriority_ = priority;
    if (registered_)
        TouchDispatcher::getInstance()->setPriority(priority, this);
}

void Layer::setSwallowsTouches(bool on)
{
    if (on == swallows_)
        return;
    swallows_ = on;
    // The swallow flag is handed over only when registering, so a live registration has to be
    // removed and made again.
    if (registered_) {
        unregisterFromTouchDispatcher();
        refreshRegistration();
    }
}

void Layer::registerWithTouchDispatcher()
{
    TouchDispatcher::getInstance()->addTargetedDelegate(this, touchPriority_, swallows_);
}

void Layer::unregisterFromTouchDispatcher()
{
    // Makes repeated calls harmless, such as disabling touches and then leaving the scene.
    if (!registered_)
        return;
    TouchDispatcher::getInstance()->removeDelegate(this);
    registered_ = false;
}

void Layer::refreshRegistration()
{
    bool want = touchEnabled_ && isRunning();
    if (want && !registered_) {
        registerWithTouchDispatcher();
        registered_ = true;
    } else if (!want) {
        unregisterFromTouchDispatcher();
    }
}

void Layer::onEnter()
{
    // Registered before the children enter, so a menu on this layer at the same priority is newer and
    // served first.
    if (touchEnabled_ && !registered_) {
        registerWithTouchDispatcher();
        registered_ = true;
    }
    Node::onEnter();
}

void Layer::onExit()
{
    // touchEnabled_ stays as it was, so the next onEnter() registers the layer again.
    unregisterFromTouchDispatcher();
    Node::onExit();
}

} // namespace engine
