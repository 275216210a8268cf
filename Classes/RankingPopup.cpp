// The ranking popup: frame, own entry, scrolled list, close and my-50 / top-100 buttons, and their requests.
#include "Classes/RankingPopup.h"
#include "Classes/GameColors.h"

#include <cstdio>

#include "Classes/AppPlatform.h"
#include "Classes/ModalLayer.h"
#include "Classes/Popup.h"
#include "Classes/RankingInfo.h"
#include "Classes/ServerReply.h"
#include "Classes/ServerRequest.h"
#include "Classes/StageInfo.h"
#include "Classes/Translation.h"
#include "Classes/Util.h"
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

using namespace engine;

namespace {

const Color3B& kBrown = GameColors::kCaption;
const Color3B& kRed = GameColors::kWarning;
// Served before the popup's own buttons: nothing on the popup reacts while a list is on its way.
constexpr int kBlockerPriority = ModalLayer::kMenuTouchPriority - 1;
// Most own-entry lines shown (the server sends one).
constexpr size_t kMaxOwnLines = 3;

int storedUno() { return UserDefault::getInstance()->getIntegerForKey("uno", 0); }

RefPtr<StageInfo> chosenStage()
{
    int no = UserDefault::getInstance()->getIntegerForKey("stage_no", 0);
    if (no <= 0)
        return nullptr;
    RefPtr<StageInfo> stage = Util::getStageInfo(no);
    return stage && stage->getNo() > 0 ? stage : nullptr;
}

RefPtr<Label> label(const std::string& text, const char* font, float size, const Color3B& color)
{
    RefPtr<Label> made = Label::create(text, font, size);
    made->setColor(color);
    return made;
}

class RankingPopupLayer : public ModalLayer {
public:
    static RefPtr<RankingPopupLayer> create(const RankingPopup::Tags& tags, std::function<void()> onClose)
    {
        RefPtr<RankingPopupLayer> layer(new RankingPopupLayer());
        if (!layer->init())
            return nullptr;
        layer->tags_ = tags;
        layer->onClose_ = std::move(onClose);
        layer->scale_ = Director::getInstance()->getWinSize().width / 640.0f / tags.shrink;
        layer->build();
        return layer;
    }

    // Slides in; the top 100 is asked once it has arrived, the own entry at once.
    void showRanking()
    {
        from_ = 0;
        setPosition(Popup::aboveScreen(frame_));
        RefPtr<RankingPopupLayer> keep(this);
        Popup::slideIn(this, [keep] { keep->showRankingPopupAfter(keep); });
        RefPtr<StageInfo> stage = chosenStage();
        if (stage && storedUno() > 0)
            get_user_ranking(stage->getWorldNo(), stage->getAreaNo(), stage->getStageNo());
    }

    void showRankingPopupAfter(Node*)
    {
        if (!closed_)
            get_ranking(false);
    }

    void get_ranking(bool my50)
    {
        RefPtr<StageInfo> stage = chosenStage();
        if (!stage || closed_)
            return;
        ServerRequest::Fields fields = my50
            ? ServerRequest::rankingAround(stage->getWorldNo(), stage->getAreaNo(), stage->getStageNo(), storedUno())
            : ServerRequest::rankingTop(stage->getWorldNo(), stage->getAreaNo(), stage->getStageNo(), from_);
        block(true);
        RefPtr<RankingPopupLayer> keep(this);
        ServerRequest::send(
            ServerRequest::kGetRanking, fields, ServerRequest::kTagGetRanking, this,
            [keep](HttpClient* client, HttpResponse* response) { keep->get_rankingCB(client, response); });
    }

    void get_rankingCB(HttpClient*, HttpResponse* response)
    {
        std::string body = ServerRequest::logResponse(response);
        block(false);
        if (closed_)
            return;
        if (!ServerRequest::succeeded(response)) {
            RankingPopup::showMessage(scroll_, tr(RankingPopup::kTransportFailed), scale_);
        } else if (ServerReply::isMaintenance(body)) {
            RankingPopup::showMessage(scroll_, tr(RankingPopup::kMaintenance), scale_);
        } else {
            RankingPopup::showRows(scroll_, RankingInfo::fromReply(body), {scale_, trMark("%7d】"), 25}, storedUno());
        }
    }

    void get_user_ranking(int world, int area, int stage)
    {
        RefPtr<RankingPopupLayer> keep(this);
        ServerRequest::send(ServerRequest::kGetRanking, ServerRequest::rankingOwn(world, area, stage, storedUno()),
                            ServerRequest::kTagGetRanking, this, [keep](HttpClient* client, HttpResponse* response) {
                                keep->get_user_rankingCB(client, response);
                            });
    }

