// The stage introduction on a stand-in scene: its steps in their order (the card, the board, the cages, then the
// lesson or play) and where each of them leaves the board when the next begins.
#include "Classes/PuzzleStageIntro.h"

#include <memory>
#include <string>
#include <vector>

#include "Classes/BlockSprite.h"
#include "Classes/ModalLayer.h"
#include "Classes/Popup.h"
#include "Classes/PuzzleBoard.h"
#include "Classes/PuzzleScene.h"
#include "Classes/StageInfo.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

#include "tests/FrameWait.h"
#include "tests/game/PlayFlowFixture.h"

namespace {

// A scene with a background, the board's view above the screen and a 7 x 7 board of pigs, the second one caged;
// what the introduction hands on is noted with what stood on the background at that moment.
class FakeIntroHost : public PuzzleStageIntroHost {
public:
    FakeIntroHost()
    {
        m_stage = StageInfo::create();
        m_stage->setMinScore(1200);
        m_scene = engine::Scene::create();
        m_background = engine::Node::create();
        m_background->setContentSize(engine::Director::getInstance()->getWinSize());
        m_scene->addChild(m_background.get());
        m_boardLayer = engine::Layer::create();
        m_boardLayer->setContentSize(engine::Size(280, 280));
        m_view = engine::Node::create();
        m_view->setPosition(engine::Point(20, 480));
        m_view->addChild(m_boardLayer.get());
        m_background->addChild(m_view.get(), 2, PuzzleScene::kTagBoardView);
        board.setBlockLayer(m_boardLayer.get());
        for (PositionIndex cell : board.cells()) {
            auto pig = BlockSprite::createWithBlockType(static_cast<kBlock>((cell.x + cell.y) % 3));
            board.cell(cell.x, cell.y) = PuzzleBoard::tagOf(cell.x, cell.y);
            pig->setPosition(engine::Point(40 * cell.x + 20, 40 * cell.y + 20));
            pig->setVisible(false);
            m_boardLayer->addChild(pig.get(), 5, PuzzleBoard::tagOf(cell.x, cell.y));
        }
        board.blockAt(2, 3)->setOri(true);
        engine::Director::getInstance()->runWithScene(m_scene);
        engine::Director::getInstance()->tick(0);
    }

    const StageInfo& playedStage() const override { return *m_stage; }
    bool isEndless() const override { return false; }
    float popupScale() const override { return 0.5f; }
    engine::Node* popupParent() const override { return m_background.get(); }
    engine::RefPtr<ModalLayer> createPopup(const char* frameName, engine::Sprite*& frame, int) override
    {
        auto layer = Popup::createLayer();
        frame = Popup::addFrame(layer, frameName);
        return layer;
    }
    engine::Layer* getBoardLayer() const override { return m_boardLayer.get(); }
    void setBoardMoving(bool moving) override { note(moving ? "board held" : "board free"); }
    void playSound(const char* name) const override { sounds.push_back(name); }
    bool isTutorialDue() const override { return lessonDue; }
    void showTutorialMessageBox() override { note("lesson"); }
    void startPlay() override { note("play"); }

    engine::Node* card() const { return m_background->getChildByTag(PuzzleStageIntro::kTagStageTitle); }
    engine::Node* view() const { return m_view.get(); }

    // A step with the card's presence, the board's height and the caged pig's cages when it was taken.
    struct Step {
        std::string what;
        bool card;
        float viewY;
        size_t cages;
    };
    void note(const std::string& what)
    {
        steps.push_back(
            Step{what, card() != nullptr, m_view->getPosition().y, board.blockAt(2, 3)->getChildrenCount()});
    }

    PuzzleBoard board;
    bool lessonDue = false;
    std::vector<Step> steps;
    mutable std::vector<std::string> sounds;

private:
    engine::RefPtr<StageInfo> m_stage;
    engine::RefPtr<engine::Scene> m_scene;
    engine::RefPtr<engine::Node> m_background;
    engine::RefPtr<engine::Node> m_view;
    engine::RefPtr<engine::Layer> m_boardLayer;
};

class PuzzleStageIntroTest : public boardtest::PlayFlowTest, public ::testing::WithParamInterface<bool> {
public:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PlayFlowTest::SetUp());
        m_host = std::make_unique<FakeIntroHost>();
        m_intro = new PuzzleStageIntro(*m_host, m_host->board);
    }
    void TearDown() override
    {
        m_intro = nullptr;
        m_host.reset();
        PlayFlowTest::TearDown();
    }

    std::unique_ptr<FakeIntroHost> m_host;
    engine::RefPtr<PuzzleStageIntro> m_intro;
};

} // namespace

TEST_P(PuzzleStageIntroTest, CardThenBoardThenCagesThenTheLessonOrPlay)
{
    const bool lessonDue = GetParam();
    m_host->lessonDue = lessonDue;
    m_intro->showStageTitle(0);
    ASSERT_EQ(m_host->steps.size(), 1u);
    EXPECT_EQ(m_host->steps[0].what, "board held") << "no touch is taken from the first step";
    ASSERT_NE(m_host->card(), nullptr);
    const float above = m_host->view()->getPosition().y;

    // In 0.5 s, three seconds on screen, out in 0.5 s: the board has not moved meanwhile.
    run(3.9);
    EXPECT_NE(m_host->card(), nullptr);
    EXPECT_EQ(m_host->view()->getPosition().y, above);
    EXPECT_FALSE(m_host->board.blockAt(0, 0)->isVisible());
    ASSERT_TRUE(framewait::runUntil("the board to be let go", 1.5, [&] { return m_host->steps.size() >= 3; }));

    ASSERT_EQ(m_host->steps.size(), 3u);
    const FakeIntroHost::Step& freed = m_host->steps[1];
    EXPECT_EQ(freed.what, "board free");
    EXPECT_FALSE(freed.card) << "the card went before the board came";
    // Half the background less half the board, 80 design points lower on a window no taller than 960.
    float rest = m_host->popupParent()->getContentSize().height / 2 - 140 - 80 * 0.5f;
    EXPECT_NEAR(freed.viewY, rest, 0.01);
    EXPECT_EQ(freed.cages, 1u) << "the cage is dropping as the board is let go";
    EXPECT_EQ(m_host->steps[2].what, lessonDue ? "lesson" : "play");
    EXPECT_TRUE(m_host->board.blockAt(0, 0)->isVisible());
    EXPECT_EQ(m_host->board.blockAt(0, 1)->getChildrenCount(), 0u) << "only the caged pig gets a cage";

    run(0.25);
    EXPECT_EQ(m_host->sounds, std::vector<std::string>{"jail-door-close.mp3"}) << "the cage closes once";
    EXPECT_EQ(m_host->steps.size(), 3u) << "nothing more happens after the handover";
}

INSTANTIATE_TEST_SUITE_P(LessonDue, PuzzleStageIntroTest, ::testing::Bool());
