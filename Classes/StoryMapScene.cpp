// The story map of one world: stage nodes, path, marker, bars, popups, timers and notices.
#include "Classes/StoryMapScene.h"

#include "engine/Log.h"
#include "engine/Scene.h"

engine::RefPtr<engine::Scene> StoryMapScene::scene()
{
    auto scene = engine::Scene::create();
    scene->addChild(StoryMapScene::create());
    return scene;
}

engine::RefPtr<StoryMapScene> StoryMapScene::create()
{
    engine::RefPtr<StoryMapScene> layer(new StoryMapScene());
    if (!layer->init()) {
        return nullptr;
    }
    return layer;
}

bool StoryMapScene::init()
{
    return engine::Layer::init();
}

void StoryMapScene::createMap(int)
{
    engine::log("StoryMapScene::createMap is not built yet");
}

void StoryMapScene::showNewStage(int)
{
    engine::log("StoryMapScene::showNewStage is not built yet");
}

void StoryMapScene::checkSPItem()
{
    engine::log("StoryMapScene::checkSPItem is not built yet");
}
