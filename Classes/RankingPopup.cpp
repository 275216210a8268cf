// The ranking popup: frame, own entry, scrolled list, close and my-50 / top-100 buttons, and their requests.
#include "Classes/RankingPopup.h"
#include "Classes/GameColors.h"

#include <cstdio>

#include "Classes/AppPlatform.h"
#include "Classes/ModalLayer.h"
#include "Classes/Popup.h"
#include "Classes/PopupLayout.h"
#include "Classes/RankingInfo.h"
#include "Classes/ServerReply.h"
#include "Classes/ServerRequest.h"
#include "Classes/StageInfo.h"
#include "Classes/Translation.h"
#include "Classes/Util.h"
#include "Classes/Widgets.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/HttpResponse.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"

namespace {

// Bound as references, so both names stand for the shared GameColors constants and hold no copy
// that could drift from them.
const engine::Color3B& kBrown = GameColors::kCaption;
const engine::Color3B& kRed = GameColors::kWarning;
// Served before the popup's own buttons: nothing on the popup reacts while a list is on its way.
constexpr int kBlockerPriority = ModalLayer::kMenuTouchPriority - 1;
// Most own-entry lines shown (the server sends one).
constexpr size_t kMaxOwnLines = 3;

// Answers 0 when no number is stored. showRanking and showRows both treat only a positive value as
// a known player.
int storedUno() { return engine::UserDefault::getInstance()->getIntegerForKey("uno", 0); }

// The stage the popup asks about, or null when "stage_no" is missing, zero or negative, or when no
// stage with a positive number is found. Callers need only the null check.
engine::RefPtr<StageInfo> chosenStage()
{
    int no = engine::UserDefault::getInstance()->getIntegerForKey("stage_no", 0);
    if (no <= 0)
        return nullptr;
    engine::RefPtr<StageInfo> stage = Util::getStageInfo(no);
    return stage && stage->getNo() > 0 ? stage : nullptr;
}

// Wraps Widgets::label and sets the anchor, centred unless told otherwise. The headings pass a top
// anchor, while showRows leaves the default and anchors each label again once its column is known.
engine::RefPtr<engine::Label> label(const std::string& text, const char* font, float size, const engine::Color3B& color,
                                    const engine::Point& anchor = engine::Point(0.5f, 0.5f))
{
    engine::RefPtr<engine::Label> made = Widgets::label(text, font, size, color);
    made->setAnchorPoint(anchor);
    return made;
}

// Lives from create through showRanking to close. Each request and the slide-in hold a counted
// reference to the layer, so a late callback finds a live object, and m_closed tells that callback
// to leave the screen alone.
class RankingPopupLayer : public ModalLayer {
public:
    // Tags, callback and scale must be set before build, which reads the tags and the scale while
    // it places the buttons. Answers null when init fails, and then nothing has been built.
    static engine::RefPtr<RankingPopupLayer> create(const RankingPopup::Tags& tags, std::function<void()> onClose)
    {
        engine::RefPtr<RankingPopupLayer> layer(new RankingPopupLayer());
        if (!layer->init())
            return nullptr;
        layer->m_tags = tags;
        layer->m_onClose = std::move(onClose);
        // Layout is in units of a 640 wide screen. A 1280 wide window with shrink 1 gives 2; a 640
        // wide one with the puzzle's 1.1 gives about 0.91.
        layer->m_scale = engine::Director::getInstance()->getWinSize().width / 640.0f / tags.shrink;
        layer->build();
        return layer;
    }

    // Slides in; the top 100 is asked once it has arrived, the own entry at once.
    void showRanking()
    {
        // Passed to the server as the start of the top list. It stays 0 throughout this class, so
        // each top request starts at the same place.
        m_from = 0;
        setPosition(Popup::aboveScreen(m_frame));
        // The closure's reference keeps the layer alive until the slide has ended, whatever its
        // parent does meanwhile.
        engine::RefPtr<RankingPopupLayer> keep(this);
        Popup::slideIn(this, [keep] { keep->showRankingPopupAfter(keep); });
        engine::RefPtr<StageInfo> stage = chosenStage();
        if (stage && storedUno() > 0)
            get_user_ranking(stage->getWorldNo(), stage->getAreaNo(), stage->getStageNo());
    }

    // Runs at the end of the slide-in. The node argument is unused; the check keeps a popup closed
    // on the way in from sending a request.
    void showRankingPopupAfter(engine::Node*)
    {
        if (!m_closed)
            get_ranking(false);
    }

