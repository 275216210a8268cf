// Scroll views.
#include "engine/ScrollView.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Renderer.h"
#include "engine/Touch.h"

#include <algorithm>

namespace engine {

namespace {
// Length of the animations started without a duration of their own, including the slide back after
// a drag.
constexpr float kBounceSeconds = 0.15f;
// Both animations run on the container, and separate tags let one be stopped without ending the
// other.
constexpr int kOffsetActionTag = 0x5c011;
constexpr int kZoomActionTag = 0x5c012;
} // namespace

RefPtr<ScrollView> ScrollView::create(const Size& viewSize, Node* container)
{
    RefPtr<ScrollView> view = makeRef<ScrollView>();
    return view->initWithViewSize(viewSize, container) ? view : nullptr;
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container)
{
    if (!Layer::init())
        return false;
    ignoreAnchorPointForPosition(false);
    setAnchorPoint({0, 0});
    viewSize_ = viewSize;
    // Called on Node directly, because this class's own setContentSize resizes the container
    // instead of the view.
    Node::setContentSize(viewSize);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    RefPtr<Node> c = container;
    if (!c) {
        RefPtr<Layer> empty = Layer::create();
        empty->ignoreAnchorPointForPosition(false);
        empty->setAnchorPoint({0, 0});
        c = empty;
    }
    setContainer(c);
    return true;
}

void ScrollView::setContainer(Node* container)
{
    // A null container is ignored, so once one is set there always is one; the offset and zoom
    // methods use container_ without checking it.
    if (!container)
        return;
    if (container_)
        removeChild(container_.get());
    container_ = container;
    container->ignoreAnchorPointForPosition(false);
    // With the anchor at the bottom-left, the container's position is the content offset itself,
    // and the limits below can be worked out from sizes alone.
    container->setAnchorPoint({0, 0});
    addChild(container);
}

void ScrollView::setViewSize(const Size& size)
{
    viewSize_ = size;
    Node::setContentSize(size);
}

// Sizes the scrolled content; the visible box changes only through setViewSize.
void ScrollView::setContentSize(const Size& size)
{
    if (container_)
        container_->setContentSize(size);
}

const Size& ScrollView::getContentSize() const { return container_->getContentSize(); }

Point ScrollView::getContentOffset() const { return container_->getPosition(); }

float ScrollView::getZoomScale() const { return container_->getScale(); }

Point ScrollView::maxContainerOffset() const { return {0, 0}; }

// The offset at which the container's top-right corner meets the view's. A view 200 wide over a
// container 500 wide at scale 1 gives -300, so x may run from -300 to 0; at scale 2 it gives -800.
Point ScrollView::minContainerOffset() const
{
    const Size& c = container_->getContentSize();
    return {viewSize_.width - c.width * container_->getScaleX(), viewSize_.height - c.height * container_->getScaleY()};
}

Point ScrollView::clampOffset(const Point& offset) const
{
    // For a container 100 wide in a view 200 wide, lo is 100 and hi is 0. Taking the smaller as
    // the lower bound makes both bounds 0, which pins the offset there and keeps the bounds in the
    // order std::clamp requires.
    Point lo = minContainerOffset();
    Point hi = maxContainerOffset();
    // A container smaller than the view stays at its lower limit.
    return {std::clamp(offset.x, std::min(lo.x, hi.x), hi.x), std::clamp(offset.y, std::min(lo.y, hi.y), hi.y)};
}

void ScrollView::setContentOffset(const Point& offset, bool animated)
{
    if (animated) {
        setContentOffsetInDuration(offset, kBounceSeconds);
        return;
    }
    // A running offset animation would otherwise overwrite the new position on its next step.
    container_->stopActionByTag(kOffsetActionTag);
    // A bounceable view takes the offset as given, even beyond the limits; relocateContainer is
    // what brings it back.
    container_->setPosition(bounceable_ ? offset : clampOffset(offset));
    notifyScroll();
}

void ScrollView::setContentOffsetInDuration(const Point& offset, float seconds)
{
    container_->stopActionByTag(kOffsetActionTag);
    // The delegate hears of the scroll once, when the move has finished, not on each step.
    auto move = Sequence::create(MoveTo::create(seconds, bounceable_ ? offset : clampOffset(offset)),
                                 CallFunc::create([this] { notifyScroll(); }));
    move->setTag(kOffsetActionTag);
    container_->runAction(move);
}

void ScrollView::setZoomScale(float scale, bool animated)
{
    if (animated) {
        setZoomScaleInDuration(scale, kBounceSeconds);
        return;
    }
    // The two limits are sorted first, so the clamp gets ordered bounds whichever of them is
    // larger.
    scale = std::clamp(scale, std::min(minScale_, maxScale_), std::max(minScale_, maxScale_));
    if (scale == container_->getScale())
        return;
    // Keep the point under the view's centre where it is.
    Point centre = viewCentre();
    // Must be read before the scale changes. With the centre at 100, the offset at 0 and a zoom
    // from 1 to 2, the point is 100 in the container, lands at 200 after scaling, and the offset
    // becomes 0 - (200 - 100) = -100, which puts it back at 100.
    Point inContainer = container_->parentToNodeTransform().apply(centre);
    container_->setScale(scale);
    Point moved = container_->nodeToParentTransform().apply(inContainer);
    Point offset = getContentOffset() - (moved - centre);
    container_->setPosition(bounceable_ ? offset : clampOffset(offset));
    if (delegate_)
        delegate_->scrollViewDidZoom(this);
    notifyScroll();
}

void ScrollView::setZoomScaleInDuration(float scale, float seconds)
{
    // Stepped through setZoomScale so the centre stays put on the way.
    container_->stopActionByTag(kZoomActionTag);
    // Read once as the fixed start of the interpolation, because every step changes the current
    // scale.
    float from = getZoomScale();
    struct Zoomer : ActionInterval {
        Zoomer(float d, ScrollView* v, float a, float b) : ActionInterval(d), view(v), from(a), to(b) { }
        // The last step uses the target value itself, so rounding in the interpolation cannot
        // leave the zoom slightly off.
        void update(float t) override { view->setZoomScale(t == 1 ? to : from + (to - from) * t); }
        ScrollView* view;
        float from, to;
    };
    RefPtr<Zoomer> z(new Zoomer(seconds, this, from, scale));
    z->setTag(kZoomActionTag);
    container_->runAction(z);
}

void ScrollView::notifyScroll()
{
    if (delegate_)
        delegate_->scrollViewDidScroll(this);
}

void ScrollView::relocateContainer(bool animated)
{
    Point target = clampOffset(getContentOffset());
    // Already within the limits: no animation starts and the delegate is not called.
    if (target == getContentOffset())
        return;
    if (animated)
        setContentOffsetInDuration(target, kBounceSeconds);
    else
        setContentOffset(target);
}

Point ScrollView::touchPoint(Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

bool ScrollView::onTouchBegan(Touch* touch)
{
    // Takes two fingers at most, and none once a drag or pinch has moved, so a second finger must
    // land before the first one moves. The flag clears when the last finger lifts.
    if (!isVisible() || touches_.size() >= 2 || touchMoved_)
        return false;
    // A hidden ancestor hides this view too, though its own flag still says visible.
    for (Node* p = getParent(); p; p = p->getParent())
        if (!p->isVisible())
            return false;
    Point p = touchPoint(touch);
    if (!Rect(0, 0, viewSize_.width, viewSize_.height).containsPoint(p))
        return false;
    touches_.emplace_back(touch);
    // A finger put down during a slide catches the content where it is.
    container_->stopActionByTag(kOffsetActionTag);
    if (touches_.size() == 1) {
        dragFrom_ = p;
        dragging_ = true;
    } else {
        // Two fingers on the same point give 0; onTouchMoved then leaves the zoom alone, which
        // keeps it from dividing by zero.
        pinchStartLength_ = touchPoint(touches_[0]).distance(touchPoint(touches_[1]));
        pinchStartZoom_ = getZoomScale();
        dragging_ = false;
    }
    return true;
}

void ScrollView::onTouchMoved(Touch* touch)
{
    if (touches_.size() == 1 && dragging_) {
        Point p = touchPoint(touch);
        Point delta = p - dragFrom_;
        // Moved on with every event, so each delta covers only the step since the last one.
        dragFrom_ = p;
        if (delta.x == 0 && delta.y == 0)
            return;
        // Set before the direction filter, so a movement across the scroll direction counts as
        // well.
        touchMoved_ = true;
        if (direction_ == Direction::Horizontal || direction_ == Direction::None)
            delta.y = 0;
        if (direction_ == Direction::Vertical || direction_ == Direction::None)
            delta.x = 0;
        Point offset = getContentOffset() + delta;
        container_->setPosition(bounceable_ ? offset : clampOffset(offset));
        notifyScroll();
    } else if (touches_.size() == 2 && pinchStartLength_ > 0) {
        touchMoved_ = true;
        float length = touchPoint(touches_[0]).distance(touchPoint(touches_[1]));
        // Measured from the start of the pinch, so steps do not build up error: fingers going from
        // 100 to 150 apart with a start zoom of 1 give 1.5.
        setZoomScale(pinchStartZoom_ * length / pinchStartLength_);
    }
}

void ScrollView::endTouch(Touch* touch)
{
    auto it = std::find(touches_.begin(), touches_.end(), touch);
    if (it != touches_.end())
        touches_.erase(it);
    if (touches_.size() == 1) {
        // From a pinch back to a drag with the finger that stayed.
        dragFrom_ = touchPoint(touches_[0]);
        // The drag restarts from the remaining finger's present place, so the content does not
        // jump by the distance covered during the pinch.
        dragging_ = true;
        return;
    }
    if (touches_.empty()) {
        dragging_ = false;
        touchMoved_ = false;
        // Slides a container dragged past its limits back inside, now that no finger holds it.
        relocateContainer(true);
    }
}

void ScrollView::onTouchEnded(Touch* touch) { endTouch(touch); }

void ScrollView::onTouchCancelled(Touch* touch) { endTouch(touch); }

void ScrollView::visit(Renderer* renderer, const AffineTransform& parentWorld, uint8_t parentOpacity)
{
    if (!isVisible())
        return;
    if (!clipping_) {
        Layer::visit(renderer, parentWorld, parentOpacity);
        return;
    }
    AffineTransform world = parentWorld.concat(nodeToParentTransform());
    // The view's corners in world space, counter-clockwise from the bottom-left, so the clip turns
    // and scales with the view.
    Point clip[4] = {world.apply({0, 0}), world.apply({viewSize_.width, 0}),
                     world.apply({viewSize_.width, viewSize_.height}), world.apply({0, viewSize_.height})};
    renderer->pushClip(clip, 4);
    Layer::visit(renderer, parentWorld, parentOpacity);
    // Pairs with the push above; without it the clip would also cut whatever is drawn after this
    // view.
    renderer->popClip();
}

} // namespace engine
