// The picture-story movies: the opening (1) and the two endings (2, 3).
#include "Classes/MovieScene.h"

#include "engine/Log.h"
#include "engine/Scene.h"

engine::RefPtr<engine::Scene> MovieScene::scene()
{
    auto scene = engine::Scene::create();
    scene->addChild(MovieScene::create());
    return scene;
}

engine::RefPtr<MovieScene> MovieScene::create()
{
    engine::RefPtr<MovieScene> layer(new MovieScene());
    if (!layer->init()) {
        return nullptr;
    }
    return layer;
}

bool MovieScene::init()
{
    return engine::Layer::init();
}

void MovieScene::showMovie(int movie)
{
    m_movie = movie;
    engine::log("MovieScene::showMovie is not built yet");
}
