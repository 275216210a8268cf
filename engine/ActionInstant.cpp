// Instant actions.
#include "engine/ActionInstant.h"

#include "engine/Node.h"

namespace engine {

RefPtr<Show> Show::create() { return makeRef<Show>(); }

// Does nothing when the action is not bound to a node; the other updates here keep the same rule.
void Show::update(float)
{
    if (target_)
        target_->setVisible(true);
}

RefPtr<Hide> Hide::create() { return makeRef<Hide>(); }

void Hide::update(float)
{
    if (target_)
        target_->setVisible(false);
}

RefPtr<ToggleVisibility> ToggleVisibility::create() { return makeRef<ToggleVisibility>(); }

// Depends on the node's state at the moment it runs, so running it twice brings the first state
// back.
void ToggleVisibility::update(float)
{
    if (target_)
        target_->setVisible(!target_->isVisible());
}

// The position is copied into the action, so the caller's Point need not outlive this call.
RefPtr<Place> Place::create(const Point& position) { return RefPtr<Place>(new Place(position)); }

void Place::update(float)
{
    if (target_)
        target_->setPosition(position_);
}

RefPtr<RemoveSelf> RemoveSelf::create(bool cleanup) { return RefPtr<RemoveSelf>(new RemoveSelf(cleanup)); }

void RemoveSelf::update(float)
{
    // Must stay the last thing done here: removal with clean-up can stop this action and clear
    // target_.
    if (target_)
        target_->removeFromParentAndCleanup(cleanup_);
}

// The member function is later called through a Ref pointer, so sel must belong to the real class
// of target. Each factory fills either the target and selector or the function, not both.
RefPtr<CallFunc> CallFunc::createWithSelector(Ref* target, SEL_CallFunc sel)
{
    RefPtr<CallFunc> action = makeRef<CallFunc>();
    action->callee_ = target;
    action->sel_ = sel;
    return action;
}

RefPtr<CallFunc> CallFunc::create(std::function<void()> fn)
{
    RefPtr<CallFunc> action = makeRef<CallFunc>();
    action->fn_ = std::move(fn);
    return action;
}

// A stopped action calls nothing. The selector is tried first and the function is used only
// without one; with neither set the step passes silently.
void CallFunc::update(float)
{
    if (!target_)
        return;
    if (callee_ && sel_)
        (callee_.get()->*sel_)();
    else if (fn_)
        fn_();
}

// Retains the target like CallFunc does. The node is not stored here, as it is known only once the
// action is started.
RefPtr<CallFuncN> CallFuncN::createWithSelector(Ref* target, SEL_CallFuncN sel)
{
    RefPtr<CallFuncN> action = makeRef<CallFuncN>();
    action->callee_ = target;
    action->sel_ = sel;
    return action;
}

RefPtr<CallFuncN> CallFuncN::create(std::function<void(Node*)> fn)
{
    RefPtr<CallFuncN> action = makeRef<CallFuncN>();
    action->fn_ = std::move(fn);
    return action;
}

// Hands over the node the action is bound to now, so one action started on different nodes reports
// each in turn.
void CallFuncN::update(float)
{
    if (!target_)
        return;
    if (callee_ && sel_)
        (callee_.get()->*sel_)(target_);
    else if (fn_)
        fn_(target_);
}

// The data pointer is stored as it is, without ownership: what it points to must stay valid until
// the last time the action runs.
RefPtr<CallFuncND> CallFuncND::createWithSelector(Ref* target, SEL_CallFuncND sel, void* data)
{
    RefPtr<CallFuncND> action = makeRef<CallFuncND>();
    action->callee_ = target;
    action->sel_ = sel;
    action->data_ = data;
    return action;
}

RefPtr<CallFuncND> CallFuncND::create(std::function<void(Node*, void*)> fn, void* data)
{
    RefPtr<CallFuncND> action = makeRef<CallFuncND>();
    action->fn_ = std::move(fn);
    action->data_ = data;
    return action;
}

// The data pointer is passed on without being read, so null is a valid value as far as this action
// goes.
void CallFuncND::update(float)
{
    if (!target_)
        return;
    if (callee_ && sel_)
        (callee_.get()->*sel_)(target_, data_);
    else if (fn_)
        fn_(target_, data_);
}

} // namespace engine
