// The item bar: buttons, badges, what stock and points are left to spend, the confirmation's contents, the notice.
#include "Classes/PuzzleItemBar.h"

#include <algorithm>
#include <vector>

#include "Classes/GameColors.h"
#include "Classes/ModalLayer.h"
#include "Classes/Popup.h"
#include "Classes/PopupLayout.h"
#include "Classes/PuzzleItemQueue.h"
#include "Classes/Translation.h"
#include "Classes/Util.h"
#include "Classes/Widgets.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

namespace {

// Both values are z-orders on the background, where the heads-up display's nodes take 8 to 15, so
// the bar and the notice draw over it. Where the two overlap, the notice (17) is drawn on top of
// the bar.
constexpr int kZBar = 16;
constexpr int kZNotice = 17; // under the bar, over the board
constexpr float kButtonGap = 8;

const engine::Color3B& kCaptionBrown = GameColors::kCaption;
const engine::Color3B& kNumberRed = GameColors::kWarning;

engine::RefPtr<engine::Label> brownLabel(const std::string& text, const char* font, float size)
{
    auto label = engine::Label::create(text, font, size);
    label->setColor(kCaptionBrown);
    label->setHorizontalAlignment(engine::TextAlignment::Center);
    return label;
}

// A badge picture with the count in its middle.
void addCount(engine::Node* badge, int count, float size)
{
    auto label = engine::Label::create(std::to_string(count), "Helvetica-Bold", size);
    label->setPosition(engine::Point(badge->getContentSize().width / 2, badge->getContentSize().height / 2));
    badge->addChild(label.get());
}

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

} // namespace

int PuzzleItemBar::positionOf(int itemNo)
{
    // Item 6 sits at index 2. Items 3 and 4 are not in the list and give -1, which refreshBadge
    // relies on to do nothing for them.
    for (int i = 0; i < 5; i++) {
        if (kBarItems[i] == itemNo) {
            return i;
        }
    }
    return -1;
}

int PuzzleItemBar::itemOfButton(int tag)
{
    // Tag 50 gives index 2 and so item 6; tags 47 and 53 fall just outside the five buttons and
    // give 0.
    int i = tag - kTagItemButton;
    return i >= 0 && i < 5 ? kBarItems[i] : 0;
}

// The name and detail are fetched only because the lookup returns all three. The points check and
// the charge in PuzzleItemUse::payForUse both take the price from here, so they agree.
int PuzzleItemBar::priceOf(int itemNo)
{
    std::string name, detail;
    int price = 0;
    Util::getItemInfo(itemNo, &name, &price, &detail);
    return price;
}

std::string PuzzleItemBar::refusalText(const std::string& refusal)
{
    // The keys must match the strings PuzzleItemUse::itemRefusal returns letter for letter; a
    // reworded reason silently falls through to the general line at the end. The table is built
    // once, so the text goes through tr at each call.
    static const std::pair<const char*, const char*> texts[] = {
        {"the stage has ended", trMark("关卡已经结束了。")},
        {"a tutorial is open", trMark("看完说明后再使用道具吧。")},
        {"play has not started", trMark("开始后才能使用道具哦。")},
        {"another item is in use", trMark("别的道具正在使用中。")},
        {"item 5 waits for its tap", trMark("先点击要消除的猪吧。")},
        {"the board is busy", trMark("猪停下来后再使用道具吧。")},
        {"a popup is open", trMark("先关闭窗口吧。")},
        {"no poop to collect", trMark("没有可以收集的粪。")},
        {"no pig to change", trMark("没有可以变化的猪。")},
    };
    for (const auto& [key, text] : texts) {
        if (refusal == key) {
            return tr(text);
        }
    }
    return tr("现在不能使用道具。");
}

// Must run before build and showNotice, which use the background without a null check. menu and
// hideNotice do check it, so refreshBadge does nothing before this call.
void PuzzleItemBar::attach(engine::Node* background, float uiScale)
{
    m_background = background;
    m_uiScale = uiScale;
}

