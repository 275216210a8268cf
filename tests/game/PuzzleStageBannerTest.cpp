// The stage's banners on a stand-in scene whose background is larger than the window: each one's text, where it rests
// and where it leaves to in the window, how long it stays, and what it hands on to once it has gone.
#include "Classes/PuzzleStageBanner.h"

#include <memory>
#include <string>
#include <vector>

#include "Classes/ModalLayer.h"
#include "Classes/PuzzleScene.h"
#include "Classes/PuzzleStageEnd.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"

#include "tests/FrameWait.h"
#include "tests/game/PlayFlowFixture.h"

namespace {

// Plays the scene for the banner and logs the actions handed to it as strings in calls, so a test
// can compare both the steps and their order. The background's lower left corner falls at (160 -
// 180, 240 - 284) = (-20, -44) in the window, so background and window coordinates differ and a
// banner that mixed them up would miss its place.
class FakeBannerHost : public PuzzleStageBannerHost {
public:
    FakeBannerHost()
    {
        m_scene = engine::Scene::create();
        m_background = engine::Node::create();
        // A background picture taller and wider than the window, centred on it.
        m_background->setContentSize(engine::Size(360, 568));
        m_background->setAnchorPoint(engine::Point(0.5f, 0.5f));
        m_background->setPosition(engine::Point(160, 240));
        m_scene->addChild(m_background.get());
        engine::Director::getInstance()->runWithScene(m_scene);
        engine::Director::getInstance()->tick(0);
    }

    engine::Node* popupParent() const override { return m_background.get(); }
    float popupScale() const override { return 0.5f; }
    engine::RefPtr<ModalLayer> createModalLayer() override
    {
        auto layer = ModalLayer::create();
        // A zero anchor and position lay the layer's origin on the background's, so a frame's
        // position in the layer can be read as a position in the background, which the last checks
        // of the test rely on.
        layer->setAnchorPoint(engine::Point(0, 0));
        layer->setPosition(engine::Point(0, 0));
        return layer;
    }
    void recordStageEnd(const std::string& call) override { calls.push_back(call); }
    PuzzleStageEnd& stageEnd() override { return m_end; }
    void stopHint() override { calls.push_back("stopHint"); }
    void startClearBonusPhase() override { calls.push_back("startClearBonusPhase"); }
    bool doClearBonusSP() override
    {
        calls.push_back("doClearBonusSP");
        return specialFires;
    }
    void showUseItemPopupAtGameOver(int itemNo) override
    {
        calls.push_back("showUseItemPopupAtGameOver " + std::to_string(itemNo));
    }

    // The banner's frame on its layer, or null.
    engine::Node* banner() const
    {
        // The layer is found by its type and z order together, so other children of the background
        // are passed over. The result turns null once the layer is removed, which the test waits
        // for.
        for (const auto& child : m_background->getChildren()) {
            if (dynamic_cast<ModalLayer*>(child.get()) && child->getZOrder() == PuzzleStageBanner::kZBanner) {
                return child->getChildren().empty() ? nullptr : child->getChildren().front().get();
            }
        }
        return nullptr;
    }
    // Where the frame's centre is in the window.
    engine::Point inWindow(engine::Node* frame) const
    {
        // The position is given in the parent's space, so the parent does the conversion, not the
        // frame.
        return frame->getParent()->convertToWorldSpace(frame->getPosition());
    }

    bool specialFires = false;
    std::vector<std::string> calls;

private:
    // A real PuzzleStageEnd, so that the loss the banner announces can be read back from it.
    PuzzleStageEnd m_end;
    engine::RefPtr<engine::Scene> m_scene;
    engine::RefPtr<engine::Node> m_background;
};

class PuzzleStageBannerTest : public boardtest::PlayFlowTest {
public:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PlayFlowTest::SetUp());
        m_host = std::make_unique<FakeBannerHost>();
        m_banner = new PuzzleStageBanner(*m_host);
    }
    void TearDown() override
    {
        // The banner was built on a reference to the host, so it is let go first.
        m_banner = nullptr;
        m_host.reset();
        PlayFlowTest::TearDown();
    }

    std::unique_ptr<FakeBannerHost> m_host;
    engine::RefPtr<PuzzleStageBanner> m_banner;
};

