// The item shop: eight items for points, two pages of four.
#include "Classes/ShopScene.h"
#include "Classes/GameColors.h"

#include <string>

#include "Classes/ExtrasUi.h"
#include "Classes/ModalLayer.h"
#include "Classes/Popup.h"
#include "Classes/SceneChange.h"
#include "Classes/Translation.h"
#include "Classes/Util.h"
#include "Classes/Wallet.h"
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

using namespace engine;

namespace {

const float kSlideTime = 0.5f;
const int kTagBackground = 1;
const int kPopupDepth = 6;
const int kBlockerDepth = 100;

Color3B brown() { return GameColors::kCaption; }

RefPtr<Label> textLabel(const std::string& text, const char* font, float size, const Color3B& color)
{
    RefPtr<Label> label = Label::create(text, font, size);
    label->setColor(color);
    return label;
}

std::string itemPicture(const char* format, int itemNo)
{
    char name[64];
    std::snprintf(name, sizeof name, format, itemNo);
    return name;
}

} // namespace

RefPtr<Scene> ShopScene::scene() { return sceneWithLayer<ShopScene>(); }

RefPtr<ShopScene> ShopScene::create() { return createLayer<ShopScene>(); }

bool ShopScene::init()
{
    if (!Layer::init()) {
        return false;
    }
    Util::setShowStoryMap(false);
    Wallet::settle();
    const Size& win = Director::getInstance()->getWinSize();
    m_scale = win.width / 640;

    RefPtr<Sprite> background = ExtrasUi::backgroundFile("menu_background.png");
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background.get(), 0, kTagBackground);
    m_background = background.get();
    ExtrasUi::addTitleBar(this, 3, tr("购买"), 48 * m_scale, 20 * m_scale, kTagReturn, this,
                          static_cast<SEL_MenuHandler>(&ShopScene::menuBtnCB));

    RefPtr<Sprite> bar = ExtrasUi::picture("pig_titlebar.png");
    Size barSize = bar->getContentSize();
    bar->setPosition(win.width - 50 * m_scale - barSize.width / 2, 130 * m_scale + barSize.height / 2);
    addChild(bar.get(), 2, kTagPointBar);
    // Right-aligned in the bar, so a longer balance grows to the left.
    RefPtr<Label> points = textLabel(std::to_string(Util::getPoint()), "Helvetica", 25 * m_scale, brown());
    points->setAnchorPoint(Point(1, 0.5f));
    points->setPosition(bar->getPosition().x + barSize.width / 2 - 10 * m_scale, bar->getPosition().y);
    addChild(points.get(), 3, kTagPointLabel);

    ExtrasUi::playMusic("menu.mp3");
    m_page = 1;
    m_selectedItem = 0;

    auto handler = static_cast<SEL_MenuHandler>(&ShopScene::menuBtnCB);
    RefPtr<MenuItemSprite> left = ExtrasUi::button("arrow_left.png", kTagLeft, this, handler, "_select");
    RefPtr<Menu> leftMenu = Menu::create(left.get());
    leftMenu->setPosition(Point(50 * m_scale, gridMiddle()));
    addChild(leftMenu.get(), 4, kTagLeftMenu);
    RefPtr<MenuItemSprite> right = ExtrasUi::button("arrow_right.png", kTagRight, this, handler, "_select");
    RefPtr<Menu> rightMenu = Menu::create(right.get());
    rightMenu->setPosition(Point(win.width - 50 * m_scale, gridMiddle()));
    addChild(rightMenu.get(), 4, kTagRightMenu);

    RefPtr<Node> list = createItemListLayer(1);
    list->setPosition(win.width, 0);
    addChild(list.get(), 2, kTagItemList);
    m_moving = true;
    list->runAction(Sequence::create(EaseBackOut::create(MoveTo::create(kSlideTime, Point(0, 0))),
                                     CallFuncN::create(this, &ShopScene::menuMoveDone)));
    return true;
}