void PuzzleItemBar::build(bool withPoop, engine::Ref* target, engine::SEL_MenuHandler handler)
{
    std::vector<engine::MenuItem*> buttons;
    // The other list holds bare pointers; this one keeps a reference to every button until the
    // menu has taken them.
    std::vector<engine::RefPtr<engine::MenuItemSprite>> keep;
    for (int i = 0; i < 5; i++) {
        int item = kBarItems[i];
        if (item == 2 && !withPoop) {
            continue;
        }
        std::string icon = "item_icon_" + std::to_string(item) + ".png";
        // The tag follows the place in kBarItems, not the count of buttons made. Without item 2,
        // item 5 is the first button but still has tag 49, as itemOfButton and refreshBadge
        // expect.
        auto button = Popup::button(icon, kTagItemButton + i, target, handler, "_select");
        addBadge(button.get(), item);
        buttons.push_back(button.get());
        keep.push_back(button);
    }
    auto menu = engine::Menu::createWithArray(buttons);
    menu->alignItemsHorizontallyWithPadding(kButtonGap);
    float width = 0;
    for (engine::MenuItem* b : buttons) {
        width += b->getContentSize().width;
    }
    // Five buttons have four gaps, adding 32 units. Items 5 to 8 are always built, so the size is
    // at least 4 and the subtraction cannot wrap.
    width += kButtonGap * static_cast<float>(buttons.size() - 1);
    float height = buttons.empty() ? 0 : buttons.front()->getContentSize().height;
    // The top right corner, beside the target bar and the clock, low enough for the badges on the buttons' top edge.
    float badgeHalf = Widgets::picture("badge_mini.png")->getContentSize().height / 2;
    // A badge is centred on its button's top edge, so half of it sticks out above. At scale 1 a
    // half height of 10 leaves the margin at 24, while 20 raises it to 28.
    float top = std::max(24 * m_uiScale, badgeHalf + 8 * m_uiScale);
    engine::Size win = winSize();
    // The position is the middle of the row, worked out in window coordinates from the right and
    // top edges and then converted, because the background need not have its origin at the
    // window's corner.
    menu->setPosition(m_background->convertToNodeSpace(
        engine::Point(win.width - 12 * m_uiScale - width / 2, win.height - top - height / 2)));
    m_background->addChild(menu.get(), kZBar, kTagItemMenu);
}

engine::Node* PuzzleItemBar::menu() const { return m_background ? m_background->getChildByTag(kTagItemMenu) : nullptr; }

void PuzzleItemBar::addBadge(engine::Node* button, int itemNo) const
{
    // This is the stock as stored, not stockLeft: a queued use does not lower the badge until it
    // has been paid and refreshBadge runs.
    int stock = Util::getUserItemSum(itemNo);
    auto badge = Widgets::picture(stock >= 1 ? "badge_mini.png" : "plusbutton.png");
    badge->setPosition(engine::Point(10 * m_uiScale, button->getContentSize().height));
    if (stock >= 1) {
        addCount(badge.get(), stock, 20 * m_uiScale);
    }
    button->addChild(badge.get(), 1, kTagItemBadge);
}

void PuzzleItemBar::refreshBadge(int itemNo)
{
    int i = positionOf(itemNo);
    engine::Node* bar = menu();
    // Null when the stage has no bar, the item is not in the list, or item 2 was left out for want
    // of poop.
    engine::Node* button = bar && i >= 0 ? bar->getChildByTag(kTagItemButton + i) : nullptr;
    if (!button) {
        return;
    }
    // The old badge goes first, or two would lie on top of each other under the same tag.
    button->removeChildByTag(kTagItemBadge);
    addBadge(button, itemNo);
}

// Can fall below zero: a stock of 1 with two uses waiting gives -1. Callers therefore test for at
// least 1, not for non-zero.
int PuzzleItemBar::stockLeft(int itemNo) const { return m_queue.stockLeft(itemNo, Util::getUserItemSum(itemNo)); }

