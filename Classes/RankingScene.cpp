// The ranking browser: world, area and stage lists with their locks, then the chosen stage's ranking drawn like the
// popup's; the return button climbs back one level, from the world list to the options menu.
#include "Classes/RankingScene.h"
#include "Classes/GameColors.h"

#include "Classes/AppPlatform.h"
#include "Classes/ModalLayer.h"
#include "Classes/OptionMenuScene.h"
#include "Classes/Popup.h"
#include "Classes/RankingInfo.h"
#include "Classes/RankingPopup.h"
#include "Classes/SceneChange.h"
#include "Classes/ServerReply.h"
#include "Classes/ServerRequest.h"
#include "Classes/StageInfo.h"
#include "Classes/Translation.h"
#include "Classes/Util.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/HttpResponse.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"

using namespace engine;

namespace {

const Color3B& kBrown = GameColors::kCaption;
const Color3B kBlack(0, 0, 0);
constexpr int kMaxAreas = 9;
constexpr int kMaxStages = 14;

int storedUno() { return UserDefault::getInstance()->getIntegerForKey("uno", 0); }

RefPtr<Sprite> frameOrBlank(const std::string& name)
{
    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName(name);
    return sprite ? sprite : Sprite::create();
}

bool smallScreen() { return Director::getInstance()->getWinSize().height <= 960; }

} // namespace

RefPtr<Scene> RankingScene::scene() { return sceneWithLayer<RankingScene>(); }

RefPtr<RankingScene> RankingScene::create()
{
    RefPtr<RankingScene> layer(new RankingScene());
    if (!layer->init())
        return nullptr;
    return layer;
}

bool RankingScene::init()
{
    if (!Layer::init())
        return false;
    Util::setShowStoryMap(false);
    const Size win = Director::getInstance()->getWinSize();
    const float s = scale_ = win.width / 640.0f;
    if (smallScreen())
        AppPlatform::hideAdView();

    RefPtr<Sprite> background = Sprite::create("menu_background.png");
    if (!background)
        background = Sprite::create();
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background, 0);

    RefPtr<Sprite> bar = frameOrBlank("menu_titlebar.png");
    const Size barSize = bar->getContentSize();
    bar->setPosition(win.width / 2, win.height - barSize.height / 2);
    addChild(bar, 1);
    RefPtr<Label> title = Label::create(tr("榜单"), "Helvetica-Bold", 43 * s);
    title->setColor(kBrown);
    title->setPosition(barSize.width / 2, barSize.height / 2);
    bar->addChild(title, 1, kTagTitle);
    title_ = title.get();
    RefPtr<MenuItemSprite> back = Popup::button("returnbutton.png", kTagReturn, this,
                                                static_cast<SEL_MenuHandler>(&RankingScene::menuBtnCB), "_select");
    back->setPosition(back->getContentSize().width / 2 + 10 * s, barSize.height / 2);
    RefPtr<Menu> barMenu = Menu::createWithArray({back.get()});
    barMenu->setPosition(0, 0);
    bar->addChild(barMenu, 2);

    RefPtr<Sprite> panel = frameOrBlank("popupZ.png");
    const Size panelSize = panel->getContentSize();
    const float panelTop = win.height - barSize.height - 10 * s;
    panel->setPosition(win.width / 2, panelTop - panelSize.height / 2);
    panel->setVisible(false);
    addChild(panel, 1, kTagOwnPanel);
    ownPanel_ = panel.get();
    RefPtr<Label> yours = Label::create(tr("你的顺位"), "Helvetica-Bold", 25 * s);
    yours->setColor(kBrown);
    yours->setPosition(panelSize.width / 2, panelSize.height * 0.72f);
    panel->addChild(yours);
    RefPtr<Label> own = Label::create("", "Helvetica-Bold", 35 * s);
    own->setColor(kBrown);
    own->setPosition(panelSize.width / 2, panelSize.height * 0.35f);
    panel->addChild(own, 1, kTagOwnEntry);
    ownEntry_ = own.get();

    // The frame's own picture is taller than the room left under the own-entry panel on a 2:3 screen: it is
    // stretched to that room instead of running under the panel, leaving space below for the toggle button.
    const Size picture = frameOrBlank("popupD.png")->getContentSize();
    const float listTop = panelTop - panelSize.height - 5 * s;
    const float listBottom = 40 * s;
    const Size frameSize(picture.width, std::min(picture.height, listTop - listBottom));
    RefPtr<Node> frame = Scale9Sprite::createWithSpriteFrameName("popupD.png");
    if (!frame)
        frame = Node::create();
    frame->setContentSize(frameSize);
    frame->setAnchorPoint(Point(0.5f, 0.5f));
    frame->setPosition(win.width / 2, listTop - frameSize.height / 2);
    addChild(frame, 1, kTagListFrame);
    listFrame_ = frame.get();
    RefPtr<ScrollView> view = ScrollView::create(Size(frameSize.width, frameSize.height - 90 * s), Layer::create());
    view->setDirection(ScrollView::Direction::Vertical);
    view->setPosition(0, 45 * s);
    view->setDelegate(this);
    frame->addChild(view, 1, kTagScroll);
    scroll_ = view.get();

    clearStage_ = Util::getClearStageNo();
    setTouchEnabled(true);
    createWorldLayer();
    return true;
}

