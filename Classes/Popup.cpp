// The popup slides shared by every scene.
#include "Classes/Popup.h"

#include <algorithm>

#include "Classes/ModalLayer.h"
#include "Classes/PopupLayout.h"
#include "Classes/Widgets.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Node.h"

namespace {

// The back-out ease carries the popup slightly past its target before it settles, and the back-in
// ease draws it back a little before it leaves, so the flag must match the direction of travel.
engine::RefPtr<engine::FiniteTimeAction> slideTo(const engine::Point& target, bool arriving,
                                                 float time = Popup::kSlideTime)
{
    engine::RefPtr<engine::MoveTo> move = engine::MoveTo::create(time, target);
    if (arriving)
        return engine::EaseBackOut::create(move);
    return engine::EaseBackIn::create(move);
}

engine::RefPtr<engine::FiniteTimeAction> thenRun(std::function<void()> after)
{
    return engine::CallFunc::create([after = std::move(after)] {
        // Callers may pass no continuation, and calling an empty std::function throws.
        if (after)
            after();
    });
}

// Removal comes before the continuation, so the next step never sees the old popup.
engine::RefPtr<engine::FiniteTimeAction> removeThenRun(engine::Node* popup, std::function<void()> after)
{
    return engine::CallFunc::create([popup, after = std::move(after)] {
        // Removal with clean-up can destroy the running action together with this lambda and its
        // captures. The continuation is therefore copied to the stack first, and nothing captured
        // may be touched after the removal.
        std::function<void()> next = after;
        popup->removeFromParentAndCleanup(true);
        if (next)
            next();
    });
}

// The width a one-line label may take on its frame, standing where it stands with its anchor: a margin of a
// twentieth of the frame on each side.
float roomOnFrame(const engine::Label& label, float frameWidth)
{
    // On a frame 400 wide the margin is 20. A label at x 200 with anchor 0.5 has (200 - 20) / 0.5
    // = 360 on the left and (400 - 20 - 200) / 0.5 = 360 on the right, so it may be 360 wide, or
    // 720 before a scale of 0.5.
    float margin = frameWidth / 20;
    float x = label.getPositionX();
    float anchor = label.getAnchorPoint().x;
    // A label anchored at its left edge has nothing to its left, so that side sets no limit and
    // the division by zero is avoided. The next line does the same for an anchor at the right
    // edge.
    float left = anchor > 0 ? (x - margin) / anchor : frameWidth;
    float right = anchor < 1 ? (frameWidth - margin - x) / (1 - anchor) : frameWidth;
    // The narrower side decides. A label standing outside the margins gets a room of 0 rather than
    // a negative one, and the floor of 0.01 keeps a zero scale from dividing.
    return std::max(0.0f, std::min(left, right) / std::max(label.getScaleX(), 0.01f));
}

} // namespace

void Popup::fitTexts(engine::Node* popup)
{
    // Only sprites directly under the popup count as frames, and only labels directly under a
    // frame are fitted; anything nested deeper keeps its size.
    for (const auto& child : popup->getChildren())
        if (auto* frame = dynamic_cast<engine::Sprite*>(child.get()))
            fitFrame(frame);
}

void Popup::fitFrame(engine::Node* frame)
{
    float width = frame->getContentSize().width;
    for (const auto& node : frame->getChildren()) {
        auto* label = dynamic_cast<engine::Label*>(node.get());
        // Boxed labels wrap to their own width already.
        if (label && label->getDimensions().width <= 0)
            label->shrinkToWidth(roomOnFrame(*label, width));
    }
}

engine::Point Popup::centre()
{
    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    return engine::Point(win.width / 2, win.height / 2);
}

engine::Point Popup::aboveScreen(engine::Node* popup)
{
    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    // For a popup 320 tall in a window 480 tall this gives y 800. With a centre anchor its lower
    // edge is then at 640, well out of sight.
    return engine::Point(win.width / 2, win.height + popup->getContentSize().height);
}

// Fits the texts when the slide starts, so a popup filled after asking for its slide is fitted too.
engine::RefPtr<engine::FiniteTimeAction> fitFirst(engine::Node* popup)
{
    return engine::CallFunc::create([popup] { Popup::fitTexts(popup); });
}

Popup::Path Popup::onScreen(engine::Node* popup) { return Path{centre(), aboveScreen(popup)}; }

Popup::Path Popup::onScreenIn(engine::Node* parent, engine::Node* popup)
{
    // Both points are converted at the time of the call, so a path taken before the parent moves
    // or is rescaled no longer matches the screen.
    return Path{parent->convertToNodeSpace(centre()), parent->convertToNodeSpace(aboveScreen(popup))};
}

Popup::Path Popup::within(engine::Node* space, float height)
{
    const engine::Size& size = space->getContentSize();
    // For a space of 600 by 800 and a height of 200, the popup rests at (300, 400) and hides at
    // (300, 1000).
    return Path{engine::Point(size.width / 2, size.height / 2), engine::Point(size.width / 2, size.height + height)};
}

