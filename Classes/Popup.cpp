// The popup slides shared by every scene.
#include "Classes/Popup.h"

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Node.h"

using namespace engine;

namespace {

RefPtr<FiniteTimeAction> slideTo(const Point& target, bool arriving)
{
    RefPtr<MoveTo> move = MoveTo::create(Popup::kSlideTime, target);
    if (arriving)
        return EaseBackOut::create(move);
    return EaseBackIn::create(move);
}

RefPtr<FiniteTimeAction> thenRun(std::function<void()> after)
{
    return CallFunc::create([after = std::move(after)] {
        if (after)
            after();
    });
}

// Removal comes before the continuation, so the next step never sees the old popup.
RefPtr<FiniteTimeAction> removeThenRun(Node* popup, std::function<void()> after)
{
    return CallFunc::create([popup, after = std::move(after)] {
        std::function<void()> next = after;
        popup->removeFromParentAndCleanup(true);
        if (next)
            next();
    });
}

} // namespace

Point Popup::centre()
{
    const Size& win = Director::getInstance()->getWinSize();
    return Point(win.width / 2, win.height / 2);
}

Point Popup::aboveScreen(Node* popup)
{
    const Size& win = Director::getInstance()->getWinSize();
    return Point(win.width / 2, win.height + popup->getContentSize().height);
}

void Popup::slideIn(Node* popup, std::function<void()> after)
{
    popup->runAction(Sequence::create(slideTo(centre(), true), thenRun(std::move(after))));
}

void Popup::slideOut(Node* popup, std::function<void()> after)
{
    popup->runAction(Sequence::create(slideTo(aboveScreen(popup), false), removeThenRun(popup, std::move(after))));
}

void Popup::showBanner(Node* popup, float stay, std::function<void()> after)
{
    popup->runAction(Sequence::create(slideTo(centre(), true), DelayTime::create(stay),
                                      slideTo(aboveScreen(popup), false), removeThenRun(popup, std::move(after))));
}