// With 100 points, one item 6 in stock at a price of 30 and two uses of it waiting, the stock
// covers the first and the second takes 30, leaving 70. Nothing is written; the payment comes when
// the item takes effect.
int PuzzleItemBar::pointsLeft() const
{
    // Queued uses that the stock cannot cover will be paid in points: those points are spoken for.
    return m_queue.pointsLeft(Util::getPoint(), Util::getUserItemSum, priceOf);
}

bool PuzzleItemBar::canPay(int itemNo) const
{
    // Unqueued stock is enough by itself; only without it must the unreserved points reach the
    // price. Yes is checked with this before the popup closes, and useItem checks again before
    // queuing.
    return itemNo > 0 && (stockLeft(itemNo) >= 1 || pointsLeft() >= priceOf(itemNo));
}

void PuzzleItemBar::fillConfirmation(ModalLayer* popup, engine::Sprite* frame, int itemNo, engine::Ref* target,
                                     engine::SEL_MenuHandler handler) const
{
    // Taken net of the queue, as canPay does, so the badge and the cost line show the way this use
    // would be paid.
    int stock = stockLeft(itemNo);
    std::string name, detail;
    int price = 0;
    Util::getItemInfo(itemNo, &name, &price, &detail);
    PopupLayout layout(frame, m_uiScale);
    float y = addPicture(layout, itemNo, stock);
    addNameAndDetail(layout, name, detail, y);
    addCost(layout, stock, price);
    auto yes = Popup::button("popup_button_yes.png", kTagItemYes, target, handler);
    auto no = Popup::button("popup_button_no.png", kTagItemNo, target, handler);
    layout.buttons(popup, {yes.get(), no.get()}, engine::Point(layout.fromCentreX(), layout.fromBottom(50)),
                   Popup::kButtonGap);
}

float PuzzleItemBar::addPicture(const PopupLayout& layout, int itemNo, int stock) const
{
    auto picture = Widgets::picture("item_" + std::to_string(itemNo) + ".png");
    layout.add(picture, engine::Point(layout.fromCentreX(), layout.fromTop(70)));
    if (stock >= 1) {
        auto badge = Widgets::picture("badge.png");
        addCount(badge.get(), stock, layout.points(20));
        layout.add(badge, engine::Point(0, layout.size().height), 2);
    }
    // The name's centre goes 30 points below the picture's bottom edge, so a taller picture pushes
    // the name and detail down.
    return layout.fromTop(70) - picture->getContentSize().height / 2 - layout.points(30);
}

void PuzzleItemBar::addNameAndDetail(const PopupLayout& layout, const std::string& name, const std::string& detail,
                                     float y) const
{
    layout.add(brownLabel(name, "Helvetica-Bold", layout.points(40)), engine::Point(layout.fromCentreX(), y));
    y -= layout.points(30);
    auto details =
        engine::Label::create(detail, "Helvetica", layout.points(25),
                              engine::Size(layout.size().width - layout.points(70), 0), engine::TextAlignment::Center);
    details->setColor(kCaptionBrown);
    // Anchored at its top edge, so a detail that wraps to more lines grows downwards, away from
    // the name.
    details->setAnchorPoint(engine::Point(0.5f, 1));
    layout.add(details, engine::Point(layout.fromCentreX(), y));
}

