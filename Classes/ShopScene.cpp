// The item shop: eight items for points, two pages of four.
#include "Classes/ShopScene.h"
#include "Classes/GameColors.h"

#include <string>

#include "Classes/ExtrasUi.h"
#include "Classes/ModalLayer.h"
#include "Classes/Popup.h"
#include "Classes/PopupLayout.h"
#include "Classes/SceneChange.h"
#include "Classes/Translation.h"
#include "Classes/Util.h"
#include "Classes/Wallet.h"
#include "Classes/Widgets.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace {

const float kSlideTime = 0.5f;
const int kTagBackground = 1;
// Popups lie above the item list at 2, the balance at 3 and the arrows at 4; the blocker put up on
// leaving lies above them.
const int kPopupDepth = 6;
const int kBlockerDepth = 100;

engine::Color3B brown() { return GameColors::kCaption; }

// The format must hold one integer conversion: "item_%d.png" with 3 gives "item_3.png". A result
// longer than 63 characters would be cut to fit the buffer.
std::string itemPicture(const char* format, int itemNo)
{
    char name[64];
    std::snprintf(name, sizeof name, format, itemNo);
    return name;
}

const engine::Color3B kRed(255, 0, 0);

// The item on offer: its picture, name, price and what it does, down the frame's upper part.
void addOffer(const PopupLayout& layout, int itemNo, const std::string& name, int price, const std::string& detail)
{
    layout.add(Widgets::picture(itemPicture("item_%d.png", itemNo)), layout.at(0.80f));
    // A long name takes a smaller font, so it stays on the frame.
    layout.label(name, "Helvetica-Bold", name.size() > 8 ? 33 : 50, brown(), layout.at(0.63f));
    char priceText[32];
    // 300 becomes "300pt". For kNoPrice the format is empty, so the unused argument is ignored and
    // the price line stays blank.
    std::snprintf(priceText, sizeof priceText, price == ShopScene::kNoPrice ? "" : "%dpt", price);
    layout.label(priceText, "Helvetica-Bold", 40, kRed, layout.at(0.53f));
    // The text wraps at the frame's width less 60 points; the height of 0 leaves the number of
    // lines open.
    engine::RefPtr<engine::Label> about =
        engine::Label::create(detail, "Helvetica", layout.points(25),
                              engine::Size(layout.size().width - layout.points(60), 0), engine::TextAlignment::Center);
    about->setColor(brown());
    layout.add(about, layout.at(0.42f));
}

} // namespace

engine::RefPtr<engine::Scene> ShopScene::scene() { return sceneWithLayer<ShopScene>(); }

engine::RefPtr<ShopScene> ShopScene::create() { return createLayer<ShopScene>(); }

