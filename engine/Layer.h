// A full-screen node that can take touches: registered with the touch dispatcher while it is running.
#pragma once

#include "engine/Node.h"
#include "engine/TouchDispatcher.h"

#include "engine/Keyboard.h"

namespace engine {

class Layer : public Node, public TouchDelegate {
public:
    static RefPtr<Layer> create();
    bool init() override;

    // Starts or stops taking touches (registered while the layer is running).
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    // The dispatcher priority (lower is served first; 0 by default).
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    // Whether a touch this layer claims is hidden from handlers after it (true by default).
    void setSwallowsTouches(bool on);
    bool isSwallowsTouches() const { return swallows_; }
    // Registers with the dispatcher; override to register differently.
    virtual void registerWithTouchDispatcher();
    // The back key (Escape on the desktop) reached this layer, the topmost running one with keypad enabled; by
    // default it presses the layer's back button (BackKey::pressButton).
    virtual void keyBackClicked();
    // Any other key reached this layer; answers whether it was used. By default Return presses the layer's
    // default button.
    virtual bool keyPressed(const KeyPress& press);
    // The mouse wheel turned `steps` (up positive) while this layer takes the keys; answers whether it used them
    // (by default not: the scroll view under the pointer gets them).
    virtual bool wheelScrolled(float /*steps*/) { return false; }
    // A secondary (right) click at a point in design points reached this layer the same way; answers whether it
    // was used.
    virtual bool secondaryClicked(const Point&) { return false; }
    void setKeypadEnabled(bool on) { keypadEnabled_ = on; }
    bool isKeypadEnabled() const { return keypadEnabled_; }

    void onEnter() override;
    void onExit() override;

protected:
    void unregisterFromTouchDispatcher();

private:
    void refreshRegistration();

    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
    bool registered_ = false;
    bool swallows_ = true;
    int touchPriority_ = 0;
};

} // namespace engine
