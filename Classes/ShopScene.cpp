// The item shop: eight items for points, two pages of four.
#include "Classes/ShopScene.h"

#include "engine/Log.h"
#include "engine/Scene.h"

engine::RefPtr<engine::Scene> ShopScene::scene()
{
    auto scene = engine::Scene::create();
    scene->addChild(ShopScene::create());
    return scene;
}

engine::RefPtr<ShopScene> ShopScene::create()
{
    engine::RefPtr<ShopScene> layer(new ShopScene());
    if (!layer->init()) {
        return nullptr;
    }
    return layer;
}

bool ShopScene::init()
{
    return engine::Layer::init();
}
