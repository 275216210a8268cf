// The collection book through its screen: owned items in colour and missing ones as silhouettes on both tabs,
// page turns by arrow, by swipe and by wheel within their limits, the detail panel, and catalogues with gaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Classes/MenuScene.h"
#include "Classes/Util.h"
#include "Classes/ZukanScene.h"
#include "engine/Log.h"
#include "host/WheelInput.h"
#include "tests/game/ExtrasFixture.h"

namespace {

// Tests the collection book against a filled catalogue in which the player owns normal items 1 and
// 4 and special item 2. SetUp writes the catalogue and the ownership before a test starts the
// scene, and the tests then act through taps, swipes and wheel steps. Results are read from what
// is visible: slot nodes by tag, their tint and opacity, and the page text. Tests that compare
// page numbers also ask the scene for them. Within a test the steps build on each other, as the
// open tab and page carry over.
class ZukanSceneTest : public ExtrasTest {
protected:
    void SetUp() override
    {
        ExtrasTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that method, so it has to be
        // checked here before the database is used.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // Clear item n belongs to world 1, area n, stage 1; odd numbers are objects, even ones pigs.
        for (int n = 1; n <= ZukanScene::kNormalItems; n++) {
            // For n = 4 this writes world 1, area 4, stage 1, kind 2 and the name 'keepsake 4'.
            // The slash in the last text is shown as a line break in the detail panel.
            ASSERT_NO_FATAL_FAILURE(execData("INSERT INTO clear_item VALUES(" + std::to_string(n) + ", 1, " +
                                             std::to_string(n) + ", 1, " + std::to_string(n % 2 ? 1 : 2) +
                                             ", 'keepsake " + std::to_string(n) + "', 'line one/line two')"));
        }
        for (int n = 1; n <= ZukanScene::kSpecialItems; n++) {
            ASSERT_NO_FATAL_FAILURE(execData("INSERT INTO sp_item VALUES(" + std::to_string(n) + ", 2, " +
                                             std::to_string(n) + ", 'limited " + std::to_string(n) +
                                             "', 'limited pig')"));
        }
        // Only stage 1 gets a row, so item 1 can name its stage and item 4 cannot. The detail test
        // relies on both.
        ASSERT_NO_FATAL_FAILURE(addStage({.no = 1, .name = "函馆夜景"}));
        Util::setUserClearItem(1, 1, 1, true); // item 1
        Util::setUserClearItem(1, 4, 1, true); // item 4
        Util::setUserSPItem(2, 2, true);       // special item 2
    }

    engine::Node* slot(int tag) const { return visible(tag); }

