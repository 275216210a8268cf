// Actions that happen at once: show, hide, place, remove the node, and callbacks into game code.
#pragma once

#include "engine/Action.h"
#include "engine/Geometry.h"
#include "engine/Selectors.h"

#include <functional>

namespace engine {

class Show : public ActionInstant {
public:
    static RefPtr<Show> create();
    void update(float) override;
};

class Hide : public ActionInstant {
public:
    static RefPtr<Hide> create();
    void update(float) override;
};

class ToggleVisibility : public ActionInstant {
public:
    static RefPtr<ToggleVisibility> create();
    void update(float) override;
};

// Puts the node at a position.
class Place : public ActionInstant {
public:
    static RefPtr<Place> create(const Point& position);
    void update(float) override;

private:
    explicit Place(const Point& p) : position_(p) { }
    Point position_;
};

// Removes the node from its parent (with clean-up by default, which stops this action's siblings too).
class RemoveSelf : public ActionInstant {
public:
    static RefPtr<RemoveSelf> create(bool cleanup = true);
    void update(float) override;

private:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) { }
    bool cleanup_;
};

// Calls a member function of a target object (retained until the action is released), or a function.
class CallFunc : public ActionInstant {
public:
    template <class T> static RefPtr<CallFunc> create(T* target, void (T::*fn)())
    {
        return createWithSelector(target, static_cast<SEL_CallFunc>(fn));
    }
    static RefPtr<CallFunc> createWithSelector(Ref* target, SEL_CallFunc sel);
    static RefPtr<CallFunc> create(std::function<void()> fn);
    void update(float) override;

private:
    RefPtr<Ref> callee_;
    SEL_CallFunc sel_ = nullptr;
    std::function<void()> fn_;
};

// Calls back with the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    template <class T> static RefPtr<CallFuncN> create(T* target, void (T::*fn)(Node*))
    {
        return createWithSelector(target, static_cast<SEL_CallFuncN>(fn));
    }
    static RefPtr<CallFuncN> createWithSelector(Ref* target, SEL_CallFuncN sel);
    static RefPtr<CallFuncN> create(std::function<void(Node*)> fn);
    void update(float) override;

private:
    RefPtr<Ref> callee_;
    SEL_CallFuncN sel_ = nullptr;
    std::function<void(Node*)> fn_;
};

// Calls back with the node and a data pointer given at creation.
class CallFuncND : public ActionInstant {
public:
    template <class T> static RefPtr<CallFuncND> create(T* target, void (T::*fn)(Node*, void*), void* data)
    {
        return createWithSelector(target, static_cast<SEL_CallFuncND>(fn), data);
    }
    static RefPtr<CallFuncND> createWithSelector(Ref* target, SEL_CallFuncND sel, void* data);
    static RefPtr<CallFuncND> create(std::function<void(Node*, void*)> fn, void* data);
    void update(float) override;

private:
    RefPtr<Ref> callee_;
    SEL_CallFuncND sel_ = nullptr;
    std::function<void(Node*, void*)> fn_;
    void* data_ = nullptr;
};

} // namespace engine
