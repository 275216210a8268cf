// Scroll views are found by walking the running scene from the top of the drawing order, so the view drawn over
// another gets the wheel.
#include "host/WheelInput.h"

#include "host/GalleryScene.h"

#include "engine/BackKey.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"

#include <algorithm>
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

void WheelInput::scroll(ScrollView* view, float steps)
{
    // Wheel down shows what lies further on: below in a list, to the right in a row.
    Point offset = view->getContentOffset();
    ScrollView::Direction direction = view->getDirection();
    if (direction == ScrollView::Direction::Vertical || direction == ScrollView::Direction::Both)
        offset.y -= steps * kScrollStep;
    else if (direction == ScrollView::Direction::Horizontal)
        offset.x += steps * kScrollStep;
    Point lo = view->minContainerOffset();
    Point hi = view->maxContainerOffset();
    offset.x = std::clamp(offset.x, std::min(lo.x, hi.x), hi.x);
    offset.y = std::clamp(offset.y, std::min(lo.y, hi.y), hi.y);
    view->setContentOffset(offset);
}

void WheelInput::apply(float steps, Point at)
{
    if (GalleryScene* gallery = runningGallery()) {
        gallery->scrollBy(-steps * kScrollStep);
        return;
    }
    // A scene may turn the wheel into its own steps (the pages of a book).
    if (Layer* layer = BackKey::target(); layer && layer->wheelScrolled(steps))
        return;
    ScrollView* view = scrollViewAt(Director::getInstance()->getRunningScene(), at);
    if (!view)
        return;
    if (view->getMinScale() < view->getMaxScale())
        view->setZoomScale(view->getZoomScale() * std::pow(kZoomStep, steps));
    else
        scroll(view, steps);
}
