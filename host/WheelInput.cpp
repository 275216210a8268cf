// Scroll views are found by walking the running scene from the top of the drawing order, so the view drawn over
// another gets the wheel.
#include "host/WheelInput.h"

#include "host/GalleryScene.h"

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"

#include <cmath>

using namespace engine;

namespace {

GalleryScene* runningGallery()
{
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene)
        return nullptr;
    // Only the scene's direct children are looked at; a gallery nested deeper is not found.
    for (const auto& child : scene->getChildren())
        if (auto* g = dynamic_cast<GalleryScene*>(child.get()))
            return g;
    return nullptr;
}

} // namespace

ScrollView* WheelInput::scrollViewAt(Node* node, const Point& at)
{
    // An invisible node rules out its whole subtree. The null test also covers a call without a
    // running scene.
    if (!node || !node->isVisible())
        return nullptr;
    const auto& children = node->getChildren();
    // Children are tried last to first and before the node itself, so a nested view wins over the
    // one containing it.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (ScrollView* inner = scrollViewAt(it->get(), at))
            return inner;
    auto* view = dynamic_cast<ScrollView*>(node);
    if (!view || !view->isRunning())
        return nullptr;
    Point local = view->convertToNodeSpace(at);
    const Size& s = view->getViewSize();
    return local.x >= 0 && local.y >= 0 && local.x <= s.width && local.y <= s.height ? view : nullptr;
}

void WheelInput::apply(float steps, Point at)
{
    // A running gallery takes the wheel wherever the pointer is.
    if (GalleryScene* gallery = runningGallery()) {
        gallery->scrollBy(-steps * kScrollStep);
        return;
    }
    if (ScrollView* view = scrollViewAt(Director::getInstance()->getRunningScene(), at))
        view->setZoomScale(view->getZoomScale() * std::pow(kZoomStep, steps));
}
