// The scene-graph node.
#include "engine/Node.h"

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Touch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
// Keeps a tree of nodes and passes transforms, drawing and lifecycle calls down through it. A
// parent owns its children by reference, while parent_ points back without owning. Most transform
// setters just store a value and mark the cached matrix dirty; nodeToParentTransform rebuilds it
// when next asked, and visit multiplies the matrices on the way down. The child list stays sorted
// by z-order and arrival, and the tag index, once built, must change together with it. Timers and
// actions live in the Director's scheduler and action manager under the node as target; onEnter,
// onExit and the pause flag decide whether they run.
Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
ActionManager* actions() { return Director::getInstance()->getActionManager(); }
// Shares its key space with the keyed schedule(), so a node's own timer named "update" would clash
// with scheduleUpdate.
const std::string kUpdateKey = "update";
} // namespace

RefPtr<Node> Node::create()
{
    RefPtr<Node> node = makeRef<Node>();
    return node->init() ? node : nullptr;
}

Node::Node() = default;

Node::~Node()
{
    // A child can outlive its parent if something else holds a reference to it, so its back
    // pointer must not be left dangling.
    for (auto& child : children_)
        child->parent_ = nullptr;
}

bool Node::init() { return true; }

void Node::setPosition(const Point& p)
{
    if (p == position_)
        return;
    position_ = p;
    markTransformDirty();
}

void Node::setAnchorPoint(const Point& anchor)
{
    if (anchor == anchor_)
        return;
    anchor_ = anchor;
    markTransformDirty();
}

Point Node::getAnchorPointInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }

void Node::ignoreAnchorPointForPosition(bool ignore)
{
    ignoreAnchor_ = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size)
{
    if (size == contentSize_)
        return;
    contentSize_ = size;
    markTransformDirty();
}

void Node::setScale(float s) { setScale(s, s); }

void Node::setScale(float sx, float sy)
{
    scaleX_ = sx;
    scaleY_ = sy;
    markTransformDirty();
}

void Node::setScaleX(float sx) { setScale(sx, scaleY_); }

void Node::setScaleY(float sy) { setScale(scaleX_, sy); }

void Node::setRotation(float degrees)
{
    rotation_ = degrees;
    markTransformDirty();
}

void Node::setOrbitFactor(float f)
{
    orbitFactor_ = f;
    markTransformDirty();
}

// ---- tree

void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0); }

void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->tag_ : kInvalidTag); }

