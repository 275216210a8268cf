// The ranking browser: world, area, stage, then that stage's ranking.
#include "Classes/RankingScene.h"

#include "engine/Log.h"
#include "engine/Scene.h"

engine::RefPtr<engine::Scene> RankingScene::scene()
{
    auto scene = engine::Scene::create();
    scene->addChild(RankingScene::create());
    return scene;
}

engine::RefPtr<RankingScene> RankingScene::create()
{
    engine::RefPtr<RankingScene> layer(new RankingScene());
    if (!layer->init()) {
        return nullptr;
    }
    return layer;
}

bool RankingScene::init()
{
    return engine::Layer::init();
}
