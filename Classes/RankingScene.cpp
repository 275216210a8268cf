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
#include "Classes/Widgets.h"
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

namespace {

const engine::Color3B& kBrown = GameColors::kCaption;
const engine::Color3B kBlack(0, 0, 0);
// These two limits bound both the stage lookups and the tag ranges menuBtnCB accepts, so raising
// one needs enough free tags after its base.
constexpr int kMaxAreas = 9;
constexpr int kMaxStages = 14;

// Answers 0 when no number is stored; showRows then marks no row as the player's own.
int storedUno() { return engine::UserDefault::getInstance()->getIntegerForKey("uno", 0); }

// Decides in init whether the ad view is hidden, and in menuBtnCB whether it is shown again on
// leaving; both must use the same test.
bool smallScreen() { return engine::Director::getInstance()->getWinSize().height <= 960; }

} // namespace

engine::RefPtr<engine::Scene> RankingScene::scene() { return sceneWithLayer<RankingScene>(); }

engine::RefPtr<RankingScene> RankingScene::create() { return createLayer<RankingScene>(); }

// Builds from the top down, each helper handing back the height it used. The world list comes last
// because it needs the title, the scroll view and m_clearStage.
bool RankingScene::init()
{
    if (!engine::Layer::init())
        return false;
    Util::setShowStoryMap(false);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Layout is in units of a 640 wide screen, so a 960 wide window gives 1.5.
    m_scale = win.width / 640.0f;
    if (smallScreen())
        AppPlatform::hideAdView();

    engine::RefPtr<engine::Sprite> background = engine::Sprite::create("menu_background.png");
    // A missing picture becomes an empty sprite, so the calls below still have an object to work
    // on.
    if (!background)
        background = engine::Sprite::create();
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background, 0);
    const float barHeight = addTitleBar(win);
    const float panelTop = win.height - barHeight - 10 * m_scale;
    // With scale 1, a window 1000 high, a bar of 100 and a panel of 120, the panel top is 890 and
    // the list top 765.
    const float listTop = panelTop - addOwnPanel(win, panelTop) - 5 * m_scale;
    addListFrame(win, listTop);

    // Read once here; the locks in the world, area and stage lists all compare against this value
    // for as long as the scene lives.
    m_clearStage = Util::getClearStageNo();
    setTouchEnabled(true);
    createWorldLayer();
    return true;
}

// Hangs the bar from the window's top edge and answers its height, from which init works out where
// the next part begins.
float RankingScene::addTitleBar(const engine::Size& win)
{
    const float s = m_scale;
    engine::RefPtr<engine::Sprite> bar = Widgets::picture("menu_titlebar.png");
    const engine::Size barSize = bar->getContentSize();
    bar->setPosition(win.width / 2, win.height - barSize.height / 2);
    addChild(bar, 1);
    engine::RefPtr<engine::Label> title = engine::Label::create(tr("榜单"), "Helvetica-Bold", 43 * s);
    title->setColor(kBrown);
    title->setPosition(barSize.width / 2, barSize.height / 2);
    bar->addChild(title, 1, kTagTitle);
    // Kept because each level rewrites this one label through setTitleLabel.
    m_title = title.get();
    engine::RefPtr<engine::MenuItemSprite> back =
        Popup::button("returnbutton.png", kTagReturn, this,
                      static_cast<engine::SEL_MenuHandler>(&RankingScene::menuBtnCB), "_select");
    back->setPosition(back->getContentSize().width / 2 + 10 * s, barSize.height / 2);
    // The menu sits at the bar's origin, so the return button is placed in bar coordinates.
    engine::RefPtr<engine::Menu> barMenu = engine::Menu::createWithArray({back.get()});
    barMenu->setPosition(0, 0);
    bar->addChild(barMenu, 2);
    return barSize.height;
}

