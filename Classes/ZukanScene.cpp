// The collection book: clear items and special items, six slots a page.
#include "Classes/ZukanScene.h"
#include "Classes/GameColors.h"
#include "Classes/SceneChange.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Classes/ClearItem.h"
#include "Classes/ExtrasUi.h"
#include "Classes/ModalLayer.h"
#include "Classes/Popup.h"
#include "Classes/PopupLayout.h"
#include "Classes/StageInfo.h"
#include "Classes/Translation.h"
#include "Classes/Util.h"
#include "Classes/Widgets.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

namespace {

// Depths are among this layer's direct children: the background goes in at 0, the book at 1 and
// the item box at 9. The blocker raised on leaving is given 100, so a new child that must stay
// under it needs a lower value.
const int kBlockerDepth = 100;
const int kItemBoxDepth = 9;

// Where the page picture draws its six cells and the band under them, as parts of its width and height:
// each slot sits in the middle of its cell, the arrows and the page number in the band.
const float kCellColumnX[2] = {0.261f, 0.739f};
// Heights count upward from the page's bottom edge, so row 0 is the top row. Slot 3 falls in
// column 0, row 1, which puts its middle at 0.261 of the width and 0.517 of the height.
const float kCellRowY[3] = {0.817f, 0.517f, 0.217f};
const float kPageBandY = 0.039f;

engine::Color3B brown() { return GameColors::kCaption; }

// The pattern must hold exactly one int conversion, since nothing checks it against the argument.
// A result longer than 63 characters is cut short rather than overrunning the buffer.
std::string format(const char* pattern, int value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

std::string pageText(int page, int pages)
{
    // Two ints of up to 11 characters, the slash and the terminator need 24 bytes at most, so this
    // text is never cut.
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", page, pages);
    return text;
}

// A tab button: its picture, a little darker while pressed.
engine::RefPtr<engine::MenuItemSprite> tabButton(const char* picture, int tag, ZukanScene* target)
{
    // The pressed state gets a sprite of its own, so tinting it leaves the normal picture at full
    // brightness. 200 of 255 shows the colours at about 78 percent.
    engine::RefPtr<engine::Sprite> pressed = Widgets::picture(picture);
    pressed->setColor(engine::Color3B(200, 200, 200));
    engine::RefPtr<engine::MenuItemSprite> item = engine::MenuItemSprite::create(
        Widgets::picture(picture).get(), pressed.get(), nullptr, target, &ZukanScene::menuBtnCB);
    // The tag is what menuBtnCB switches on, so a button without a known tag would click and do
    // nothing else.
    item->setTag(tag);
    return item;
}

// The item's pictures: a special pig's two faces, a clear item's one picture or a clear pig's two.
std::vector<std::string> itemPictures(const ClearItem& item, int itemNo, bool special)
{
    // Special numbers are padded to two digits: item 3 gives lmt_pig03_1.png and lmt_pig03_2.png.
    // Clear item numbers are not padded.
    if (special)
        return {format("lmt_pig%02d_1.png", itemNo), format("lmt_pig%02d_2.png", itemNo)};
    if (item.getKind() == 1)
        return {format("clearitem_%d.png", itemNo)};
    return {format("clearitem_pig%d_1.png", itemNo), format("clearitem_pig%d_2.png", itemNo)};
}

// Where the item comes from: country, area and (for a clear item) its stage.
std::vector<std::string> itemFacts(const ClearItem& item, int itemNo, bool special)
{
    std::vector<std::string> facts;
    facts.push_back(trf("地域：%s", Util::getCountoryName(item.getWorldNo())));
    facts.push_back(trf("区域：%s", Util::getAreaName(item.getWorldNo(), item.getAreaNo())));
    if (!special) {
        // A special item belongs to an area alone, so the stage is looked up just for clear items.
        // When the lookup finds nothing, the stage line is left out and the panel shows two facts
        // instead of three.
        engine::RefPtr<StageInfo> stage = Util::getStageInfo(item.getWorldNo(), item.getAreaNo(), item.getStageNo());
        if (stage) {
            facts.push_back(trf("关卡：%s", stage->getName().c_str()));
        } else {
            engine::log("no stage %d-%d-%d for clear item %d", item.getWorldNo(), item.getAreaNo(), item.getStageNo(),
                        itemNo);
        }
    }
    return facts;
}

// The pictures side by side, spread evenly across the frame's upper part.
void addItemPictures(const PopupLayout& layout, const std::vector<std::string>& pictures)
{
    float pictureY = layout.atHeight(0.78f);
    // Dividing by one more than the count leaves equal gaps at both edges. In a frame 600 wide,
    // one picture stands at 300 and two stand at 200 and 400.
    float step = layout.size().width / (pictures.size() + 1);
    for (size_t i = 0; i < pictures.size(); i++)
        layout.add(Widgets::picture(pictures[i]), engine::Point(step * (i + 1), pictureY));
}

// A brown text boxed inside the frame's margins, its middle at `fraction` of the frame's height.
void addBoxedText(const PopupLayout& layout, const std::string& text, const char* font, float design, float fraction)
{
    // The 40 design points come off the whole width, which leaves 20 on each side of a centred
    // text.
    float width = layout.size().width - layout.points(40);
    engine::RefPtr<engine::Label> label =
        engine::Label::create(text, font, layout.points(design), engine::Size(width, 0), engine::TextAlignment::Center);
    label->setColor(brown());
    layout.add(label, engine::Point(layout.fromCentreX(), layout.atHeight(fraction)));
}

void addItemTexts(const PopupLayout& layout, const ClearItem& item)
{
    addBoxedText(layout, item.getName(), "Helvetica-Bold", 34, 0.58f);
    addBoxedText(layout, item.getDetail(), "Helvetica", 24, 0.42f);
}

// The facts one under another, 30 points apart, from a quarter of the way up.
void addItemFacts(const PopupLayout& layout, const std::vector<std::string>& facts)
{
    // Heights grow upward, so subtracting moves down the frame: the third fact, if there is one,
    // sits 60 points below the first.
    float y = layout.atHeight(0.26f);
    for (const std::string& fact : facts) {
        layout.label(fact, "Helvetica", 24, brown(), engine::Point(layout.fromCentreX(), y));
        y -= layout.points(30);
    }
}

} // namespace

engine::RefPtr<engine::Scene> ZukanScene::scene() { return sceneWithLayer<ZukanScene>(); }

engine::RefPtr<ZukanScene> ZukanScene::create() { return createLayer<ZukanScene>(); }

// The order matters. The book and its two pages must be attached under their tags before buildPage
// looks them up, and buildPage must have added arrows and label before createList, which finishes
// by updating them.
bool ZukanScene::init()
{
    if (!engine::Layer::init()) {
        return false;
    }
    Util::setShowStoryMap(false);
    setTouchEnabled(true);
    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    // Layout figures are written for a screen 640 wide; a window 960 wide gives a scale of 1.5.
    m_scale = win.width / 640;
    m_pageType = kPageNormal;
    m_normalPage = 1;
    m_specialPage = 1;

    engine::RefPtr<engine::Sprite> background = ExtrasUi::backgroundFile("menu_background.png");
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background.get(), 0, kTagBackground);
    engine::Node* bar = ExtrasUi::addTitleBar(this, 3, tr("图鉴"), 48 * m_scale, 20 * m_scale, kTagReturn, this,
                                              static_cast<engine::SEL_MenuHandler>(&ZukanScene::menuBtnCB));

