// The continue offer and the game-over popup of a lost stage, and the goal summary both show.
#include "Classes/PuzzleGameOverPopups.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Classes/GameColors.h"
#include "Classes/ModalLayer.h"
#include "Classes/Popup.h"
#include "Classes/PopupLayout.h"
#include "Classes/PuzzleScene.h"
#include "Classes/PuzzleStageEndHost.h"
#include "Classes/StageInfo.h"
#include "Classes/Translation.h"
#include "Classes/Util.h"
#include "Classes/Widgets.h"
#include "engine/ActionInterval.h"
#include "engine/Animation.h"
#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

namespace {
// These two are references to the shared palette entries, not separate colours of this file: a
// change in GameColors shows in both popups.
const engine::Color3B& kBrown = GameColors::kCaption;
const engine::Color3B& kRed = GameColors::kWarning;
const engine::Color3B kWhite{255, 255, 255};
// Anchors for text set against an edge: at half height, with x 0 the text grows rightwards from
// its point, with x 1 it ends there.
const engine::Point kLeft(0, 0.5f);
const engine::Point kRight(1, 0.5f);

// The loss's line on the game-over popup.
const char* reasonText(int reason)
{
    // A reason not listed here gives an empty string, so the popup still opens, with nothing on
    // its reason line.
    switch (reason) {
    case PuzzleScene::kGameOverNoMove:
        return tr("没有移动回数了哦！");
    case PuzzleScene::kGameOverTimeUp:
        return tr("没时间了哦！");
    case PuzzleScene::kGameOverNoPossibleMove:
        return tr("没有可以移动的猪哦！");
    case PuzzleScene::kGameOverCancel:
        return tr("游戏结束了哟！");
    default:
        return "";
    }
}
} // namespace

// Works from the top down: each row takes the height of its taller part, is centred half that
// height below y, and then y drops by the other half plus a gap of 8 * s. With top 500, s 1 and
// two rows 40 high, the centres are 480 and 432 and the answer is 404, the last gap included.
float PuzzleGameOverPopups::addGoalSummary(engine::Node* frame, float top)
{
    PopupLayout layout(frame, m_host.popupScale());
    float s = layout.scale();
    struct Line {
        std::string text;
        bool done;
    };
    const StageInfo& stage = m_host.playedStage();
    std::vector<Line> lines{{trf("目标分数「%d」通过", stage.getMinScore()), m_host.playedTurn().isTargetReached()}};
    // A stage with any other clear method has no task beyond the target score; the null leaves the
    // summary at one row.
    const char* task = stage.getClearMethod() == kClearMethodDelPig ? tr("消除指定的猪")
        : stage.getClearMethod() == kClearMethodFence               ? tr("消除全部的栅栏")
        : stage.getClearMethod() == kClearMethodOri                 ? tr("从笼子里放出")
                                                                    : nullptr;
    if (task) {
        lines.push_back({task, m_host.isClearTaskDone()});
    }
    float y = top;
    for (const Line& line : lines) {
        auto mark = Widgets::picture(line.done ? "marubatu01.png" : "marubatu02.png");
        auto text = Widgets::label(line.text, "Helvetica-Bold", 30 * s, kBrown);
        float rowHeight = std::max(mark->getContentSize().height, text->getContentSize().height);
        y -= rowHeight / 2;
        text->setAnchorPoint(kLeft);
        layout.mixedRow({mark.get(), text.get()}, 10, y, 1);
        y -= rowHeight / 2 + 8 * s;
    }
    return y;
}

// Lays the frame out with a running y: each helper takes the y where its part begins and answers
// the y where the next may begin, gap included. The calls must therefore stay in the order the
// parts appear on the popup.
void PuzzleGameOverPopups::showContinueOffer(int itemNo)
{
    Item item;
    item.no = itemNo;
    item.stock = Util::getUserItemSum(itemNo);
    Util::getItemInfo(itemNo, &item.name, &item.price, &item.detail);
    // The frame pointer is filled in by createPopup, so the layout can only be built after that
    // call.
    engine::Sprite* frame = nullptr;
    auto popup = m_host.createPopup("popupD.png", frame, PuzzleScene::kTagItemFrame);
    PopupLayout layout(frame, m_host.popupScale());
    float s = layout.scale();

    // Only item 4 brings the out-of-time title; any other number gets the one for no moves.
    auto* title = layout.label(itemNo == 4 ? tr("没有时间了哦。") : tr("没有移动回数了哦。"), "Helvetica-Bold", 40,
                               kBrown, engine::Point(layout.fromCentreX(), layout.fromTop(80)), {0.5f, 0.5f}, 1);
    // The title is centred on its point, so half its height comes off before the gap to reach the
    // space under it.
    float y = addGoalSummary(frame, layout.fromTop(80) - title->getContentSize().height / 2 - 15 * s);
    y = addRule(frame, y, 10 * s);
    y = addOfferedItem(frame, y, item);
    y = addItemDetail(frame, y, item);
    y = addRule(frame, y, 25 * s);
    addOfferQuestion(frame, y, item);

    // The buttons stand at a fixed 70 * s and do not follow y, so the parts above have to end
    // higher than that.
    auto yes = m_host.stageEndButton("popup_button_yes.png", PuzzleScene::kTagItemYes, "_");
    auto no = m_host.stageEndButton("popup_button_no.png", PuzzleScene::kTagContinueNo, "_");
    layout.buttons(popup.get(), {yes.get(), no.get()}, engine::Point(layout.fromCentreX(), 40 * s + 30 * s),
                   Popup::kButtonGap);
    m_host.showPopup(popup.get(), PuzzleScene::kTagPopup, PuzzleScene::kZPopup, {});
}

