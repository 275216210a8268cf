// The options menu: rankings, settings, how to play, support pages, recommended apps.
#include "Classes/OptionMenuScene.h"

#include "Classes/AppPlatform.h"
#include "Classes/ExtrasUi.h"
#include "Classes/HowToPlay.h"
#include "Classes/ModalLayer.h"
#include "Classes/RankingScene.h"
#include "Classes/SceneChange.h"
#include "Classes/SettingScene.h"
#include "Classes/Translation.h"
#include "Classes/Util.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/MessageBox.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace {

// Builds a column of picture buttons under a title bar and sends their presses through menuBtnCB,
// which goes by the sender's tag. Return, ranking and settings leave the scene and set m_leaving
// first, so further presses are ignored while the change runs. The how-to, the sites and the
// message box do not set it, so the menu can be used again afterwards. init has to run first,
// because blockInput works on the background it stores.
const int kBlockerDepth = 4;

} // namespace

engine::RefPtr<engine::Scene> OptionMenuScene::scene() { return sceneWithLayer<OptionMenuScene>(); }

engine::RefPtr<OptionMenuScene> OptionMenuScene::create() { return createLayer<OptionMenuScene>(); }

bool OptionMenuScene::init()
{
    if (!engine::Layer::init()) {
        return false;
    }
    Util::setShowStoryMap(false);
    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    // A window 704 wide gives a scale of 1; sizes below are multiplied by it to follow the
    // window's width.
    m_scale = win.width / 640 / 1.1f;

    engine::RefPtr<engine::Sprite> background = ExtrasUi::backgroundFile("menu_background.png");
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background.get(), 0);
    m_background = background.get();
    auto handler = static_cast<engine::SEL_MenuHandler>(&OptionMenuScene::menuBtnCB);
    engine::Node* bar =
        ExtrasUi::addTitleBar(this, 3, trc("options", "设定"), 48 * m_scale, 10 * m_scale, kTagReturn, this, handler);

    const struct {
        const char* picture;
        int tag;
    } buttons[] = {{"menu_ranking.png", kTagRanking},   {"menu_setting.png", kTagSetting},
                   {"menu_howto.png", kTagHowToButton}, {"menu_support.png", kTagSupport},
                   {"menu_osusume.png", kTagOsusume},   {"menu_kiyaku.png", kTagKiyaku},
                   {"menu_credit.png", kTagCredit}};
    // createWithArray takes plain pointers, so keep holds a reference to each button until the
    // menu has been built from them.
    std::vector<engine::MenuItem*> items;
    std::vector<engine::RefPtr<engine::MenuItemSprite>> keep;
    for (const auto& b : buttons) {
        keep.push_back(ExtrasUi::button(b.picture, b.tag, this, handler, "_select"));
        items.push_back(keep.back().get());
    }
    engine::RefPtr<engine::Menu> menu = engine::Menu::createWithArray(items);
    menu->alignItemsVerticallyWithPadding(10);
    // Centred 5 below the middle of the room the title bar leaves.
    float room = win.height - bar->getContentSize().height;
    // With a window 960 high and a bar 100 high, room is 860 and the menu is placed at 425.
    menu->setPosition(engine::Point(win.width / 2, room / 2 - 5));
    addChild(menu.get(), 2);
    ExtrasUi::playMusic("menu.mp3");
    return true;
}

void OptionMenuScene::blockInput()
{
    engine::RefPtr<ModalLayer> blocker = ModalLayer::create();
    blocker->setContentSize(m_background->getContentSize());
    blocker->setPosition(
        engine::Point(m_background->getContentSize().width / 2, m_background->getContentSize().height / 2));
    // This depth counts among the background's children, not against the menu, which is a child of
    // the scene layer.
    m_background->addChild(blocker.get(), kBlockerDepth, kTagBlocker);
}

void OptionMenuScene::menuBtnCB(engine::Ref* sender)
{
    auto* node = dynamic_cast<engine::Node*>(sender);
    // Tested before the click sound, so a press during the scene change is silent as well.
    if (!node || m_leaving) {
        return;
    }
    ExtrasUi::playClick();
    switch (node->getTag()) {
    case kTagReturn:
        m_leaving = true;
        // Going back to the map stops the music here; the ranking and settings cases leave it
        // running.
        ExtrasUi::stopMusic();
        blockInput();
        ExtrasUi::returnToMap();
        break;
    case kTagRanking:
        m_leaving = true;
        blockInput();
        replaceSceneWith<RankingScene>(SceneTransition::Fade);
        break;
    case kTagSetting:
        m_leaving = true;
        blockInput();
        replaceSceneWith<SettingScene>(SceneTransition::Fade);
        break;
    case kTagHowToButton:
        showHowto(1);
        break;
    case kTagSupport:
        AppPlatform::showSite(1);
        break;
    case kTagOsusume:
        engine::messageBox("", "show_adcrops");
        break;
    case kTagKiyaku:
        AppPlatform::showSite(2);
        break;
    case kTagCredit:
        AppPlatform::showSite(3);
        break;
    default:
        break;
    }
}

void OptionMenuScene::showHowto(int page)
{
    // Pages other than 1 are ignored, and so is a call while a child tagged kTagHowTo is present.
    if (page != 1 || getChildByTag(kTagHowTo)) {
        return;
    }
    // The callback holds a reference, so this layer still exists when the popup calls it.
    engine::RefPtr<OptionMenuScene> keep(this);
    HowToPlay::show(this, [keep] { keep->removePopup(nullptr); });
}

void OptionMenuScene::removePopup(engine::Node*) { }
