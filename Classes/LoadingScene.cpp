// The first scene: data migration, sheets, registration or gifts, then the opening movie.
#include "Classes/LoadingScene.h"

#include "engine/Log.h"
#include "engine/Scene.h"

engine::RefPtr<engine::Scene> LoadingScene::scene()
{
    auto scene = engine::Scene::create();
    scene->addChild(LoadingScene::create());
    return scene;
}

engine::RefPtr<LoadingScene> LoadingScene::create()
{
    engine::RefPtr<LoadingScene> layer(new LoadingScene());
    if (!layer->init()) {
        return nullptr;
    }
    return layer;
}

bool LoadingScene::init()
{
    return engine::Layer::init();
}