    // A white tint leaves the picture's own colours unchanged, so white at full opacity means
    // drawn as it is. A slot that is not visible counts as neither colour nor silhouette.
    bool isColour(int tag) const
    {
        engine::Node* s = slot(tag);
        return s && s->getOpacity() == 255 && s->getColor() == engine::Color3B(255, 255, 255);
    }
    // A black tint removes all colour and keeps the shape, and opacity 70 of 255 makes it about 27
    // percent solid.
    bool isSilhouette(int tag) const
    {
        engine::Node* s = slot(tag);
        return s && s->getOpacity() == 70 && s->getColor() == engine::Color3B(0, 0, 0);
    }
};

TEST_F(ZukanSceneTest, OwnedItemsInColourMissingOnesAsSilhouettesOnBothTabs)
{
    ASSERT_TRUE(start<ZukanScene>());
    EXPECT_TRUE(isColour(ZukanScene::kTagNormalSlot + 1));
    EXPECT_TRUE(isSilhouette(ZukanScene::kTagNormalSlot + 2));
    EXPECT_TRUE(isSilhouette(ZukanScene::kTagNormalSlot + 3));
    EXPECT_TRUE(isColour(ZukanScene::kTagNormalSlot + 4));
    EXPECT_TRUE(shows("1/7"));
    EXPECT_EQ(visible(ZukanScene::kTagSpecialSlot + 2), nullptr) << "the special page starts hidden";
    EXPECT_EQ(visible(ZukanScene::kTagNormalTab), nullptr) << "only the other tab's button shows";

    ASSERT_TRUE(tap(ZukanScene::kTagSpecialTab));
    EXPECT_EQ(visible(ZukanScene::kTagNormalSlot + 1), nullptr);
    EXPECT_TRUE(isSilhouette(ZukanScene::kTagSpecialSlot + 1));
    EXPECT_TRUE(isColour(ZukanScene::kTagSpecialSlot + 2));
    EXPECT_TRUE(shows("1/3"));
    EXPECT_EQ(visible(ZukanScene::kTagSpecialTab), nullptr);
    ASSERT_TRUE(tap(ZukanScene::kTagNormalTab));
    EXPECT_TRUE(isColour(ZukanScene::kTagNormalSlot + 1));
}

TEST_F(ZukanSceneTest, ArrowsWalkToTheLastPagesAndStopThere)
{
    ZukanScene* book = start<ZukanScene>();
    EXPECT_EQ(visible(ZukanScene::kTagNormalBack), nullptr);
    // Six taps lead from page 1 to page 7. Each must find the arrow visible, so an arrow hidden
    // too early fails here with its page number.
    for (int page = 2; page <= 7; page++) {
        ASSERT_TRUE(tap(ZukanScene::kTagNormalForward)) << page;
    }
    EXPECT_EQ(book->getNormalPage(), 7);
    EXPECT_TRUE(shows("7/7"));
    EXPECT_EQ(visible(ZukanScene::kTagNormalForward), nullptr);
    // A page has six slots. Six full pages hold items 1 to 36, which leaves 37 to 41 for the last
    // page.
    for (int s = 1; s <= 5; s++) {
        EXPECT_TRUE(visible(ZukanScene::kTagNormalSlot + s)) << "item " << 36 + s;
    }
    EXPECT_EQ(visible(ZukanScene::kTagNormalSlot + 6), nullptr) << "item 42 does not exist";
    // Where the sixth slot would stand, a tap opens nothing.
    engine::Point sixth = taptest::centreOf(visible(ZukanScene::kTagNormalSlot + 4));
    // The empty place is reached from slot 4, going down one and a half slot heights, since slot 6
    // has no visible node to ask.
    sixth.y -= visible(ZukanScene::kTagNormalSlot + 4)->getContentSize().height * 1.5f;
    tapAt(sixth.x, sixth.y);
    EXPECT_EQ(visible(ZukanScene::kTagItemBox), nullptr);
    ASSERT_TRUE(tap(ZukanScene::kTagNormalBack));
    EXPECT_EQ(book->getNormalPage(), 6);

    ASSERT_TRUE(tap(ZukanScene::kTagSpecialTab));
    ASSERT_TRUE(tap(ZukanScene::kTagSpecialForward));
    ASSERT_TRUE(tap(ZukanScene::kTagSpecialForward));
    EXPECT_EQ(book->getSpecialPage(), 3);
    EXPECT_TRUE(shows("3/3"));
    EXPECT_EQ(visible(ZukanScene::kTagSpecialForward), nullptr);
    EXPECT_TRUE(visible(ZukanScene::kTagSpecialSlot + 1));
    EXPECT_TRUE(visible(ZukanScene::kTagSpecialSlot + 2));
    // The last special page holds two items, so slots 3 to 6 must stay empty.
    for (int s = 3; s <= 6; s++) {
        EXPECT_EQ(visible(ZukanScene::kTagSpecialSlot + s), nullptr) << s;
    }
    EXPECT_EQ(book->getNormalPage(), 6) << "each tab keeps its own page";
}

TEST_F(ZukanSceneTest, SwipesTurnTheCurrentTabWithinItsLimits)
{
    ZukanScene* book = start<ZukanScene>();
    struct {
        int id;
        float dx;
        int normalPage;
    } cases[] = {
        {1, 80, 1},              // right on page 1: no page before it
        {2, -80, 2},             // left: forward
        {3, -60, 3}, {4, 60, 2}, // right: back
        {5, -40, 2},             // shorter than 50: a tap on an empty spot
    };
    // The cases run on the same open book, so each starts from the page the one before left: 1, 2,
    // 3, back to 2, and 2 again. Reordering them changes the expected pages.
    for (const auto& c : cases) {
        swipe(engine::Point(160, 60), engine::Point(160 + c.dx, 60));
        EXPECT_EQ(book->getNormalPage(), c.normalPage) << c.id;
        EXPECT_TRUE(shows(std::to_string(c.normalPage) + "/7")) << c.id;
    }
    ASSERT_TRUE(tap(ZukanScene::kTagSpecialTab));
    swipe(engine::Point(200, 60), engine::Point(100, 60));
    EXPECT_EQ(book->getSpecialPage(), 2);
    // The swipe on the special tab must not have moved the normal tab, which stays on page 2 from
    // the cases above.
    EXPECT_EQ(book->getNormalPage(), 2);
}

TEST_F(ZukanSceneTest, TheWheelTurnsTheOpenTabsPagesWithinItsLimits)
{
    ZukanScene* book = start<ZukanScene>();
    struct {
        int id;
        float steps;
        int normalPage;
    } cases[] = {
        {1, 1, 1}, // up on page 1: no page before it
        {2, -1, 2},
        {3, -3, 3}, // down: forward, a page per turn however far the wheel went
        {4, 1, 2},  // up: back
    };
    // These cases are cumulative too. Three steps in one turn move from page 2 to 3, not to 5.
    for (const auto& c : cases) {
        WheelInput::apply(c.steps, engine::Point(160, 240));
        run(0.1);
        EXPECT_EQ(book->getNormalPage(), c.normalPage) << c.id;
        EXPECT_TRUE(shows(std::to_string(c.normalPage) + "/7")) << c.id;
    }
    // The book is on page 2 here, so five of the ten turns reach page 7 and the other five must do
    // nothing.
    for (int i = 0; i < 10; i++) {
        WheelInput::apply(-1, engine::Point(160, 240));
    }
    EXPECT_EQ(book->getNormalPage(), 7) << "held at the last page";
}

TEST_F(ZukanSceneTest, OwnedItemOpensItsDetailsSilhouetteOpensNothing)
{
    ZukanScene* book = start<ZukanScene>();
    ASSERT_TRUE(tap(ZukanScene::kTagNormalSlot + 2));
    EXPECT_EQ(visible(ZukanScene::kTagItemBox), nullptr);
    // A short move on an owned item is still a tap.
    engine::Point at = taptest::centreOf(visible(ZukanScene::kTagNormalSlot + 1));
    // A move of 30 is below the 50 that makes a swipe, so it opens the panel instead of turning
    // the page.
    swipe(at, engine::Point(at.x + 30, at.y));
    ASSERT_TRUE(visible(ZukanScene::kTagItemBox));
    for (const char* text : {"keepsake 1", "line one\nline two", "地域：日本", "区域：北海道", "关卡：函馆夜景"}) {
        EXPECT_TRUE(shows(text)) << text;
    }
    // While it is open the page does not turn.
    swipe(engine::Point(200, 60), engine::Point(100, 60), 0.1);
    EXPECT_EQ(book->getNormalPage(), 1);
    // A tap near the window's corner closes the panel. It has to be closed before the next slot is
    // tapped.
    tapAt(300, 20);
    EXPECT_EQ(visible(ZukanScene::kTagItemBox), nullptr);

    // A pig keepsake shows its two pictures; a clear item whose stage row is missing leaves out the stage line.
    ASSERT_TRUE(tap(ZukanScene::kTagNormalSlot + 4));
    EXPECT_TRUE(shows("keepsake 4"));
    EXPECT_TRUE(shows("区域：中部"));
    // Item 4 points to area 4, stage 1, for which SetUp added no stage row.
    EXPECT_FALSE(showsPiece("关卡："));
    tapAt(300, 20);

    ASSERT_TRUE(tap(ZukanScene::kTagSpecialTab));
    ASSERT_TRUE(tap(ZukanScene::kTagSpecialSlot + 2));
    EXPECT_TRUE(shows("limited 2"));
    EXPECT_TRUE(shows("地域：亚洲"));
    EXPECT_FALSE(showsPiece("关卡："));
}

TEST_F(ZukanSceneTest, CatalogueGapSkipsItsSlotWithOneLogLine)
{
    // The rows go before the scene starts, so the book meets the gaps when it builds its pages.
    ASSERT_NO_FATAL_FAILURE(execData("DELETE FROM clear_item WHERE no = 2; DELETE FROM sp_item WHERE no = 1"));
    // The capture must exist before the scene is started, or the lines logged while it is built
    // would be missed.
    engine::LogCapture capture;
    ASSERT_TRUE(start<ZukanScene>());
    EXPECT_EQ(visible(ZukanScene::kTagNormalSlot + 2), nullptr);
    EXPECT_TRUE(isColour(ZukanScene::kTagNormalSlot + 1));
    // Item 3 stays in slot 3. A gap leaves its own slot empty and does not pull later items
    // forward.
    EXPECT_TRUE(visible(ZukanScene::kTagNormalSlot + 3));
    auto lines = capture.lines();
    // Counts the matching lines instead of looking for one, so a gap reported twice fails.
    EXPECT_EQ(std::count_if(
                  lines.begin(), lines.end(),
                  [](const std::string& l) { return l.find("clear item 2 in the catalogue") != std::string::npos; }),
              1);
    EXPECT_TRUE(capture.contains("no special item 1 in the catalogue"));
    ASSERT_TRUE(tap(ZukanScene::kTagSpecialTab));
    EXPECT_EQ(visible(ZukanScene::kTagSpecialSlot + 1), nullptr);
    EXPECT_TRUE(isColour(ZukanScene::kTagSpecialSlot + 2));
}

TEST_F(ZukanSceneTest, ReturnWithoutAMapGoesToTheTitleMenu)
{
    ASSERT_TRUE(start<ZukanScene>());
    ASSERT_TRUE(tap(ZukanScene::kTagReturn));
    EXPECT_TRUE(runningLayer<MenuScene>());
}

} // namespace