bool ShopScene::init()
{
    if (!engine::Layer::init()) {
        return false;
    }
    Util::setShowStoryMap(false);
    // Done before the balance and the stock are read below, so the point label and the badges show
    // the settled figures.
    Wallet::settle();
    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    m_scale = win.width / 640;

    engine::RefPtr<engine::Sprite> background = ExtrasUi::backgroundFile("menu_background.png");
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background.get(), 0, kTagBackground);
    m_background = background.get();
    ExtrasUi::addTitleBar(this, 3, tr("购买"), 48 * m_scale, 20 * m_scale, kTagReturn, this,
                          static_cast<engine::SEL_MenuHandler>(&ShopScene::menuBtnCB));

    engine::RefPtr<engine::Sprite> bar = Widgets::picture("pig_titlebar.png");
    engine::Size barSize = bar->getContentSize();
    // The bar's right edge stands 50 from the window's right and its lower edge 130 from the
    // bottom, both scaled. In a window 640 wide, a bar of 200 by 60 is centred at (490, 160).
    bar->setPosition(win.width - 50 * m_scale - barSize.width / 2, 130 * m_scale + barSize.height / 2);
    addChild(bar.get(), 2, kTagPointBar);
    // Right-aligned in the bar, so a longer balance grows to the left.
    engine::RefPtr<engine::Label> points =
        Widgets::label(std::to_string(Util::getPoint()), "Helvetica", 25 * m_scale, brown());
    points->setAnchorPoint(engine::Point(1, 0.5f));
    // The label is a child of the layer, so its place is worked out from the bar's. A bar 200 wide
    // centred at 490 puts the right end of the text at 580, ten inside the edge.
    points->setPosition(bar->getPosition().x + barSize.width / 2 - 10 * m_scale, bar->getPosition().y);
    addChild(points.get(), 3, kTagPointLabel);

    ExtrasUi::playMusic("menu.mp3");
    m_page = 1;
    m_selectedItem = 0;

    auto handler = static_cast<engine::SEL_MenuHandler>(&ShopScene::menuBtnCB);
    engine::RefPtr<engine::MenuItemSprite> left =
        ExtrasUi::button("arrow_left.png", kTagLeft, this, handler, "_select");
    engine::RefPtr<engine::Menu> leftMenu = engine::Menu::create(left.get());
    // gridMiddle measures the point bar through its tag, so the bar has to be added before the
    // arrows and the list are placed.
    leftMenu->setPosition(engine::Point(50 * m_scale, gridMiddle()));
    addChild(leftMenu.get(), 4, kTagLeftMenu);
    engine::RefPtr<engine::MenuItemSprite> right =
        ExtrasUi::button("arrow_right.png", kTagRight, this, handler, "_select");
    engine::RefPtr<engine::Menu> rightMenu = engine::Menu::create(right.get());
    rightMenu->setPosition(engine::Point(win.width - 50 * m_scale, gridMiddle()));
    addChild(rightMenu.get(), 4, kTagRightMenu);

    // Built after the arrow menus, because createItemListLayer updates them by tag. Earlier it
    // would find none, and the left arrow would stay visible on page 1.
    engine::RefPtr<engine::Node> list = createItemListLayer(1);
    list->setPosition(win.width, 0);
    addChild(list.get(), 2, kTagItemList);
    // Presses are dropped while this is set. The action's last step calls menuMoveDone, which
    // clears it once the list has arrived.
    m_moving = true;
    list->runAction(
        engine::Sequence::create(engine::EaseBackOut::create(engine::MoveTo::create(kSlideTime, engine::Point(0, 0))),
                                 engine::CallFuncN::create(this, &ShopScene::menuMoveDone)));
    return true;
}

// Makes the given page current and builds its buttons and badges. The list is returned without a
// parent: the caller places it off screen, adds it under kTagItemList and starts the slide.
engine::RefPtr<engine::Node> ShopScene::createItemListLayer(int page)
{
    m_page = page;
    updateArrows();
    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    engine::RefPtr<engine::Node> list = engine::Node::create();
    list->setContentSize(win);
    std::vector<engine::MenuItem*> items;
    // The items array holds bare pointers, so these references keep the buttons alive between the
    // loop's turns and the creation of the menu.
    std::vector<engine::RefPtr<engine::MenuItemSprite>> keep;
    for (int slot = 0; slot < kItemsPerPage; slot++) {
        // Items are numbered from 1 across the pages. With four to a page, the first slot of page
        // 2 is 4 * 1 + 0 + 1 = 5 and its last is 8.
        int itemNo = kItemsPerPage * (page - 1) + slot + 1;
        engine::RefPtr<engine::MenuItemSprite> item =
            ExtrasUi::button(itemPicture("item_button_%d.png", itemNo), kTagItemBase + itemNo, this,
                             static_cast<engine::SEL_MenuHandler>(&ShopScene::menuBtnCB), "_select");
        engine::Size size = item->getContentSize();
        float rowOffset = size.height / 2 + 15 * m_scale;
        // Slots 0 and 1 form the upper row, 2 and 3 the lower; even slots stand left, odd ones
        // right. With buttons 200 wide, a window 640 wide and scale 1, the column centres are 205
        // and 435.
        float y = gridMiddle() + (slot < 2 ? rowOffset : -rowOffset);
        float x = win.width / 2 + (slot % 2 == 0 ? -1 : 1) * (size.width / 2 + 15 * m_scale);
        // The menu stands at the window's centre, so that centre is taken off again: 205 becomes
        // -115.
        item->setPosition(engine::Point(x - win.width / 2, y - win.height / 2));
        // createBadge answers null for an item the player does not own, and the button then goes
        // without one. Otherwise the badge sits on the button's upper left corner.
        if (engine::RefPtr<engine::Sprite> badge = createBadge(itemNo)) {
            badge->setPosition(0, size.height);
            item->addChild(badge.get(), 5);
        }
        items.push_back(item.get());
        keep.push_back(item);
    }
    engine::RefPtr<engine::Menu> menu = engine::Menu::createWithArray(items);
    // Where an arrow overlaps a button's corner, the arrow answers.
    menu->setTouchPriority(engine::Menu::kDefaultTouchPriority + 1);
    menu->setPosition(engine::Point(win.width / 2, win.height / 2));
    list->addChild(menu.get());
    return list;
}