    // The book fills the room under the title bar, its tab standing on its top edge.
    float room = win.height - bar->getContentSize().height;
    engine::RefPtr<engine::Sprite> book = Widgets::picture("zukan.png");
    engine::Size bookSize = book->getContentSize();
    // The book is centred in the room unless that would bring its top nearer than 20 points to the
    // title bar. At scale 1 with room 900, a book 800 high sits at 450, while one 880 high is
    // lowered to 440, putting its top at 880.
    book->setPosition(win.width / 2, std::min(room / 2, room - bookSize.height / 2 - 20 * m_scale));
    addChild(book.get(), 1, kTagBook);
    engine::RefPtr<engine::Sprite> normal = Widgets::picture("zukan_normal_page.png");
    normal->setPosition(bookSize.width / 2, bookSize.height / 2);
    book->addChild(normal.get(), 3, kTagNormalPage);
    engine::RefPtr<engine::Sprite> special = Widgets::picture("zukan_special_page.png");
    special->setPosition(bookSize.width / 2, bookSize.height / 2);
    // Both pages lie on the same spot in the book. The starting visibility and the depths 3 and 2
    // match what showTab sets for the normal tab, so the two places must change together.
    special->setVisible(false);
    book->addChild(special.get(), 2, kTagSpecialPage);