using Calls = std::vector<std::string>;

struct BannerCase {
    const char* name;
    int reason; // 0 for the clear
    bool specialFires;
    const char* text;
    Calls calls;
};

// Losses with no special left end in the item popup, with 3 for out of moves and 4 for time up.
// When doClearBonusSP returns true, the popup must not be called.
const BannerCase kBannerCases[] = {
    {"cleared", 0, false, "关卡通过！！", {"startClearBonusPhase"}},
    {"out of moves",
     PuzzleScene::kGameOverNoMove,
     false,
     "没有移动回数了！",
     {"showOverLabel 1", "stopHint", "doClearBonusSP", "showUseItemPopupAtGameOver 3"}},
    {"time up",
     PuzzleScene::kGameOverTimeUp,
     false,
     "时间到！！",
     {"showOverLabel 2", "stopHint", "doClearBonusSP", "showUseItemPopupAtGameOver 4"}},
    {"out of moves, a special left",
     PuzzleScene::kGameOverNoMove,
     true,
     "没有移动回数了！",
     {"showOverLabel 1", "stopHint", "doClearBonusSP"}},
};

class PuzzleStageBannerCase : public PuzzleStageBannerTest, public ::testing::WithParamInterface<BannerCase> { };

} // namespace

TEST_P(PuzzleStageBannerCase, SaysItsTextRestsAtTheWindowsCentreForTwoSecondsThenLeavesAndHandsOn)
{
    const BannerCase& c = GetParam();
    SCOPED_TRACE(c.name);
    m_host->specialFires = c.specialFires;
    if (c.reason == 0) {
        m_banner->showClearLabel();
    } else {
        m_banner->showOverLabel(c.reason);
        EXPECT_TRUE(m_host->stageEnd().isLossAnnounced());
        EXPECT_EQ(m_host->stageEnd().lossReason(), c.reason);
    }
    // Holding a reference keeps the frame alive after its layer has gone, so its last position can
    // still be read below.
    engine::RefPtr<engine::Node> frame(m_host->banner());
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->getChildrenCount(), 1u);
    auto* text = dynamic_cast<engine::Label*>(frame->getChildren().front().get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), c.text);
    EXPECT_EQ(text->getColor(), (engine::Color3B{255, 0, 0}));
    EXPECT_GT(m_host->inWindow(frame.get()).y, 480) << "it waits above the window";

    // The way in must be over within 0.6 s. After the next wait 2.4 s have passed in all, and the
    // frame must still be at the same height.
    run(0.6);
    engine::Point centre = m_host->inWindow(frame.get());
    EXPECT_NEAR(centre.x, 160, 0.01);
    EXPECT_NEAR(centre.y, 240, 0.01);
    run(1.8);
    EXPECT_NEAR(m_host->inWindow(frame.get()).y, 240, 0.01) << "still resting just before its two seconds are up";
    // A loss has already logged showOverLabel and stopHint by now, a clear nothing.
    size_t before = c.reason == 0 ? 0 : 2;
    EXPECT_EQ(m_host->calls.size(), before) << "nothing handed on while it shows";

    ASSERT_TRUE(framewait::runUntil("the banner to go", 1, [&] { return m_host->banner() == nullptr; }));
    EXPECT_NEAR(frame->getPosition().x, m_host->popupParent()->convertToNodeSpace(engine::Point(160, 0)).x, 0.01);
    // Window height 480 + 50 becomes 530 + 44 = 574 on the background. The 50 is 100 design points
    // at the popup scale of 0.5.
    EXPECT_NEAR(frame->getPosition().y, m_host->popupParent()->convertToNodeSpace(engine::Point(0, 480 + 50)).y, 0.01)
        << "it left to 100 design points above the window";
    EXPECT_EQ(m_host->calls, c.calls);
}

INSTANTIATE_TEST_SUITE_P(Banners, PuzzleStageBannerCase, ::testing::ValuesIn(kBannerCases));
