// The first-time lessons: when each is due, what it says, what it lights on the board and what it records.
#include "Classes/PuzzleLesson.h"

#include "Classes/GameColors.h"
#include "Classes/Popup.h"
#include "Classes/StageInfo.h"
#include "Classes/Translation.h"
#include "Classes/Util.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"

namespace {
// Picks the first-time lesson a stage start is due and walks it message by message to its end. The
// choice and the fixed texts and highlights are static lookups; an object holds only the open
// lesson, a one-based step and whether the next swap is guided. Control runs through open, begin
// and then nextMessage until it returns null, after which close ends the steps and finish clears
// the lesson. What recordTaught stores is read by dueAt at later starts. The flag below is shared
// by the whole process.
bool s_enabled = true;
} // namespace

// Read only by dueAt, so a lesson that is already open runs on to its end.
void PuzzleLesson::setEnabled(bool enabled) { s_enabled = enabled; }

// The first match wins, so a start gets one lesson at most. Stage numbers come first, then what
// the stage contains, then the gift.
PuzzleLesson::kLesson PuzzleLesson::dueAt(const StageInfo* stage, bool endless, bool presentGiven)
{
    if (!s_enabled || endless || !stage) {
        return kLessonNone;
    }
    // One list serves the box and its lesson, so a box never opens on one condition to teach another.
    auto* store = engine::UserDefault::getInstance();
    int no = stage->getNo();
    // No stored mark is read here, so this lesson is due at each start of stage 1.
    if (no == 1)
        return kLessonStage1;
    // Once the key is set, stage 3 falls through to the checks below and can still be due a lesson
    // for what it contains.
    if (no == 3 && !store->getBoolForKey("inoshishi", false))
        return kLessonBoar;
    if (no == 4 && !store->getBoolForKey("bom", false))
        return kLessonBomb;
    if (no == 5 && !store->getBoolForKey("kinchoki", false))
        return kLessonPot;
    if (Util::isFirstOriStage() && stage->getOri())
        return kLessonOri;
    if (Util::isFirstUnchiStage() && stage->getUnchi())
        return kLessonUnchi;
    if (Util::isFirstInflStage() && stage->getInfl())
        return kLessonInfl;
    if (Util::isFirstDelpigStage() && stage->getClearMethod() == kClearMethodDelPig)
        return kLessonDelpig;
    if (Util::isFirstFenceStage() && stage->getFence())
        return kLessonFence;
    // Either one is enough: numbered pigs there from the start, or a limit set for falling ones.
    if (Util::isFirstOldpigStage() && (stage->getOldpigCount() > 0 || stage->getOldpigFallLimit() > 0)) {
        return kLessonOldpig;
    }
    // Comes last, so a stage with a lesson of its own shows that one even when the gift was given.
    if (presentGiven)
        return kLessonItems;
    return kLessonNone;
}