    // Requests one list for the chosen stage: the entries around the player when my50 is set,
    // otherwise the top ones from m_from. Without a stage it returns before blocking, so no
    // blocker is left waiting for a reply that cannot come.
    void get_ranking(bool my50)
    {
        engine::RefPtr<StageInfo> stage = chosenStage();
        if (!stage || m_closed)
            return;
        ServerRequest::Fields fields = my50
            ? ServerRequest::rankingAround(stage->getWorldNo(), stage->getAreaNo(), stage->getStageNo(), storedUno())
            : ServerRequest::rankingTop(stage->getWorldNo(), stage->getAreaNo(), stage->getStageNo(), m_from);
        // Blocks before sending, so the unblocking in get_rankingCB can only come after it.
        block(true);
        engine::RefPtr<RankingPopupLayer> keep(this);
        ServerRequest::send(ServerRequest::kGetRanking, fields, ServerRequest::kTagGetRanking, this,
                            [keep](engine::HttpClient* client, engine::HttpResponse* response) {
                                keep->get_rankingCB(client, response);
                            });
    }

    // Ends the wait begun by get_ranking and fills the list with exactly one of three things: the
    // transport failure text, the maintenance text or the rows.
    void get_rankingCB(engine::HttpClient*, engine::HttpResponse* response)
    {
        std::string body = ServerRequest::logResponse(response);
        // Comes ahead of every early return, so a failed reply also gives the touches back. After
        // close it changes nothing, because close has already unblocked.
        block(false);
        if (m_closed)
            return;
        if (!ServerRequest::succeeded(response)) {
            RankingPopup::showMessage(m_scroll, tr(RankingPopup::kTransportFailed), m_scale);
        } else if (ServerReply::isMaintenance(body)) {
            RankingPopup::showMessage(m_scroll, tr(RankingPopup::kMaintenance), m_scale);
        } else {
            // The braces fill only scale, score format and font size; the column positions keep
            // the ListStyle defaults.
            RankingPopup::showRows(m_scroll, RankingInfo::fromReply(body), {m_scale, trMark("%7d】"), 25}, storedUno());
        }
    }

    // Sends the same request type and tag as the list, so only the callback tells the two replies
    // apart. It does not block: the buttons stay usable while the own entry is loading.
    void get_user_ranking(int world, int area, int stage)
    {
        engine::RefPtr<RankingPopupLayer> keep(this);
        ServerRequest::send(ServerRequest::kGetRanking, ServerRequest::rankingOwn(world, area, stage, storedUno()),
                            ServerRequest::kTagGetRanking, this,
                            [keep](engine::HttpClient* client, engine::HttpResponse* response) {
                                keep->get_user_rankingCB(client, response);
                            });
    }

    // Dropped when the popup has closed meanwhile: the answer belongs to a popup nobody sees.
    void get_user_rankingCB(engine::HttpClient*, engine::HttpResponse* response)
    {
        std::string body = ServerRequest::logResponse(response);
        if (m_closed || !ServerRequest::succeeded(response) || ServerReply::isMaintenance(body))
            return;
        std::string text;
        size_t lines = 0;
        for (const auto& row : RankingInfo::fromReply(body)) {
            // The counter is compared before it is raised: rows one to three see 0, 1 and 2 and
            // pass, and a fourth sees 3 and ends the loop.
            if (lines++ == kMaxOwnLines)
                break;
            // The break goes in only between entries, so a single entry stays on one line.
            if (!text.empty())
                text += "\n";
            text += RankingPopup::ownEntryLine(*row);
        }
        // Replaces the whole text; a reply without rows leaves the label empty.
        m_ownEntry->setString(text);
    }

    // Serves the close button and both toggle buttons. Once the popup is closing, a tap gives
    // neither sound nor action.
    void menuBtnCB(engine::Ref* sender)
    {
        if (m_closed)
            return;
        if (Util::isSound())
            engine::AudioEngine::getInstance()->playEffect("click.mp3");
        // Read before the branches, because showToggle takes the tapped button out of the menu.
        int tag = static_cast<engine::Node*>(sender)->getTag();
        if (tag == m_tags.close) {
            close();
        } else if (tag == m_tags.my50) {
            // The button always offers the other list: after a tap on my-50 the top-100 button
            // takes its place, and the other way round.
            showToggle(false);
            get_ranking(true);
        } else if (tag == m_tags.top100) {
            showToggle(true);
            get_ranking(false);
        }
    }

private:
    // The order matters: addCloseButton looks up the title made by addHeadings, and showToggle
    // needs the menu that addCloseButton creates.
    void build()
    {
        m_frame = Popup::addFrame(this, "popupD.png");
        m_frame->setTag(RankingPopup::kTagFrame);
        PopupLayout layout(m_frame, m_scale);
        addHeadings(layout);
        addList(layout);
        addCloseButton(layout);
        showToggle(true);
    }

