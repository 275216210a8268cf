// The options menu: rankings, settings, how to play, support pages, recommended apps.
#include "Classes/OptionMenuScene.h"

#include "engine/Log.h"
#include "engine/Scene.h"

engine::RefPtr<engine::Scene> OptionMenuScene::scene()
{
    auto scene = engine::Scene::create();
    scene->addChild(OptionMenuScene::create());
    return scene;
}

engine::RefPtr<OptionMenuScene> OptionMenuScene::create()
{
    engine::RefPtr<OptionMenuScene> layer(new OptionMenuScene());
    if (!layer->init()) {
        return nullptr;
    }
    return layer;
}

bool OptionMenuScene::init()
{
    return engine::Layer::init();
}
