// The shared widgets: a picture stands in blank for a missing frame, a caption takes its colour.
#include "Classes/Widgets.h"

#include <gtest/gtest.h>

#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "tests/game/BoardWorld.h"

using namespace boardtest;

namespace {

// Checks the picture and label helpers of Widgets against the board world, which is set up before
// each test and torn down after it. If the setup fails, its error text is printed and the test
// body is skipped, but GoogleTest still calls TearDown.
class WidgetsTest : public ::testing::Test, public BoardWorld {
public:
    void SetUp() override { ASSERT_TRUE(setUp()) << m_error; }
    void TearDown() override { tearDown(); }
};

TEST_F(WidgetsTest, PictureOfALoadedFrameHasItsSize)
{
    // The 5 x 5 fallback differs from kCell, so the checks fail if it is used although the frame
    // is loaded.
    auto pig = Widgets::picture("pig1.png", engine::Size(5, 5));
    ASSERT_TRUE(pig);
    EXPECT_FLOAT_EQ(pig->getContentSize().width, kCell);
    EXPECT_FLOAT_EQ(pig->getContentSize().height, kCell);
}

TEST_F(WidgetsTest, MissingFrameGivesABlankOfTheAskedSize)
{
    engine::LogCapture log;
    // Without a given size the blank measures 0 x 0, but it's still an object, so callers can
    // place it without a null check.
    auto none = Widgets::picture("no_such_frame.png");
    ASSERT_TRUE(none);
    EXPECT_FLOAT_EQ(none->getContentSize().width, 0);
    EXPECT_FLOAT_EQ(none->getContentSize().height, 0);
    auto sized = Widgets::picture("no_such_frame.png", engine::Size(40, 30));
    ASSERT_TRUE(sized);
    EXPECT_FLOAT_EQ(sized->getContentSize().width, 40);
    EXPECT_FLOAT_EQ(sized->getContentSize().height, 30);
    EXPECT_TRUE(log.contains("no_such_frame.png"));
}

TEST_F(WidgetsTest, LabelTakesTextSizeAndColour)
{
    // Three different channel values reveal a swapped red, green or blue.
    auto label = Widgets::label("得分", "Helvetica-Bold", 24, engine::Color3B(10, 20, 30));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getString(), "得分");
    EXPECT_FLOAT_EQ(label->getFontSize(), 24);
    EXPECT_EQ(label->getColor().r, 10);
    EXPECT_EQ(label->getColor().g, 20);
    EXPECT_EQ(label->getColor().b, 30);
}

} // namespace