    // The player's nickname over their own entry, at the frame's top.
    void addHeadings(const PopupLayout& layout)
    {
        // Anchored at the top centre, so a position fixes the text's upper edge and further
        // own-entry lines grow downwards.
        const engine::Point top(0.5f, 1);
        std::string name = engine::UserDefault::getInstance()->getStringForKey("name", "");
        layout.add(label(trf("%s顺位", ServerReply::displayText(name, ServerReply::kMaxNameChars, false).c_str()),
                         "Helvetica", layout.points(35), kBrown, top),
                   engine::Point(layout.fromCentreX(), layout.fromTop(20)), 1, RankingPopup::kTagTitle);
        // Starts empty and is filled by get_user_rankingCB when the reply arrives.
        m_ownEntry = layout.add(label("", "Helvetica-Bold", layout.points(40), kRed, top),
                                engine::Point(layout.fromCentreX(), layout.fromTop(62)), 1, RankingPopup::kTagOwnEntry);
    }

    // The scrolled list between the headings and the toggle's band, under a separator.
    void addList(const PopupLayout& layout)
    {
        const float s = m_scale;
        const engine::Size& size = layout.size();
        // Works out to 140 scaled units below the frame's top. With scale 1, a frame 800 high and
        // a band of 100, the list top is 660, the separator stands at 670 and the view reaches
        // from 100 up to 660.
        const float listTop = 40 * s + (size.height - 180 * s);
        if (engine::RefPtr<engine::Sprite> line = engine::Sprite::createWithSpriteFrameName("line2.png"))
            layout.add(line, engine::Point(layout.fromCentreX(), listTop + 10 * s));

        // Only a placeholder container; showRows and showMessage each put in a new one.
        engine::RefPtr<engine::Layer> content = engine::Layer::create();
        float listBottom = RankingPopup::toggleBand(s);
        engine::RefPtr<engine::ScrollView> view =
            engine::ScrollView::create(engine::Size(size.width, size.height - 140 * s - listBottom), content);
        view->setDirection(engine::ScrollView::Direction::Vertical);
        view->setTouchPriority(ModalLayer::kMenuTouchPriority);
        m_scroll = layout.add(view, engine::Point(0, listBottom), 1, RankingPopup::kTagScroll);
    }

    // Close on the top right corner; the toggle joins its menu later.
    void addCloseButton(const PopupLayout& layout)
    {
        const float s = m_scale;
        const engine::Size& size = layout.size();
        engine::RefPtr<engine::MenuItemSprite> close =
            Popup::button("close_btn.png", m_tags.close, this,
                          static_cast<engine::SEL_MenuHandler>(&RankingPopupLayer::menuBtnCB), "_select");
        // Half the button's width plus 20 scaled units from the right edge, since the position
        // names the button's centre.
        close->setPosition(size.width - close->getContentSize().width / 2 - 20 * s,
                           layout.belowTop(close->getContentSize().height, 20));
        // A long nickname would run under the close button: the centred title keeps clear of it on both sides.
        RankingPopup::fitWidth(m_frame->getChildByTag(RankingPopup::kTagTitle),
                               size.width - 2 * (close->getContentSize().width + 30 * s));
        // Placed at the origin, so its buttons are positioned in frame coordinates. Kept in m_menu
        // because showToggle swaps the second button inside it.
        m_menu = layout.button(this, close, engine::Point(0, 0));
        m_menu->setTag(m_tags.menu);
    }

    // Shows the my-50 button (or the top-100 one) at the frame's bottom right corner.
    void showToggle(bool my50)
    {
        // Removes both tags, so the caller need not know which button is showing. On the first
        // call, from build, neither is there yet.
        m_menu->removeChildByTag(m_tags.my50);
        m_menu->removeChildByTag(m_tags.top100);
        engine::RefPtr<engine::MenuItemSprite> toggle =
            Popup::button(my50 ? "rank_my50.png" : "rank_top100.png", my50 ? m_tags.my50 : m_tags.top100, this,
                          static_cast<engine::SEL_MenuHandler>(&RankingPopupLayer::menuBtnCB), "_select");
        toggle->setPosition(RankingPopup::togglePosition(m_frame->getContentSize(), toggle->getContentSize(),
                                                         RankingPopup::toggleBand(m_scale), 20 * m_scale));
        m_menu->addChild(toggle);
    }

