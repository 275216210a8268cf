// The pause menu on its own: where the stop button stands, the menu's buttons in order, the warning's question,
// and a pause that holds the scene's timers and actions but not its popups'.
#include "Classes/PuzzlePauseMenu.h"

#include <gtest/gtest.h>

#include "Classes/ModalLayer.h"
#include "Classes/Popup.h"
#include "engine/ActionInterval.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

#include "tests/game/PartFixture.h"

namespace {

// The builders are static and are called straight on nodes put together in each case, so no board
// or stage is started. The last two arguments stay null because no button is tapped here: the
// cases look only at where things stand and what they say.
class PuzzlePauseMenuTest : public PartFixture {
protected:
    void SetUp() override
    {
        // A fatal failure inside startWith returns only from startWith. The wrapper ends SetUp
        // too, and the test body is then not run on missing pictures.
        ASSERT_NO_FATAL_FAILURE(startWith({"parts.plist", "popup_parts.plist", "popup_frame.plist"}));
    }

    // The first node under `node` (itself included) with the tag.
    static engine::Node* find(engine::Node* node, int tag)
    {
        // Goes depth first through every level, so a caller need not know whether a button hangs
        // on the frame itself or inside a menu on it. If a tag occurs twice, the first in child
        // order wins.
        if (node->getTag() == tag) {
            return node;
        }
        for (const auto& child : node->getChildren()) {
            if (engine::Node* found = find(child.get(), tag)) {
                return found;
            }
        }
        return nullptr;
    }
    static std::string textOn(engine::Node* frame)
    {
        // Looks at direct children only and takes the first label. With no label the result is
        // empty, which matches neither expected question.
        for (const auto& child : frame->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child.get())) {
                return label->getString();
            }
        }
        return "";
    }
};

TEST_F(PuzzlePauseMenuTest, StopButtonSitsInTheWindowsTopLeftCornerOfAnyBackground)
{
    // The button's picture is 40 points high: half scale caps it at 31, full scale leaves it alone.
    const struct {
        // The expected corners fit margins of 8 and 4 points times uiScale: at 0.5 that gives x =
        // 4 and y = 480 - 2 = 478, at 1 it gives 8 and 476.
        float width, height; // the background picture, centred on the 320 x 480 window
        float uiScale, left, top, shownHeight;
    } cases[] = {{320, 480, 0.5f, 4, 478, 31}, {400, 600, 0.5f, 4, 478, 31}, {320, 480, 1, 8, 476, 40}};
    for (const auto& c : cases) {
        auto background = engine::Node::create();
        background->setContentSize(engine::Size(c.width, c.height));
        background->setAnchorPoint(engine::Point(0.5f, 0.5f));
        // With the anchor honoured, (160, 240) is the picture's centre. The 400 x 600 one then has
        // its lower left corner at (-40, -60), so its button must stand at (44, 538) inside it to
        // show at (4, 478).
        background->ignoreAnchorPointForPosition(false);
        background->setPosition(engine::Point(160, 240));
        scene->addChild(background);
        PuzzlePauseMenu::addStopButton(background.get(), c.uiScale, nullptr, nullptr);
        engine::Node* stop = find(background.get(), PuzzlePauseMenu::kTagStopButton);
        ASSERT_NE(stop, nullptr) << c.width;
        engine::Size size = stop->getContentSize();
        // The content size leaves the scale out. The cap therefore shows in the scale alone: 31 /
        // 40 = 0.775.
        ASSERT_EQ(size.height, 40) << "the button's picture";
        // Converting the picture's own corner takes in its scale, anchor and parents, so the check
        // holds whatever anchor the button uses.
        engine::Point topLeft = stop->convertToWorldSpace(engine::Point(0, size.height));
        EXPECT_NEAR(topLeft.x, c.left, 0.01f) << c.width << " " << c.uiScale;
        EXPECT_NEAR(topLeft.y, c.top, 0.01f) << c.width << " " << c.uiScale;
        EXPECT_NEAR(size.height * stop->getScale(), c.shownHeight, 0.01f) << c.width << " " << c.uiScale;
        scene->removeChild(background.get());
    }
}

TEST_F(PuzzlePauseMenuTest, MenuListsResumeHowToAndEndFromTheTop)
{
    auto popup = ModalLayer::create();
    engine::Sprite* frame = Popup::addFrame(popup.get(), "popupE.png");
    PuzzlePauseMenu::fillMenu(popup.get(), frame, nullptr, nullptr);
    engine::Node* resume = find(frame, PuzzlePauseMenu::kTagMenuResume);
    engine::Node* howto = find(frame, PuzzlePauseMenu::kTagMenuHowto);
    engine::Node* exit = find(frame, PuzzlePauseMenu::kTagMenuExit);
    ASSERT_TRUE(resume && howto && exit);
    // A greater y is higher up. Positions are relative to the parent, which is why resume and
    // how-to must also share one.
    EXPECT_GT(resume->getPositionY(), howto->getPositionY());
    EXPECT_GT(howto->getPositionY(), exit->getPositionY());
    EXPECT_EQ(resume->getParent(), howto->getParent()) << "one menu";
}

TEST_F(PuzzlePauseMenuTest, WarningNamesTheLifeOnlyOutsideTheEndlessMode)
{
    // The whole string is compared, so the line break before the note on the lost life counts as
    // well.
    const struct {
        bool endless;
        const char* question;
    } cases[] = {{false, "要结束吗？\n(减少1个生命)"}, {true, "要结束吗？"}};
    for (const auto& c : cases) {
        auto popup = ModalLayer::create();
        engine::Sprite* frame = Popup::addFrame(popup.get(), "popupB.png");
        PuzzlePauseMenu::fillWarning(popup.get(), frame, 0.5f, c.endless, nullptr, nullptr);
        EXPECT_EQ(textOn(frame), c.question) << c.endless;
        EXPECT_NE(find(frame, PuzzlePauseMenu::kTagCancelYes), nullptr) << c.endless;
        EXPECT_NE(find(frame, PuzzlePauseMenu::kTagCancelNo), nullptr) << c.endless;
    }
}

TEST_F(PuzzlePauseMenuTest, PauseHoldsTheScenesActionsButNotItsPopups)
{
    auto layer = engine::Node::create();
    auto popup = engine::Node::create();
    layer->addChild(popup);
    scene->addChild(layer);
    // Both moves cover 100 points in one second, so the popup is under way at the half-second
    // check while the held layer still stands at exactly 0.
    layer->runAction(engine::MoveBy::create(1, engine::Point(100, 0)));
    popup->runAction(engine::MoveBy::create(1, engine::Point(100, 0)));
    PuzzlePauseMenu menu;
    menu.pause(layer.get());
    EXPECT_TRUE(menu.isPaused());
    director->runFor(0.5);
    EXPECT_EQ(layer->getPositionX(), 0) << "held";
    EXPECT_GT(popup->getPositionX(), 0) << "a popup's own actions run on";
    menu.resume(layer.get());
    EXPECT_FALSE(menu.isPaused());
    director->runFor(0.5);
    EXPECT_GT(layer->getPositionX(), 0);
}

} // namespace