void Node::addChild(Node* child, int zOrder, int tag)
{
    if (!child || child == this) {
        log("addChild refused: %s", child ? "a node cannot be its own child" : "no child given");
        return;
    }
    if (child->parent_) {
        // Moving it silently would leave the old parent's tag index pointing at a stranger.
        log("addChild refused: the child (tag %d) already has a parent; remove it from there first", child->tag_);
        return;
    }
    // Set before insertChild, which files the child in the index under this tag. The child has no
    // parent yet, so there is no old entry to take out.
    child->tag_ = tag;
    insertChild(child, zOrder);
    child->parent_ = this;
    // A parent that is already running brings the child in at once; otherwise the child waits
    // until the parent's own onEnter passes the call down.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::setTag(int tag)
{
    if (tag == tag_)
        return;
    // The entry is found through the current tag_, so it must come out before the tag changes, or
    // a stale pointer would stay listed under the old tag.
    if (parent_)
        parent_->unindexChild(this);
    tag_ = tag;
    if (parent_)
        parent_->indexChild(this);
}

// The index follows every change once built. Children sharing a tag (effects left at the default tag) all stay
// listed, so a lookup can still pick the first of them in drawing order without a rebuild.
void Node::indexChild(Node* child)
{
    if (tagIndexBuilt_)
        tagIndex_[child->tag_].push_back(child);
}

void Node::unindexChild(Node* child)
{
    if (!tagIndexBuilt_)
        return;
    auto it = tagIndex_.find(child->tag_);
    if (it == tagIndex_.end())
        return;
    std::vector<Node*>& same = it->second;
    same.erase(std::remove(same.begin(), same.end(), child), same.end());
    // An emptied list is dropped, because getChildByTag dereferences the smallest element of
    // whatever list it finds.
    if (same.empty())
        tagIndex_.erase(it);
}

void Node::buildTagIndex() const
{
    tagIndex_.clear();
    for (const auto& child : children_)
        tagIndex_[child->tag_].push_back(child.get());
    tagIndexBuilt_ = true;
}

void Node::insertChild(Node* child, int zOrder)
{
    child->zOrder_ = zOrder;
    child->arrival_ = nextArrival_++;
    // Children stay sorted by (z, arrival); a new child goes after every child of the same z.
    auto pos = std::upper_bound(children_.begin(), children_.end(), zOrder,
                                [](int z, const RefPtr<Node>& c) { return z < c->zOrder_; });
    // With children at z 0, 0 and 5, a new child at z 0 goes in just before the 5.
    children_.insert(pos, RefPtr<Node>(child));
    indexChild(child);
}

Node* Node::getChildByTag(int tag) const
{
    constexpr size_t kIndexedFrom = 32;
    // In a short list a scan from the front meets the first match in drawing order. The index is
    // built at the first lookup with 32 or more children and is kept up to date from then on, even
    // if the count falls again.
    if (children_.size() < kIndexedFrom) {
        for (const auto& child : children_)
            if (child->tag_ == tag)
                return child.get();
        return nullptr;
    }
    if (!tagIndexBuilt_)
        buildTagIndex();
    auto it = tagIndex_.find(tag);
    if (it == tagIndex_.end())
        return nullptr;
    // Drawing order is (z, arrival), the order children_ is kept in.
    return *std::min_element(it->second.begin(), it->second.end(), [](const Node* a, const Node* b) {
        // Of two children with the same tag, one at z 1 with arrival 4 and one at z 0 with arrival
        // 9, the second wins: arrival only decides between equal z.
        return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->arrival_ < b->arrival_;
    });
}

void Node::setZOrder(int z)
{
    // Under a parent the node has to move within the sorted list; changing zOrder_ alone would
    // break the order that the binary search in insertChild and the drawing in visit rely on.
    if (parent_)
        parent_->reorderChild(this, z);
    else
        zOrder_ = z;
}

void Node::reorderChild(Node* child, int zOrder)
{
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end())
        return;
    // The list may hold the last reference, so without this one the erase could destroy the node
    // before it is put back.
    RefPtr<Node> keep = *it;
    // insertChild indexes the child again, so leaving the old entry in would list it twice.
    unindexChild(child);
    children_.erase(it);
    insertChild(child, zOrder);
}

