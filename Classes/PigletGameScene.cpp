// The daily piglet game: once a calendar day, five piglets and five rewards.
#include "Classes/PigletGameScene.h"

#include "engine/Log.h"
#include "engine/Scene.h"

engine::RefPtr<engine::Scene> PigletGameScene::scene()
{
    auto scene = engine::Scene::create();
    scene->addChild(PigletGameScene::create());
    return scene;
}

engine::RefPtr<PigletGameScene> PigletGameScene::create()
{
    engine::RefPtr<PigletGameScene> layer(new PigletGameScene());
    if (!layer->init()) {
        return nullptr;
    }
    return layer;
}

bool PigletGameScene::init()
{
    return engine::Layer::init();
}