// Answers the panel's height although the panel starts hidden: its room stays reserved, so the
// list frame need not move when a ranking opens.
float RankingScene::addOwnPanel(const engine::Size& win, float panelTop)
{
    const float s = m_scale;
    engine::RefPtr<engine::Sprite> panel = Widgets::picture("popupZ.png");
    const engine::Size panelSize = panel->getContentSize();
    panel->setPosition(win.width / 2, panelTop - panelSize.height / 2);
    // Shown by createRankingLayer and hidden again by leaveRanking; the other levels leave the
    // room empty.
    panel->setVisible(false);
    addChild(panel, 1, kTagOwnPanel);
    m_ownPanel = panel.get();
    engine::RefPtr<engine::Label> yours = engine::Label::create(tr("你的顺位"), "Helvetica-Bold", 25 * s);
    yours->setColor(kBrown);
    yours->setPosition(panelSize.width / 2, panelSize.height * 0.72f);
    panel->addChild(yours);
    engine::RefPtr<engine::Label> own = engine::Label::create("", "Helvetica-Bold", 35 * s);
    own->setColor(kBrown);
    own->setPosition(panelSize.width / 2, panelSize.height * 0.35f);
    panel->addChild(own, 1, kTagOwnEntry);
    m_ownEntry = own.get();
    return panelSize.height;
}

void RankingScene::addListFrame(const engine::Size& win, float listTop)
{
    const float s = m_scale;
    // The frame's own picture is taller than the room left under the own-entry panel on a 2:3 screen: it is
    // stretched to that room instead of running under the panel, leaving space below for the toggle button.
    const engine::Size picture = Widgets::picture("popupD.png")->getContentSize();
    const float listBottom = 40 * s;
    // With a list top of 765 and a bottom of 40, a picture 800 high is cut to 725, while one 600
    // high keeps its height.
    const engine::Size frameSize(picture.width, std::min(picture.height, listTop - listBottom));
    engine::RefPtr<engine::Node> frame = engine::Scale9Sprite::createWithSpriteFrameName("popupD.png");
    // Without the picture a plain node takes its place, so the scroll view and the toggle still
    // have a parent of the right size.
    if (!frame)
        frame = engine::Node::create();
    frame->setContentSize(frameSize);
    frame->setAnchorPoint(engine::Point(0.5f, 0.5f));
    // Hung from listTop, so a frame shorter than the room leaves its spare space below, not under
    // the panel.
    frame->setPosition(win.width / 2, listTop - frameSize.height / 2);
    addChild(frame, 1, kTagListFrame);
    m_listFrame = frame.get();
    // The view starts above the toggle's band and ends 45 scaled units below the frame's top. A
    // frame of 725 with a band of 100 at scale 1 leaves 580.
    engine::RefPtr<engine::ScrollView> view = engine::ScrollView::create(
        engine::Size(frameSize.width, frameSize.height - 45 * s - RankingPopup::toggleBand(s)),
        engine::Layer::create());
    view->setDirection(engine::ScrollView::Direction::Vertical);
    view->setPosition(0, RankingPopup::toggleBand(s));
    view->setDelegate(this);
    frame->addChild(view, 1, kTagScroll);
    m_scroll = view.get();
}

// Swaps in a fresh container scrolled to its top, so the previous level's rows and arrows go
// together. The returned pointer owns nothing: the scroll view holds the content, and callers fill
// it right away.
engine::Node* RankingScene::newListContent(float rowCount, float rowHeight)
{
    const engine::Size viewSize = m_scroll->getViewSize();
    // Fourteen rows of 70 need 980; in a view of 580 the offset below becomes -400. Fewer rows
    // take the view's height, which keeps the first row at the top.
    const float height = std::max(viewSize.height, rowCount * rowHeight);
    engine::RefPtr<engine::Layer> content = engine::Layer::create();
    content->setContentSize(engine::Size(viewSize.width, height));
    m_scroll->setContainer(content);
    m_scroll->setContentSize(engine::Size(viewSize.width, height));
    m_scroll->setContentOffset(engine::Point(0, viewSize.height - height));
    engine::RefPtr<engine::Menu> menu = engine::Menu::createWithArray({});
    menu->setPosition(0, 0);
    // The menu is a child of the content, so the arrows scroll with their rows. Callers fetch it
    // by this tag.
    content->addChild(menu, 2, kTagRowMenu);
    return content.get();
}