    // While a list is on its way: the activity indicator and a layer that takes every touch, the popup's too.
    void block(bool on)
    {
        // Makes repeated calls harmless and keeps each indicator call paired with one blocker: a
        // second block(true) would otherwise stack another layer under the same tag.
        if (on == m_blocked)
            return;
        m_blocked = on;
        if (on) {
            AppPlatform::showIndicator();
            engine::RefPtr<ModalLayer> blocker = ModalLayer::create();
            blocker->setTouchPriority(kBlockerPriority);
            blocker->setPosition(getContentSize().width / 2, getContentSize().height / 2);
            // The tag is the only handle kept on the blocker; block(false) finds it again by that
            // tag.
            addChild(blocker, 100, RankingPopup::kTagBlocker);
        } else {
            AppPlatform::hideIndicator();
            removeChildByTag(RankingPopup::kTagBlocker);
        }
    }

    // Raises m_closed first, so replies and taps from here on are ignored, then lifts the blocker
    // and slides the popup out. The caller's callback runs only after the slide.
    void close()
    {
        m_closed = true;
        m_menu->setEnabled(false);
        block(false);
        // block(false) hides the indicator only if this layer was blocked; this call hides it in
        // either case.
        AppPlatform::hideIndicator();
        // Moved into a local that the closure copies, so the callback no longer depends on the
        // layer's member. m_onClose must not be called after this.
        std::function<void()> onClose = std::move(m_onClose);
        stopAllActions(); // closed while still sliding in: the list is never asked
        Popup::slideOut(this, [onClose] {
            // Calling an empty std::function throws, and a caller may pass none.
            if (onClose)
                onClose();
        });
    }

    RankingPopup::Tags m_tags{};
    std::function<void()> m_onClose;
    float m_scale = 1;
    int m_from = 0;
    // Set by close and never reset: a closed popup is not shown again, and a new one is built
    // instead.
    bool m_closed = false;
    bool m_blocked = false;
    // These four plain pointers are set during build and do not own their nodes, which live in the
    // popup's node tree.
    engine::Sprite* m_frame = nullptr;
    engine::Label* m_ownEntry = nullptr;
    engine::ScrollView* m_scroll = nullptr;
    engine::Menu* m_menu = nullptr;
};

} // namespace

// The layer joins its parent before showRanking starts the slide. Without a parent nothing is
// built and onClose is not kept.
engine::Node* RankingPopup::show(engine::Node* parent, const Tags& tags, std::function<void()> onClose)
{
    if (!parent)
        return nullptr;
    engine::RefPtr<RankingPopupLayer> layer = RankingPopupLayer::create(tags, std::move(onClose));
    if (!layer)
        return nullptr;
    parent->addChild(layer, 100);
    layer->showRanking();
    // The local reference ends here and the parent's keeps the layer alive, so the caller gets a
    // pointer it does not own.
    return layer.get();
}

