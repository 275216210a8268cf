// Edit boxes: the character limit counts characters not bytes, typing only reaches the box being edited,
// a tap starts editing, return and end reach the delegate in order, and the placeholder shows when empty.
#include "EngineFixture.h"

#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/TouchDispatcher.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// Drives one edit box through its public calls and checks its text, its shown label and the events
// its delegate hears. The recorder turns each delegate call into a string, so a test can compare
// the whole sequence at once. Editing is a state shared by all boxes: one box at most is being
// edited, and typed text is dropped by a box that is not. The text and the label are checked
// apart, because the label may show a placeholder, password marks or just the end of the text.
struct Recorder : EditBoxDelegate {
    std::vector<std::string> events;
    void editBoxEditingDidBegin(EditBox*) override { events.push_back("begin"); }
    void editBoxEditingDidEnd(EditBox*) override { events.push_back("end"); }
    void editBoxTextChanged(EditBox*, const std::string& t) override { events.push_back("text:" + t); }
    void editBoxReturn(EditBox*) override { events.push_back("return"); }
};

class EditBoxTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        box = EditBox::create(Size(250, 100));
        box->setPosition(160, 260);
        box->setMaxLength(20);
        box->setPlaceHolder("输入到这里");
        box->setDelegate(&recorder);
        scene->addChild(box);
        frames(1);
    }
    // Hides the base fixture's box(width, height) helper; a test here that wants a plain node has
    // to write EngineTest::box.
    RefPtr<EditBox> box;
    Recorder recorder;
};

TEST_F(EditBoxTest, LimitCountsCharacters)
{
    struct {
        std::string text;
        int limit;
        std::string kept;
    } cases[] = {
        {"abc", 2, "ab"}, {"猪猪猪猪", 3, "猪猪猪"}, {"a猪b猪", 3, "a猪b"}, {"短", 20, "短"}, {"无限", 0, "无限"},
    };
    for (auto& c : cases) {
        box->setMaxLength(c.limit);
        box->setText(c.text);
        EXPECT_EQ(box->getText(), c.kept) << c.text;
    }
}

TEST_F(EditBoxTest, TapStartsEditingAndTypingReachesOnlyThatBox)
{
    // Not being edited yet, the box ignores this, and no text event turns up in the list below.
    box->insertText("x");
    EXPECT_EQ(box->getText(), "");
    EXPECT_EQ(box->getShownLabel()->getString(), "输入到这里");
    auto* d = TouchDispatcher::getInstance();
    d->touchBegan(1, {160, 260});
    d->touchEnded(1, {160, 260});
    EXPECT_EQ(EditBox::getEditing(), box.get());
    box->insertText("小");
    box->insertText("猪");
    // Removes the whole last character, all three bytes of it.
    box->deleteBackward();
    box->insertText("明");
    EXPECT_EQ(box->getText(), "小明");
    EXPECT_EQ(box->getShownLabel()->getString(), "小明");
    // With true, the delegate hears the return before the end.
    box->endEditing(true);
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"begin", "text:小", "text:小猪", "text:小", "text:小明", "return", "end"}));
    EXPECT_EQ(EditBox::getEditing(), nullptr);
}

TEST_F(EditBoxTest, TypingStopsAtTheLimitAndAnotherBoxEndsEditing)
{
    box->setMaxLength(3);
    box->beginEditing();
    box->insertText("猪猪");
    // Only one more character fits, so the insertion is cut short rather than refused.
    box->insertText("猪猪");
    EXPECT_EQ(box->getText(), "猪猪猪");
    auto other = EditBox::create(Size(100, 40));
    scene->addChild(other);
    other->beginEditing();
    EXPECT_EQ(EditBox::getEditing(), other.get());
    // The second box has no delegate, so this event can only come from the first.
    EXPECT_EQ(recorder.events.back(), "end");
    // The local reference keeps the box alive, so it is the removal that ends editing and not its
    // destruction.
    other->removeFromParent();
    EXPECT_EQ(EditBox::getEditing(), nullptr);
}

TEST_F(EditBoxTest, PasswordShowsOneMarkPerCharacter)
{
    box->setInputFlag(EditBox::InputFlag::Password);
    box->setText("ab猪");
    EXPECT_EQ(box->getShownLabel()->getString(), "●●●");
}

} // namespace

namespace {

// The shown label's width on screen.
float shownWidth(EditBox* box)
{
    Label* label = box->getShownLabel();
    // The content size does not include the label's own scale, so it is multiplied in.
    return label->getContentSize().width * label->getScaleX();
}

float shownSize(EditBox* box) { return box->getShownLabel()->getFontSize(); }

TEST_F(EditBoxTest, LongTextStaysInsideTheBoxShrunkOrShowingItsEnd)
{
    box->setFont("arial", 40);
    box->setText("猪猪");
    EXPECT_FLOAT_EQ(shownSize(box.get()), 40) << "a short text keeps its size";
    box->setText("猪猪猪猪猪猪猪猪猪猪");
    EXPECT_LE(shownWidth(box.get()), 250 - 16 + 0.01);
    EXPECT_LT(shownSize(box.get()), 40);
    EXPECT_EQ(box->getShownLabel()->getString(), "猪猪猪猪猪猪猪猪猪猪") << "ten characters still show whole";
    // Twenty characters, just within the limit set in SetUp. At about 20 points each they need
    // some 400 points against the 234 available, so shrinking to half size is not enough and the
    // start has to go.
    box->setText("一二三四五六七八九十一二三四五六七八九尾");
    EXPECT_LE(shownWidth(box.get()), 250 - 16 + 0.01);
    EXPECT_GE(shownSize(box.get()), 19.5f) << "never much smaller than half size";
    const std::string shown = box->getShownLabel()->getString();
    EXPECT_LT(shown.size(), box->getText().size());
    // The last character is three bytes long.
    EXPECT_EQ(shown.substr(shown.size() - 3), "尾") << "the end, where typing goes on, stays in view";
    EXPECT_EQ(box->getText(), "一二三四五六七八九十一二三四五六七八九尾") << "the text itself is whole";
    box->setText("猪");
    EXPECT_FLOAT_EQ(shownSize(box.get()), 40) << "back to full size";
}

} // namespace
