// The story scene: one script of dialogue lines with characters, bubbles and skip buttons.
#include "Classes/StoryScene.h"

#include "engine/Log.h"
#include "engine/Scene.h"

engine::RefPtr<engine::Scene> StoryScene::scene()
{
    auto scene = engine::Scene::create();
    scene->addChild(StoryScene::create());
    return scene;
}

engine::RefPtr<StoryScene> StoryScene::create()
{
    engine::RefPtr<StoryScene> layer(new StoryScene());
    if (!layer->init()) {
        return nullptr;
    }
    return layer;
}

bool StoryScene::init()
{
    return engine::Layer::init();
}

void StoryScene::startStory(int, int, int, bool)
{
    engine::log("StoryScene::startStory is not built yet");
}