Node* RankingScene::newListContent(float rowCount, float rowHeight)
{
    const Size viewSize = scroll_->getViewSize();
    const float height = std::max(viewSize.height, rowCount * rowHeight);
    RefPtr<Layer> content = Layer::create();
    content->setContentSize(Size(viewSize.width, height));
    scroll_->setContainer(content);
    scroll_->setContentSize(Size(viewSize.width, height));
    scroll_->setContentOffset(Point(0, viewSize.height - height));
    RefPtr<Menu> menu = Menu::createWithArray({});
    menu->setPosition(0, 0);
    content->addChild(menu, 2, kTagRowMenu);
    return content.get();
}

void RankingScene::addRow(Node* content, Menu* menu, int index, float rowHeight, const std::string& text,
                          float fontSize, const Color3B& color, int tag)
{
    const float s = scale_;
    const float width = content->getContentSize().width;
    const float centreY = content->getContentSize().height - (index + 0.5f) * rowHeight;
    RefPtr<Label> label = Label::create(text, "arial", fontSize * s);
    label->setColor(color);
    label->setAnchorPoint(Point(0, 0.5f));
    label->setPosition(50 * s, centreY);
    content->addChild(label);
    RefPtr<Sprite> line = frameOrBlank("line2.png");
    line->setPosition(width / 2, centreY - rowHeight / 2);
    content->addChild(line);
    if (tag == 0)
        return;
    // The arrow is drawn at half size; its touch area is four times as wide, so a thumb finds it.
    auto arrowPicture = [&](const char* name) {
        RefPtr<Sprite> arrow = frameOrBlank(name);
        arrow->setScale(0.5f);
        const Size half(arrow->getContentSize().width / 2, arrow->getContentSize().height / 2);
        RefPtr<Node> area = Node::create();
        area->setContentSize(Size(half.width * 4, std::max(half.height, rowHeight * 0.8f)));
        arrow->setPosition(area->getContentSize().width - half.width / 2, area->getContentSize().height / 2);
        area->addChild(arrow);
        return area;
    };
    RefPtr<MenuItemSprite> item =
        MenuItemSprite::createWithTarget(arrowPicture("arrow_right.png"), arrowPicture("arrow_right_select.png"),
                                         nullptr, this, static_cast<SEL_MenuHandler>(&RankingScene::menuBtnCB));
    item->setTag(tag);
    item->setPosition(width - item->getContentSize().width / 2 - 40 * s, centreY);
    menu->addChild(item);
}

void RankingScene::createWorldLayer()
{
    level_ = Level::World;
    setTitleLabel(tr("榜单"));
    const float rowHeight = 80 * scale_;
    Node* content = newListContent(2, rowHeight);
    auto* menu = static_cast<Menu*>(content->getChildByTag(kTagRowMenu));
    for (int world = 1; world <= 2; ++world) {
        bool open = clearStage_ > 0 && clearStage_ >= Util::getFirstStageNo(world);
        addRow(content, menu, world - 1, rowHeight, open ? Util::getWorldName(world) : tr("？？？"), 30, kBrown,
               open ? kTagWorldArrow + world : 0);
    }
}