// Draws one row, counted from 0 at the top. A tag of 0 means a locked row, which gets its text and
// line but no arrow; any other tag is what menuBtnCB receives.
void RankingScene::addRow(engine::Node* content, engine::Menu* menu, int index, float rowHeight,
                          const std::string& text, float fontSize, const engine::Color3B& color, int tag)
{
    const float s = m_scale;
    const float width = content->getContentSize().width;
    // Heights count from the bottom. In content 980 high with rows of 70, row 0 is centred at 945,
    // row 1 at 875 and row 13 at 35.
    const float centreY = content->getContentSize().height - (index + 0.5f) * rowHeight;
    engine::RefPtr<engine::Label> label = engine::Label::create(text, "arial", fontSize * s);
    label->setColor(color);
    label->setAnchorPoint(engine::Point(0, 0.5f));
    label->setPosition(50 * s, centreY);
    content->addChild(label);
    engine::RefPtr<engine::Sprite> line = Widgets::picture("line2.png");
    // Drawn on the row's lower edge, so it separates this row from the next.
    line->setPosition(width / 2, centreY - rowHeight / 2);
    content->addChild(line);
    if (tag == 0)
        return;
    // The arrow is drawn at half size; its touch area is four times as wide, so a thumb finds it.
    auto arrowPicture = [&](const char* name) {
        engine::RefPtr<engine::Sprite> arrow = Widgets::picture(name);
        arrow->setScale(0.5f);
        // The size the arrow is seen at, after the scale of one half.
        const engine::Size half(arrow->getContentSize().width / 2, arrow->getContentSize().height / 2);
        engine::RefPtr<engine::Node> area = engine::Node::create();
        // For an arrow picture 40 by 40 in a row 80 high, the area is 80 wide and 64 high around
        // an arrow seen at 20 by 20.
        area->setContentSize(engine::Size(half.width * 4, std::max(half.height, rowHeight * 0.8f)));
        // Puts the arrow flush with the area's right edge, at 70 in that example, so the extra
        // touch room lies to its left.
        arrow->setPosition(area->getContentSize().width - half.width / 2, area->getContentSize().height / 2);
        area->addChild(arrow);
        return area;
    };
    // The normal and the pressed state each need a node of their own, so the picture is built
    // twice with the same area size.
    engine::RefPtr<engine::MenuItemSprite> item = engine::MenuItemSprite::createWithTarget(
        arrowPicture("arrow_right.png"), arrowPicture("arrow_right_select.png"), nullptr, this,
        static_cast<engine::SEL_MenuHandler>(&RankingScene::menuBtnCB));
    item->setTag(tag);
    item->setPosition(width - item->getContentSize().width / 2 - 40 * s, centreY);
    menu->addChild(item);
}

void RankingScene::createWorldLayer()
{
    m_level = Level::World;
    setTitleLabel(tr("榜单"));
    const float rowHeight = 80 * m_scale;
    engine::Node* content = newListContent(2, rowHeight);
    auto* menu = static_cast<engine::Menu*>(content->getChildByTag(kTagRowMenu));
    for (int world = 1; world <= 2; ++world) {
        // Without any cleared stage everything is locked. Otherwise a world opens once the cleared
        // number reaches its first stage: 20 does not open a world that starts at 21, and 21 does.
        bool open = m_clearStage > 0 && m_clearStage >= Util::getFirstStageNo(world);
        addRow(content, menu, world - 1, rowHeight, open ? Util::getWorldName(world) : tr("？？？"), 30, kBrown,
               open ? kTagWorldArrow + world : 0);
    }
}

