// The shared how-to: Next, Next, OK walks its three pages and closes it once, on any parent and in either look.
#include <gtest/gtest.h>

#include "Classes/HowToPlay.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"

#include "tests/game/BoardFixture.h"
#include "tests/game/TapProbe.h"

using namespace boardtest;

namespace {

class HowToPlayTest : public BoardTest {
public:
    void SetUp() override
    {
        BoardTest::SetUp();
        auto texture = engine::Texture::createWithFile(m_dir + "/sheet.png");
        taptest::addFrames(texture, {"popupD.png"}, 280, 400);
        taptest::addFrames(texture, {"popup_rule1.png", "popup_rule2.png", "popup_rule3.png", "ribbon_howto.png"}, 100,
                           60);
        taptest::addFrames(
            texture, {"popup_button_next.png", "popup_button_next_.png", "popup_button_ok.png", "popup_button_ok_.png"},
            80, 30);
        scene = engine::Scene::create();
        // Like the puzzle's background: taller than the window and centred on it.
        parent = engine::Node::create();
        // 568 high and centred at y 240, the parent has its lower edge at 240 - 284 = -44. The
        // window's centre is therefore (160, 284) in the parent's own coordinates, so a layer
        // placed by window coordinates alone would rest 44 too low.
        parent->setContentSize(engine::Size(320, 568));
        parent->setAnchorPoint(engine::Point(0.5f, 0.5f));
        parent->setPosition(engine::Point(160, 240));
        scene->addChild(parent);
        engine::Director::getInstance()->runWithScene(scene);
        run(0.1);
    }

    std::string text(const HowToPlay::Look& look) const
    {
        engine::Node* frame = taptest::findVisible(scene, look.frameTag);
        auto* label = frame ? dynamic_cast<engine::Label*>(frame->getChildByTag(look.textTag)) : nullptr;
        return label ? label->getString() : "";
    }

    // Compares the frame on display with the one cached under that name. A picture that is
    // missing, hidden or not a sprite counts as not shown.
    bool showsPicture(const HowToPlay::Look& look, const char* name) const
    {
        auto* picture = dynamic_cast<engine::Sprite*>(taptest::findVisible(scene, look.pictureTag));
        return picture && picture->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->spriteFrameByName(name));
    }

    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<engine::Node> parent;
};

// Both looks run one after the other on the same parent, so the first must have removed its layer
// before the second opens. Each page's button has its own tag, and a turn of the page has to
// retire the old one.
TEST_F(HowToPlayTest, NextNextOkWalksThreePagesAndClosesOnce)
{
    struct {
        int id;
        const HowToPlay::Look* look;
        const char* page1;
    } cases[] = {
        {1, &HowToPlay::kOptionsLook, "3头同种类的猪\n竖向或横向凑齐后\n会消除哦！"},
        {2, &HowToPlay::kPuzzleLook, "同种类的猪3头\n竖着或横着凑齐后\n会消除哦！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const HowToPlay::Look& look = *c.look;
        int closed = 0;
        engine::Node* layer = HowToPlay::show(
            parent, [&] { closed++; }, look);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(parent->getChildByTag(look.layerTag), layer);
        EXPECT_EQ(layer->getZOrder(), look.z);
        run(0.6);
        // At rest on the window's centre, whatever the parent's own origin.
        engine::Point centre = layer->getParent()->convertToWorldSpace(layer->getPosition());
        EXPECT_NEAR(centre.x, 160, 0.5);
        EXPECT_NEAR(centre.y, 240, 0.5);
        EXPECT_EQ(HowToPlay::page(layer), 1);
        EXPECT_EQ(text(look), c.page1);
        EXPECT_TRUE(showsPicture(look, "popup_rule1.png"));

        ASSERT_TRUE(taptest::tap(scene, look.nextTag));
        EXPECT_EQ(HowToPlay::page(layer), 2);
        EXPECT_EQ(text(look), "凑齐4头同种类的猪后\n会出现特别的猪哦！");
        EXPECT_TRUE(showsPicture(look, "popup_rule2.png"));
        EXPECT_EQ(taptest::findVisible(scene, look.nextTag), nullptr) << "the Next button took the page-2 tag";

        ASSERT_TRUE(taptest::tap(scene, look.lastNextTag));
        run(0.05);
        EXPECT_EQ(HowToPlay::page(layer), 3);
        EXPECT_EQ(text(look), "然后交换\n同为特别的猪后试试看吧！");
        EXPECT_TRUE(showsPicture(look, "popup_rule3.png"));
        EXPECT_EQ(taptest::findVisible(scene, look.lastNextTag), nullptr);

        ASSERT_TRUE(taptest::tap(scene, look.okTag));
        // The second press arrives while the layer is still leaving and must not start a second
        // close. The callback count is 0 after 0.4 s, 1 after 0.7 s, and still 1 a second later.
        EXPECT_TRUE(taptest::tap(scene, look.okTag)) << "still on screen while it slides";
        run(0.4);
        EXPECT_EQ(closed, 0) << "not before the slide is over";
        run(0.3);
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(parent->getChildByTag(look.layerTag), nullptr);
        run(1.0);
        EXPECT_EQ(closed, 1);
    }
}

TEST_F(HowToPlayTest, TextStartsUnderTheRibbonOnEveryPage)
{
    const HowToPlay::Look& look = HowToPlay::kPuzzleLook;
    engine::Node* layer = HowToPlay::show(parent, nullptr, look);
    ASSERT_NE(layer, nullptr);
    run(0.6);
    engine::Node* frame = taptest::findVisible(scene, look.frameTag);
    ASSERT_NE(frame, nullptr);
    engine::SpriteFrame* ribbonPicture = engine::SpriteFrameCache::getInstance()->spriteFrameByName("ribbon_howto.png");
    engine::Sprite* ribbon = nullptr;
    // The ribbon is found by the picture it displays, as the look is not asked for a tag for it
    // here. Both it and the label are children of the frame, so their bounding boxes can be
    // compared directly.
    for (const auto& child : frame->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
        if (sprite && sprite->isFrameDisplayed(ribbonPicture)) {
            ribbon = sprite;
        }
    }
    ASSERT_NE(ribbon, nullptr);
    float ribbonBottom = ribbon->getBoundingBox().getMinY();
    // Each round checks the current page, then taps the tag to reach the next one. The closing 0
    // stands for no tap: page 3 is checked and left open.
    for (int tag : {look.nextTag, look.lastNextTag, 0}) {
        SCOPED_TRACE(tag);
        auto* label = dynamic_cast<engine::Label*>(frame->getChildByTag(look.textTag));
        ASSERT_NE(label, nullptr);
        EXPECT_LT(label->getBoundingBox().getMaxY(), ribbonBottom) << "the first line is hidden behind the ribbon";
        if (tag != 0) {
            ASSERT_TRUE(taptest::tap(scene, tag));
            run(0.05);
        }
    }
}

// Also covers the edges: an empty callback is accepted, a null parent gives a null layer, and
// page() answers 0 for a node that is not a how-to layer.
TEST_F(HowToPlayTest, TwoArgumentFormIsTheOptionsLook)
{
    engine::Node* layer = HowToPlay::show(parent, nullptr);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getTag(), HowToPlay::kOptionsLook.layerTag);
    EXPECT_EQ(HowToPlay::show(nullptr, nullptr), nullptr);
    EXPECT_EQ(HowToPlay::page(parent), 0);
}

} // namespace