void RankingScene::createAreaLayer(int world)
{
    level_ = Level::Area;
    world_ = world;
    setTitleLabel(Util::getWorldName(world));
    std::vector<std::pair<int, RefPtr<StageInfo>>> areas;
    for (int area = 1; area <= kMaxAreas; ++area) {
        if (RefPtr<StageInfo> first = Util::getStageInfo(world, area, 1))
            areas.emplace_back(area, first);
    }
    const float rowHeight = 80 * scale_;
    Node* content = newListContent(static_cast<float>(areas.size()), rowHeight);
    auto* menu = static_cast<Menu*>(content->getChildByTag(kTagRowMenu));
    int index = 0;
    for (const auto& [area, first] : areas) {
        bool open = clearStage_ > 0 && clearStage_ >= first->getNo();
        addRow(content, menu, index++, rowHeight, open ? Util::getAreaName(world, area) : tr("？？？"), 30, kBrown,
               open ? kTagAreaArrow + area : 0);
    }
}

void RankingScene::createStageLayer(int world, int area)
{
    level_ = Level::Stage;
    world_ = world;
    area_ = area;
    setTitleLabel(Util::getAreaName(world, area));
    std::vector<RefPtr<StageInfo>> stages;
    for (int stage = 1; stage <= kMaxStages; ++stage) {
        if (RefPtr<StageInfo> info = Util::getStageInfo(world, area, stage))
            stages.push_back(info);
    }
    const float rowHeight = 70 * scale_;
    Node* content = newListContent(static_cast<float>(stages.size()), rowHeight);
    auto* menu = static_cast<Menu*>(content->getChildByTag(kTagRowMenu));
    int index = 0;
    for (const auto& info : stages) {
        bool open = clearStage_ > 0 && clearStage_ >= info->getNo();
        addRow(content, menu, index++, rowHeight, open ? info->getName() : tr("？？？"), 25, kBlack,
               open ? kTagStageArrow + info->getStageNo() : 0);
    }
}

void RankingScene::createRankingLayer(int world, int area, int stage)
{
    RefPtr<StageInfo> info = Util::getStageInfo(world, area, stage);
    if (!info)
        return;
    level_ = Level::Ranking;
    stage_ = stage;
    ++shown_;
    setTitleLabel(info->getName().c_str());
    ownPanel_->setVisible(true);
    ownEntry_->setString("");
    newListContent(0, 1);
    showToggle(true);
    get_user_ranking(world, area, stage);
    get_ranking(world, area, stage, false);
}

void RankingScene::setTitleLabel(const char* text) { title_->setString(text); }

void RankingScene::showToggle(bool my50)
{
    listFrame_->removeChildByTag(kTagToggleMenu);
    RefPtr<MenuItemSprite> toggle =
        Popup::button(my50 ? "rank_my50.png" : "rank_top100.png", my50 ? kTagMy50 : kTagTop100, this,
                      static_cast<SEL_MenuHandler>(&RankingScene::menuBtnCB), "_select");
    toggle->setPosition(
        RankingPopup::togglePosition(listFrame_->getContentSize(), toggle->getContentSize(), 45 * scale_, 20 * scale_));
    RefPtr<Menu> menu = Menu::createWithArray({toggle.get()});
    menu->setPosition(0, 0);
    listFrame_->addChild(menu, 3, kTagToggleMenu);
}

void RankingScene::block(bool on)
{
    if (on == blocked_)
        return;
    blocked_ = on;
    if (on) {
        AppPlatform::showIndicator();
        RefPtr<ModalLayer> blocker = ModalLayer::create();
        blocker->setPosition(Popup::centre());
        addChild(blocker, 100, kTagBlocker);
    } else {
        AppPlatform::hideIndicator();
        removeChildByTag(kTagBlocker);
    }
}