namespace {

// Each lesson's messages in order; the step after the last closes the box.
const struct {
    // Rows are found by this value and not by their position, so their order is free.
    PuzzleLesson::kLesson lesson;
    // The length sets the closing step: three messages put it at step 4.
    std::vector<const char*> messages;
} kLessonTexts[] = {
    {PuzzleLesson::kLessonStage1,
     {trMark("说明一下这个游戏的玩法"), trMark("凑齐3个同种类的猪就可以消去。\n横着竖着都可以。"),
      trMark("移动回数(MOVE)变0前通过目标分数吧。\n那么，开始！！")}},
    {PuzzleLesson::kLessonBoar,
     {trMark("说明一下特别的猪"), trMark("凑齐4个同种类的猪消去后。\n会出现野猪哦。"),
      trMark("野猪竖着移动的话就将竖1列，横着移动的话就将横1列的猪一气消除！！")}},
    {PuzzleLesson::kLessonBomb,
     {trMark("说明一下新的特别的猪"), trMark("消去L字或T字型的同种类的猪后。\n会出现大黑哦。"),
      trMark("移动大黑的话，可以一气消除周围的猪！！")}},
    {PuzzleLesson::kLessonPot,
     {trMark("说明一下新的特别的猪"), trMark("凑齐5个同种类的猪消去后。\n会出现金罐哦。"),
      trMark("移动金罐的话，可以将交换对象的同种猪一气消灭！！")}},
    {PuzzleLesson::kLessonOri,
     {trMark("这个关卡会出现关在笼子里的猪哦。"), trMark("笼子里的猪和同种类的猪凑在一起后能够从笼子里出来哦。"),
      trMark("将关在笼子里的猪都放出来就算通过。"), trMark("将关在笼子里的猪放出来吧！")}},
    {PuzzleLesson::kLessonUnchi,
     {trMark("这个关卡会出现粪。"), trMark("凑齐3个粪后也不会消除。"), trMark("粪在旁边的猪消除后会一起消除。"),
      trMark("加油不要输给粪！")}},
    {PuzzleLesson::kLessonInfl,
     {trMark("这个关卡会出现流感猪哦。"), trMark("流感猪凑齐3个后也不会消除。"),
      trMark("而且，流感猪有个1匹的话，会不断地增长……。"), trMark("流感猪在旁边的猪消除后会一起消除。")}},
    {PuzzleLesson::kLessonDelpig,
     {trMark("这个关卡要消除指定的猪。"), trMark("画面的下方应该表示着消除的猪与数量才对。"),
      trMark("将指定的猪消除指定的数量便算通过。")}},
    {PuzzleLesson::kLessonFence,
     {trMark("这个关卡会出现栅栏哦。"), trMark("在栅栏后猪消除了的话，栅栏也会一起消除。"),
      trMark("消除全部的栅栏便算通过。")}},
    {PuzzleLesson::kLessonOldpig,
     {trMark("这个关卡会出现带有数字的猪哦。"), trMark("数字到0后那个猪会变成老猪"),
      trMark("老猪凑齐3个后，旁边的猪消失后，也不会消失。"), trMark("只能通过野猪和大黑来消除……"),
      trMark("在数字到达0之前，快点消除吧！")}},
    {PuzzleLesson::kLessonItems,
     {trMark("从这个关卡起可以使用道具哦。"), trMark("右上方应该表示着可以使用的道具。"),
      trMark("使用道具的话可以让过关变得轻松些。"), trMark("这次特别送你了各1个道具。"), trMark("点击试试看吧！")}},
};

} // namespace

// The reference points into static data and stays valid. A lesson without a row, such as
// kLessonNone, gets an empty list and not an error.
const std::vector<const char*>& PuzzleLesson::messages(kLesson lesson)
{
    static const std::vector<const char*> none;
    for (const auto& text : kLessonTexts) {
        if (text.lesson == lesson) {
            return text.messages;
        }
    }
    return none;
}

// On false the caller's highlight is left as it was, so its content counts only after true.
bool PuzzleLesson::highlightOf(kLesson lesson, Highlight& highlight)
{
    switch (lesson) {
    case kLessonBoar:
        // The pig at 2,3 moves to 3,3 and completes the four cells 3,2 to 3,5. This must agree
        // with the swap guidedSwap accepts on stage 3.
        highlight = {"arrow_right_select.png", {2, 3}, false, {{2, 3}, {3, 2}, {3, 3}, {3, 4}, {3, 5}}};
        return true;
    case kLessonBomb:
        // Moving the pig from 3,5 to 3,4 joins 3,2 and 3,3 in one direction and 2,4 and 4,4 in the
        // other, which makes the T shape. The arrow stands below the pig.
        highlight = {"arrow_down_select.png", {3, 5}, true, {{3, 2}, {3, 3}, {3, 4}, {3, 5}, {2, 4}, {4, 4}}};
        return true;
    case kLessonPot:
        // The pig fills the gap at 3,3 between 3,1, 3,2 and 3,4, 3,5, which makes five. The gap
        // itself is not in the lit list.
        highlight = {"arrow_right_select.png", {2, 3}, false, {{2, 3}, {3, 1}, {3, 2}, {3, 4}, {3, 5}}};
        return true;
    default:
        return false;
    }
}

void PuzzleLesson::recordTaught(kLesson lesson)
{
    switch (lesson) {
    case kLessonOri:
        Util::setOriStage();
        break;
    case kLessonUnchi:
        Util::setUnchiStage();
        break;
    case kLessonInfl:
        Util::setInflStage();
        break;
    case kLessonDelpig:
        Util::setDelpigStage();
        break;
    case kLessonFence:
        Util::setFenceStage();
        break;
    case kLessonOldpig:
        Util::setOldpigStage();
        break;
    default:
        break; // the special pigs are recorded when first made, the items lesson by the gift
    }
}