// Works in two passes. The first makes the labels and adds up how far each row lies below the top;
// the second places them, since positions count from the bottom and need the final height.
void RankingPopup::showRows(engine::ScrollView* view, const std::vector<engine::RefPtr<RankingInfo>>& rows,
                            const ListStyle& style, int myUno)
{
    // An empty list is an answer too: a blank frame would look like one still on its way.
    if (rows.empty()) {
        showMessage(view, tr(kNoRecords), style.scale);
        return;
    }
    const float s = style.scale;
    engine::RefPtr<engine::Layer> content = engine::Layer::create();
    std::vector<std::pair<float, std::vector<engine::RefPtr<engine::Label>>>> laidOut;
    // The distance from the content's top to the first row's lower edge. With scale 1 and labels
    // 30 high the rows lie 50, 85 and 120 below the top, and the sum ends at 155.
    float height = 50 * s;
    for (const auto& row : rows) {
        // The test for a positive number keeps a player without one from matching an entry whose
        // number is 0.
        const engine::Color3B& color = myUno > 0 && row->getUno() == myUno ? kRed : kBrown;
        std::string rank = trf("%d位", row->getRank());
        std::string score = Translation::format(tr(style.scoreFormat), row->getScore());
        engine::RefPtr<engine::Label> rankLabel = label(rank, "Helvetica", style.fontSize * s, color);
        engine::RefPtr<engine::Label> bracket = label(tr("【"), "Helvetica", style.fontSize * s, color);
        engine::RefPtr<engine::Label> scoreLabel = label(score, "Helvetica", style.fontSize * s, color);
        engine::RefPtr<engine::Label> name = label(row->getName(), "Helvetica", style.fontSize * s, color);
        // The order must match xs, anchorsX and widths below, which are read with the same index.
        laidOut.push_back({height, {rankLabel, bracket, scoreLabel, name}});
        height += name->getContentSize().height + 5 * s;
    }
    const engine::Size viewSize = view->getViewSize();
    // Never lower than the view, so a short list still starts at the top instead of sinking to the
    // bottom.
    const float contentHeight = std::max(viewSize.height, height);
    // Rank, bracket, score and name: where each stands (the score right-aligned in its 160 wide box) and the widest
    // it may be, so a long rank stays off the bracket and a long name inside the list.
    const float xs[] = {style.rankLeft * s, style.bracketLeft * s, (style.scoreLeft + 160) * s, style.nameLeft * s};
    const float anchorsX[] = {0, 0, 1, 0};
    // With the default style, scale 1 and a view 600 wide, the rank gets 80, the score 160 and the
    // name 300. The 0 leaves the bracket at its own size.
    const float widths[] = {(style.bracketLeft - style.rankLeft) * s, 0, 160 * s,
                            viewSize.width - (style.nameLeft + style.rightMargin) * s};
    for (auto& [below, labels] : laidOut) {
        for (size_t i = 0; i < labels.size(); ++i) {
            labels[i]->setAnchorPoint(engine::Point(anchorsX[i], 0));
            labels[i]->setPosition(xs[i], contentHeight - below);
            if (widths[i] > 0)
                fitWidth(labels[i], widths[i]);
            content->addChild(labels[i]);
        }
    }
    content->setContentSize(engine::Size(viewSize.width, contentHeight));
    view->setContainer(content);
    view->setContentSize(engine::Size(viewSize.width, contentHeight));
    // Shows the top end first: a view 560 high over content 1000 high gives -440, and content as
    // high as the view gives 0.
    view->setContentOffset(engine::Point(0, viewSize.height - contentHeight));
}

// The content is exactly as large as the view, so the message has nothing to scroll. The text is
// drawn as passed, so callers translate it first.
void RankingPopup::showMessage(engine::ScrollView* view, const std::string& message, float scale)
{
    engine::RefPtr<engine::Layer> content = engine::Layer::create();
    const engine::Size viewSize = view->getViewSize();
    content->setContentSize(viewSize);
    engine::RefPtr<engine::Label> text =
        engine::Label::create(message, "Helvetica", 35 * scale, engine::Size(), engine::TextAlignment::Center);
    text->setColor(kBrown);
    text->setPosition(viewSize.width / 2, viewSize.height / 2);
    content->addChild(text);
    view->setContainer(content);
    view->setContentSize(viewSize);
    // Needed after a long list, whose negative offset would otherwise shift the message.
    view->setContentOffset(engine::Point(0, 0));
}

void RankingPopup::fitWidth(engine::Node* node, float width)
{
    if (!node || width <= 0)
        return;
    const float natural = node->getContentSize().width;
    // Sets the scale outright instead of multiplying it. A width of 400 in a limit of 300 gives
    // 0.75; a width of 200 gives 1, which also undoes an earlier shrink.
    node->setScale(natural > width ? width / natural : 1.0f);
}

// For a frame 600 wide, a button 120 by 50, a list bottom of 64 and a margin of 20, the centre is
// (520, 39), so the button spans 14 to 64 in height.
engine::Point RankingPopup::togglePosition(const engine::Size& frame, const engine::Size& button, float listBottom,
                                           float rightMargin)
{
    // Its top meets the list's bottom, so no row hides behind it, and the band under the list holds all of it.
    return engine::Point(frame.width - button.width / 2 - rightMargin, listBottom - button.height / 2);
}

float RankingPopup::toggleBand(float scale)
{
    // The my-50 picture stands for both buttons. The extra 14 scaled units are what stays free
    // beneath the button once togglePosition has put its top at the list's bottom.
    return Widgets::picture("rank_my50.png")->getContentSize().height + 14 * scale;
}

std::string RankingPopup::ownEntryLine(const RankingInfo& row)
{
    // The rank is padded to two places: rank 7 with score 1200 gives " 7位【1200】" when the text is
    // untranslated.
    return trf("%2d位【%d】", row.getRank(), row.getScore());
}