// The gap is used as given, without the popup's scale, so callers pass it already multiplied. For
// a picture 4 high, y 300 and a gap of 10, the centre is 298 and the answer 286.
float PuzzleGameOverPopups::addRule(engine::Node* frame, float y, float gapBelow)
{
    auto line = Widgets::picture("line2.png");
    y -= line->getContentSize().height / 2;
    line->setPosition(engine::Point(frame->getContentSize().width / 2, y));
    frame->addChild(line.get(), 1);
    return y - (line->getContentSize().height / 2 + gapBelow);
}

float PuzzleGameOverPopups::addOfferedItem(engine::Node* frame, float y, const Item& item)
{
    PopupLayout layout(frame, m_host.popupScale());
    float s = layout.scale();
    // Room for any int: 5 characters before the number, at most 11 for it, 4 after it and the
    // ending zero make 21.
    char pictureName[24];
    std::snprintf(pictureName, sizeof pictureName, "item_%d.png", item.no);
    auto picture = Widgets::picture(pictureName);
    y -= picture->getContentSize().height / 2;
    // The picture stands left of the centre to leave room for the name. With the centre at 300, s
    // 1 and a picture 100 wide, it sits at 240 and the name starts at 305.
    float pictureX = layout.fromCentreX() - 60 * s;
    layout.add(picture, engine::Point(pictureX, y), 1);
    float nameX = pictureX + picture->getContentSize().width / 2 + 15 * s;
    // Out of stock it shows its price; in stock, how many are left on a badge.
    if (item.stock < 1) {
        // Name and price share the picture's height, one a little above its centre and one below;
        // a name without a price sits level with the centre.
        layout.label(item.name, "Helvetica-Bold", 35, kBrown, engine::Point(nameX, y + 18 * s), kLeft, 1);
        layout.label(std::to_string(item.price) + "pt", "Helvetica-Bold", 30, kRed, engine::Point(nameX, y - 20 * s),
                     kLeft, 1);
    } else {
        layout.label(item.name, "Helvetica-Bold", 35, kBrown, engine::Point(nameX, y), kLeft, 1);
        auto badge = Widgets::picture("badge_mini.png");
        auto count = Widgets::label(std::to_string(item.stock), "Helvetica-Bold", 20 * s, kWhite);
        // The count is a child of the badge, so its position is measured within the badge and it
        // moves along with it.
        count->setPosition(engine::Point(badge->getContentSize().width / 2, badge->getContentSize().height / 2));
        badge->addChild(count.get());
        // The badge is centred on the picture's left edge, and its higher z keeps it in front of
        // the picture it overlaps.
        layout.add(badge, engine::Point(pictureX - picture->getContentSize().width / 2, y), 2);
    }
    // Only the picture's height counts here; the name and price beside it are not measured.
    return y - (picture->getContentSize().height / 2 + 10 * s);
}

float PuzzleGameOverPopups::addItemDetail(engine::Node* frame, float y, const Item& item)
{
    float s = m_host.popupScale();
    engine::Size size = frame->getContentSize();
    auto details = Widgets::label(item.detail, "Helvetica", 25 * s, kBrown);
    // The width leaves 50 * s free on each side, and height 0 lets the text wrap to as many lines
    // as it needs. This must come before the height is read below, or y would be worked out from
    // the unwrapped text.
    details->setDimensions(engine::Size(size.width - 100 * s, 0));
    details->setHorizontalAlignment(engine::TextAlignment::Center);
    y -= details->getContentSize().height / 2;
    details->setPosition(engine::Point(size.width / 2, y));
    frame->addChild(details.get(), 1);
    return y - (details->getContentSize().height / 2 + 10 * s);
}

