// A stand-in for the puzzle scene under the stage-end popups: a scene of its own, the stage and turn it is told,
// buttons that note their tags, slides that finish at once, and every way out noted instead of taken; and a fixture
// that stands a popup class on it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/ModalLayer.h"
#include "Classes/Popup.h"
#include "Classes/PuzzleScene.h"
#include "Classes/PuzzleStageEnd.h"
#include "Classes/PuzzleStageEndHost.h"
#include "Classes/PuzzleTurn.h"
#include "Classes/StageInfo.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

#include "tests/game/PlayFlowFixture.h"

namespace stageendtest {

// Notes the tag of every button pressed.
class ButtonLog : public engine::Ref {
public:
    void pressed(engine::Ref* sender) { tags.push_back(dynamic_cast<engine::Node*>(sender)->getTag()); }
    std::vector<int> tags;
};

class FakeHost : public PuzzleStageEndHost {
public:
    // Runs a scene of its own whose layer holds the popups' parent.
    FakeHost()
    {
        m_stage = StageInfo::create();
        m_scene = engine::Scene::create();
        m_layer = engine::Layer::create();
        m_background = engine::Node::create();
        m_layer->addChild(m_background.get());
        m_scene->addChild(m_layer.get());
        engine::Director::getInstance()->runWithScene(m_scene);
        engine::Director::getInstance()->tick(0);
    }

    // A score of so many hundreds against the stage's thresholds.
    void score(int hundreds)
    {
        m_turn.setThresholds(m_stage->getMinScore(), m_stage->getMiddleScore(), m_stage->getMaxScore());
        for (int i = 0; i < hundreds; i++) {
            m_turn.scoreBlock();
        }
    }

    const StageInfo& playedStage() const override { return *m_stage; }
    const PuzzleTurn& playedTurn() const override { return m_turn; }
    PuzzleStageEnd& stageEnd() override { return m_end; }
    bool isClearTaskDone() override { return taskDone; }
    bool showsClearReward() const override { return reward; }
    float popupScale() const override { return 1; }
    engine::Node* sceneLayer() override { return m_layer.get(); }
    engine::Node* popupParent() const override { return m_background.get(); }
    engine::RefPtr<engine::MenuItemSprite> stageEndButton(const char* picture, int tag,
                                                          const char* pressedSuffix) override
    {
        return Popup::button(picture, tag, buttons.get(), engine::menu_selector(&ButtonLog::pressed), pressedSuffix);
    }
    engine::RefPtr<ModalLayer> createPopup(const char* frameName, engine::Sprite*& frame, int frameTag) override
    {
        auto layer = Popup::createLayer();
        frame = Popup::addFrame(layer, frameName);
        frame->setTag(frameTag);
        return layer;
    }
    void showPopup(ModalLayer* popup, int tag, int z, std::function<void(engine::Node*)> after) override
    {
        m_background->addChild(popup, z, tag);
        popup->setPosition(Popup::centre());
        if (after) {
            after(popup);
        }
    }
    void slidePopupAway(engine::Node* popup, std::function<void(engine::Node*)> after) override
    {
        calls.push_back("slidePopupAway");
        PuzzleScene::disablePopup(popup);
        after(popup);
    }
    void playSound(const char* name) const override { sounds.push_back(name); }
    void addEffect(engine::Node*, const char* file, const engine::Point&, int) override { effects.push_back(file); }
    void runCountUpTimer(bool on) override { countingUp = on; }
    void runLifeTimer(bool on) override { lifeTimer = on; }
    void showClearPopup(bool animate) override { calls.push_back(animate ? "showClearPopup 1" : "showClearPopup 0"); }
    void backMap() override { calls.push_back("backMap"); }
    void retryStage() override { calls.push_back("retryStage"); }
    void leaveUncleared() override { calls.push_back("leaveUncleared"); }
    void showLifeReturned() override { calls.push_back("showLifeReturned"); }

    StageInfo& stage() { return *m_stage; }
    engine::Node* background() const { return m_background.get(); }
    engine::Node* scene() const { return m_scene.get(); }
    // The popup under the tag on the background and its frame under frameTag, or null.
    engine::Node* frame(int frameTag, int popupTag = PuzzleScene::kTagPopup) const
    {
        engine::Node* popup = m_background->getChildByTag(popupTag);
        return popup ? popup->getChildByTag(frameTag) : nullptr;
    }

    bool taskDone = false;
    bool reward = false;
    bool countingUp = false;
    bool lifeTimer = false;
    engine::RefPtr<ButtonLog> buttons{new ButtonLog};
    std::vector<std::string> calls;
    mutable std::vector<std::string> sounds;
    std::vector<std::string> effects;

private:
    engine::RefPtr<StageInfo> m_stage;
    PuzzleTurn m_turn;
    PuzzleStageEnd m_end;
    engine::RefPtr<engine::Scene> m_scene;
    engine::RefPtr<engine::Layer> m_layer;
    engine::RefPtr<engine::Node> m_background;
};

// A popup class of the stage's end on a stand-in scene, over the play-flow pictures and a stage "Farm" with the
// target 1000.
template <class P> class PopupOnFakeHost : public boardtest::PlayFlowTest {
public:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PlayFlowTest::SetUp());
        m_host = std::make_unique<FakeHost>();
        m_host->stage().setName("Farm");
        m_host->stage().setMinScore(1000);
        m_popup = new P(*m_host);
    }

    void TearDown() override
    {
        m_popup = nullptr;
        m_host.reset();
        PlayFlowTest::TearDown();
    }

    bool shows(const std::string& text) const { return taptest::showsText(m_host->scene(), text); }

    std::unique_ptr<FakeHost> m_host;
    engine::RefPtr<P> m_popup;
};

} // namespace stageendtest
