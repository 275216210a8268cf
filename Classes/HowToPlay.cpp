// The three-page how-to: a popup whose Next button turns the pages and whose OK button slides it away.
#include "Classes/HowToPlay.h"
#include "Classes/GameColors.h"

#include <string>
#include <utility>

#include "Classes/ModalLayer.h"
#include "Classes/Popup.h"
#include "Classes/PopupLayout.h"
#include "Classes/Translation.h"
#include "Classes/Util.h"
#include "Classes/Widgets.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"

// The page-turning code is the same for both looks; they differ in z order, tags and the first
// page's wording. Values are given in the order of Look's members. The next, last-next and OK tags
// must differ within a look, because pressed() tells the steps apart by them alone. The text is
// only marked here and goes through tr() when the page is built.
const HowToPlay::Look HowToPlay::kOptionsLook = {
    3, 4, 16, 17, 12, 13, 15, 4, trMark("3头同种类的猪\n竖向或横向凑齐后\n会消除哦！")};
const HowToPlay::Look HowToPlay::kPuzzleLook = {
    18, 47, 67, 68, 63, 64, 66, 23, trMark("同种类的猪3头\n竖着或横着凑齐后\n会消除哦！")};

namespace {

const engine::Color3B& kCaptionBrown = GameColors::kCaption;

// Pages 2 and 3 read the same on every screen.
const char* const kLaterPages[] = {trMark("凑齐4头同种类的猪后\n会出现特别的猪哦！"),
                                   trMark("然后交换\n同为特别的猪后试试看吧！")};

// The how-to's own layer: it knows its page and its look, and closes once.
class HowToLayer : public ModalLayer {
public:
    // The look and the callback are stored only once init has succeeded. The layer is still empty
    // then: build() must run before it is shown, as the other methods use the frame and menu it
    // makes.
    static engine::RefPtr<HowToLayer> create(const HowToPlay::Look& look, std::function<void()> onClose)
    {
        engine::RefPtr<HowToLayer> layer = engine::makeRef<HowToLayer>();
        if (!layer->init()) {
            return nullptr;
        }
        layer->m_look = look;
        layer->m_onClose = std::move(onClose);
        return layer;
    }

    // The order matters: the frame comes first because the layout measures it, and the ribbon
    // comes before the text because textTop() needs m_ribbonDrop.
    void build(float scale)
    {
        m_scale = scale;
        m_frame = Popup::addFrame(this, "popupD.png");
        m_frame->setTag(m_look.frameTag);
        PopupLayout layout(m_frame, m_scale);
        engine::Sprite* ribbon =
            layout.add(Widgets::picture("ribbon_howto.png"), engine::Point(layout.fromCentreX(), layout.fromTop(0)), 2);
        // The ribbon is centred on the frame's top edge, so half its height hangs down over the
        // frame.
        m_ribbonDrop = ribbon->getContentSize().height / 2;
        layout.add(Widgets::picture("popup_rule1.png"), layout.centre(), 1, m_look.pictureTag);
        // The fixed width wraps the text inside the frame, while height 0 lets it take as many
        // lines as it needs.
        engine::RefPtr<engine::Label> text = engine::Label::create(
            tr(m_look.firstPage), "Helvetica-Bold", layout.points(30),
            engine::Size(layout.size().width - layout.points(100), 0), engine::TextAlignment::Center);
        text->setColor(kCaptionBrown);
        // Anchored at its top centre, the text grows downwards from textTop(), however many lines
        // a translation takes.
        text->setAnchorPoint(engine::Point(0.5f, 1));
        layout.add(text, engine::Point(layout.fromCentreX(), textTop()), 1, m_look.textTag);
        addButton("popup_button_next.png", m_look.nextTag);
        m_page = 1;
    }

    int page() const { return m_page; }

private:
    void addButton(const std::string& picture, int tag)
    {
        engine::RefPtr<engine::MenuItemSprite> item = Popup::button(picture, tag, nullptr, nullptr);
        // The callback holds a plain pointer to the layer. A counted one would form a ring, layer
        // to menu to item and back, and the layer would never be freed.
        item->setCallback([this](engine::Ref* sender) { pressed(static_cast<engine::Node*>(sender)); });
        PopupLayout layout(m_frame, m_scale);
        // m_menu follows the newest button's menu, which is the one close() has to disable.
        m_menu = layout.button(this, item, engine::Point(layout.fromCentreX(), layout.fromBottom(100)));
    }

