// The map loading step: a still "读取中...." shown for half a second before a story map.
#include "Classes/LoadStoryMapScene.h"

#include "Classes/SceneChange.h"
#include "Classes/StoryMapScene.h"
#include "Classes/Translation.h"
#include "Classes/Util.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

engine::RefPtr<engine::Scene> LoadStoryMapScene::scene() { return sceneWithLayer<LoadStoryMapScene>(); }

engine::RefPtr<LoadStoryMapScene> LoadStoryMapScene::create() { return createLayer<LoadStoryMapScene>(); }

bool LoadStoryMapScene::init()
{
    if (!engine::Layer::init())
        return false;
    Util::setShowStoryMap(false);
    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    m_scale = win.width / 640.0f;
    engine::RefPtr<engine::Sprite> background = engine::Sprite::create("bg_tokoton.png");
    if (!background) {
        background = engine::Sprite::create();
        background->setContentSize(win);
    }
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background, 0, kTagBackground);
    m_background = background.get();

    const engine::Size& bg = m_background->getContentSize();
    engine::RefPtr<engine::Sprite> box = engine::Sprite::createWithSpriteFrameName("popupH.png");
    if (!box)
        box = engine::Sprite::create();
    box->setPosition(bg.width / 2, bg.height / 2);
    m_background->addChild(box, 1);
    engine::RefPtr<engine::Label> text = engine::Label::create(tr("读取中...."), "Helvetica-Bold", 40 * m_scale);
    text->setVerticalAlignment(engine::VerticalTextAlignment::Center);
    text->setPosition(box->getContentSize().width / 2, box->getContentSize().height / 2);
    box->addChild(text, 1);
    m_world = 1;
    return true;
}

void LoadStoryMapScene::createMap(int world, bool offerLifeRefill)
{
    m_world = world;
    m_offerLifeRefill = offerLifeRefill;
    scheduleOnce(&LoadStoryMapScene::gotoMap, kWait);
}

void LoadStoryMapScene::gotoMap(float)
{
    if (m_gone)
        return;
    m_gone = true;
    StoryMapScene* map = replaceSceneWith<StoryMapScene>(SceneTransition::Fade);
    if (!map)
        return;
    map->createMap(m_world);
    map->checkSPItem();
    if (m_offerLifeRefill) {
        map->offerRefillWithoutLife();
    }
}