    engine::RefPtr<engine::MenuItemSprite> normalTab = tabButton("zukan_normal_btn.png", kTagNormalTab, this);
    engine::RefPtr<engine::MenuItemSprite> specialTab = tabButton("zukan_special_btn.png", kTagSpecialTab, this);
    // The two tab buttons share one position and the one on view leads to the other page, so the
    // open page's own button is hidden.
    normalTab->setVisible(false);
    engine::RefPtr<engine::Menu> tabs = engine::Menu::create(normalTab.get(), specialTab.get());
    float tabX = bookSize.width - specialTab->getContentSize().width / 2 - 20 * m_scale;
    normalTab->setPosition(engine::Point(0, 0));
    specialTab->setPosition(engine::Point(0, 0));
    tabs->setPosition(engine::Point(tabX, bookSize.height));
    book->addChild(tabs.get(), 4, kTagTabMenu);

    // Both tabs are built and filled now, so switching between them later just changes what is
    // visible.
    buildPage(kPageNormal);
    buildPage(kPageSpecial);
    createList(1, kPageNormal);
    createList(1, kPageSpecial);
    ExtrasUi::playMusic("menu.mp3");
    return true;
}

// Looks the page up by tag on each call instead of keeping a pointer. The result is null while the
// book is not attached.
engine::Node* ZukanScene::page(kPageType type) const
{
    engine::Node* book = getChildByTag(kTagBook);
    return book ? book->getChildByTag(type == kPageNormal ? kTagNormalPage : kTagSpecialPage) : nullptr;
}

// The arrows and the page label of one tab's page; the slots come from createList.
void ZukanScene::buildPage(kPageType type)
{
    // Used without a null check, so this may run only after init has hung both pages in the book.
    engine::Node* sheet = page(type);
    engine::Size size = sheet->getContentSize();
    bool normal = type == kPageNormal;
    auto handler = static_cast<engine::SEL_MenuHandler>(&ZukanScene::menuBtnCB);
    // Each tab's arrows carry their own tags, which lets menuBtnCB turn the right tab without
    // asking which one is open.
    engine::RefPtr<engine::MenuItemSprite> back =
        ExtrasUi::button("arrow_left.png", normal ? kTagNormalBack : kTagSpecialBack, this, handler, "_select");
    engine::RefPtr<engine::MenuItemSprite> forward =
        ExtrasUi::button("arrow_right.png", normal ? kTagNormalForward : kTagSpecialForward, this, handler, "_select");
    back->setScale(0.5f);
    forward->setScale(0.5f);
    float y = size.height * kPageBandY;
    back->setPosition(engine::Point(size.width * 0.18f, y));
    forward->setPosition(engine::Point(size.width * 0.82f, y));
    engine::RefPtr<engine::Menu> arrows = engine::Menu::create(back.get(), forward.get());
    arrows->setPosition(engine::Point(0, 0));
    sheet->addChild(arrows.get(), 2, normal ? kTagNormalArrows : kTagSpecialArrows);
    engine::RefPtr<engine::Label> label =
        engine::Label::create(pageText(1, normal ? kNormalPages : kSpecialPages), "Helvetica-Bold", 30 * m_scale);
    label->setColor(brown());
    label->setPosition(size.width / 2, y);
    sheet->addChild(label.get(), 2, normal ? kTagNormalLabel : kTagSpecialLabel);
}

