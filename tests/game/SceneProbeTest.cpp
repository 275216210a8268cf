// What a script sees of a scene: its main layer's class, visible texts in drawing order, the topmost tagged node.
#include "host/SceneProbe.h"

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

namespace {

// Builds small node trees by hand under one layer of a scene and checks what SceneProbe reports
// about them: texts, class name, tagged nodes and box centres. The scene is handed to the probe
// directly and is not run. The director is reset around each fixture test; the JSON escaping test
// needs no scene and stands apart.
class ProbeLayer : public engine::Layer { };

engine::RefPtr<engine::Label> label(const char* text) { return engine::Label::create(text, "Helvetica", 20); }

class SceneProbeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Director::getInstance()->reset();
        engine::Director::getInstance()->setDesignResolutionSize(640, 960, engine::ResolutionPolicy::ShowAll);
        m_scene = engine::Scene::create();
        m_layer = engine::RefPtr<ProbeLayer>(new ProbeLayer());
        // ProbeLayer declares no create() of its own, so it is made with new and init() has to be
        // called here.
        m_layer->init();
        m_scene->addChild(m_layer);
    }
    void TearDown() override { engine::Director::getInstance()->reset(); }

    engine::RefPtr<engine::Scene> m_scene;
    engine::RefPtr<ProbeLayer> m_layer;
};

TEST_F(SceneProbeTest, TextsFollowDrawingOrderAndSkipHiddenBranches)
{
    auto below = label("below");
    auto top = label("top");
    auto hiddenParent = engine::Node::create();
    // The label inside is itself visible, so its text can drop out only because a parent is
    // hidden.
    hiddenParent->setVisible(false);
    hiddenParent->addChild(label("inside hidden"));
    auto popup = engine::Node::create();
    popup->addChild(label("popup \"ok\""), 1);
    popup->addChild(label("popup back"), -1);
    // Added out of order on purpose: sorting by z gives below (-1), top (5), popup (10), and
    // inside the popup -1 comes before 1.
    m_layer->addChild(top, 5);
    m_layer->addChild(below, -1);
    m_layer->addChild(hiddenParent, 2);
    m_layer->addChild(popup, 10);
    EXPECT_EQ(SceneProbe::visibleTexts(m_scene.get()),
              (std::vector<std::string>{"below", "top", "popup back", "popup \"ok\""}));
    EXPECT_EQ(SceneProbe::sceneName(m_scene.get()), "(anonymous namespace)::ProbeLayer");
    // The fragment ends in a comma and a blank and has no braces, so more fields can follow it.
    EXPECT_EQ(SceneProbe::dumpFields(m_scene.get()),
              "\"scene\": \"(anonymous namespace)::ProbeLayer\", \"texts\": [\"below\", \"top\", \"popup back\", "
              "\"popup \\\"ok\\\"\"], ");
}

TEST_F(SceneProbeTest, TopmostVisibleNodeWithTheTagIsTheOneDrawnLast)
{
    auto under = engine::Node::create();
    under->setContentSize(engine::Size(100, 50));
    under->setPosition(engine::Point(10, 10));
    auto over = engine::Node::create();
    over->setContentSize(engine::Size(40, 20));
    over->setPosition(engine::Point(200, 300));
    auto hidden = engine::Node::create();
    hidden->setVisible(false);
    m_layer->addChild(under, 0, 24);
    m_layer->addChild(over, 3, 24);
    // Highest z of the three, so it would win if hidden nodes counted.
    m_layer->addChild(hidden, 9, 24);
    engine::Node* found = SceneProbe::topmostWithTag(m_scene.get(), 24);
    EXPECT_EQ(found, over.get());
    engine::Point centre = SceneProbe::centreInWorld(found);
    // Position plus half the size: 200 + 40 / 2 = 220 and 300 + 20 / 2 = 310.
    EXPECT_FLOAT_EQ(centre.x, 220);
    EXPECT_FLOAT_EQ(centre.y, 310);
    over->setVisible(false);
    EXPECT_EQ(SceneProbe::topmostWithTag(m_scene.get(), 24), under.get());
    EXPECT_EQ(SceneProbe::topmostWithTag(m_scene.get(), 25), nullptr);
}

TEST(SceneProbeJson, StringsAreEscaped)
{
    EXPECT_EQ(SceneProbe::jsonString("a\"b\\c\nd\x01猪"), "\"a\\\"b\\\\c\\nd\\u0001猪\"");
}

} // namespace