    void pressed(engine::Node* button)
    {
        if (m_closing) {
            return;
        }
        if (Util::isSound()) {
            engine::AudioEngine::getInstance()->playEffect("click.mp3");
        }
        // The tag is read once, up front, because the branches below change it or remove the
        // button along with its menu; button must not be used after that removal.
        int tag = button->getTag();
        if (tag == m_look.nextTag) {
            // The same button stays for page 2, and its new tag sends the next press to the branch
            // for page 3.
            button->setTag(m_look.lastNextTag);
            turnTo(2);
        } else if (tag == m_look.lastNextTag) {
            m_menu->removeFromParentAndCleanup(true);
            addButton("popup_button_ok.png", m_look.okTag);
            turnTo(3);
        } else if (tag == m_look.okTag) {
            close();
        }
    }

    void turnTo(int page)
    {
        m_page = page;
        // If the new frame is missing, the old picture stays, while the page number and text still
        // move on.
        if (auto* picture = dynamic_cast<engine::Sprite*>(m_frame->getChildByTag(m_look.pictureTag))) {
            if (engine::SpriteFrame* next = engine::SpriteFrameCache::getInstance()->spriteFrameByName(
                    page == 2 ? "popup_rule2.png" : "popup_rule3.png")) {
                picture->setDisplayFrame(next);
            }
        }
        if (auto* text = dynamic_cast<engine::Label*>(m_frame->getChildByTag(m_look.textTag))) {
            // The array starts with page 2, so page 2 reads index 0 and page 3 index 1; page 1
            // must not be passed in.
            text->setString(tr(kLaterPages[page - 2]));
            text->setPosition(m_frame->getContentSize().width / 2, textTop());
        }
    }

    // The ribbon hangs over the frame's top edge; the text starts under it, or its first line would be hidden.
    float textTop() const { return m_frame->getContentSize().height - m_ribbonDrop - 20 * m_scale; }

    // One press closes: the menu stops answering at once, so a second tap during the slide does nothing.
    void close()
    {
        m_closing = true;
        m_menu->setEnabled(false);
        setTouchCB(nullptr, nullptr);
        // The reference captured below keeps the layer alive until the slide's callback has run,
        // even if its parent lets go of it earlier.
        engine::RefPtr<HowToLayer> keep(this);
        Popup::slideOut(this, Popup::onScreenIn(getParent(), this), [keep] {
            // The callback is moved out before it is called, so it cannot run twice from this
            // layer; an empty one is skipped.
            if (std::function<void()> onClose = std::move(keep->m_onClose)) {
                onClose();
            }
        });
    }

    HowToPlay::Look m_look{};
    std::function<void()> m_onClose;
    // The frame and menu pointers do not own their nodes; the node tree does.
    engine::Sprite* m_frame = nullptr;
    engine::Menu* m_menu = nullptr;
    float m_scale = 1;
    float m_ribbonDrop = 0;
    int m_page = 0;
    bool m_closing = false;
};

} // namespace

engine::Node* HowToPlay::show(engine::Node* parent, std::function<void()> onClose)
{
    return show(parent, std::move(onClose), kOptionsLook);
}

// On a null parent or a failed init the answer is null and onClose is never called. Otherwise it
// runs after the popup has slid out.
engine::Node* HowToPlay::show(engine::Node* parent, std::function<void()> onClose, const Look& look)
{
    if (!parent) {
        return nullptr;
    }
    engine::RefPtr<HowToLayer> layer = HowToLayer::create(look, std::move(onClose));
    if (!layer) {
        return nullptr;
    }
    // With the design width of 320 the scale is 320 / 640 / 1.1, about 0.45, so the gap of 20 in
    // textTop() comes to about 9 points.
    layer->build(engine::Director::getInstance()->getWinSize().width / 640 / 1.1f);
    // The parent may be a background larger than the window: positions are the window's, told in its space.
    Popup::Path path = Popup::onScreenIn(parent, layer);
    // The layer takes its hidden position before it joins the parent, so it does not flash up in
    // place before the slide begins.
    layer->setPosition(path.hidden);
    parent->addChild(layer.get(), look.z, look.layerTag);
    Popup::slideIn(layer, path);
    return layer.get();
}

int HowToPlay::page(const engine::Node* layer)
{
    // The cast yields null both for a null pointer and for some other node, so either reads as
    // page 0; a built how-to answers 1 to 3.
    auto* howTo = dynamic_cast<const HowToLayer*>(layer);
    return howTo ? howTo->page() : 0;
}
