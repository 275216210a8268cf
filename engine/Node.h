// The scene-graph node: transform, tree, visibility, colour, timers and actions of everything on screen.
#pragma once

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Scheduler.h"
#include "engine/Selectors.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Renderer;
class Touch;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // A plain node with no content.
    static RefPtr<Node> create();
    Node();
    ~Node() override;
    // Second creation step; subclasses extend it and return false on failure.
    virtual bool init();

    // ---- transform (points in the parent's space; rotation in degrees, clockwise)
    virtual void setPosition(const Point& p);
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    const Point& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Point(x, position_.y)); }
    void setPositionY(float y) { setPosition(Point(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    // Anchor in [0,1] of the content size: the point that sits at the position and that rotation turns about.
    virtual void setAnchorPoint(const Point& anchor);
    const Point& getAnchorPoint() const { return anchor_; }
    // The anchor in points of the content.
    Point getAnchorPointInPoints() const;
    // When set, the position places the node's bottom-left corner whatever the anchor.
    void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    void setScale(float s);
    void setScale(float sx, float sy);
    void setScaleX(float sx);
    void setScaleY(float sy);
    // The uniform scale (the x scale when they differ).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    // Extra horizontal squeeze of a card turning about the vertical axis (1 = facing the viewer).
    void setOrbitFactor(float f);
    float getOrbitFactor() const { return orbitFactor_; }

    // ---- appearance
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }
    // Whether children's drawing is multiplied by this node's opacity.
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

    // ---- identity
    void setTag(int tag);
    int getTag() const { return tag_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    void setUserObject(Ref* object) { userObject_ = object; }
    Ref* getUserObject() const { return userObject_.get(); }

    // ---- tree
    // Adds a child (the parent owns it). Children draw by z-order; equal z keep the order they were added.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    // The first child with the tag, or null.
    Node* getChildByTag(int tag) const;
    // The children in drawing order.
    const std::vector<RefPtr<Node>>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    void setZOrder(int z);
    int getZOrder() const { return zOrder_; }
    // Moves a child to another z-order (it goes last among its new equals).
    void reorderChild(Node* child, int zOrder);
    // Removes a child; with cleanup its actions and timers (and its subtree's) stop. The child stays valid
    // until the end of the frame, so a node may remove itself from inside its own callback.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    // Whether the node is in the running scene's tree.
    bool isRunning() const { return running_; }

    // ---- lifecycle (subclasses call the base)
    // The node entered the running tree: timers, actions and touch handlers start.
    virtual void onEnter();
    // The transition that brought the node in has finished.
    virtual void onEnterTransitionDidFinish();
    // The transition taking the node away has started.
    virtual void onExitTransitionDidStart();
    // The node left the running tree: timers and actions pause, touch handlers unregister.
    virtual void onExit();
    // Stops the node's actions and timers, and its children's.
    virtual void cleanup();

    // ---- geometry
    // The node's content rectangle in the parent's space (axis-aligned bounds).
    Rect boundingBox() const;
    Rect getBoundingBox() const { return boundingBox(); }
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Point convertToNodeSpace(const Point& world) const;
    Point convertToWorldSpace(const Point& local) const;
    // The same, relative to the anchor point.
    Point convertToNodeSpaceAR(const Point& world) const;
    Point convertToWorldSpaceAR(const Point& local) const;
    // The touch's location in this node's space.
    Point convertTouchToNodeSpace(Touch* touch) const;

    // ---- drawing
    // Draws this subtree: children below z 0, itself, then the rest.
    virtual void visit(Renderer* renderer, const AffineTransform& parentWorld, uint8_t parentOpacity);
    // Draws the node's own content with its world transform.
    virtual void draw(Renderer* renderer, const AffineTransform& world, uint8_t opacity);

    // ---- actions
    // Starts the action on this node (paused until the node is running); returns it.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    // The first running action with the tag, or null.
    Action* getActionByTag(int tag) const;
    unsigned numberOfRunningActions() const;

    // ---- timers
    // Calls the member function every `interval` seconds (0 = every frame); re-scheduling only changes
    // the interval.
    template <class T>
    void schedule(void (T::*fn)(float), float interval = 0, unsigned repeat = Scheduler::kRepeatForever,
                  float delay = 0)
    {
        scheduleSelector(static_cast<SEL_SCHEDULE>(fn), interval, repeat, delay);
    }
    // Calls the member function once after `delay` seconds.
    template <class T> void scheduleOnce(void (T::*fn)(float), float delay)
    {
        scheduleSelector(static_cast<SEL_SCHEDULE>(fn), 0, 0, delay);
    }
    template <class T> void unschedule(void (T::*fn)(float)) { unscheduleSelector(static_cast<SEL_SCHEDULE>(fn)); }
    template <class T> bool isScheduled(void (T::*fn)(float)) const
    {
        return isSelectorScheduled(static_cast<SEL_SCHEDULE>(fn));
    }
    void scheduleSelector(SEL_SCHEDULE sel, float interval, unsigned repeat = Scheduler::kRepeatForever,
                          float delay = 0);
    void unscheduleSelector(SEL_SCHEDULE sel);
    bool isSelectorScheduled(SEL_SCHEDULE sel) const;
    // A function timer told apart by its key.
    void schedule(std::function<void(float)> fn, const std::string& key, float interval = 0,
                  unsigned repeat = Scheduler::kRepeatForever, float delay = 0);
    void scheduleOnce(std::function<void(float)> fn, const std::string& key, float delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    void unscheduleAllSelectors();
    // Freezes / unfreezes this node's own timers and actions (not its children's).
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

protected:
    void insertChild(Node* child, int zOrder);
    void detachChild(size_t index, bool cleanup);
    void markTransformDirty() { transformDirty_ = true; }
    // The opacity this node draws with after cascading.
    uint8_t displayedOpacity(uint8_t parentOpacity) const;

    std::vector<RefPtr<Node>> children_;
    Node* parent_ = nullptr;

private:
    bool schedulerPaused() const { return !running_ || pausedByGame_; }
    // A board layer holds hundreds of children found by tag every frame: past a size the lookup uses an index.
    using TagIndex = std::unordered_map<int, std::vector<Node*>>; // every child with each tag
    void indexChild(Node* child);
    void unindexChild(Node* child);
    void buildTagIndex() const;
    mutable TagIndex tagIndex_;
    mutable bool tagIndexBuilt_ = false;

    Point position_;
    Point anchor_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    float orbitFactor_ = 1;
    bool ignoreAnchor_ = false;
    bool visible_ = true;
    bool running_ = false;
    bool pausedByGame_ = false;
    bool cascadeOpacity_ = false;
    uint8_t opacity_ = 255;
    Color3B color_;
    int tag_ = kInvalidTag;
    int zOrder_ = 0;
    unsigned arrival_ = 0;
    unsigned nextArrival_ = 0;
    void* userData_ = nullptr;
    RefPtr<Ref> userObject_;
    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;
};

} // namespace engine
