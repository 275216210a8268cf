// How every popup comes and goes: it waits above the screen, slides to the centre, and slides back up to leave.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Classes/Translation.h"
#include "engine/Geometry.h"
#include "engine/MenuItem.h"
#include "engine/Ref.h"
#include "engine/Selectors.h"

namespace engine {
class Menu;
class MenuItem;
class MenuItemSprite;
class Node;
class Sprite;
} // namespace engine
class ModalLayer;

class Popup {
public:
    // Seconds a slide takes either way.
    static constexpr float kSlideTime = 0.5f;
    // Points between the buttons of a row (yes / no).
    static constexpr float kButtonGap = 10.0f;
    static constexpr int kTagTapHint = 9901; // the "tap to go on" line of a frame closed by a tap

    // A modal layer waiting above the screen, ready to slide in.
    static engine::RefPtr<ModalLayer> createLayer();
    // Puts the frame picture (a name of the popup sheet) at the layer's centre; the layer owns it.
    static engine::Sprite* addFrame(ModalLayer* layer, const std::string& frameName);
    // The pressed picture of a button: the same name with suffix ("_" or "_select") before ".png".
    static std::string pressedName(const std::string& picture, const std::string& suffix = "_");
    // What Escape and Return make of a button with this picture: return, close, No and resume are back
    // buttons; OK, Yes, Start and Next default buttons.
    static engine::MenuItem::KeyRole keyRoleOf(const std::string& picture);
    // A button of two pictures that calls the scene's handler with itself; the handler tells buttons apart by tag;
    // its picture gives its key role.
    static engine::RefPtr<engine::MenuItemSprite> button(const std::string& picture, int tag, engine::Ref* target,
                                                         engine::SEL_MenuHandler handler,
                                                         const std::string& pressedSuffix = "_");
    template <class T>
    static engine::RefPtr<engine::MenuItemSprite> button(const std::string& picture, int tag, T* target,
                                                         void (T::*handler)(engine::Ref*))
    {
        return button(picture, tag, target, static_cast<engine::SEL_MenuHandler>(handler));
    }
    // A row of buttons, 10 points apart, centred at `at` on the frame, served before the layer.
    static engine::Menu* addButtons(ModalLayer* layer, engine::Node* frame, const std::vector<engine::MenuItem*>& items,
                                    const engine::Point& at);

    // The screen centre, where a shown popup rests.
    static engine::Point centre();
    // Just above the screen for this popup: (width / 2, height + its height).
    static engine::Point aboveScreen(engine::Node* popup);
    // Shrinks every one-line label on the popup's frames that a longer text (a translation) would carry past the
    // frame's edge; the slides do it before a popup comes in.
    static void fitTexts(engine::Node* popup);
    // The same for one frame's labels.
    static void fitFrame(engine::Node* frame);
    // Where a popup rests when shown and waits when hidden, in its parent's space.
    struct Path {
        engine::Point shown;
        engine::Point hidden;
        float time = kSlideTime; // seconds either way
    };
    // The screen's: its centre, and just above it for this popup.
    static Path onScreen(engine::Node* popup);
    // The screen's, told in the space of parent (a background that may be larger than the window).
    static Path onScreenIn(engine::Node* parent, engine::Node* popup);
    // Another node's (a popup on a background picture): the centre of its content, and `height` above its top.
    static Path within(engine::Node* space, float height);
    // Slides the popup to the centre with a back-out ease, then runs after (if any).
    static void slideIn(engine::Node* popup, std::function<void()> after = {});
    // The same along another path: from wherever it stands to path.shown.
    static void slideIn(engine::Node* popup, const Path& path, std::function<void()> after = {});
    // Slides the popup above the screen with a back-in ease, removes it (with clean-up), then runs after (if any).
    static void slideOut(engine::Node* popup, std::function<void()> after = {});
    // The same along another path: to path.hidden.
    static void slideOut(engine::Node* popup, const Path& path, std::function<void()> after = {});
    // A banner that needs no answer: slides in, stays for `stay` seconds, slides out and is removed, then after.
    static void showBanner(engine::Node* popup, float stay, std::function<void()> after = {});
    // Tells, at the bottom of a frame that a tap anywhere closes, how to go on.
    static void addTapHint(engine::Node* frame, float scale);
    static constexpr const char* kTapHint = trMark("点击画面继续");
};
