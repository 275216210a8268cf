// Shared set-up for engine tests that draw into offscreen targets: a square output, and the director, textures and
// window put back as the other engine tests expect them.
#pragma once

#include "EngineFixture.h"

#include "engine/TextureCache.h"

class OffscreenTest : public EngineTest {
protected:
    void TearDown() override
    {
        director()->setRenderer(nullptr);
        EngineTest::TearDown();
        engine::TextureCache::getInstance()->removeAllTextures();
        director()->setFrameSize(engine::Size(640, 960));
        director()->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::ShowAll);
        director()->setClearColor(engine::Color4B(0, 0, 0, 255));
    }

    // A window of `side` x `side` pixels showing as many points, cleared to dark grey.
    static void useSquareOutput(int side)
    {
        director()->setFrameSize(engine::Size(float(side), float(side)));
        director()->setDesignResolutionSize(float(side), float(side), engine::ResolutionPolicy::ShowAll);
        director()->setClearColor(engine::Color4B(40, 40, 40, 255));
    }
};
