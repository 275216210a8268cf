// The back key walks the running scene in drawing order, so a popup drawn over its scene gets the key first.
#include "engine/BackKey.h"

#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/Scene.h"

namespace engine {

namespace {

void findTopmost(Node* node, Layer*& found)
{
    if (!node->isVisible())
        return;
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i)
        findTopmost(children[i].get(), found);
    if (auto* layer = dynamic_cast<Layer*>(node); layer && layer->isKeypadEnabled() && layer->isRunning())
        found = layer;
    for (; i < children.size(); ++i)
        findTopmost(children[i].get(), found);
}

// Walks the scope in drawing order: the last visible item of the role drawn is the one on top.
void findButtonIn(Node* node, Layer* scope, MenuItem::KeyRole role, MenuItem*& found)
{
    if (!node->isVisible())
        return;
    if (auto* layer = dynamic_cast<Layer*>(node); layer && layer != scope && layer->isKeypadEnabled())
        return; // a popup of its own answers its own keys
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i)
        findButtonIn(children[i].get(), scope, role, found);
    if (auto* item = dynamic_cast<MenuItem*>(node); item && item->isRunning() && item->getKeyRole() == role)
        found = item;
    for (; i < children.size(); ++i)
        findButtonIn(children[i].get(), scope, role, found);
}

// Whether the scope has a button of the role at all, shown or hidden.
bool hasRole(Node* node, Layer* scope, MenuItem::KeyRole role)
{
    if (auto* layer = dynamic_cast<Layer*>(node); layer && layer != scope && layer->isKeypadEnabled())
        return false;
    if (auto* item = dynamic_cast<MenuItem*>(node); item && item->getKeyRole() == role)
        return true;
    for (const auto& child : node->getChildren())
        if (hasRole(child.get(), scope, role))
            return true;
    return false;
}

} // namespace

MenuItem* BackKey::findButton(Layer* scope, MenuItem::KeyRole role)
{
    MenuItem* found = nullptr;
    if (!scope)
        return nullptr;
    findButtonIn(scope, scope, role, found);
    if (!found && role == MenuItem::KeyRole::Back && !hasRole(scope, scope, role)) {
        // A popup with no close of its own (an OK, a result's OK beside its share buttons) is closed by its default.
        findButtonIn(scope, scope, MenuItem::KeyRole::Default, found);
    }
    return found;
}

bool BackKey::pressButton(Layer* scope, MenuItem::KeyRole role)
{
    MenuItem* item = findButton(scope, role);
    if (!item || !item->isEnabled())
        return false;
    if (auto* menu = dynamic_cast<Menu*>(item->getParent()); menu && !menu->isEnabled())
        return false;
    RefPtr<MenuItem> keep(item);
    item->activate();
    return true;
}

Layer* BackKey::target()
{
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    if (!scene || !director->isTouchEnabled())
        return nullptr;
    Layer* found = nullptr;
    findTopmost(scene, found);
    return found;
}

bool BackKey::press()
{
    Layer* layer = target();
    if (!layer)
        return false;
    RefPtr<Layer> keep(layer);
    layer->keyBackClicked();
    return true;
}

} // namespace engine