void Node::detachChild(size_t index, bool cleanup)
{
    RefPtr<Node> child = children_[index];
    // The exit calls and cleanup run while parent_ is still set, so a callback can still reach its
    // parent.
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup)
        child->cleanup();
    child->parent_ = nullptr;
    // Removal may happen inside the child's own callback: keep it alive until the frame ends.
    AutoreleasePool::getInstance()->addObject(child.get());
    // Searched for afresh, since the callbacks above may have added or removed siblings and index
    // may now mean another child. If a nested call has already taken this child out, nothing is
    // left to erase.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        unindexChild(child.get());
        children_.erase(it);
    }
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (!child)
        return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end())
        detachChild(static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    // Going from the back means no remaining child has to shift, and testing for empty on each
    // turn copes with callbacks that change the list.
    while (!children_.empty())
        detachChild(children_.size() - 1, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (parent_)
        parent_->removeChild(this, cleanup);
}

// ---- lifecycle

void Node::onEnter()
{
    // Set before the children are entered: a node added here by a child's onEnter is not in the
    // copy below, and gets its own onEnter from addChild only because this is already true.
    running_ = true;
    // A copy: a child's onEnter may add or remove siblings.
    std::vector<RefPtr<Node>> kids = children_;
    // The parent check skips children that an earlier sibling's onEnter has removed.
    for (auto& child : kids)
        if (child->parent_ == this)
            child->onEnter();
    // A node frozen with pauseSchedulerAndActions stays frozen when it leaves and re-enters the
    // tree, until resumeSchedulerAndActions clears the flag.
    if (!pausedByGame_) {
        scheduler()->resumeTarget(this);
        actions()->resumeTarget(this);
    }
}

void Node::onEnterTransitionDidFinish()
{
    std::vector<RefPtr<Node>> kids = children_;
    for (auto& child : kids)
        if (child->parent_ == this)
            child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart()
{
    std::vector<RefPtr<Node>> kids = children_;
    for (auto& child : kids)
        if (child->parent_ == this)
            child->onExitTransitionDidStart();
}

void Node::onExit()
{
    scheduler()->pauseTarget(this);
    actions()->pauseTarget(this);
    // Cleared before the children exit, so a node added here from a child's onExit is not entered
    // into a tree that is going away.
    running_ = false;
    std::vector<RefPtr<Node>> kids = children_;
    for (auto& child : kids)
        if (child->parent_ == this)
            child->onExit();
}

// Removes timers and actions where onExit only pauses them. A node taken out with cleanup false
// therefore keeps them, and they go on when it enters a running tree again.
void Node::cleanup()
{
    stopAllActions();
    unscheduleAllSelectors();
    std::vector<RefPtr<Node>> kids = children_;
    for (auto& child : kids)
        child->cleanup();
}

// ---- geometry

AffineTransform Node::nodeToParentTransform() const
{
    if (!transformDirty_)
        return transform_;
    float x = position_.x;
    float y = position_.y;
    Point anchorPts = getAnchorPointInPoints();
    // Cancels the anchor shift made further down. For 100 x 50 content with anchor (0.5, 0.5) this
    // adds (50, 25), which is taken off again at scale 1 without rotation; turning and scaling
    // still happen about the anchor.
    if (ignoreAnchor_) {
        x += anchorPts.x;
        y += anchorPts.y;
    }
    float c = 1, s = 0;
    if (rotation_ != 0) {
        // Positive degrees turn clockwise with y pointing up, the opposite of cos and sin, hence
        // the minus. At 90 degrees c is 0 and s is -1, so the node's x axis points down.
        float radians = -rotation_ * std::numbers::pi_v<float> / 180.0f;
        c = std::cos(radians);
        s = std::sin(radians);
    }
    float sx = scaleX_ * orbitFactor_;
    float sy = scaleY_;
    // Moves the origin so that the anchor lands on the position after scaling and rotation.
    // Position (10, 20), content 100 x 50, anchor (0.5, 0.5) and scale 2 give an origin of (-90,
    // -30), and the centre (50, 25) then maps to (-90 + 100, -30 + 50) = (10, 20).
    if (anchorPts.x != 0 || anchorPts.y != 0) {
        x += c * -anchorPts.x * sx + -s * -anchorPts.y * sy;
        y += s * -anchorPts.x * sx + c * -anchorPts.y * sy;
    }
    transform_ = {c * sx, s * sx, -s * sy, c * sy, x, y};
    transformDirty_ = false;
    return transform_;
}

AffineTransform Node::parentToNodeTransform() const { return nodeToParentTransform().invert(); }

AffineTransform Node::nodeToWorldTransform() const
{
    AffineTransform t = nodeToParentTransform();
    // Each ancestor's matrix goes on the left, the same order as in visit. The product is not
    // cached, so the cost grows with the node's depth.
    for (const Node* p = parent_; p; p = p->parent_)
        t = p->nodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().invert(); }

Rect Node::boundingBox() const
{
    return nodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Point Node::convertToNodeSpace(const Point& world) const { return worldToNodeTransform().apply(world); }

Point Node::convertToWorldSpace(const Point& local) const { return nodeToWorldTransform().apply(local); }

Point Node::convertToNodeSpaceAR(const Point& world) const
{
    return convertToNodeSpace(world) - getAnchorPointInPoints();
}

Point Node::convertToWorldSpaceAR(const Point& local) const
{
    return convertToWorldSpace(local + getAnchorPointInPoints());
}

Point Node::convertTouchToNodeSpace(Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

// ---- drawing

uint8_t Node::displayedOpacity(uint8_t parentOpacity) const
{
    // The product is worked out as int, so it cannot overflow a byte: 128 under 128 gives 16384 /
    // 255 = 64.
    return static_cast<uint8_t>(opacity_ * parentOpacity / 255);
}

void Node::visit(Renderer* renderer, const AffineTransform& parentWorld, uint8_t parentOpacity)
{
    if (!visible_)
        return;
    AffineTransform world = parentWorld.concat(nodeToParentTransform());
    uint8_t mine = displayedOpacity(parentOpacity);
    // Without cascading the children get the incoming opacity unchanged, so this node's fade
    // touches only its own drawing while an ancestor's cascaded fade still passes through.
    uint8_t forChildren = cascadeOpacity_ ? mine : parentOpacity;
    size_t i = 0;
    // The list is sorted, so all negative z values are at the front, and i carries on from there
    // after draw.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i)
        children_[i]->visit(renderer, world, forChildren);
    draw(renderer, world, mine);
    for (; i < children_.size(); ++i)
        children_[i]->visit(renderer, world, forChildren);
}

void Node::draw(Renderer*, const AffineTransform&, uint8_t) { }

// ---- actions

Action* Node::runAction(Action* action)
{
    // An action given to a node outside the running tree is added paused, and onEnter sets it
    // going.
    if (action)
        actions()->addAction(action, this, schedulerPaused());
    return action;
}

void Node::stopAllActions() { actions()->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { actions()->removeAction(action); }

void Node::stopActionByTag(int tag) { actions()->removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return actions()->getActionByTag(tag, const_cast<Node*>(this)); }

unsigned Node::numberOfRunningActions() const
{
    return actions()->numberOfRunningActionsInTarget(const_cast<Node*>(this));
}

// ---- timers

void Node::scheduleSelector(SEL_SCHEDULE sel, float interval, unsigned repeat, float delay)
{
    scheduler()->schedule(sel, this, interval, repeat, delay, schedulerPaused());
}

void Node::unscheduleSelector(SEL_SCHEDULE sel) { scheduler()->unschedule(sel, this); }

bool Node::isSelectorScheduled(SEL_SCHEDULE sel) const
{
    return scheduler()->isScheduled(sel, const_cast<Node*>(this));
}

void Node::schedule(std::function<void(float)> fn, const std::string& key, float interval, unsigned repeat, float delay)
{
    scheduler()->schedule(std::move(fn), this, key, interval, repeat, delay, schedulerPaused());
}

void Node::scheduleOnce(std::function<void(float)> fn, const std::string& key, float delay)
{
    // Repeat counts the runs after the first, so 0 means a single call.
    schedule(std::move(fn), key, 0, 0, delay);
}

void Node::unschedule(const std::string& key) { scheduler()->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return scheduler()->isScheduled(key, const_cast<Node*>(this)); }

void Node::scheduleUpdate()
{
    // The lambda holds a plain pointer, which does not keep the node alive, and calls the virtual
    // update, so a subclass's override runs.
    schedule([this](float dt) { update(dt); }, kUpdateKey);
}

void Node::unscheduleUpdate() { unschedule(kUpdateKey); }

void Node::update(float) { }

void Node::unscheduleAllSelectors() { scheduler()->unscheduleAllForTarget(this); }

void Node::pauseSchedulerAndActions()
{
    // Recorded even when the node is off the tree, so that onEnter and newly added timers and
    // actions respect the pause.
    pausedByGame_ = true;
    scheduler()->pauseTarget(this);
    actions()->pauseTarget(this);
}

void Node::resumeSchedulerAndActions()
{
    pausedByGame_ = false;
    // Off the tree only the flag is cleared; the next onEnter does the resuming.
    if (!running_)
        return;
    scheduler()->resumeTarget(this);
    actions()->resumeTarget(this);
}

} // namespace engine