// The two rows stand 30 apart, centred between the title bar and the point bar, so that neither bar covers a
// button whatever the window's height.
float ShopScene::gridMiddle() const
{
    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    // The picture is loaded merely for its height. With a window 960 high, a title bar of 100 and
    // a point bar 60 high centred at 160, top is 860, bottom 190 and the middle 525.
    float top = win.height - Widgets::picture("menu_titlebar.png")->getContentSize().height;
    float bottom = 0;
    if (engine::Node* bar = getChildByTag(kTagPointBar)) {
        bottom = bar->getPosition().y + bar->getContentSize().height / 2;
    }
    return (top + bottom) / 2;
}

engine::RefPtr<engine::Sprite> ShopScene::createBadge(int itemNo)
{
    int stock = Util::getUserItemSum(itemNo);
    if (stock < 1) {
        return nullptr;
    }
    engine::RefPtr<engine::Sprite> badge = Widgets::picture("badge.png");
    engine::RefPtr<engine::Label> count =
        Widgets::label(std::to_string(stock), "Helvetica-Bold", 30 * m_scale, engine::Color3B(255, 255, 255));
    count->setPosition(badge->getContentSize().width / 2, badge->getContentSize().height / 2);
    badge->addChild(count.get());
    return badge;
}

// The left arrow is hidden on page 1 and the right one on any other page, which fits a shop of two
// pages. An arrow menu not yet added is passed over.
void ShopScene::updateArrows()
{
    if (engine::Node* left = getChildByTag(kTagLeftMenu)) {
        left->setVisible(m_page != 1);
    }
    if (engine::Node* right = getChildByTag(kTagRightMenu)) {
        right->setVisible(m_page == 1);
    }
}

// Answers the title bar, the arrows, the items and the Yes and No of the buying popup, told apart
// by tag. A press during a page slide or after leaving has begun is dropped without a click.
void ShopScene::menuBtnCB(engine::Ref* sender)
{
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node || m_moving || m_leaving) {
        return;
    }
    ExtrasUi::playClick();
    int tag = node->getTag();
    switch (tag) {
    case kTagReturn:
        m_leaving = true;
        ExtrasUi::blockInput(this, kBlockerDepth);
        ExtrasUi::stopMusic();
        ExtrasUi::returnToMap();
        return;
    case kTagLeft:
        if (m_page > 1) {
            turnPage(m_page - 1, false);
        }
        return;
    case kTagRight:
        if (m_page == 1) {
            turnPage(m_page + 1, true);
        }
        return;
    case kTagYes:
        buySelected();
        return;
    case kTagNo:
        if (auto* popup = dynamic_cast<ModalLayer*>(getChildByTag(kTagPopup))) {
            // The choice is forgotten at once, so buySelected would refuse a purchase from here
            // on.
            m_selectedItem = 0;
            slidePopupOut(popup, &ShopScene::removePopup);
        }
        return;
    default:
        break;
    }
    // An item button's tag is kTagItemBase plus its number. Tags that give a number outside 1 to
    // kItemCount are ignored, and so is an item pressed while a popup is open.
    int itemNo = tag - kTagItemBase;
    if (itemNo < 1 || itemNo > kItemCount || getChildByTag(kTagPopup)) {
        return;
    }
    // The life item is offered when no life is left; until then a notice takes the place of the
    // buying popup.
    if (itemNo == Wallet::kLifeItem && Util::getLife() > 0) {
        showLifeRemainWarning();
    } else {
        createBuyPopup(itemNo);
    }
}

// Both lists move the same way at once. Forward in a window 640 wide, the old one goes from 0 to
// -640 while the new one comes from 640 to 0; backward is the mirror image.
void ShopScene::turnPage(int page, bool forward)
{
    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    float away = forward ? -win.width : win.width;
    if (engine::Node* old = getChildByTag(kTagItemList)) {
        // The old list gives up its tag, so that a lookup of kTagItemList finds its successor, and
        // removes itself when its slide ends.
        old->setTag(engine::Node::kInvalidTag);
        old->runAction(engine::Sequence::create(engine::MoveTo::create(kSlideTime, engine::Point(away, 0)),
                                                engine::RemoveSelf::create(true)));
    }
    engine::RefPtr<engine::Node> list = createItemListLayer(page);
    list->setPosition(-away, 0);
    addChild(list.get(), 2, kTagItemList);
    m_moving = true;
    list->runAction(
        engine::Sequence::create(engine::EaseBackOut::create(engine::MoveTo::create(kSlideTime, engine::Point(0, 0))),
                                 engine::CallFuncN::create(this, &ShopScene::menuMoveDone)));
}