// Collects the existing areas first, because the content's height must be known before the first
// row is placed.
void RankingScene::createAreaLayer(int world)
{
    m_level = Level::Area;
    m_world = world;
    setTitleLabel(Util::getWorldName(world));
    std::vector<std::pair<int, engine::RefPtr<StageInfo>>> areas;
    for (int area = 1; area <= kMaxAreas; ++area) {
        // Numbers without a first stage are skipped. If areas 1, 2 and 4 exist, they fill rows 0,
        // 1 and 2, but their tags still carry 1, 2 and 4.
        if (engine::RefPtr<StageInfo> first = Util::getStageInfo(world, area, 1))
            areas.emplace_back(area, first);
    }
    const float rowHeight = 80 * m_scale;
    engine::Node* content = newListContent(static_cast<float>(areas.size()), rowHeight);
    auto* menu = static_cast<engine::Menu*>(content->getChildByTag(kTagRowMenu));
    int index = 0;
    for (const auto& [area, first] : areas) {
        bool open = m_clearStage > 0 && m_clearStage >= first->getNo();
        addRow(content, menu, index++, rowHeight, open ? Util::getAreaName(world, area) : tr("？？？"), 30, kBrown,
               open ? kTagAreaArrow + area : 0);
    }
}

// Reached from an area's arrow and again from the ranking by the return button. It records world
// and area, which the ranking level and its toggle rely on later.
void RankingScene::createStageLayer(int world, int area)
{
    m_level = Level::Stage;
    m_world = world;
    m_area = area;
    setTitleLabel(Util::getAreaName(world, area));
    std::vector<engine::RefPtr<StageInfo>> stages;
    for (int stage = 1; stage <= kMaxStages; ++stage) {
        if (engine::RefPtr<StageInfo> info = Util::getStageInfo(world, area, stage))
            stages.push_back(info);
    }
    const float rowHeight = 70 * m_scale;
    engine::Node* content = newListContent(static_cast<float>(stages.size()), rowHeight);
    auto* menu = static_cast<engine::Menu*>(content->getChildByTag(kTagRowMenu));
    int index = 0;
    for (const auto& info : stages) {
        bool open = m_clearStage > 0 && m_clearStage >= info->getNo();
        // The lock compares getNo with the cleared number, but the tag carries getStageNo, the
        // number createRankingLayer needs together with world and area.
        addRow(content, menu, index++, rowHeight, open ? info->getName() : tr("？？？"), 25, kBlack,
               open ? kTagStageArrow + info->getStageNo() : 0);
    }
}

// Looks the stage up before it changes anything, so an unknown one leaves the stage list as it is.
void RankingScene::createRankingLayer(int world, int area, int stage)
{
    engine::RefPtr<StageInfo> info = Util::getStageInfo(world, area, stage);
    if (!info)
        return;
    m_level = Level::Ranking;
    m_stage = stage;
    // Must come before the two requests, which remember this number to recognise their own
    // replies.
    ++m_shown;
    setTitleLabel(info->getName().c_str());
    m_ownPanel->setVisible(true);
    // Clears the entry of a ranking seen earlier, so it cannot stand there until the new reply
    // arrives or if none does.
    m_ownEntry->setString("");
    // No rows, so the content is just as high as the view: the stage list and its arrows vanish at
    // once while the ranking loads.
    newListContent(0, 1);
    // The top list is asked first, so the button offers the my-50 one.
    showToggle(true);
    get_user_ranking(world, area, stage);
    get_ranking(world, area, stage, false);
}

void RankingScene::setTitleLabel(const char* text) { m_title->setString(text); }