    // Dropped when the popup has closed meanwhile: the answer belongs to a popup nobody sees.
    void get_user_rankingCB(HttpClient*, HttpResponse* response)
    {
        std::string body = ServerRequest::logResponse(response);
        if (closed_ || !ServerRequest::succeeded(response) || ServerReply::isMaintenance(body))
            return;
        std::string text;
        size_t lines = 0;
        for (const auto& row : RankingInfo::fromReply(body)) {
            if (lines++ == kMaxOwnLines)
                break;
            if (!text.empty())
                text += "\n";
            text += RankingPopup::ownEntryLine(*row);
        }
        ownEntry_->setString(text);
    }

    void menuBtnCB(Ref* sender)
    {
        if (closed_)
            return;
        if (Util::isSound())
            AudioEngine::getInstance()->playEffect("click.mp3");
        int tag = static_cast<Node*>(sender)->getTag();
        if (tag == tags_.close) {
            close();
        } else if (tag == tags_.my50) {
            showToggle(false);
            get_ranking(true);
        } else if (tag == tags_.top100) {
            showToggle(true);
            get_ranking(false);
        }
    }

private:
    void build()
    {
        frame_ = Popup::addFrame(this, "popupD.png");
        frame_->setTag(RankingPopup::kTagFrame);
        const Size size = frame_->getContentSize();
        const float s = scale_;

        std::string name = UserDefault::getInstance()->getStringForKey("name", "");
        RefPtr<Label> title =
            label(trf("%s顺位", ServerReply::displayText(name, ServerReply::kMaxNameChars, false).c_str()), "Helvetica",
                  35 * s, kBrown);
        title->setAnchorPoint(Point(0.5f, 1));
        title->setPosition(size.width / 2, size.height - 20 * s);
        frame_->addChild(title, 1, RankingPopup::kTagTitle);

        RefPtr<Label> own = label("", "Helvetica-Bold", 40 * s, kRed);
        own->setAnchorPoint(Point(0.5f, 1));
        own->setPosition(size.width / 2, size.height - 62 * s);
        frame_->addChild(own, 1, RankingPopup::kTagOwnEntry);
        ownEntry_ = own.get();

        const float listTop = 40 * s + (size.height - 180 * s);
        RefPtr<Sprite> line = Sprite::createWithSpriteFrameName("line2.png");
        if (line) {
            line->setPosition(size.width / 2, listTop + 10 * s);
            frame_->addChild(line);
        }

        RefPtr<Layer> content = Layer::create();
        RefPtr<ScrollView> view = ScrollView::create(Size(size.width, size.height - 180 * s), content);
        view->setDirection(ScrollView::Direction::Vertical);
        view->setPosition(0, 40 * s);
        view->setTouchPriority(ModalLayer::kMenuTouchPriority);
        frame_->addChild(view, 1, RankingPopup::kTagScroll);
        scroll_ = view.get();

        RefPtr<MenuItemSprite> close = Popup::button(
            "close_btn.png", tags_.close, this, static_cast<SEL_MenuHandler>(&RankingPopupLayer::menuBtnCB), "_select");
        close->setPosition(size.width - close->getContentSize().width / 2 - 20 * s,
                           size.height - close->getContentSize().height / 2 - 20 * s);
        // A long nickname would run under the close button: the centred title keeps clear of it on both sides.
        RankingPopup::fitWidth(frame_->getChildByTag(RankingPopup::kTagTitle),
                               size.width - 2 * (close->getContentSize().width + 30 * s));
        RefPtr<Menu> menu = Menu::createWithArray({close.get()});
        menu->setPosition(0, 0);
        menu->setTag(tags_.menu);
        addMenu(menu, frame_);
        menu_ = menu.get();
        showToggle(true);
    }

    // Shows the my-50 button (or the top-100 one) at the frame's bottom right corner.
    void showToggle(bool my50)
    {
        menu_->removeChildByTag(tags_.my50);
        menu_->removeChildByTag(tags_.top100);
        RefPtr<MenuItemSprite> toggle =
            Popup::button(my50 ? "rank_my50.png" : "rank_top100.png", my50 ? tags_.my50 : tags_.top100, this,
                          static_cast<SEL_MenuHandler>(&RankingPopupLayer::menuBtnCB), "_select");
        toggle->setPosition(
            RankingPopup::togglePosition(frame_->getContentSize(), toggle->getContentSize(), 40 * scale_, 20 * scale_));
        menu_->addChild(toggle);
    }

    // While a list is on its way: the activity indicator and a layer that takes every touch, the popup's too.
    void block(bool on)
    {
        if (on == blocked_)
            return;
        blocked_ = on;
        if (on) {
            AppPlatform::showIndicator();
            RefPtr<ModalLayer> blocker = ModalLayer::create();
            blocker->setTouchPriority(kBlockerPriority);
            blocker->setPosition(getContentSize().width / 2, getContentSize().height / 2);
            addChild(blocker, 100, RankingPopup::kTagBlocker);
        } else {
            AppPlatform::hideIndicator();
            removeChildByTag(RankingPopup::kTagBlocker);
        }
    }

