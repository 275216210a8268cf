// A clipped window onto a larger container node: one finger drags it, two fingers pinch-zoom it; it bounces
// back inside its limits after a drag past them.
#pragma once

#include "engine/Layer.h"

#include <vector>

namespace engine {

class ScrollView;

// Told when the view scrolls or zooms.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView*) { }
    virtual void scrollViewDidZoom(ScrollView*) { }
};

class ScrollView : public Layer {
public:
    enum class Direction { None, Horizontal, Vertical, Both };

    // A view of `viewSize` points onto the container (an empty layer when null).
    static RefPtr<ScrollView> create(const Size& viewSize, Node* container = nullptr);

    void setContainer(Node* container);
    Node* getContainer() const { return container_.get(); }
    void setViewSize(const Size& size);
    const Size& getViewSize() const { return viewSize_; }
    // The container's size (what is scrolled over), unscaled.
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const;

    // Where the container's origin sits in the view. Without bounce, offsets are kept within the limits.
    void setContentOffset(const Point& offset, bool animated = false);
    void setContentOffsetInDuration(const Point& offset, float seconds);
    Point getContentOffset() const;
    // The offset limits for the current zoom: the container may not leave a gap inside the view.
    Point minContainerOffset() const;
    Point maxContainerOffset() const;

    // Zooms about the view's centre, within the zoom limits.
    void setZoomScale(float scale, bool animated = false);
    void setZoomScaleInDuration(float scale, float seconds);
    float getZoomScale() const;
    void setMinScale(float s) { minScale_ = s; }
    void setMaxScale(float s) { maxScale_ = s; }
    float getMinScale() const { return minScale_; }
    float getMaxScale() const { return maxScale_; }

    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    void setBounceable(bool on) { bounceable_ = on; }
    bool isBounceable() const { return bounceable_; }
    void setClippingToBounds(bool on) { clipping_ = on; }
    bool isClippingToBounds() const { return clipping_; }
    void setDelegate(ScrollViewDelegate* d) { delegate_ = d; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }
    // Whether a finger is dragging / has dragged during the current touch.
    bool isDragging() const { return dragging_; }
    bool isTouchMoved() const { return touchMoved_; }

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void visit(Renderer* renderer, const AffineTransform& parentWorld, uint8_t parentOpacity) override;

private:
    bool initWithViewSize(const Size& viewSize, Node* container);
    Point clampOffset(const Point& offset) const;
    // Puts the container back inside its limits (animated when bounced).
    void relocateContainer(bool animated);
    // The view's centre in the view's own space.
    Point viewCentre() const { return {viewSize_.width / 2, viewSize_.height / 2}; }
    // A touch's location in the view's space.
    Point touchPoint(Touch* touch) const;
    void endTouch(Touch* touch);
    void notifyScroll();

    RefPtr<Node> container_;
    Size viewSize_;
    std::vector<RefPtr<Touch>> touches_;
    Point dragFrom_;
    float pinchStartLength_ = 0;
    float pinchStartZoom_ = 1;
    float minScale_ = 1;
    float maxScale_ = 1;
    Direction direction_ = Direction::Both;
    ScrollViewDelegate* delegate_ = nullptr;
    bool bounceable_ = true;
    bool clipping_ = true;
    bool dragging_ = false;
    bool touchMoved_ = false;
};

} // namespace engine