// Rebuilds the slots from scratch on each call. The page number passed in picks the items, but
// updateArrows reads the page from the members, so a caller must store the new number first, as
// turn does.
void ZukanScene::createList(int pageNo, kPageType type)
{
    engine::Node* sheet = page(type);
    if (!sheet) {
        return;
    }
    bool normal = type == kPageNormal;
    int base = normal ? kTagNormalSlot : kTagSpecialSlot;
    int count = normal ? kNormalItems : kSpecialItems;
    engine::Size size = sheet->getContentSize();
    for (int s = 1; s <= kSlots; s++) {
        // The old picture goes before any of the skips below; otherwise a short last page would
        // keep pictures from the page turned away from.
        if (engine::Node* old = sheet->getChildByTag(base + s)) {
            old->removeFromParentAndCleanup(true);
        }
        // Zero marks the slot as empty for tapAt and stays in place if the item number is past the
        // end or missing from the catalogue.
        m_slotItem[type][s - 1] = 0;
        m_slotOwned[type][s - 1] = false;
        // Item numbers start at 1 and run on across pages. Normal page 7 covers 37 to 42, and as
        // there are 41 items its sixth slot stays empty; special page 3 starts at 13 and fills two
        // slots.
        int itemNo = (pageNo - 1) * kSlots + s;
        if (itemNo > count) {
            continue;
        }
        engine::RefPtr<ClearItem> item;
        std::string pictureName;
        bool owned = false;
        if (normal) {
            item = Util::getClearItemInfoByItemNo(itemNo);
            if (item) {
                // A clear item that is not of kind 1 has two faces, and the slot shows the second,
                // as it does for special items.
                pictureName =
                    item->getKind() == 1 ? format("clearitem_%d.png", itemNo) : format("clearitem_pig%d_2.png", itemNo);
                engine::log("item =>No.%d[%s]", itemNo, item->getName().c_str());
                engine::log("item image file [%s]", pictureName.c_str());
                // Ownership of a clear item is recorded by its stage, that of a special item by
                // its area, not by item number.
                owned = Util::isUserClearItem(item->getWorldNo(), item->getAreaNo(), item->getStageNo());
            }
        } else {
            item = Util::getSpecialItemInfoByItemNo(itemNo);
            if (item) {
                engine::log("get sp item info for area:%d", item->getAreaNo());
                pictureName = format("lmt_pig%02d_2.png", itemNo);
                owned = Util::isUserSPItem(item->getWorldNo(), item->getAreaNo());
            }
        }
        if (!item) {
            // A catalogue without this row leaves its slot empty rather than the page broken.
            engine::log("no %s item %d in the catalogue; slot left empty", normal ? "clear" : "special", itemNo);
            continue;
        }
        engine::RefPtr<engine::Sprite> slot = Widgets::picture(pictureName);
        // Slots run left to right, then down: slot 4 gives column 1, row 1, the right cell of the
        // middle row.
        int column = (s - 1) % 2;
        int row = (s - 1) / 2;
        slot->setPosition(size.width * kCellColumnX[column], size.height * kCellRowY[row]);
        if (owned) {
            slot->setOpacity(255);
            slot->setColor(engine::Color3B(255, 255, 255));
        } else {
            // An item not yet owned appears as a faint silhouette: black tint removes the
            // picture's colours and 70 of 255 leaves it about 27 percent opaque.
            slot->setOpacity(70);
            slot->setColor(engine::Color3B(0, 0, 0));
        }
        // This tag is how the next createList finds the picture to remove and how tapAt finds it
        // to test a touch.
        sheet->addChild(slot.get(), 1, base + s);
        m_slotItem[type][s - 1] = itemNo;
        m_slotOwned[type][s - 1] = owned;
    }
    updateArrows(type);
}