// Replaces the toggle with a new button in a menu of its own. That menu belongs to the frame and
// not to the scrolled content, so it stays put while the list moves.
void RankingScene::showToggle(bool my50)
{
    m_listFrame->removeChildByTag(kTagToggleMenu);
    engine::RefPtr<engine::MenuItemSprite> toggle =
        Popup::button(my50 ? "rank_my50.png" : "rank_top100.png", my50 ? kTagMy50 : kTagTop100, this,
                      static_cast<engine::SEL_MenuHandler>(&RankingScene::menuBtnCB), "_select");
    toggle->setPosition(RankingPopup::togglePosition(m_listFrame->getContentSize(), toggle->getContentSize(),
                                                     RankingPopup::toggleBand(m_scale), 20 * m_scale));
    engine::RefPtr<engine::Menu> menu = engine::Menu::createWithArray({toggle.get()});
    menu->setPosition(0, 0);
    m_listFrame->addChild(menu, 3, kTagToggleMenu);
}

void RankingScene::block(bool on)
{
    // Repeated calls with the same state do nothing, so leaveRanking may unblock whether or not a
    // list is still on its way.
    if (on == m_blocked)
        return;
    m_blocked = on;
    if (on) {
        AppPlatform::showIndicator();
        engine::RefPtr<ModalLayer> blocker = ModalLayer::create();
        blocker->setPosition(Popup::centre());
        addChild(blocker, 100, kTagBlocker);
    } else {
        AppPlatform::hideIndicator();
        removeChildByTag(kTagBlocker);
    }
}

// Receives the taps of the return button, the toggle and the row arrows, and tells them apart by
// tag. Once the scene change has begun, further taps are ignored.
void RankingScene::menuBtnCB(engine::Ref* sender)
{
    if (m_leaving)
        return;
    if (Util::isSound())
        engine::AudioEngine::getInstance()->playEffect("click.mp3");
    // Read first, because the branches below take the tapped arrow or toggle out of the scene.
    int tag = static_cast<engine::Node*>(sender)->getTag();
    if (tag == kTagReturn) {
        switch (m_level) {
        case Level::Ranking:
            // Must run before the stage list is built, so that a ranking reply still under way
            // cannot overwrite it.
            leaveRanking();
            createStageLayer(m_world, m_area);
            break;
        case Level::Stage:
            createAreaLayer(m_world);
            break;
        case Level::Area:
            createWorldLayer();
            break;
        case Level::World:
            // Set before the scene is replaced, so a second tap during the fade cannot start
            // another change.
            m_leaving = true;
            if (smallScreen())
                AppPlatform::showAdView();
            replaceSceneWith<OptionMenuScene>(SceneTransition::Fade);
            break;
        }
    } else if (tag == kTagMy50 || tag == kTagTop100) {
        // A tap on top-100 brings back the my-50 button and asks for the top list; a tap on my-50
        // does the reverse.
        showToggle(tag == kTagTop100);
        get_ranking(m_world, m_area, m_stage, tag == kTagMy50);
    } else if (tag > kTagStageArrow && tag <= kTagStageArrow + kMaxStages) {
        // An arrow's tag is its base plus a number from 1 up, so base plus 3 opens stage 3. The
        // base itself belongs to no row, which is why the ranges start above it.
        createRankingLayer(m_world, m_area, tag - kTagStageArrow);
    } else if (tag > kTagAreaArrow && tag <= kTagAreaArrow + kMaxAreas) {
        createStageLayer(m_world, tag - kTagAreaArrow);
    } else if (tag > kTagWorldArrow && tag <= kTagWorldArrow + 2) {
        createAreaLayer(tag - kTagWorldArrow);
    }
}

// Undoes what createRankingLayer added around the list: blocker, toggle, own entry and panel. The
// rows themselves go when the next list puts in new content.
void RankingScene::leaveRanking()
{
    ++m_shown; // replies still on their way belong to a ranking no longer shown
    block(false);
    // Hides the indicator even when this scene was not blocked, a case in which the call above
    // does nothing.
    AppPlatform::hideIndicator();
    m_listFrame->removeChildByTag(kTagToggleMenu);
    m_ownEntry->setString("");
    m_ownPanel->setVisible(false);
}