// Returns the current message and moves the step on, so each call uses up one message.
const char* PuzzleLesson::nextMessage(const StageInfo& stage)
{
    const std::vector<const char*>& all = messages(m_lesson);
    // Covers -1 before begin or after close, and the closing step. The step does not move here, so
    // isAtClosingStep stays true however often this is called.
    if (m_step < 1 || m_step > static_cast<int>(all.size())) {
        return nullptr;
    }
    const char* message = all[static_cast<size_t>(m_step - 1)];
    // Only world 1, area 2, stage 1 keeps the opening line of the items lesson; elsewhere a
    // different first line replaces it and the later messages stay the same.
    bool firstItemStage = stage.getWorldNo() == 1 && stage.getAreaNo() == 2 && stage.getStageNo() == 1;
    if (m_lesson == kLessonItems && m_step == 1 && !firstItemStage) {
        message = trMark("偶尔试试道具如何？");
    }
    m_step++;
    return message;
}

// With five messages this holds at step 6, once the fifth has been handed out.
bool PuzzleLesson::isAtClosingStep() const { return m_step == static_cast<int>(messages(m_lesson).size()) + 1; }

// Leaves m_lesson set until finish. Guiding starts after any lesson, even on a stage for which
// guidedSwap has no swap.
void PuzzleLesson::close()
{
    m_step = -1;
    m_isGuiding = true;
}

// The cells are written only when the result is true. False means either that guiding is over or
// that this stage has no fixed swap.
bool PuzzleLesson::guidedSwap(int stageNo, int& x1, int& y1, int& x2, int& y2) const
{
    if (!m_isGuiding) {
        return false;
    }
    if (stageNo == 3 || stageNo == 5) {
        // Stages 3 and 5 share this swap because both highlights point at the pig at 2,3. Change
        // the cells here and in highlightOf together.
        x1 = 2, y1 = 3, x2 = 3, y2 = 3;
        return true;
    }
    if (stageNo == 4) {
        x1 = 3, y1 = 4, x2 = 3, y2 = 5;
        return true;
    }
    return false;
}

// Uses no lesson state. The label starts empty and is reached later by its tag, as is the menu.
void PuzzleLesson::fillBox(engine::Node* box, float uiScale, engine::Ref* target, engine::SEL_MenuHandler handler)
{
    engine::Size size = box->getContentSize();
    float s = uiScale;
    // A box 600 wide at scale 1 gets a text 500 wide placed at x 280, left of the middle, which
    // keeps it clear of the narrator at x 570.
    auto text = engine::Label::create("", "Helvetica", 27 * s, engine::Size(size.width - 100 * s, 0),
                                      engine::TextAlignment::Left);
    text->setColor(GameColors::kCaption);
    text->setPosition(engine::Point(size.width / 2 - 20 * s, size.height - 100 * s));
    box->addChild(text.get(), 1, kTagTutorialText);
    auto narrator = engine::Sprite::createWithSpriteFrameName("menu_ojisan.png");
    // Without the picture the box simply has no narrator.
    if (narrator) {
        narrator->setPosition(engine::Point(size.width - 30 * s, 30 * s));
        box->addChild(narrator.get(), 2);
    }
    auto next = Popup::button("arrow_down.png", kTagTutorialNext, target, handler, "_select");
    next->setKeyRole(engine::MenuItem::KeyRole::Default);
    // It blinks by dimming: a button that vanished half the time could be missed by the finger. Dim and bright
    // are held, not faded between, so the window draws four times a second instead of every frame.
    next->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(0, 60), engine::DelayTime::create(0.25f),
                                 engine::FadeTo::create(0, 255), engine::DelayTime::create(0.25f))));
    auto menu = engine::Menu::create(next.get());
    menu->setPosition(engine::Point(size.width / 2, 10 * s + next->getContentSize().height / 2));
    // The arrow blinks from the start but stays unseen until the menu, found by its tag, is made
    // visible.
    menu->setVisible(false);
    box->addChild(menu.get(), 3, kTagTutorialArrowMenu);
}
