// Popup layout: a small frame at half scale, children placed from its edges, its centre, down a column, in a row of
// mixed children and in a row of buttons; and a popup sliding in and out of another node's space.
#include <gtest/gtest.h>

#include <vector>

#include "Classes/ModalLayer.h"
#include "Classes/Popup.h"
#include "Classes/PopupLayout.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;

namespace {

// Checks popup placement by comparing PopupLayout's results with sums worked out by hand.
// Distances given as design points are multiplied by the scale, while the frame's and the
// children's own sizes are already in screen units. The simple tests use a 300 x 200 frame at half
// scale, whose numbers are exact; the float tests use a scale that rounds and still demand
// equality, which pins the order of the arithmetic. The last tests step the director through
// slides, where the callback must come after the popup has left its parent.
class PopupLayoutTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // 300 x 200 at half scale: 100 design points are 50 on screen.
        frame = box(300, 200);
        scene->addChild(frame);
    }

    // The sprites have a size but no picture, since a row of buttons is laid out from widths
    // alone. Both states share the size.
    static RefPtr<MenuItemSprite> button(float width)
    {
        RefPtr<Sprite> picture = Sprite::create();
        picture->setContentSize(Size(width, 30));
        RefPtr<Sprite> pressed = Sprite::create();
        pressed->setContentSize(Size(width, 30));
        return MenuItemSprite::create(picture, pressed, [](Ref*) {});
    }

    RefPtr<Node> frame;
};

TEST_F(PopupLayoutTest, EdgesAndCentreAreDesignPointsTimesTheScale)
{
    PopupLayout layout(frame, 0.5f);
    // Edges count inwards and the centre takes a signed offset: 40 from the right is 300 - 20 =
    // 280, 80 from the top is 200 - 40 = 160, and -15 from the centre is 100 - 7.5 = 92.5.
    struct {
        const char* name;
        float got, want;
    } cases[] = {
        {"left 40", layout.fromLeft(40), 20},     {"right 40", layout.fromRight(40), 280},
        {"centre x", layout.fromCentreX(), 150},  {"centre x - 30", layout.fromCentreX(-30), 135},
        {"bottom 80", layout.fromBottom(80), 40}, {"top 80", layout.fromTop(80), 160},
        {"centre y", layout.fromCentreY(), 100},  {"centre y - 15", layout.fromCentreY(-15), 92.5f},
        {"points 35", layout.points(35), 17.5f},  {"top 0", layout.fromTop(0), 200},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want) << c.name;
    EXPECT_EQ(layout.centre(), Point(150, 100));
    // Fractions of the frame are not scaled: a quarter of 200 is 50 and a tenth of 300 is 30.
    EXPECT_EQ(layout.atHeight(0.25f), 50);
    EXPECT_EQ(layout.atWidth(0.1f), 30);
    EXPECT_EQ(layout.at(0.8f), Point(150, 160));
}

// The same float a builder's own arithmetic gives, so a converted popup draws the same pixels.
TEST_F(PopupLayoutTest, PositionsAreTheFloatsOfTheHandWrittenSums)
{
    const float s = 0.37f; // a scale whose products round
    RefPtr<Node> odd = Node::create();
    odd->setContentSize(Size(611, 739));
    PopupLayout layout(odd, s);
    const Size size = odd->getContentSize();
    // Compared with EXPECT_EQ on purpose. A sum that is equal on paper but grouped differently can
    // differ in the last bit and fail here.
    EXPECT_EQ(layout.fromTop(100), size.height - 100 * s);
    EXPECT_EQ(layout.fromCentreY(-15), size.height / 2 - 15 * s);
    EXPECT_EQ(layout.fromRight(50), size.width - 50 * s);
    EXPECT_EQ(layout.fromCentreX(), size.width / 2);
    const float titleHeight = 33.3f, messageHeight = 71.7f;
    // The centre of a title whose top edge lies 50 points below the frame's top: half its height
    // comes off first, then the scaled gap.
    const float titleY = size.height - titleHeight / 2 - 50 * s;
    EXPECT_EQ(layout.belowTop(titleHeight, 50), titleY);
    RefPtr<Node> title = box(10, titleHeight);
    title->setPosition(0, titleY);
    // Measured from the title's position, which therefore has to be set before. Half of each
    // height and the gap are taken off in this order.
    EXPECT_EQ(layout.below(title, messageHeight, 30), titleY - titleHeight / 2 - messageHeight / 2 - 30 * s);
}