RefPtr<Node> ShopScene::createItemListLayer(int page)
{
    m_page = page;
    updateArrows();
    const Size& win = Director::getInstance()->getWinSize();
    RefPtr<Node> list = Node::create();
    list->setContentSize(win);
    std::vector<MenuItem*> items;
    std::vector<RefPtr<MenuItemSprite>> keep;
    for (int slot = 0; slot < kItemsPerPage; slot++) {
        int itemNo = kItemsPerPage * (page - 1) + slot + 1;
        RefPtr<MenuItemSprite> item =
            ExtrasUi::button(itemPicture("item_button_%d.png", itemNo), kTagItemBase + itemNo, this,
                             static_cast<SEL_MenuHandler>(&ShopScene::menuBtnCB), "_select");
        Size size = item->getContentSize();
        float rowOffset = size.height / 2 + 15 * m_scale;
        float y = gridMiddle() + (slot < 2 ? rowOffset : -rowOffset);
        float x = win.width / 2 + (slot % 2 == 0 ? -1 : 1) * (size.width / 2 + 15 * m_scale);
        item->setPosition(Point(x - win.width / 2, y - win.height / 2));
        if (RefPtr<Sprite> badge = createBadge(itemNo)) {
            badge->setPosition(0, size.height);
            item->addChild(badge.get(), 5);
        }
        items.push_back(item.get());
        keep.push_back(item);
    }
    RefPtr<Menu> menu = Menu::createWithArray(items);
    // Where an arrow overlaps a button's corner, the arrow answers.
    menu->setTouchPriority(Menu::kDefaultTouchPriority + 1);
    menu->setPosition(Point(win.width / 2, win.height / 2));
    list->addChild(menu.get());
    return list;
}

// The two rows stand 30 apart, centred between the title bar and the point bar, so that neither bar covers a
// button whatever the window's height.
float ShopScene::gridMiddle() const
{
    const Size& win = Director::getInstance()->getWinSize();
    float top = win.height - ExtrasUi::picture("menu_titlebar.png")->getContentSize().height;
    float bottom = 0;
    if (Node* bar = getChildByTag(kTagPointBar)) {
        bottom = bar->getPosition().y + bar->getContentSize().height / 2;
    }
    return (top + bottom) / 2;
}

RefPtr<Sprite> ShopScene::createBadge(int itemNo)
{
    int stock = Util::getUserItemSum(itemNo);
    if (stock < 1) {
        return nullptr;
    }
    RefPtr<Sprite> badge = ExtrasUi::picture("badge.png");
    RefPtr<Label> count = textLabel(std::to_string(stock), "Helvetica-Bold", 30 * m_scale, Color3B(255, 255, 255));
    count->setPosition(badge->getContentSize().width / 2, badge->getContentSize().height / 2);
    badge->addChild(count.get());
    return badge;
}

void ShopScene::updateArrows()
{
    if (Node* left = getChildByTag(kTagLeftMenu)) {
        left->setVisible(m_page != 1);
    }
    if (Node* right = getChildByTag(kTagRightMenu)) {
        right->setVisible(m_page == 1);
    }
}

void ShopScene::menuBtnCB(Ref* sender)
{
    auto* node = dynamic_cast<Node*>(sender);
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
            m_selectedItem = 0;
            slidePopupOut(popup, &ShopScene::removePopup);
        }
        return;
    default:
        break;
    }
    int itemNo = tag - kTagItemBase;
    if (itemNo < 1 || itemNo > kItemCount || getChildByTag(kTagPopup)) {
        return;
    }
    if (itemNo == Wallet::kLifeItem && Util::getLife() > 0) {
        showLifeRemainWarning();
    } else {
        createBuyPopup(itemNo);
    }
}

