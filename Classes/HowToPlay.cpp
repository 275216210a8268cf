// The three-page how-to: a popup whose Next button turns the pages and whose OK button slides it away.
#include "Classes/HowToPlay.h"
#include "Classes/GameColors.h"

#include <string>
#include <utility>

#include "Classes/ModalLayer.h"
#include "Classes/Popup.h"
#include "Classes/Translation.h"
#include "Classes/Util.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"

using namespace engine;

const HowToPlay::Look HowToPlay::kOptionsLook = {
    3, 4, 16, 17, 12, 13, 15, 4, trMark("3头同种类的猪\n竖向或横向凑齐后\n会消除哦！")};
const HowToPlay::Look HowToPlay::kPuzzleLook = {
    18, 47, 67, 68, 63, 64, 66, 23, trMark("同种类的猪3头\n竖着或横着凑齐后\n会消除哦！")};

namespace {

const Color3B& kCaptionBrown = GameColors::kCaption;

// Pages 2 and 3 read the same on every screen.
const char* const kLaterPages[] = {trMark("凑齐4头同种类的猪后\n会出现特别的猪哦！"),
                                   trMark("然后交换\n同为特别的猪后试试看吧！")};

RefPtr<Sprite> pictureOrBlank(const std::string& name)
{
    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName(name);
    return sprite ? sprite : Sprite::create();
}

// The how-to's own layer: it knows its page and its look, and closes once.
class HowToLayer : public ModalLayer {
public:
    static RefPtr<HowToLayer> create(const HowToPlay::Look& look, std::function<void()> onClose)
    {
        RefPtr<HowToLayer> layer = makeRef<HowToLayer>();
        if (!layer->init()) {
            return nullptr;
        }
        layer->look_ = look;
        layer->onClose_ = std::move(onClose);
        return layer;
    }

    void build(float scale)
    {
        scale_ = scale;
        frame_ = Popup::addFrame(this, "popupD.png");
        frame_->setTag(look_.frameTag);
        Size size = frame_->getContentSize();
        RefPtr<Sprite> ribbon = pictureOrBlank("ribbon_howto.png");
        ribbon->setPosition(size.width / 2, size.height);
        frame_->addChild(ribbon.get(), 2);
        ribbonDrop_ = ribbon->getContentSize().height / 2;
        RefPtr<Sprite> picture = pictureOrBlank("popup_rule1.png");
        picture->setPosition(size.width / 2, size.height / 2);
        frame_->addChild(picture.get(), 1, look_.pictureTag);
        RefPtr<Label> text = Label::create(tr(look_.firstPage), "Helvetica-Bold", 30 * scale_,
                                           Size(size.width - 100 * scale_, 0), TextAlignment::Center);
        text->setColor(kCaptionBrown);
        text->setAnchorPoint(Point(0.5f, 1));
        text->setPosition(size.width / 2, textTop());
        frame_->addChild(text.get(), 1, look_.textTag);
        addButton("popup_button_next.png", look_.nextTag);
        page_ = 1;
    }

    int page() const { return page_; }

private:
    void addButton(const std::string& picture, int tag)
    {
        RefPtr<MenuItemSprite> item = Popup::button(picture, tag, nullptr, nullptr);
        item->setCallback([this](Ref* sender) { pressed(static_cast<Node*>(sender)); });
        RefPtr<Menu> menu = Menu::create(item.get());
        menu->setPosition(Point(frame_->getContentSize().width / 2, 100 * scale_));
        addMenu(menu.get(), frame_);
        menu_ = menu.get();
    }

    void pressed(Node* button)
    {
        if (closing_) {
            return;
        }
        if (Util::isSound()) {
            AudioEngine::getInstance()->playEffect("click.mp3");
        }
        int tag = button->getTag();
        if (tag == look_.nextTag) {
            button->setTag(look_.lastNextTag);
            turnTo(2);
        } else if (tag == look_.lastNextTag) {
            menu_->removeFromParentAndCleanup(true);
            addButton("popup_button_ok.png", look_.okTag);
            turnTo(3);
        } else if (tag == look_.okTag) {
            close();
        }
    }

    void turnTo(int page)
    {
        page_ = page;
        if (auto* picture = dynamic_cast<Sprite*>(frame_->getChildByTag(look_.pictureTag))) {
            if (SpriteFrame* next = SpriteFrameCache::getInstance()->spriteFrameByName(page == 2 ? "popup_rule2.png"
                                                                                                 : "popup_rule3.png")) {
                picture->setDisplayFrame(next);
            }
        }
        if (auto* text = dynamic_cast<Label*>(frame_->getChildByTag(look_.textTag))) {
            text->setString(tr(kLaterPages[page - 2]));
            text->setPosition(frame_->getContentSize().width / 2, textTop());
        }
    }

    // The ribbon hangs over the frame's top edge; the text starts under it, or its first line would be hidden.
    float textTop() const { return frame_->getContentSize().height - ribbonDrop_ - 20 * scale_; }

    // One press closes: the menu stops answering at once, so a second tap during the slide does nothing.
    void close()
    {
        closing_ = true;
        menu_->setEnabled(false);
        setTouchCB(nullptr, nullptr);
        Node* parent = getParent();
        const Size& win = Director::getInstance()->getWinSize();
        Point out = parent->convertToNodeSpace(Point(win.width / 2, win.height + getContentSize().height));
        RefPtr<HowToLayer> keep(this);
        runAction(Sequence::create(EaseBackIn::create(MoveTo::create(Popup::kSlideTime, out)), CallFunc::create([keep] {
                                       std::function<void()> onClose = std::move(keep->onClose_);
                                       keep->removeFromParentAndCleanup(true);
                                       if (onClose) {
                                           onClose();
                                       }
                                   })));
    }

    HowToPlay::Look look_{};
    std::function<void()> onClose_;
    Sprite* frame_ = nullptr;
    Menu* menu_ = nullptr;
    float scale_ = 1;
    float ribbonDrop_ = 0;
    int page_ = 0;
    bool closing_ = false;
};

} // namespace

Node* HowToPlay::show(Node* parent, std::function<void()> onClose)
{
    return show(parent, std::move(onClose), kOptionsLook);
}

Node* HowToPlay::show(Node* parent, std::function<void()> onClose, const Look& look)
{
    if (!parent) {
        return nullptr;
    }
    RefPtr<HowToLayer> layer = HowToLayer::create(look, std::move(onClose));
    if (!layer) {
        return nullptr;
    }
    const Size& win = Director::getInstance()->getWinSize();
    layer->build(win.width / 640 / 1.1f);
    // The parent may be a background larger than the window: positions are the window's, told in its space.
    layer->setPosition(parent->convertToNodeSpace(Point(win.width / 2, win.height + layer->getContentSize().height)));
    parent->addChild(layer.get(), look.z, look.layerTag);
    Point centre = parent->convertToNodeSpace(Point(win.width / 2, win.height / 2));
    layer->runAction(EaseBackOut::create(MoveTo::create(Popup::kSlideTime, centre)));
    return layer.get();
}

int HowToPlay::page(const Node* layer)
{
    auto* howTo = dynamic_cast<const HowToLayer*>(layer);
    return howTo ? howTo->page() : 0;
}