TEST_F(PopupLayoutTest, AddedChildrenStandWhereAskedWithTheirOrderAndTag)
{
    PopupLayout layout(frame, 0.5f);
    Node* first = layout.add(box(10, 10), Point(layout.fromLeft(40), layout.fromTop(80)));
    // The third and fourth arguments are the z-order and the tag; the child above goes without
    // them.
    Node* tagged = layout.add(box(10, 10), layout.centre(), 3, 77);
    Label* caption = layout.label("Hi", "Helvetica", 40, Color3B(1, 2, 3), Point(20, 30), Point(0, 1), 2);

    ASSERT_EQ(frame->getChildrenCount(), 3u);
    EXPECT_EQ(first->getPosition(), Point(20, 160));
    EXPECT_EQ(first->getParent(), frame.get());
    EXPECT_EQ(frame->getChildByTag(77), tagged);
    EXPECT_EQ(tagged->getZOrder(), 3);
    EXPECT_EQ(tagged->getPosition(), Point(150, 100));
    EXPECT_EQ(caption->getPosition(), Point(20, 30));
    EXPECT_EQ(caption->getAnchorPoint(), Point(0, 1));
    EXPECT_EQ(caption->getFontSize(), 20.0f) << "40 design points at half scale";
    EXPECT_EQ(caption->getColor(), Color3B(1, 2, 3));
    EXPECT_EQ(caption->getZOrder(), 2);
}

TEST_F(PopupLayoutTest, RowCentresItsChildrenAsOneGroup)
{
    PopupLayout layout(frame, 0.5f);
    RefPtr<Node> icon = box(60, 40), text = box(100, 20), alone = box(50, 10);
    // The group's left edge is (300 - 170) / 2 = 65. The icon's centre is 65 + 30 = 95 and the
    // text's is 65 + 60 + 10 + 50 = 185.
    layout.row({icon.get(), text.get()}, 20, layout.fromCentreY()); // 60 + 10 + 100 = 170 wide
    EXPECT_EQ(icon->getPosition(), Point(95, 100));
    EXPECT_EQ(text->getPosition(), Point(185, 100));
    EXPECT_EQ(icon->getParent(), frame.get());
    EXPECT_EQ(text->getParent(), frame.get());
    // A single child has no gap to count and stands in the middle. The height is used as given, so
    // 30 stays 30, unlike the gap of 20 points.
    layout.row({alone.get()}, 20, 30);
    EXPECT_EQ(alone->getPosition(), Point(150, 30));
}

TEST_F(PopupLayoutTest, MixedRowStandsEachChildByItsOwnAnchor)
{
    PopupLayout layout(frame, 0.5f);
    RefPtr<Node> mark = box(60, 40), text = box(40, 20), value = box(50, 20);
    // The anchors must be set before the row is laid out, because they decide which point of each
    // child the computed x refers to.
    mark->setAnchorPoint(Point(0.5f, 0.5f));
    text->setAnchorPoint(Point(0, 0.5f));
    value->setAnchorPoint(Point(1, 0.5f));
    // From the left edge at 65 the mark covers 65 to 125, the text 135 to 175 and the value 185 to
    // 235. Each position is the anchor's place in that span: the middle, the left end and the
    // right end. The last argument is the z-order.
    layout.mixedRow({mark.get(), text.get(), value.get()}, 20, 70, 1); // 60 + 10 + 40 + 10 + 50 = 170 wide
    EXPECT_EQ(mark->getPosition(), Point(95, 70));
    EXPECT_EQ(text->getPosition(), Point(135, 70)) << "a left-anchored text starts after the gap";
    EXPECT_EQ(value->getPosition(), Point(235, 70)) << "a right-anchored number ends the group";
    ASSERT_EQ(frame->getChildrenCount(), 3u);
    EXPECT_EQ(frame->getChildren()[0], mark);
    EXPECT_EQ(frame->getChildren()[1], text);
    EXPECT_EQ(text->getZOrder(), 1);

    // A number right-anchored before its button, the pair ending 20 points in from the right edge.
    RefPtr<Node> button = box(40, 30);
    button->setAnchorPoint(Point(0.5f, 0.5f));
    // Works back from the right end and returns the positions in the order given. The row ends at
    // 300 - 10 = 290, so the button covers 250 to 290 with its centre at 270, and the value's
    // right end is 10 before that, at 240.
    std::vector<float> x = layout.rowEndingAt({value.get(), button.get()}, 20, layout.fromRight(20));
    EXPECT_EQ(x, (std::vector<float>{240, 270}));
}