void PuzzleItemBar::addCost(const PopupLayout& layout, int stock, int price) const
{
    // The question and its cost stand on the buttons, the item on top: the detail has the middle to itself.
    float y = layout.fromBottom(250);
    layout.add(brownLabel(tr("使用道具吗？"), "Helvetica-Bold", layout.points(35)),
               engine::Point(layout.fromCentreX(), y));
    y -= layout.points(42);
    std::string cost = stock >= 1 ? std::string(tr("(消费1个道具。)")) : trf("(%dpt消费了。)", price);
    layout.add(brownLabel(cost, "Helvetica", layout.points(30)), engine::Point(layout.fromCentreX(), y));
    // A use paid from stock costs no points, so the balance is left out.
    if (stock >= 1) {
        return;
    }
    y -= layout.points(42);
    auto caption = brownLabel(tr("现在的点数【"), "Helvetica-Bold", layout.points(30));
    caption->setAnchorPoint(engine::Point(0, 0.5f));
    layout.add(caption, engine::Point(layout.fromLeft(40), y));
    // Shows the points left after the queued uses, the figure canPay compares with the price,
    // which can be lower than the stored balance. Its right anchor makes a longer number grow
    // towards the caption.
    auto balance = engine::Label::create(trf("%dpt】", pointsLeft()), "Helvetica-Bold", layout.points(30));
    balance->setColor(kNumberRed);
    balance->setAnchorPoint(engine::Point(1, 0.5f));
    layout.add(balance, engine::Point(layout.fromRight(40), y), 0, kTagPointsLabel);
}

void PuzzleItemBar::warnPointsShort(engine::Node* popup) const
{
    engine::Node* frame = popup ? popup->getChildByTag(kTagItemFrame) : nullptr;
    // A popup whose frame does not carry the tag still gets the warning, on its first child.
    if (!frame && popup && !popup->getChildren().empty()) {
        frame = popup->getChildren().front().get();
    }
    // The tag doubles as the "already said" mark: tapping Yes again adds no second label.
    if (frame && !frame->getChildByTag(kTagPointsShort)) {
        auto warning = engine::Label::create(tr("点数不够哦！"), "Helvetica-Bold", 28 * m_uiScale);
        warning->setColor(kNumberRed);
        warning->setPosition(engine::Point(frame->getContentSize().width / 2, 118 * m_uiScale));
        frame->addChild(warning.get(), 3, kTagPointsShort);
    }
}

void PuzzleItemBar::showNotice(const std::string& text)
{
    // Only one notice stands at a time; the old strip takes its own removal timer with it, so the
    // new one gets its full time.
    hideNotice();
    float s = m_uiScale;
    engine::Size win = winSize();
    auto line = engine::Label::create(text, "Helvetica-Bold", 24 * s);
    engine::Size textSize = line->getContentSize();
    // A dark strip keeps the line readable over the status bar and the pigs alike.
    engine::Size size(textSize.width + 24 * s, textSize.height + 10 * s);
    auto strip = engine::LayerColor::create(engine::Color4B(90, 52, 20, 215), size.width, size.height);
    line->setPosition(engine::Point(size.width / 2, size.height / 2));
    strip->addChild(line.get());
    // Under the bar, where the finger that tapped it is looking.
    engine::Point at(win.width / 2, win.height - 100 * s);
    if (engine::Node* bar = menu()) {
        // The menu's position is in background coordinates, but the clamp below needs window
        // coordinates, so it is converted here and back again when the strip is placed.
        at = m_background->convertToWorldSpace(bar->getPosition());
        at.y -= 62 * s;
    }
    // Keeps the whole strip 4 units inside the window. At scale 1, a 300-wide strip in a 640-wide
    // window may be centred from 154 to 486, so a bar centred at 500 gives 486. If the text is too
    // wide for both limits, the right one wins and the strip runs over on the left.
    at.x = std::min(std::max(at.x, size.width / 2 + 4 * s), win.width - size.width / 2 - 4 * s);
    // The strip is placed by its lower left corner, hence half its size is taken off the centre.
    strip->setPosition(m_background->convertToNodeSpace(engine::Point(at.x - size.width / 2, at.y - size.height / 2)));
    m_background->addChild(strip.get(), kZNotice, kTagShortNotice);
    strip->runAction(engine::Sequence::create(engine::DelayTime::create(1.5f), engine::RemoveSelf::create()));
}

void PuzzleItemBar::hideNotice()
{
    // The confirmation calls this before it opens, so an earlier refusal does not linger beside
    // it.
    if (m_background) {
        m_background->removeChildByTag(kTagShortNotice);
    }
}