// Requests the top list or the one around the player, and blocks until the reply. The reply counts
// only if the same ranking is still shown.
void RankingScene::get_ranking(int world, int area, int stage, bool my50)
{
    ServerRequest::Fields fields = my50 ? ServerRequest::rankingAround(world, area, stage, storedUno())
                                        : ServerRequest::rankingTop(world, area, stage, 0);
    block(true);
    engine::RefPtr<RankingScene> keep(this);
    // A copy taken at sending time. If it is 3 and the player goes back, m_shown becomes 4 and the
    // reply no longer matches, even if the same stage is opened again.
    int shown = m_shown;
    ServerRequest::send(ServerRequest::kGetRanking, fields, ServerRequest::kTagGetRanking, this,
                        [keep, shown](engine::HttpClient* client, engine::HttpResponse* response) {
                            if (shown == keep->m_shown) {
                                keep->get_rankingCB(client, response);
                            } else {
                                // A late reply is only logged. It must not unblock, because the
                                // blocker now up may belong to a newer ranking's request.
                                ServerRequest::logResponse(response);
                            }
                        });
}

void RankingScene::get_rankingCB(engine::HttpClient*, engine::HttpResponse* response)
{
    std::string body = ServerRequest::logResponse(response);
    // Unblocks before looking at the result, so touches return after a failure too.
    block(false);
    if (m_level != Level::Ranking)
        return;
    if (!ServerRequest::succeeded(response)) {
        RankingPopup::showMessage(m_scroll, tr(RankingPopup::kTransportFailed), m_scale);
    } else if (ServerReply::isMaintenance(body)) {
        RankingPopup::showMessage(m_scroll, tr(RankingPopup::kMaintenance), m_scale);
    } else {
        // The larger type needs the columns further left than the popup's, or a score runs into its bracket.
        RankingPopup::ListStyle style{m_scale, trMark("%8d】"), 30};
        // Rank and bracket move left while the score box and the name keep their defaults. The
        // rank's room becomes 110 - 40 = 70 units instead of 80, and the score still ends at 270.
        style.rankLeft = 40;
        style.rightMargin = 45;
        style.bracketLeft = 110;
        RankingPopup::showRows(m_scroll, RankingInfo::fromReply(body), style, storedUno());
    }
}

// Asks for the player's own entry without blocking; the same m_shown check keeps a late reply out
// of another stage's panel.
void RankingScene::get_user_ranking(int world, int area, int stage)
{
    engine::RefPtr<RankingScene> keep(this);
    int shown = m_shown;
    ServerRequest::send(ServerRequest::kGetRanking, ServerRequest::rankingOwn(world, area, stage, storedUno()),
                        ServerRequest::kTagGetRanking, this,
                        [keep, shown](engine::HttpClient* client, engine::HttpResponse* response) {
                            if (shown == keep->m_shown) {
                                keep->get_user_rankingCB(client, response);
                            } else {
                                ServerRequest::logResponse(response);
                            }
                        });
}

void RankingScene::get_user_rankingCB(engine::HttpClient*, engine::HttpResponse* response)
{
    std::string body = ServerRequest::logResponse(response);
    // Fails silently and leaves the entry empty; messages about failure or maintenance come only
    // from the list's reply.
    if (m_level != Level::Ranking || !ServerRequest::succeeded(response) || ServerReply::isMaintenance(body))
        return;
    auto rows = RankingInfo::fromReply(body);
    // Shows a single entry, the last row of the reply, where the popup joins up to three. An empty
    // reply must be caught first, since back() on an empty vector is undefined.
    if (!rows.empty())
        m_ownEntry->setString(RankingPopup::ownEntryLine(*rows.back()));
}