// The rows the goal summary, the bought-lives notice and the result's score line summed by hand.
TEST_F(PopupLayoutTest, MixedRowsAreTheFloatsOfTheHandWrittenSums)
{
    const float s = 0.37f;
    RefPtr<Node> odd = Node::create();
    odd->setContentSize(Size(611, 739));
    PopupLayout layout(odd, s);
    RefPtr<Node> mark = box(47.3f, 40), text = box(213.7f, 30);
    mark->setAnchorPoint(Point(0.5f, 0.5f));
    text->setAnchorPoint(Point(0, 0.5f));
    const float markWidth = mark->getContentSize().width, textWidth = text->getContentSize().width;
    layout.mixedRow({mark.get(), text.get()}, 10, 321.7f, 1);
    const float rowWidth = markWidth + 10 * s + textWidth;
    // Half of what the row leaves free. The width is summed from left to right, as the layout has
    // to do to give the same float.
    const float left = (odd->getContentSize().width - rowWidth) / 2;
    EXPECT_EQ(mark->getPositionX(), left + markWidth / 2);
    EXPECT_EQ(text->getPositionX(), left + markWidth + 10 * s);

    RefPtr<Node> value = box(88.1f, 30), ranking = box(120.3f, 50);
    value->setAnchorPoint(Point(1, 0.5f));
    ranking->setAnchorPoint(Point(0.5f, 0.5f));
    std::vector<float> x = layout.rowEndingAt({value.get(), ranking.get()}, 15, layout.fromRight(40));
    const float rankingX = odd->getContentSize().width - 40 * s - ranking->getContentSize().width / 2;
    ASSERT_EQ(x.size(), 2u);
    EXPECT_EQ(x[1], rankingX);
    // The value is anchored at its right end, so its own width plays no part: only the ranking's
    // left edge and the gap count.
    EXPECT_EQ(x[0], rankingX - ranking->getContentSize().width / 2 - 15 * s);
}

TEST_F(PopupLayoutTest, ColumnCursorMovesPastEachChildInDesignPoints)
{
    PopupLayout layout(frame, 0.5f);
    // The cursor counts design points down from the top, so 25 gives y = 200 - 12.5 = 187.5.
    PopupColumn column(layout, 25);
    EXPECT_EQ(column.y(), 187.5f);
    Node* name = layout.add(box(100, 30), Point(layout.fromCentreX(), column.y()));
    // A child's height is in screen units and is divided by the scale before it is added: 25 + 30
    // / 0.5 = 85.
    column.pass(name); // 30 on screen is 60 design points
    EXPECT_EQ(column.cursor(), 85.0f);
    column.skip(15);
    EXPECT_EQ(column.cursor(), 100.0f);
    EXPECT_EQ(column.y(), 150.0f);
    // The offset joins the cursor for this answer only: 200 - (100 + 20) * 0.5 = 140.
    EXPECT_EQ(column.y(20), 140.0f) << "20 points further down";
    EXPECT_EQ(column.cursor(), 100.0f) << "asking does not move it";
}

TEST_F(PopupLayoutTest, ButtonRowsAndColumnsAreCentredAtTheirPointWithTheirGaps)
{
    RefPtr<ModalLayer> layer = ModalLayer::create();
    RefPtr<Node> onLayer = box(300, 200);
    layer->addChild(onLayer);
    PopupLayout layout(onLayer, 0.5f);
    RefPtr<MenuItemSprite> yes = button(60), no = button(40), one = button(50);
    // The layer is passed along, but the menu becomes a child of the layout's frame, so its
    // position is in that frame's space: 85 points from the bottom is 42.5.
    Menu* row = layout.buttons(layer, {yes.get(), no.get()}, Point(layout.fromCentreX(), layout.fromBottom(85)),
                               Popup::kButtonGap);
    Menu* column = layout.buttonColumn(layer, {one.get()}, Point(10, 20), 8);

    EXPECT_EQ(row->getParent(), onLayer.get());
    EXPECT_EQ(row->getPosition(), Point(150, 42.5f));
    EXPECT_EQ(row->getTouchPriority(), ModalLayer::kMenuTouchPriority);
    // 60 + 10 + 40 = 110 wide, centred on the menu.
    EXPECT_EQ(yes->getPosition(), Point(-25, 0));
    EXPECT_EQ(no->getPosition(), Point(35, 0));
    EXPECT_EQ(column->getPosition(), Point(10, 20));
    EXPECT_EQ(one->getPosition(), Point(0, 0));
}

