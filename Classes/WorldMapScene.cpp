// The world map: one button per world, leading to its story or its map.
#include "Classes/WorldMapScene.h"

#include "engine/Log.h"
#include "engine/Scene.h"

engine::RefPtr<engine::Scene> WorldMapScene::scene()
{
    auto scene = engine::Scene::create();
    scene->addChild(WorldMapScene::create());
    return scene;
}

engine::RefPtr<WorldMapScene> WorldMapScene::create()
{
    engine::RefPtr<WorldMapScene> layer(new WorldMapScene());
    if (!layer->init()) {
        return nullptr;
    }
    return layer;
}

bool WorldMapScene::init()
{
    return engine::Layer::init();
}