void ShopScene::menuMoveDone(engine::Node*) { m_moving = false; }

void ShopScene::showMenuAfter(engine::Node*) { m_moving = false; }

void ShopScene::createBuyPopup(int itemNo)
{
    if (getChildByTag(kTagPopup)) {
        return;
    }
    // buySelected reads the item from here when Yes is pressed, and the result popup needs it
    // after that.
    m_selectedItem = itemNo;
    std::string name;
    // The price starts as kNoPrice so that an item without a catalogue row can be recognised:
    // addOffer then leaves the price line blank.
    int price = kNoPrice;
    std::string detail;
    Util::getItemInfo(itemNo, &name, &price, &detail);

    engine::RefPtr<ModalLayer> layer = Popup::createLayer();
    PopupLayout layout(Popup::addFrame(layer, "popupA.png"), m_scale);
    addOffer(layout, itemNo, name, price, detail);
    layout.label(tr("要购入吗？"), "Helvetica-Bold", 40, brown(), layout.at(0.29f));
    // An empty line kept for the reason of a refusal; buySelected finds it on the frame by its
    // tag.
    layout.add(Widgets::label("", "Helvetica-Bold", layout.points(30), kRed), layout.at(0.21f), 1, kTagMessage);
    engine::RefPtr<engine::MenuItemSprite> yes =
        Popup::button("popup_button_yes.png", kTagYes, this, &ShopScene::menuBtnCB);
    engine::RefPtr<engine::MenuItemSprite> no =
        Popup::button("popup_button_no.png", kTagNo, this, &ShopScene::menuBtnCB);
    layout.buttons(layer, {yes.get(), no.get()}, layout.at(0.11f), Popup::kButtonGap);
    addChild(layer.get(), kPopupDepth, kTagPopup);
    Popup::slideIn(layer);
}

// Looks the price up afresh, pays through Wallet::buy and either shows the reason for a refusal or
// moves on to the result popup. Without an open popup or a chosen item nothing happens.
void ShopScene::buySelected()
{
    auto* popup = dynamic_cast<ModalLayer*>(getChildByTag(kTagPopup));
    if (!popup || m_selectedItem == 0) {
        return;
    }
    std::string name;
    int price = kNoPrice;
    std::string detail;
    Util::getItemInfo(m_selectedItem, &name, &price, &detail);
    // Without its catalogue row the item has no price: it would go for nothing.
    bool listed = price != kNoPrice;
    if (!listed) {
        engine::log("item %d has no catalogue row: not sold", m_selectedItem);
    }
    // An unlisted item never reaches the wallet. It borrows NotEnoughPoints to take the refusal
    // branch, where listed picks the right text.
    Wallet::Purchase result = listed ? Wallet::buy(m_selectedItem, price) : Wallet::Purchase::NotEnoughPoints;
    if (result != Wallet::Purchase::Bought) {
        // Refused: the popup stays, with the reason, and nothing was written. A save that failed has told the
        // player itself.
        engine::Node* frame = popup->getChildren().empty() ? nullptr : popup->getChildren().front().get();
        auto* message = frame ? dynamic_cast<engine::Label*>(frame->getChildByTag(kTagMessage)) : nullptr;
        if (message && result != Wallet::Purchase::NotSaved) {
            message->setString(tr(listed ? kNotEnoughPoints : kNotForSale));
        }
        return;
    }
    // The balance is brought up to date at once. The badges follow when buyItemAfter replaces the
    // scene.
    if (auto* points = dynamic_cast<engine::Label*>(getChildByTag(kTagPointLabel))) {
        points->setString(std::to_string(Util::getPoint()));
    }
    // m_selectedItem is left set here, unlike after No, because removePopupAndBuyResult names the
    // bought item from it once the slide is over.
    slidePopupOut(popup, &ShopScene::removePopupAndBuyResult);
}