void RankingScene::menuBtnCB(Ref* sender)
{
    if (leaving_)
        return;
    if (Util::isSound())
        AudioEngine::getInstance()->playEffect("click.mp3");
    int tag = static_cast<Node*>(sender)->getTag();
    if (tag == kTagReturn) {
        switch (level_) {
        case Level::Ranking:
            leaveRanking();
            createStageLayer(world_, area_);
            break;
        case Level::Stage:
            createAreaLayer(world_);
            break;
        case Level::Area:
            createWorldLayer();
            break;
        case Level::World:
            leaving_ = true;
            if (smallScreen())
                AppPlatform::showAdView();
            replaceSceneWith<OptionMenuScene>(SceneTransition::Fade);
            break;
        }
    } else if (tag == kTagMy50 || tag == kTagTop100) {
        showToggle(tag == kTagTop100);
        get_ranking(world_, area_, stage_, tag == kTagMy50);
    } else if (tag > kTagStageArrow && tag <= kTagStageArrow + kMaxStages) {
        createRankingLayer(world_, area_, tag - kTagStageArrow);
    } else if (tag > kTagAreaArrow && tag <= kTagAreaArrow + kMaxAreas) {
        createStageLayer(world_, tag - kTagAreaArrow);
    } else if (tag > kTagWorldArrow && tag <= kTagWorldArrow + 2) {
        createAreaLayer(tag - kTagWorldArrow);
    }
}

void RankingScene::leaveRanking()
{
    ++shown_; // replies still on their way belong to a ranking no longer shown
    block(false);
    AppPlatform::hideIndicator();
    listFrame_->removeChildByTag(kTagToggleMenu);
    ownEntry_->setString("");
    ownPanel_->setVisible(false);
}

void RankingScene::get_ranking(int world, int area, int stage, bool my50)
{
    ServerRequest::Fields fields = my50 ? ServerRequest::rankingAround(world, area, stage, storedUno())
                                        : ServerRequest::rankingTop(world, area, stage, 0);
    block(true);
    RefPtr<RankingScene> keep(this);
    int shown = shown_;
    ServerRequest::send(ServerRequest::kGetRanking, fields, ServerRequest::kTagGetRanking, this,
                        [keep, shown](HttpClient* client, HttpResponse* response) {
                            if (shown == keep->shown_) {
                                keep->get_rankingCB(client, response);
                            } else {
                                ServerRequest::logResponse(response);
                            }
                        });
}

void RankingScene::get_rankingCB(HttpClient*, HttpResponse* response)
{
    std::string body = ServerRequest::logResponse(response);
    block(false);
    if (level_ != Level::Ranking)
        return;
    if (!ServerRequest::succeeded(response)) {
        RankingPopup::showMessage(scroll_, tr(RankingPopup::kTransportFailed), scale_);
    } else if (ServerReply::isMaintenance(body)) {
        RankingPopup::showMessage(scroll_, tr(RankingPopup::kMaintenance), scale_);
    } else {
        // The larger type needs the columns further left than the popup's, or a score runs into its bracket.
        RankingPopup::ListStyle style{scale_, trMark("%8d】"), 30};
        style.rankLeft = 40;
        style.rightMargin = 45;
        style.bracketLeft = 110;
        RankingPopup::showRows(scroll_, RankingInfo::fromReply(body), style, storedUno());
    }
}

void RankingScene::get_user_ranking(int world, int area, int stage)
{
    RefPtr<RankingScene> keep(this);
    int shown = shown_;
    ServerRequest::send(ServerRequest::kGetRanking, ServerRequest::rankingOwn(world, area, stage, storedUno()),
                        ServerRequest::kTagGetRanking, this, [keep, shown](HttpClient* client, HttpResponse* response) {
                            if (shown == keep->shown_) {
                                keep->get_user_rankingCB(client, response);
                            } else {
                                ServerRequest::logResponse(response);
                            }
                        });
}

void RankingScene::get_user_rankingCB(HttpClient*, HttpResponse* response)
{
    std::string body = ServerRequest::logResponse(response);
    if (level_ != Level::Ranking || !ServerRequest::succeeded(response) || ServerReply::isMaintenance(body))
        return;
    auto rows = RankingInfo::fromReply(body);
    if (!rows.empty())
        ownEntry_->setString(RankingPopup::ownEntryLine(*rows.back()));
}