void PuzzleGameOverPopups::addOfferQuestion(engine::Node* frame, float y, const Item& item)
{
    PopupLayout layout(frame, m_host.popupScale());
    float s = layout.scale();
    // Points into the item's own string, which the caller keeps alive for the whole call.
    const char* name = item.name.c_str();
    layout.label(trf("%s使用来继续吗？", name), "Helvetica-Bold", 35, kBrown, engine::Point(layout.fromCentreX(), y),
                 {0.5f, 0.5f}, 1);
    y -= 42 * s;
    std::string cost = item.stock < 1 ? trf("(%dpt消费了。)", item.price) : trf("(消费1个%s。)", name);
    layout.label(cost, "Helvetica-Bold", 30, kBrown, engine::Point(layout.fromCentreX(), y), {0.5f, 0.5f}, 1);
    // An item in stock costs no points, so the balance is left out, and with it the label tagged
    // kTagPointsLabel: code looking for that tag must expect to find none.
    if (item.stock >= 1) {
        return;
    }
    y -= 42 * s;
    // One bracketed phrase split over two labels so the number can be red: this part opens the
    // bracket and the balance closes it, so translations have to keep the halves matching.
    layout.label(tr("现在的点数【"), "Helvetica-Bold", 30, kBrown, engine::Point(layout.fromLeft(60), y), kLeft, 1);
    auto* balance = layout.label(trf("%dpt】", Util::getPoint()), "Helvetica-Bold", 30, kRed,
                                 engine::Point(layout.fromRight(70), y), kRight, 1);
    balance->setTag(PuzzleScene::kTagPointsLabel);
}

void PuzzleGameOverPopups::showGameOver(int reason)
{
    engine::Sprite* frame = nullptr;
    auto popup = m_host.createPopup("popupD.png", frame, kTagResultFrame);
    PopupLayout layout(frame, m_host.popupScale());
    float s = layout.scale();
    auto ribbon = Widgets::picture("ribbon_gameover.png");
    // Centred on the frame's top edge, so half of the ribbon rises above the frame.
    layout.add(ribbon, engine::Point(layout.fromCentreX(), layout.size().height), 2);
    layout.label(reasonText(reason), "arial", 38, kBrown, engine::Point(layout.fromCentreX(), layout.fromTop(100)),
                 {0.5f, 0.5f}, 1);

    float pictureBottom = addLossPicture(frame);
    auto name = Widgets::label(m_host.playedStage().getName(), "Helvetica-Bold", 50 * s, kBrown);
    float nameY = pictureBottom - 10 * s - name->getContentSize().height / 2;
    layout.add(name, engine::Point(layout.fromCentreX(), nameY), 1);
    // The y answered is not needed: the score, the question and the buttons below are placed at
    // fixed heights from the bottom (205, 150 and 77 times s), which the goal rows must stay
    // above.
    addGoalSummary(frame, nameY - name->getContentSize().height / 2 - 10 * s);

    m_host.playSound("buzzer.mp3");
    auto* reached = layout.label(trf("分数：%d", m_host.playedTurn().score()), "Helvetica-Bold", 34, kBrown,
                                 engine::Point(layout.fromCentreX(), 205 * s), {0.5f, 0.5f}, 1);
    reached->setTag(kTagGameOverScore);
    layout.label(tr("要重试吗？"), "arial", 40, kBrown, engine::Point(layout.fromCentreX(), 150 * s), {0.5f, 0.5f}, 1);
    // The pictures are the same as in the continue offer, but the tags differ, so a press here can
    // be told from one there.
    auto yes = m_host.stageEndButton("popup_button_yes.png", kTagRetryYes, "_");
    auto no = m_host.stageEndButton("popup_button_no.png", kTagRetryNo, "_");
    layout.buttons(popup.get(), {yes.get(), no.get()}, engine::Point(layout.fromCentreX(), 77 * s), Popup::kButtonGap);
    m_host.showPopup(popup.get(), PuzzleScene::kTagPopup, PuzzleScene::kZPopup, {});
}

float PuzzleGameOverPopups::addLossPicture(engine::Node* frame)
{
    float s = m_host.popupScale();
    auto picture = Widgets::picture("result_kobbo4_1.png");
    // Puts the picture's top edge 130 * s under the frame's top. With a frame 900 high, a picture
    // 200 high and s 1, the centre is 670 and the answer, its bottom edge, 570.
    float pictureY = frame->getContentSize().height - 130 * s - picture->getContentSize().height / 2;
    picture->setPosition(engine::Point(frame->getContentSize().width / 2, pictureY));
    frame->addChild(picture.get(), 1);
    // Without an animation the first picture simply stays still; the layout does not depend on it.
    if (auto frames = PuzzleScene::animationOf({"result_kobbo4_1.png", "result_kobbo4_2.png"}, 0.375f, 1)) {
        picture->runAction(engine::RepeatForever::create(frames));
    }
    return pictureY - picture->getContentSize().height / 2;
}