void ShopScene::turnPage(int page, bool forward)
{
    const Size& win = Director::getInstance()->getWinSize();
    float away = forward ? -win.width : win.width;
    if (Node* old = getChildByTag(kTagItemList)) {
        old->setTag(Node::kInvalidTag);
        old->runAction(Sequence::create(MoveTo::create(kSlideTime, Point(away, 0)), RemoveSelf::create(true)));
    }
    RefPtr<Node> list = createItemListLayer(page);
    list->setPosition(-away, 0);
    addChild(list.get(), 2, kTagItemList);
    m_moving = true;
    list->runAction(Sequence::create(EaseBackOut::create(MoveTo::create(kSlideTime, Point(0, 0))),
                                     CallFuncN::create(this, &ShopScene::menuMoveDone)));
}

void ShopScene::menuMoveDone(Node*) { m_moving = false; }

void ShopScene::showMenuAfter(Node*) { m_moving = false; }

void ShopScene::createBuyPopup(int itemNo)
{
    if (getChildByTag(kTagPopup)) {
        return;
    }
    m_selectedItem = itemNo;
    std::string name;
    int price = 0;
    std::string detail;
    Util::getItemInfo(itemNo, &name, &price, &detail);

    RefPtr<ModalLayer> layer = Popup::createLayer();
    Sprite* frame = Popup::addFrame(layer, "popupA.png");
    Size size = frame->getContentSize();
    RefPtr<Sprite> icon = ExtrasUi::picture(itemPicture("item_%d.png", itemNo));
    icon->setPosition(size.width / 2, size.height * 0.80f);
    frame->addChild(icon.get());
    RefPtr<Label> title = textLabel(name, "Helvetica-Bold", (name.size() > 8 ? 33 : 50) * m_scale, brown());
    title->setPosition(size.width / 2, size.height * 0.63f);
    frame->addChild(title.get());
    char priceText[32];
    std::snprintf(priceText, sizeof priceText, "%dpt", price);
    RefPtr<Label> cost = textLabel(priceText, "Helvetica-Bold", 40 * m_scale, Color3B(255, 0, 0));
    cost->setPosition(size.width / 2, size.height * 0.53f);
    frame->addChild(cost.get());
    RefPtr<Label> about =
        Label::create(detail, "Helvetica", 25 * m_scale, Size(size.width - 60 * m_scale, 0), TextAlignment::Center);
    about->setColor(brown());
    about->setPosition(size.width / 2, size.height * 0.42f);
    frame->addChild(about.get());
    RefPtr<Label> question = textLabel(tr("要购入吗？"), "Helvetica-Bold", 40 * m_scale, brown());
    question->setPosition(size.width / 2, size.height * 0.29f);
    frame->addChild(question.get());
    RefPtr<Label> message = textLabel("", "Helvetica-Bold", 30 * m_scale, Color3B(255, 0, 0));
    message->setPosition(size.width / 2, size.height * 0.21f);
    frame->addChild(message.get(), 1, kTagMessage);
    RefPtr<MenuItemSprite> yes = Popup::button("popup_button_yes.png", kTagYes, this, &ShopScene::menuBtnCB);
    RefPtr<MenuItemSprite> no = Popup::button("popup_button_no.png", kTagNo, this, &ShopScene::menuBtnCB);
    Popup::addButtons(layer, frame, {yes.get(), no.get()}, Point(size.width / 2, size.height * 0.11f));
    addChild(layer.get(), kPopupDepth, kTagPopup);
    Popup::slideIn(layer);
}

void ShopScene::buySelected()
{
    auto* popup = dynamic_cast<ModalLayer*>(getChildByTag(kTagPopup));
    if (!popup || m_selectedItem == 0) {
        return;
    }
    std::string name;
    int price = 0;
    std::string detail;
    Util::getItemInfo(m_selectedItem, &name, &price, &detail);
    if (Wallet::buy(m_selectedItem, price) != Wallet::Purchase::Bought) {
        // Refused: the popup stays, with the reason, and nothing was written.
        Node* frame = popup->getChildren().empty() ? nullptr : popup->getChildren().front().get();
        if (auto* message = frame ? dynamic_cast<Label*>(frame->getChildByTag(kTagMessage)) : nullptr) {
            message->setString(tr(kNotEnoughPoints));
        }
        return;
    }
    if (auto* points = dynamic_cast<Label*>(getChildByTag(kTagPointLabel))) {
        points->setString(std::to_string(Util::getPoint()));
    }
    slidePopupOut(popup, &ShopScene::removePopupAndBuyResult);
}

