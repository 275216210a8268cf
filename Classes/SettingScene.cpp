// Settings: nickname change, user ID shown and copied, sound on and off.
#include "Classes/SettingScene.h"

#include "engine/Log.h"
#include "engine/Scene.h"

engine::RefPtr<engine::Scene> SettingScene::scene()
{
    auto scene = engine::Scene::create();
    scene->addChild(SettingScene::create());
    return scene;
}

engine::RefPtr<SettingScene> SettingScene::create()
{
    engine::RefPtr<SettingScene> layer(new SettingScene());
    if (!layer->init()) {
        return nullptr;
    }
    return layer;
}

bool SettingScene::init()
{
    return engine::Layer::init();
}
