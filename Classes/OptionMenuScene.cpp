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

using namespace engine;

namespace {

const int kBlockerDepth = 4;

} // namespace

RefPtr<Scene> OptionMenuScene::scene() { return sceneWithLayer<OptionMenuScene>(); }

RefPtr<OptionMenuScene> OptionMenuScene::create() { return createLayer<OptionMenuScene>(); }

bool OptionMenuScene::init()
{
    if (!Layer::init()) {
        return false;
    }
    Util::setShowStoryMap(false);
    const Size& win = Director::getInstance()->getWinSize();
    m_scale = win.width / 640 / 1.1f;

    RefPtr<Sprite> background = ExtrasUi::backgroundFile("menu_background.png");
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background.get(), 0);
    m_background = background.get();
    auto handler = static_cast<SEL_MenuHandler>(&OptionMenuScene::menuBtnCB);
    Node* bar = ExtrasUi::addTitleBar(this, 3, tr("设定"), 48 * m_scale, 10 * m_scale, kTagReturn, this, handler);

    const struct {
        const char* picture;
        int tag;
    } buttons[] = {{"menu_ranking.png", kTagRanking},   {"menu_setting.png", kTagSetting},
                   {"menu_howto.png", kTagHowToButton}, {"menu_support.png", kTagSupport},
                   {"menu_osusume.png", kTagOsusume},   {"menu_kiyaku.png", kTagKiyaku},
                   {"menu_credit.png", kTagCredit}};
    std::vector<MenuItem*> items;
    std::vector<RefPtr<MenuItemSprite>> keep;
    for (const auto& b : buttons) {
        keep.push_back(ExtrasUi::button(b.picture, b.tag, this, handler, "_select"));
        items.push_back(keep.back().get());
    }
    RefPtr<Menu> menu = Menu::createWithArray(items);
    menu->alignItemsVerticallyWithPadding(10);
    // Centred 5 below the middle of the room the title bar leaves.
    float room = win.height - bar->getContentSize().height;
    menu->setPosition(Point(win.width / 2, room / 2 - 5));
    addChild(menu.get(), 2);
    ExtrasUi::playMusic("menu.mp3");
    return true;
}

void OptionMenuScene::blockInput()
{
    RefPtr<ModalLayer> blocker = ModalLayer::create();
    blocker->setContentSize(m_background->getContentSize());
    blocker->setPosition(Point(m_background->getContentSize().width / 2, m_background->getContentSize().height / 2));
    m_background->addChild(blocker.get(), kBlockerDepth, kTagBlocker);
}

void OptionMenuScene::menuBtnCB(Ref* sender)
{
    auto* node = dynamic_cast<Node*>(sender);
    if (!node || m_leaving) {
        return;
    }
    ExtrasUi::playClick();
    switch (node->getTag()) {
    case kTagReturn:
        m_leaving = true;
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
    if (page != 1 || getChildByTag(kTagHowTo)) {
        return;
    }
    RefPtr<OptionMenuScene> keep(this);
    HowToPlay::show(this, [keep] { keep->removePopup(nullptr); });
}

void OptionMenuScene::removePopup(Node*) { }