// Once a popup starts to leave, its buttons and its touch answer no more.
void ShopScene::slidePopupOut(Node* popup, void (ShopScene::*after)(Node*))
{
    auto* layer = dynamic_cast<ModalLayer*>(popup);
    if (!layer || layer->getTag() != kTagPopup) {
        return;
    }
    layer->setTag(Node::kInvalidTag);
    layer->setTouchCB(nullptr, nullptr);
    for (const auto& child : layer->getChildren()) {
        for (const auto& inner : child->getChildren()) {
            if (auto* menu = dynamic_cast<Menu*>(inner.get())) {
                menu->setEnabled(false);
            }
        }
    }
    RefPtr<ShopScene> keep(this);
    Popup::slideOut(layer, [keep, after] { (keep.get()->*after)(nullptr); });
}

void ShopScene::removePopup(Node*) { }

void ShopScene::removePopupAnimation(Node* node)
{
    m_selectedItem = 0;
    slidePopupOut(node, &ShopScene::removePopup);
}

void ShopScene::removePopupAndBuyResult(Node*) { createBuyItemResult(m_selectedItem); }

void ShopScene::createBuyItemResult(int itemNo)
{
    std::string name;
    int price = 0;
    std::string detail;
    Util::getItemInfo(itemNo, &name, &price, &detail);
    RefPtr<ModalLayer> layer = Popup::createLayer();
    Sprite* frame = Popup::addFrame(layer, "popupF.png");
    Size size = frame->getContentSize();
    RefPtr<Sprite> icon = ExtrasUi::picture(itemPicture("item_%d.png", itemNo));
    RefPtr<Label> text =
        Label::create(trf("%s\n购入了", name.c_str()), "Helvetica-Bold", 34 * m_scale, Size(), TextAlignment::Center);
    text->setColor(brown());
    // Picture and text are centred on the frame as one group.
    float gap = 10 * m_scale;
    float width = icon->getContentSize().width + gap + text->getContentSize().width;
    float left = (size.width - width) / 2;
    icon->setPosition(left + icon->getContentSize().width / 2, size.height / 2);
    text->setPosition(left + icon->getContentSize().width + gap + text->getContentSize().width / 2, size.height / 2);
    frame->addChild(icon.get());
    frame->addChild(text.get());
    layer->setTouchCB(this, &ShopScene::buyItemAfter);
    addChild(layer.get(), kPopupDepth, kTagPopup);
    Popup::slideIn(layer);
}

void ShopScene::buyItemAfter(Node* node)
{
    auto* layer = dynamic_cast<ModalLayer*>(node);
    if (!layer || m_leaving) {
        return;
    }
    m_leaving = true;
    layer->setTouchCB(nullptr, nullptr);
    Popup::slideOut(layer, [] {
        ExtrasUi::stopMusic();
        replaceSceneWith<ShopScene>(SceneTransition::None);
    });
}

void ShopScene::showLifeRemainWarning()
{
    RefPtr<ModalLayer> layer = Popup::createLayer();
    Sprite* frame = Popup::addFrame(layer, "popupF.png");
    Size size = frame->getContentSize();
    RefPtr<Label> text = Label::create(tr("生命还有剩余哟\n(生命变为0后可以购入)"), "Helvetica-Bold", 30 * m_scale,
                                       Size(), TextAlignment::Center);
    text->setColor(brown());
    text->setPosition(size.width / 2, size.height / 2);
    frame->addChild(text.get());
    layer->setTouchCB(this, &ShopScene::removePopupAnimation);
    addChild(layer.get(), kPopupDepth, kTagPopup);
    Popup::slideIn(layer);
}