// Once a popup starts to leave, its buttons and its touch answer no more.
void ShopScene::slidePopupOut(engine::Node* popup, void (ShopScene::*after)(engine::Node*))
{
    auto* layer = dynamic_cast<ModalLayer*>(popup);
    // A popup already on its way out has lost this tag, so a second call for it ends here and its
    // follow-up runs once.
    if (!layer || layer->getTag() != kTagPopup) {
        return;
    }
    // Without the tag the leaving popup no longer counts as open, so the kTagPopup lookups miss it
    // and the tag is free for the next one.
    layer->setTag(engine::Node::kInvalidTag);
    layer->setTouchCB(nullptr, nullptr);
    // Menus are looked for exactly two levels down, as children of the layer's children. A menu
    // placed at another level would stay enabled during the slide.
    for (const auto& child : layer->getChildren()) {
        for (const auto& inner : child->getChildren()) {
            if (auto* menu = dynamic_cast<engine::Menu*>(inner.get())) {
                menu->setEnabled(false);
            }
        }
    }
    // The callback holds the scene's layer until the slide has ended. The follow-up method is
    // called with null, so it must not use its node argument.
    engine::RefPtr<ShopScene> keep(this);
    Popup::slideOut(layer, [keep, after] { (keep.get()->*after)(nullptr); });
}

void ShopScene::removePopup(engine::Node*) { }

// The touch callback of the life notice, which has no buttons: a touch on it sends it away.
void ShopScene::removePopupAnimation(engine::Node* node)
{
    m_selectedItem = 0;
    slidePopupOut(node, &ShopScene::removePopup);
}

void ShopScene::removePopupAndBuyResult(engine::Node*) { createBuyItemResult(m_selectedItem); }

// The result takes the same tag as the buying popup, so item presses are still refused while it is
// shown. The price and detail are fetched along with the name but not used.
void ShopScene::createBuyItemResult(int itemNo)
{
    std::string name;
    int price = 0;
    std::string detail;
    Util::getItemInfo(itemNo, &name, &price, &detail);
    engine::RefPtr<ModalLayer> layer = Popup::createLayer();
    PopupLayout layout(Popup::addFrame(layer, "popupF.png"), m_scale);
    engine::RefPtr<engine::Sprite> icon = Widgets::picture(itemPicture("item_%d.png", itemNo));
    engine::RefPtr<engine::Label> text =
        engine::Label::create(trf("%s\n购入了", name.c_str()), "Helvetica-Bold", layout.points(34), engine::Size(),
                              engine::TextAlignment::Center);
    text->setColor(brown());
    // Picture and text are centred on the frame as one group.
    layout.row({icon.get(), text.get()}, 10, layout.fromCentreY());
    // There is no button here; a touch closes the popup and leads on to buyItemAfter.
    layer->setTouchCB(this, &ShopScene::buyItemAfter);
    addChild(layer.get(), kPopupDepth, kTagPopup);
    Popup::slideIn(layer);
}

void ShopScene::buyItemAfter(engine::Node* node)
{
    auto* layer = dynamic_cast<ModalLayer*>(node);
    if (!layer || m_leaving) {
        return;
    }
    // Set before the slide, so a second touch or a button press cannot start another change of
    // scene.
    m_leaving = true;
    layer->setTouchCB(nullptr, nullptr);
    Popup::slideOut(layer, [] {
        ExtrasUi::stopMusic();
        // The shop is built anew rather than updated, which brings fresh badges and starts it
        // again on page 1.
        replaceSceneWith<ShopScene>(SceneTransition::None);
    });
}

void ShopScene::showLifeRemainWarning()
{
    engine::RefPtr<ModalLayer> layer = Popup::createLayer();
    PopupLayout layout(Popup::addFrame(layer, "popupF.png"), m_scale);
    engine::RefPtr<engine::Label> text =
        engine::Label::create(tr("生命还有剩余哟\n(生命变为0后可以购入)"), "Helvetica-Bold", layout.points(30),
                              engine::Size(), engine::TextAlignment::Center);
    text->setColor(brown());
    layout.add(text, layout.centre());
    // removePopupAnimation passes the layer to slidePopupOut, which accepts it because it is added
    // under kTagPopup below.
    layer->setTouchCB(this, &ShopScene::removePopupAnimation);
    addChild(layer.get(), kPopupDepth, kTagPopup);
    Popup::slideIn(layer);
}
