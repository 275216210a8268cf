// The demo scene driven through the headless backend: scripted taps open a popup that swallows touches,
// and its close button slides it away.
#include "EngineFixture.h"

#include "engine/DemoScene.h"
#include "engine/backend/headless/HeadlessBackend.h"

using namespace engine;

namespace {

using DemoSceneTest = EngineTest;

TEST_F(DemoSceneTest, PopupOpensSwallowsTouchesAndCloses)
{
    HeadlessBackend backend;
    auto demo = DemoScene::create();
    auto s = Scene::create();
    s->addChild(demo);
    director()->replaceScene(s);
    double t0 = director()->getTotalTime();
    backend.queueTap(t0 + 0.2, {10, 300});                   // background, before the popup
    backend.queueTap(t0 + 0.5, demo->openButtonPosition());  // opens the popup
    backend.queueTap(t0 + 1.5, {10, 300});                   // swallowed by the popup
    backend.queueTap(t0 + 1.7, demo->openButtonPosition());  // under the popup: nothing
    backend.queueTap(t0 + 2.0, demo->closeButtonPosition()); // closes it
    backend.queueTap(t0 + 3.0, {10, 300});                   // background again
    backend.run(1.2);
    EXPECT_TRUE(demo->isPopupShown());
    EXPECT_EQ(demo->getOpenCount(), 1);
    EXPECT_EQ(demo->getBackgroundTouches(), 1);
    backend.run(1.3);
    EXPECT_EQ(demo->getCloseCount(), 1);
    EXPECT_EQ(demo->getOpenCount(), 1);
    EXPECT_EQ(demo->getBackgroundTouches(), 1);
    backend.run(1.0);
    EXPECT_FALSE(demo->isPopupShown());
    EXPECT_EQ(demo->getBackgroundTouches(), 2);
    EXPECT_EQ(backend.pendingEvents(), 0u);
}

} // namespace
