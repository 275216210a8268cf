// The map loading step: a still "读取中...." shown for half a second before a story map.
#include "Classes/LoadStoryMapScene.h"

#include "engine/Log.h"
#include "engine/Scene.h"

engine::RefPtr<engine::Scene> LoadStoryMapScene::scene()
{
    auto scene = engine::Scene::create();
    scene->addChild(LoadStoryMapScene::create());
    return scene;
}

engine::RefPtr<LoadStoryMapScene> LoadStoryMapScene::create()
{
    engine::RefPtr<LoadStoryMapScene> layer(new LoadStoryMapScene());
    if (!layer->init()) {
        return nullptr;
    }
    return layer;
}

bool LoadStoryMapScene::init()
{
    return engine::Layer::init();
}

void LoadStoryMapScene::createMap(int)
{
    engine::log("LoadStoryMapScene::createMap is not built yet");
}