void Popup::slideIn(engine::Node* popup, std::function<void()> after)
{
    // This path is in window coordinates, so it suits a popup whose parent shares the window's
    // origin and scale. Under another parent, pass a path from onScreenIn or within.
    slideIn(popup, onScreen(popup), std::move(after));
}

void Popup::slideIn(engine::Node* popup, const Path& path, std::function<void()> after)
{
    // Nothing here moves the popup to path.hidden first, so the caller must have placed it where
    // the slide should begin. The sequence returns at once, and the continuation runs only after
    // the slide.
    popup->runAction(
        engine::Sequence::create(fitFirst(popup), slideTo(path.shown, true, path.time), thenRun(std::move(after))));
}

void Popup::slideOut(engine::Node* popup, std::function<void()> after)
{
    slideOut(popup, onScreen(popup), std::move(after));
}

void Popup::slideOut(engine::Node* popup, const Path& path, std::function<void()> after)
{
    // The popup stays in its parent until the slide ends. After that a plain pointer to it may
    // dangle, so the continuation should not use one unless a reference is held elsewhere.
    popup->runAction(
        engine::Sequence::create(slideTo(path.hidden, false, path.time), removeThenRun(popup, std::move(after))));
}

void Popup::showBanner(engine::Node* popup, float stay, std::function<void()> after)
{
    // With a stay of 2 the continuation runs after about 3 seconds: half a second in, 2 at rest,
    // half a second out.
    popup->runAction(engine::Sequence::create(fitFirst(popup), slideTo(centre(), true), engine::DelayTime::create(stay),
                                              slideTo(aboveScreen(popup), false),
                                              removeThenRun(popup, std::move(after))));
}

engine::RefPtr<ModalLayer> Popup::createLayer()
{
    engine::RefPtr<ModalLayer> layer = ModalLayer::create();
    // The waiting place depends on the layer's own height, so it is set once the layer exists. The
    // layer has no parent yet; the caller adds it before sliding it in.
    layer->setPosition(aboveScreen(layer));
    return layer;
}

engine::Sprite* Popup::addFrame(ModalLayer* layer, const std::string& frameName)
{
    engine::RefPtr<engine::Sprite> frame = Widgets::picture(frameName);
    const engine::Size& size = layer->getContentSize();
    frame->setPosition(size.width / 2, size.height / 2);
    layer->addChild(frame);
    return frame.get();
}

std::string Popup::pressedName(const std::string& picture, const std::string& suffix)
{
    const std::string extension = ".png";
    // The length is tested first because the subtraction would wrap round on a shorter name.
    // compare gives non-zero on a mismatch, so a name without the extension just gets the suffix
    // at its end, while "ok.png" with "_" becomes "ok_.png".
    if (picture.size() < extension.size() ||
        picture.compare(picture.size() - extension.size(), extension.size(), extension))
        return picture + suffix;
    return picture.substr(0, picture.size() - extension.size()) + suffix + extension;
}

engine::MenuItem::KeyRole Popup::keyRoleOf(const std::string& picture)
{
    // A button's picture is what it means to the player, so it is what the keys press.
    using Role = engine::MenuItem::KeyRole;
    // Names are matched whole and by case, so a button whose picture is renamed or missing here
    // falls through to None and loses its key.
    static const std::pair<const char*, Role> kRoles[] = {
        {"returnbutton.png", Role::Back},          {"close_btn.png", Role::Back},
        {"popup_button_no.png", Role::Back},       {"popup_menu_button_resume.png", Role::Back},
        {"popup_button_ok.png", Role::Default},    {"popup_button_yes.png", Role::Default},
        {"popup_button_start.png", Role::Default}, {"popup_button_next.png", Role::Default},
    };
    for (const auto& [name, role] : kRoles)
        if (picture == name)
            return role;
    return Role::None;
}

engine::RefPtr<engine::MenuItemSprite> Popup::button(const std::string& picture, int tag, engine::Ref* target,
                                                     engine::SEL_MenuHandler handler, const std::string& pressedSuffix)
{
    // The pressed picture's name is derived, so a picture for it must exist under that name with
    // the same suffix.
    engine::RefPtr<engine::MenuItemSprite> item = engine::MenuItemSprite::createWithTarget(
        Widgets::picture(picture), Widgets::picture(pressedName(picture, pressedSuffix)), nullptr, target, handler);
    item->setTag(tag);
    item->setKeyRole(keyRoleOf(picture));
    return item;
}

engine::Menu* Popup::addButtons(ModalLayer* layer, engine::Node* frame, const std::vector<engine::MenuItem*>& items,
                                const engine::Point& at)
{
    // The gap is passed on unscaled, so the layout's scale of 1 has no effect on the row.
    return PopupLayout(frame, 1).buttons(layer, items, at, kButtonGap);
}

void Popup::addTapHint(engine::Node* frame, float scale)
{
    // The text is translated when the hint is made. At scale 0.5 it is 12 points high and stands
    // 20 above the frame's bottom edge.
    auto hint = Widgets::label(tr(kTapHint), "Helvetica", 24 * scale, engine::Color3B(150, 110, 70));
    hint->setPosition(engine::Point(frame->getContentSize().width / 2, 40 * scale));
    frame->addChild(hint.get(), 4, kTagTapHint);
}
