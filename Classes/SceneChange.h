// Leaving a scene: a new layer in a new engine scene replaces the running one through a timed transition.
#pragma once

#include "engine/Director.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

enum class SceneTransition { None, Fade, RadialCCW, InOut, MoveInL, MoveInR };

// A new layer of class L set up by its init(); null when init refuses (every scene's create()). Every scene
// hears the back key: Escape presses its return or skip button.
template <class L> engine::RefPtr<L> createLayer()
{
    engine::RefPtr<L> layer(new L());
    if (!layer->init()) {
        return nullptr;
    }
    layer->setKeypadEnabled(true);
    return layer;
}

// A new engine scene holding one new layer of class L (every scene's scene()).
template <class L> engine::RefPtr<engine::Scene> sceneWithLayer()
{
    auto scene = engine::Scene::create();
    if (auto layer = L::create()) {
        scene->addChild(layer);
    }
    return scene;
}

// The transition scene that shows `in` after `seconds`, or `in` itself for None.
engine::RefPtr<engine::Scene> makeTransition(SceneTransition transition, float seconds, engine::Scene* in);

// Replaces the running scene with a new scene holding a new layer of class L; answers the layer for its set-up call
// (createMap, startStory, showMovie, startGame), or null when the layer could not be made.
template <class L> L* replaceSceneWith(SceneTransition transition, float seconds = 0.3f)
{
    auto layer = L::create();
    if (!layer) {
        return nullptr;
    }
    auto scene = engine::Scene::create();
    scene->addChild(layer);
    engine::Director::getInstance()->replaceScene(makeTransition(transition, seconds, scene.get()).get());
    return layer.get();
}
