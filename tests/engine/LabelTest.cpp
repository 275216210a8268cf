// Labels measure with the real CJK font without a window: sizes grow with text and font size, wrapping
// follows the box width, line breaks are kept, and the HD scale does not change sizes in points.
#include "EngineFixture.h"

#include "engine/Label.h"

using namespace engine;

namespace {

using LabelTest = EngineTest;

// Creates labels through the fixture and compares their measured sizes and text blocks with one
// another, not with fixed numbers, so the checks rest on proportions of the font. Sizes are
// available straight after creation and again after each change of text, scale or font size.
// Tolerances of a few points absorb the rounding of glyph widths.
TEST_F(LabelTest, SizeGrowsWithTextAndFontSize)
{
    auto short1 = Label::create("目标分数", "Helvetica", 20);
    auto long1 = Label::create("目标分数目标分数", "Helvetica", 20);
    auto big = Label::create("目标分数", "Helvetica", 40);
    ASSERT_GT(short1->getContentSize().width, 0);
    EXPECT_NEAR(long1->getContentSize().width, 2 * short1->getContentSize().width, 2);
    EXPECT_NEAR(big->getContentSize().width, 2 * short1->getContentSize().width, 3);
    EXPECT_GT(big->getContentSize().height, short1->getContentSize().height);
    auto bold = Label::create("Score 12345", "Helvetica-Bold", 20);
    auto plain = Label::create("Score 12345", "Helvetica", 20);
    EXPECT_TRUE(bold->getTextBlock().bold);
    EXPECT_GE(bold->getContentSize().width, plain->getContentSize().width);
}

TEST_F(LabelTest, LineBreaksAndWrappingMakeLines)
{
    auto two = Label::create("消除指定数量的猪吧\n通过目标分数吧", "Helvetica-Bold", 25);
    EXPECT_EQ(two->getLineCount(), 2u);
    auto one = Label::create("消除指定数量的猪吧", "Helvetica-Bold", 25);
    // Height is the sum of the lines, so two lines stand twice as high as one.
    EXPECT_NEAR(two->getContentSize().height, 2 * one->getContentSize().height, 1);

    float full = one->getContentSize().width;
    // At 60% of the width about 5.4 of the nine equally wide characters fit, so five go on the
    // first line and four on the second. The height of 0 leaves the height to the text.
    auto wrapped = Label::create("消除指定数量的猪吧", "Helvetica-Bold", 25, Size(full * 0.6f, 0), TextAlignment::Left);
    EXPECT_EQ(wrapped->getLineCount(), 2u);
    // A given box width becomes the content width, even where the lines inside are shorter.
    EXPECT_EQ(wrapped->getContentSize().width, full * 0.6f);
    for (float w : wrapped->getTextBlock().lineWidths)
        EXPECT_LE(w, full * 0.6f);

    // Breaks between words swallow the space, so no line starts or ends with one; otherwise
    // centred lines would sit off centre.
    auto words = Label::create("one two three four", "arial", 20, Size(70, 0), TextAlignment::Center);
    for (const auto& line : words->getTextBlock().lines) {
        EXPECT_NE(line.front(), ' ');
        EXPECT_NE(line.back(), ' ');
    }
    EXPECT_GE(words->getLineCount(), 2u);

    // With both sides given, the box is the content size however small the text is.
    auto boxed = Label::create("x", "Helvetica", 20, Size(100, 100), TextAlignment::Center);
    EXPECT_EQ(boxed->getContentSize(), Size(100, 100));
}

TEST_F(LabelTest, ContentScaleKeepsPointSizes)
{
    auto sd = Label::create("全猪玩个爽吧！", "Helvetica", 20);
    director()->setContentScaleFactor(2);
    auto hd = Label::create("全猪玩个爽吧！", "Helvetica", 20);
    // Put back at once, since the director's scale would also apply to labels created later.
    director()->setContentScaleFactor(1);
    EXPECT_NEAR(hd->getContentSize().width, sd->getContentSize().width, 1.5);
    EXPECT_NEAR(hd->getContentSize().height, sd->getContentSize().height, 1.5);
}

TEST_F(LabelTest, SetStringRemeasures)
{
    auto label = Label::create("1", "Helvetica", 30);
    float narrow = label->getContentSize().width;
    unsigned revision = label->getTextBlock().revision;
    label->setString("12345");
    // Five digits against one; the factor of 3 leaves room for a "1" that differs in width from
    // the others.
    EXPECT_GT(label->getContentSize().width, 3 * narrow);
    // The revision changes with the text, so whoever keeps something derived from the block can
    // tell that it is stale.
    EXPECT_NE(label->getTextBlock().revision, revision);
    label->setString("");
    EXPECT_EQ(label->getContentSize().width, 0);
}

TEST_F(LabelTest, ShrinkToWidthFitsALongTextAndLeavesAShortOne)
{
    // Case 2 already fits and must stay untouched. In case 3 the second line is the longer one and
    // decides the size.
    struct {
        int id;
        const char* text;
        float width;
        bool shrinks;
    } cases[] = {
        {1, "Clear the pigs shown in time", 200, true},
        {2, "Stage clear!!", 400, false},
        {3, "Two lines, the longer\nis the one that counts here", 180, true},
        {4, "一二三四五六七八九十", 60, true},
    };
    for (const auto& c : cases) {
        auto label = Label::create(c.text, "Helvetica-Bold", 30);
        float before = label->getContentSize().width;
        EXPECT_EQ(label->shrinkToWidth(c.width), c.shrinks) << c.id;
        EXPECT_LE(label->getContentSize().width, c.width) << c.id;
        if (c.shrinks) {
            EXPECT_LT(label->getFontSize(), 30) << c.id;
            // Bounds the shrinking from below: for a width of 200 the result must lie above 160
            // and at most at 200.
            EXPECT_GT(label->getContentSize().width, c.width * 0.8f) << c.id << ": no smaller than it needs";
        } else {
            EXPECT_EQ(label->getFontSize(), 30) << c.id;
            EXPECT_EQ(label->getContentSize().width, before) << c.id;
        }
    }
}

} // namespace