// Brings arrows and label in line with the stored page number. Hiding an arrow stops just that
// button; swipes and the wheel are held within the limits by turn.
void ZukanScene::updateArrows(kPageType type)
{
    engine::Node* sheet = page(type);
    bool normal = type == kPageNormal;
    engine::Node* arrows = sheet ? sheet->getChildByTag(normal ? kTagNormalArrows : kTagSpecialArrows) : nullptr;
    if (!arrows) {
        return;
    }
    int current = normal ? m_normalPage : m_specialPage;
    int last = normal ? kNormalPages : kSpecialPages;
    if (engine::Node* back = arrows->getChildByTag(normal ? kTagNormalBack : kTagSpecialBack)) {
        back->setVisible(current != 1);
    }
    if (engine::Node* forward = arrows->getChildByTag(normal ? kTagNormalForward : kTagSpecialForward)) {
        forward->setVisible(current < last);
    }
    if (auto* label = dynamic_cast<engine::Label*>(sheet->getChildByTag(normal ? kTagNormalLabel : kTagSpecialLabel))) {
        label->setString(pageText(current, last));
    }
}

void ZukanScene::menuBtnCB(engine::Ref* sender)
{
    auto* node = dynamic_cast<engine::Node*>(sender);
    // Buttons are ignored while the detail panel is open or the scene is being left, and no click
    // is heard then.
    if (!node || m_leaving || getChildByTag(kTagItemBox)) {
        return;
    }
    ExtrasUi::playClick();
    switch (node->getTag()) {
    case kTagReturn:
        // Set before anything else, so a second press or a touch during the change of scene cannot
        // start another return or open a panel.
        m_leaving = true;
        ExtrasUi::blockInput(this, kBlockerDepth);
        ExtrasUi::stopMusic();
        ExtrasUi::returnToMap();
        break;
    case kTagNormalTab:
        engine::log("normal btn");
        showTab(kPageNormal);
        break;
    case kTagSpecialTab:
        engine::log("special btn");
        showTab(kPageSpecial);
        break;
    case kTagNormalBack:
        // The tab comes from the arrow pressed, not from m_pageType.
        turn(kPageNormal, -1);
        break;
    case kTagNormalForward:
        turn(kPageNormal, 1);
        break;
    case kTagSpecialBack:
        turn(kPageSpecial, -1);
        break;
    case kTagSpecialForward:
        turn(kPageSpecial, 1);
        break;
    default:
        break;
    }
}

// Nothing is refilled here: each page keeps its slots and its own page number, so coming back to a
// tab shows the page it was left on.
void ZukanScene::showTab(kPageType type)
{
    m_pageType = type;
    engine::Node* normal = page(kPageNormal);
    engine::Node* special = page(kPageSpecial);
    engine::Node* front = type == kPageNormal ? normal : special;
    engine::Node* behind = type == kPageNormal ? special : normal;
    front->setZOrder(3);
    front->setVisible(true);
    behind->setZOrder(2);
    behind->setVisible(false);
    engine::Node* tabs = getChildByTag(kTagBook)->getChildByTag(kTagTabMenu);
    // The tab on view is the one for the page that is not open, so it works as a switch.
    tabs->getChildByTag(kTagNormalTab)->setVisible(type != kPageNormal);
    tabs->getChildByTag(kTagSpecialTab)->setVisible(type == kPageNormal);
}

void ZukanScene::turn(kPageType type, int step)
{
    // A reference, so the assignment below changes the member itself and each tab keeps its own
    // place.
    int& current = type == kPageNormal ? m_normalPage : m_specialPage;
    int last = type == kPageNormal ? kNormalPages : kSpecialPages;
    int next = current + step;
    // Past either end nothing happens, not even the page sound; there is no wrapping from last to
    // first.
    if (next < 1 || next > last) {
        return;
    }
    ExtrasUi::playEffect("pageturn.mp3");
    // Stored before createList, whose updateArrows would otherwise show the previous page number
    // and arrows.
    current = next;
    createList(current, type);
}

bool ZukanScene::onTouchBegan(engine::Touch* touch)
{
    if (getChildByTag(kTagItemBox) || m_leaving) {
        return false;
    }
    // Kept for onTouchEnded, which measures the whole move from here. Refusing the touch above
    // leaves this point unchanged.
    m_touchStart = touch->getLocation();
    return true;
}