TEST_F(PopupLayoutTest, PopupSlidesInAndOutOfAnotherNodesSpace)
{
    // A background picture larger than the screen, off its origin: the popup lives in the picture's space.
    RefPtr<Node> background = box(400, 600);
    background->setPosition(-40, -60);
    scene->addChild(background);
    RefPtr<Node> popup = box(320, 480);
    background->addChild(popup);
    // Shown is the middle of the 400 x 600 background. Hidden is straight above it, 250 over the
    // background's top edge: 600 + 250 = 850. Where the background stands on screen does not
    // matter.
    Popup::Path path = Popup::within(background, 250);
    EXPECT_EQ(path.shown, Point(200, 300));
    EXPECT_EQ(path.hidden, Point(200, 850));

    popup->setPosition(path.hidden);
    int arrived = 0;
    Popup::slideIn(popup, path, [&] { ++arrived; });
    // A little more than the usual half second, so the slide has ended and its callback has run
    // once.
    director()->runFor(0.6);
    EXPECT_EQ(arrived, 1);
    EXPECT_NEAR(popup->getPositionY(), 300.0f, 0.01f);

    bool removedFirst = false;
    // The callback looks at the parent to prove the order: the popup is taken off first. The
    // test's own reference keeps the node alive after its parent has let go.
    Popup::slideOut(popup, path, [&] { removedFirst = popup->getParent() == nullptr; });
    // 0.45 s is still inside the slide, so the popup has moved but is attached; the next 0.1 s
    // carries it past the end.
    director()->runFor(0.45);
    EXPECT_GT(popup->getPositionY(), 300.0f);
    EXPECT_EQ(popup->getParent(), background.get());
    director()->runFor(0.1);
    EXPECT_TRUE(removedFirst);
}

TEST_F(PopupLayoutTest, ScreenPathIsTheCentreAndJustAboveTheScreen)
{
    RefPtr<Node> popup = box(320, 480);
    Popup::Path path = Popup::onScreen(popup);
    EXPECT_EQ(path.shown, Popup::centre());
    EXPECT_EQ(path.hidden, Popup::aboveScreen(popup));
    // The screen's height of 480 plus the popup's own 480.
    EXPECT_EQ(path.hidden, Point(160, 960));
}

TEST_F(PopupLayoutTest, ScreenPathInAnotherSpaceIsTheScreensPointsToldThere)
{
    RefPtr<Node> background = box(400, 600);
    background->setPosition(-40, -60);
    scene->addChild(background);
    RefPtr<Node> popup = box(320, 480);
    // The popup has no parent yet; the points are given in the space it is about to join. The
    // screen's (160, 240) and (160, 960) each gain the 40 and 60 the background is shifted by.
    Popup::Path path = Popup::onScreenIn(background, popup);
    EXPECT_EQ(path.shown, Point(200, 300)) << "the screen's centre, 40 and 60 in from the background's corner";
    EXPECT_EQ(path.hidden, Point(200, 1020));
}

TEST_F(PopupLayoutTest, PathWithItsOwnTimeSlidesOutInThatTime)
{
    RefPtr<Node> popup = box(320, 480);
    scene->addChild(popup);
    popup->setPosition(Popup::centre());
    Popup::Path path = Popup::onScreen(popup);
    // The time is part of the path and has to be changed before the slide starts. The checks at
    // 0.25 s and 0.35 s stand on either side of 0.3.
    path.time = 0.3f;
    int continued = 0;
    Popup::slideOut(popup, path, [&] { ++continued; });
    director()->runFor(0.25);
    EXPECT_EQ(continued, 0);
    EXPECT_EQ(popup->getParent(), scene.get());
    director()->runFor(0.1);
    EXPECT_EQ(continued, 1) << "gone at 0.3 s, not at the usual half second";
    EXPECT_EQ(popup->getParent(), nullptr);
}

} // namespace
