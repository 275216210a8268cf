// The collection book: clear items and special items, six slots a page.
#include "Classes/ZukanScene.h"

#include "engine/Log.h"
#include "engine/Scene.h"

engine::RefPtr<engine::Scene> ZukanScene::scene()
{
    auto scene = engine::Scene::create();
    scene->addChild(ZukanScene::create());
    return scene;
}

engine::RefPtr<ZukanScene> ZukanScene::create()
{
    engine::RefPtr<ZukanScene> layer(new ZukanScene());
    if (!layer->init()) {
        return nullptr;
    }
    return layer;
}

bool ZukanScene::init()
{
    return engine::Layer::init();
}