    void close()
    {
        closed_ = true;
        menu_->setEnabled(false);
        block(false);
        AppPlatform::hideIndicator();
        std::function<void()> onClose = std::move(onClose_);
        stopAllActions(); // closed while still sliding in: the list is never asked
        Popup::slideOut(this, [onClose] {
            if (onClose)
                onClose();
        });
    }

    RankingPopup::Tags tags_{};
    std::function<void()> onClose_;
    float scale_ = 1;
    int from_ = 0;
    bool closed_ = false;
    bool blocked_ = false;
    Sprite* frame_ = nullptr;
    Label* ownEntry_ = nullptr;
    ScrollView* scroll_ = nullptr;
    Menu* menu_ = nullptr;
};

} // namespace

Node* RankingPopup::show(Node* parent, const Tags& tags, std::function<void()> onClose)
{
    if (!parent)
        return nullptr;
    RefPtr<RankingPopupLayer> layer = RankingPopupLayer::create(tags, std::move(onClose));
    if (!layer)
        return nullptr;
    parent->addChild(layer, 100);
    layer->showRanking();
    return layer.get();
}

void RankingPopup::showRows(ScrollView* view, const std::vector<RefPtr<RankingInfo>>& rows, const ListStyle& style,
                            int myUno)
{
    const float s = style.scale;
    RefPtr<Layer> content = Layer::create();
    std::vector<std::pair<float, std::vector<RefPtr<Label>>>> laidOut;
    float height = 50 * s;
    for (const auto& row : rows) {
        const Color3B& color = myUno > 0 && row->getUno() == myUno ? kRed : kBrown;
        std::string rank = trf("%d位", row->getRank());
        std::string score = Translation::format(tr(style.scoreFormat), row->getScore());
        RefPtr<Label> rankLabel = label(rank, "Helvetica", style.fontSize * s, color);
        RefPtr<Label> bracket = label(tr("【"), "Helvetica", style.fontSize * s, color);
        RefPtr<Label> scoreLabel = label(score, "Helvetica", style.fontSize * s, color);
        RefPtr<Label> name = label(row->getName(), "Helvetica", style.fontSize * s, color);
        laidOut.push_back({height, {rankLabel, bracket, scoreLabel, name}});
        height += name->getContentSize().height + 5 * s;
    }
    const Size viewSize = view->getViewSize();
    const float contentHeight = std::max(viewSize.height, height);
    // Rank, bracket, score and name: where each stands (the score right-aligned in its 160 wide box) and the widest
    // it may be, so a long rank stays off the bracket and a long name inside the list.
    const float xs[] = {style.rankLeft * s, style.bracketLeft * s, (style.scoreLeft + 160) * s, style.nameLeft * s};
    const float anchorsX[] = {0, 0, 1, 0};
    const float widths[] = {(style.bracketLeft - style.rankLeft) * s, 0, 160 * s,
                            viewSize.width - (style.nameLeft + style.rightMargin) * s};
    for (auto& [below, labels] : laidOut) {
        for (size_t i = 0; i < labels.size(); ++i) {
            labels[i]->setAnchorPoint(Point(anchorsX[i], 0));
            labels[i]->setPosition(xs[i], contentHeight - below);
            if (widths[i] > 0)
                fitWidth(labels[i], widths[i]);
            content->addChild(labels[i]);
        }
    }
    content->setContentSize(Size(viewSize.width, contentHeight));
    view->setContainer(content);
    view->setContentSize(Size(viewSize.width, contentHeight));
    view->setContentOffset(Point(0, viewSize.height - contentHeight));
}

void RankingPopup::showMessage(ScrollView* view, const std::string& message, float scale)
{
    RefPtr<Layer> content = Layer::create();
    const Size viewSize = view->getViewSize();
    content->setContentSize(viewSize);
    RefPtr<Label> text = Label::create(message, "Helvetica", 35 * scale, Size(), TextAlignment::Center);
    text->setColor(kBrown);
    text->setPosition(viewSize.width / 2, viewSize.height / 2);
    content->addChild(text);
    view->setContainer(content);
    view->setContentSize(viewSize);
    view->setContentOffset(Point(0, 0));
}

void RankingPopup::fitWidth(Node* node, float width)
{
    if (!node || width <= 0)
        return;
    const float natural = node->getContentSize().width;
    node->setScale(natural > width ? width / natural : 1.0f);
}

Point RankingPopup::togglePosition(const Size& frame, const Size& button, float listBottom, float rightMargin)
{
    // Its top meets the list's bottom, so no row hides behind it; the rest hangs over the frame's lower edge.
    return Point(frame.width - button.width / 2 - rightMargin, listBottom - button.height / 2);
}

std::string RankingPopup::ownEntryLine(const RankingInfo& row)
{
    return trf("%2d位【%d】", row.getRank(), row.getScore());
}