void ZukanScene::onTouchEnded(engine::Touch* touch)
{
    // Checked again because a panel may have opened or the scene begun to leave between the start
    // and end of the touch.
    if (getChildByTag(kTagItemBox) || m_leaving) {
        return;
    }
    engine::Point end = touch->getLocation();
    // The distance is measured in a straight line, while the direction below comes from x alone.
    // From (300, 400) to (240, 380) is about 63, over the limit of 50 and leftward, so the next
    // page opens.
    float d = std::hypot(end.x - m_touchStart.x, end.y - m_touchStart.y);
    if (d < kSwipeDistance) {
        tapAt(end);
        return;
    }
    if (end.x <= m_touchStart.x) {
        engine::log("Swipe Left!!");
        turn(m_pageType, 1);
    } else {
        engine::log("Swipe Right!!");
        turn(m_pageType, -1);
    }
}

bool ZukanScene::wheelScrolled(float steps)
{
    // Just the sign of steps counts, so a large scroll in one call still turns a single page.
    if (!getChildByTag(kTagItemBox) && !m_leaving && steps != 0) {
        turn(m_pageType, steps < 0 ? 1 : -1);
    }
    // Reported as handled even when no page was turned.
    return true;
}

void ZukanScene::tapAt(const engine::Point& point)
{
    engine::Node* sheet = page(m_pageType);
    int base = m_pageType == kPageNormal ? kTagNormalSlot : kTagSpecialSlot;
    // Slot boxes are expressed in the page's space, so the touch must be converted before it is
    // compared with them.
    engine::Point local = sheet->convertToNodeSpace(point);
    for (int s = 1; s <= kSlots; s++) {
        engine::Node* slot = sheet->getChildByTag(base + s);
        int itemNo = m_slotItem[m_pageType][s - 1];
        // The first slot holding the point wins. An item not owned passes this test too;
        // showItemBox is what turns it away.
        if (slot && itemNo > 0 && slot->getBoundingBox().containsPoint(local)) {
            showItemBox(itemNo, m_pageType == kPageSpecial);
            return;
        }
    }
}

void ZukanScene::showItemBox(int itemNo, bool special)
{
    // A second panel under the same tag would confuse the lookups that tell whether one is open.
    if (getChildByTag(kTagItemBox)) {
        return;
    }
    engine::RefPtr<ClearItem> item =
        special ? Util::getSpecialItemInfoByItemNo(itemNo) : Util::getClearItemInfoByItemNo(itemNo);
    if (!item) {
        engine::log("no %s item %d in the catalogue", special ? "special" : "clear", itemNo);
        return;
    }
    // Ownership is asked for afresh, so the answer does not depend on when the slots were last
    // filled.
    bool owned = special ? Util::isUserSPItem(item->getWorldNo(), item->getAreaNo())
                         : Util::isUserClearItem(item->getWorldNo(), item->getAreaNo(), item->getStageNo());
    if (!owned) {
        return;
    }
    engine::RefPtr<ModalLayer> layer = Popup::createLayer();
    // The layout measures the frame just added, so all the contents below are placed relative to
    // that frame and scaled like the rest of the book.
    PopupLayout layout(Popup::addFrame(layer, "popupE.png"), m_scale);
    addItemPictures(layout, itemPictures(*item, itemNo, special));
    addItemTexts(layout, *item);
    addItemFacts(layout, itemFacts(*item, itemNo, special));
    layer->setTouchCB(this, &ZukanScene::popupGone);
    // From here on, finding this tag is what makes the buttons, touches and wheel of the book
    // stand still.
    addChild(layer.get(), kItemBoxDepth, kTagItemBox);
    Popup::slideIn(layer);
}

void ZukanScene::popupGone(engine::Node* node)
{
    auto* layer = dynamic_cast<ModalLayer*>(node);
    if (!layer) {
        return;
    }
    // Cleared first, so another touch on the closing panel cannot start a second slide-out.
    layer->setTouchCB(nullptr, nullptr);
    // The callback holds a counted reference, so this scene stays alive until the slide-out is
    // done with it, even if it is replaced meanwhile. A bare pointer could be left dangling.
    engine::RefPtr<ZukanScene> keep(this);
    Popup::slideOut(layer, [keep] { keep->removePopup(nullptr); });
}

void ZukanScene::removePopup(engine::Node*) { }
