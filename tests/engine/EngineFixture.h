// Shared set-up for engine tests: a clean director with a running scene, driven by virtual time.
#pragma once

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        director()->reset();
        director()->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::ShowAll);
        director()->setContentScaleFactor(1);
        scene = engine::Scene::create();
        director()->runWithScene(scene);
        director()->tick(0); // the first frame makes the scene the running one
    }
    void TearDown() override { director()->reset(); }

    static engine::Director* director() { return engine::Director::getInstance(); }
    // A plain node of this size, on no parent.
    static engine::RefPtr<engine::Node> box(float width, float height)
    {
        engine::RefPtr<engine::Node> node = engine::Node::create();
        node->setContentSize(engine::Size(width, height));
        return node;
    }
    // Advances whole frames of 1/60 s.
    static void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            director()->tick(1.0 / 60);
    }

    engine::RefPtr<engine::Scene> scene;
};
