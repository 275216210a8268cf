// Popup slides: in to the centre with an overshoot, out above the screen, removal before the next step.
#include <gtest/gtest.h>

#include "Classes/Popup.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;

namespace {

// Starts one of Popup's slides on a 320 by 480 box, moves the director's clock by hand and checks
// where the box is, whether the scene still holds it and how often the continuation ran. Each test
// begins with the box in the scene but above the screen, so a test that follows a slide-out from
// the middle first puts it at the centre.
class PopupSlides : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        popup = box(320, 480);
        popup->setAnchorPoint(Point(0.5f, 0.5f));
        popup->ignoreAnchorPointForPosition(false);
        popup->setPosition(Popup::aboveScreen(popup));
        scene->addChild(popup);
    }
    // Held here as well as by the scene, so the tests can still ask for its parent after a
    // slide-out has removed it.
    RefPtr<Node> popup;
};

TEST_F(PopupSlides, StartsAboveTheScreen)
{
    EXPECT_EQ(popup->getPosition(), Point(160, 960));
    EXPECT_EQ(Popup::centre(), Point(160, 240));
}

TEST_F(PopupSlides, SlideInOvershootsThenRestsAtTheCentreAndContinuesOnce)
{
    int continued = 0;
    Popup::slideIn(popup, [&] { ++continued; });
    float lowest = popup->getPositionY();
    // 29 frames of 1/60 s are 0.483 s, just short of the half second. The lowest point is kept on
    // the way because the overshoot is over once the popup rests.
    for (int frame = 0; frame < 29; ++frame) {
        director()->tick(1.0 / 60);
        lowest = std::min(lowest, popup->getPositionY());
    }
    EXPECT_EQ(continued, 0) << "not before the half second";
    EXPECT_LT(lowest, 240.0f) << "a back-out ease passes the centre before settling";
    director()->runFor(0.1);
    EXPECT_EQ(continued, 1);
    EXPECT_NEAR(popup->getPositionX(), 160.0f, 0.01f);
    EXPECT_NEAR(popup->getPositionY(), 240.0f, 0.01f);
    director()->runFor(1.0);
    EXPECT_EQ(continued, 1);
}

TEST_F(PopupSlides, SlideOutRemovesThePopupBeforeContinuing)
{
    popup->setPosition(Popup::centre());
    bool removedFirst = false;
    int continued = 0;
    // The parent is read inside the continuation: after the run it is null in either order, so
    // only here does the order show.
    Popup::slideOut(popup, [&] {
        removedFirst = popup->getParent() == nullptr;
        ++continued;
    });
    director()->runFor(0.45);
    EXPECT_EQ(popup->getParent(), scene.get());
    EXPECT_GT(popup->getPositionY(), 0.0f);
    director()->runFor(0.1);
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(removedFirst);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(PopupSlides, BannerStaysThenLeaves)
{
    int continued = 0;
    Popup::showBanner(popup, 2.0f, [&] { ++continued; });
    // Sliding in takes 0.5 s and the stay 2 s, so at 2.4 s the banner still rests. By 3.1 s the
    // slide out, due to end at 3.0 s, is over too.
    director()->runFor(2.4);
    EXPECT_NEAR(popup->getPositionY(), 240.0f, 0.01f);
    EXPECT_EQ(popup->getParent(), scene.get());
    director()->runFor(0.7);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(popup->getParent(), nullptr);
}

TEST_F(PopupSlides, SlideWithoutContinuationStillRemoves)
{
    Popup::slideOut(popup);
    director()->runFor(0.6);
    EXPECT_EQ(popup->getParent(), nullptr);
}

// A frame 300 wide: one-line labels too wide for where they stand shrink to end a twentieth of the frame from
// its edge; short ones and boxed ones are left alone.
TEST_F(PopupSlides, LabelsTooWideForTheirFrameShrinkWhenItSlidesIn)
{
    RefPtr<Sprite> frame = Sprite::create();
    frame->setContentSize(Size(300, 200));
    popup->addChild(frame);
    const std::string longText = "Use 5 More Moves and go on with this stage?";
    // The left edge is x - anchor * width. With 15 kept free at both sides, case 1 has room for
    // 270, case 2 for 285 - 40 = 245 and case 3 for 280 - 15 = 265.
    struct {
        int id;
        float x, anchor;
        const char* text;
        bool shrinks;
    } cases[] = {
        {1, 150, 0.5f, longText.c_str(), true},
        {2, 40, 0.0f, longText.c_str(), true},
        {3, 280, 1.0f, longText.c_str(), true},
        {4, 150, 0.5f, "Yes", false},
    };
    std::vector<RefPtr<Label>> labels;
    for (const auto& c : cases) {
        RefPtr<Label> label = Label::create(c.text, "Helvetica-Bold", 24);
        label->setAnchorPoint(Point(c.anchor, 0.5f));
        label->setPosition(c.x, 100);
        frame->addChild(label);
        labels.push_back(label);
    }
    RefPtr<Label> boxed = Label::create(longText, "Helvetica", 24, Size(260, 0), TextAlignment::Center);
    boxed->setPosition(150, 50);
    frame->addChild(boxed);

    Popup::slideIn(popup);
    // The slide is still under way at 0.1 s, so the labels must have shrunk without waiting for
    // the popup to arrive.
    director()->runFor(0.1);
    for (size_t i = 0; i < labels.size(); ++i) {
        const Label& l = *labels[i];
        float left = l.getPositionX() - l.getAnchorPoint().x * l.getContentSize().width;
        float right = left + l.getContentSize().width;
        EXPECT_GE(left, 15 - 0.5f) << "case " << cases[i].id;
        EXPECT_LE(right, 285 + 0.5f) << "case " << cases[i].id;
        EXPECT_EQ(l.getFontSize() < 24, cases[i].shrinks) << "case " << cases[i].id;
    }
    EXPECT_EQ(boxed->getFontSize(), 24) << "a boxed label wraps instead";
}

} // namespace
