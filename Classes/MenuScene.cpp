// The title menu: story, endless mode with 4, 5 or 6 kinds, and the world-open notice.
#include "Classes/MenuScene.h"

#include "engine/Log.h"
#include "engine/Scene.h"

engine::RefPtr<engine::Scene> MenuScene::scene()
{
    auto scene = engine::Scene::create();
    scene->addChild(MenuScene::create());
    return scene;
}

engine::RefPtr<MenuScene> MenuScene::create()
{
    engine::RefPtr<MenuScene> layer(new MenuScene());
    if (!layer->init()) {
        return nullptr;
    }
    return layer;
}

bool MenuScene::init()
{
    return engine::Layer::init();
}

void MenuScene::resumeScene()
{
    engine::log("MenuScene::resumeScene is not built yet");
}
