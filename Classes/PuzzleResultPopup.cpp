// The result and reward popups of a cleared stage: how they are built, the count-up, the flags and the badge.
#include "Classes/PuzzleResultPopup.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Classes/ClearItem.h"
#include "Classes/GameColors.h"
#include "Classes/ModalLayer.h"
#include "Classes/Popup.h"
#include "Classes/PopupLayout.h"
#include "Classes/PuzzleScene.h"
#include "Classes/PuzzleStageEndHost.h"
#include "Classes/RankingPopup.h"
#include "Classes/StageInfo.h"
#include "Classes/Translation.h"
#include "Classes/Util.h"
#include "Classes/Widgets.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

namespace {
// Shows the result of a cleared stage and then its reward, finding its nodes by tag each time
// instead of keeping pointers. show() builds the result and slides it in; arrived() then either
// starts the count-up or puts up the final score at once. Each count-up step goes through
// countUpStep(), whose last one lights the flags and lands the badge. The score and the count-up's
// progress live with the host, so a popup can be thrown away and built again. OK leads through
// close() and closed() to the reward or the map, Ranking through openRanking() to a result rebuilt
// without animation.
const engine::Color3B& kBrown = GameColors::kCaption;
const engine::Color3B kRed{255, 0, 0};
const engine::Color3B kDim{82, 82, 82};
const engine::Color3B kWhite{255, 255, 255};
const engine::Point kCentred(0.5f, 0.5f);
const engine::Point kLeft(0, 0.5f);
const engine::Point kRight(1, 0.5f);

// Null when the popup, its frame or the label is missing, so callers must test the result before
// using it.
engine::Label* scoreValue(engine::Node* popup)
{
    engine::Node* frame = popup ? popup->getChildByTag(PuzzleStageEndTags::kTagResultFrame) : nullptr;
    return frame ? dynamic_cast<engine::Label*>(frame->getChildByTag(PuzzleStageEndTags::kTagResultScore)) : nullptr;
}
} // namespace

engine::Node* PuzzleResultPopup::popup() const
{
    // The popup's tag alone is not enough, so the frame's tag decides too. The reward carries the
    // same two tags and is returned as well, but it has neither score label nor flags, so
    // countUpStep() and lightFlag() do nothing on it.
    engine::Node* popup = m_host.popupParent()->getChildByTag(PuzzleScene::kTagPopup);
    return popup && popup->getChildByTag(kTagResultFrame) ? popup : nullptr;
}

void PuzzleResultPopup::show(bool animate)
{
    auto popup = build(animate);
    // animate is captured by value, because the callback can run after show() has returned.
    m_host.showPopup(popup.get(), PuzzleScene::kTagPopup, PuzzleScene::kZPopup,
                     [this, animate](engine::Node* node) { arrived(node, animate); });
}

engine::RefPtr<ModalLayer> PuzzleResultPopup::build(bool animate)
{
    engine::Sprite* frame = nullptr;
    // createPopup() hands the frame back through its second argument, so the layout can only be
    // made after it.
    auto popup = m_host.createPopup("popupD.png", frame, kTagResultFrame);
    PopupLayout layout(frame, m_host.popupScale());
    float s = layout.scale();
    layout.add(Widgets::picture("ribbon_stageclear.png"), engine::Point(layout.fromCentreX(), layout.size().height), 2);

    float pictureBottom = addRankPicture(layout, popup.get());
    auto name = Widgets::label(m_host.playedStage().getName(), "Helvetica-Bold", 50 * s, kBrown);
    // The column is stacked downwards, each part starting from the lower edge of the one above. At
    // scale 1, with the picture ending at 400 and a name 60 high, the name is centred at 360 and
    // the flags start at 315.
    float nameY = pictureBottom - 10 * s - name->getContentSize().height / 2;
    layout.add(name, engine::Point(layout.fromCentreX(), nameY), 1);

    float flagTop = nameY - name->getContentSize().height / 2 - 15 * s;
    float flagHeight = addFlags(layout, flagTop, animate);
    // The flags' returned height already includes their numbers: a top of 315 and a height of 84
    // put the score line at 191.
    addScoreLine(layout, popup.get(), flagTop - flagHeight - 40 * s);
    auto ok = m_host.stageEndButton("popup_button_ok.png", kTagResultOk, "_");
    layout.buttons(popup.get(), {ok.get()}, engine::Point(layout.fromCentreX(), layout.fromBottom(80)),
                   Popup::kButtonGap);
    return popup;
}

// Adds the picture and the share buttons and returns the y of the picture's lower edge, from which
// build() places the stage name.
float PuzzleResultPopup::addRankPicture(const PopupLayout& layout, ModalLayer* popup)
{
    float s = layout.scale();
    int rank = m_host.playedTurn().rank();
    char first[32], second[32];
    // The rank picks both frames of the animation: rank 2 gives result_kobbo2_1.png and
    // result_kobbo2_2.png.
    std::snprintf(first, sizeof first, "result_kobbo%d_1.png", rank);
    std::snprintf(second, sizeof second, "result_kobbo%d_2.png", rank);
    auto picture = Widgets::picture(first);
    float pictureY = layout.fromTop(60) - picture->getContentSize().height / 2;
    layout.add(picture, engine::Point(layout.fromCentreX(), pictureY), 1);
    // If no animation can be made, the first picture simply stands still.
    if (auto frames = PuzzleScene::animationOf({first, second}, 0.375f, 1)) {
        picture->runAction(engine::RepeatForever::create(frames));
    }

    // The share buttons stand in a column beside the picture.
    auto twitter = m_host.stageEndButton("twitter_btn.png", kTagShareTwitter, "_select");
    auto facebook = m_host.stageEndButton("facebook_btn.png", kTagShareFacebook, "_select");
    auto line = m_host.stageEndButton("line_btn.png", kTagShareLine, "_select");
    // The offset is measured from the picture's right edge. With the centre at 300, a picture 200
    // wide, a button 60 wide and scale 1, the column stands at 300 + 100 + 20 + 30 = 450. The
    // first button's width stands for all three.
    float sharesX =
        layout.fromCentreX() + picture->getContentSize().width / 2 + 20 * s + twitter->getContentSize().width / 2;
    layout.buttonColumn(popup, {twitter.get(), facebook.get(), line.get()}, engine::Point(sharesX, pictureY), 8 * s);
    return pictureY - picture->getContentSize().height / 2;
}

// Hangs the three flags from the line at top and returns the height they take, numbers included,
// so build() can place the score line below them.
float PuzzleResultPopup::addFlags(const PopupLayout& layout, float top, bool animate)
{
    float s = layout.scale();
    const StageInfo& stage = m_host.playedStage();
    const int tags[3] = {kTagFlagGreen, kTagFlagYellow, kTagFlagRed};
    const char* pictures[3] = {"result_flag_green.png", "result_flag_yellow.png", "result_flag_red.png"};
    const int thresholds[3] = {stage.getMinScore(), stage.getMiddleScore(), stage.getMaxScore()};
    float height = 0;
    for (int i = 0; i < 3; i++) {
        auto flag = Widgets::picture(pictures[i]);
        // Anchored at the top edge, so flags of different heights still hang from one line.
        flag->setAnchorPoint(engine::Point(0.5f, 1));
        // i - 1 runs over -1, 0 and 1, which puts the yellow flag in the centre: flags 80 wide at
        // scale 1 stand at -100, 0 and 100 from it.
        float w = flag->getContentSize().width + 20 * s;
        // An animated result starts with every flag dim and leaves the lighting to lightFlags(). A
        // rebuilt one shows the end state: with thresholds 1000, 2000 and 3000 a score of 2500
        // lights green and yellow.
        flag->setColor(!animate && m_host.playedTurn().score() >= thresholds[i] ? kWhite : kDim);
        layout.add(flag, engine::Point(layout.fromCentreX() + (i - 1) * w, top), 1, tags[i]);
        height = std::max(height, flag->getContentSize().height);
        // What each flag asks for, so a dim one says how far the score fell short.
        auto need = Widgets::label(std::to_string(thresholds[i]), "Helvetica-Bold", 18 * s, kBrown);
        layout.add(need, engine::Point(flag->getPosition().x, top - flag->getContentSize().height - 12 * s), 1,
                   kTagFlagScore + i);
    }
    // The tallest flag plus room for the number under it.
    return height + 24 * s;
}

void PuzzleResultPopup::addScoreLine(const PopupLayout& layout, ModalLayer* popup, float y)
{
    // The caption at the left, the ranking button at the right end, the number right-aligned before it.
    auto ranking = m_host.stageEndButton("ranking_button.png", kTagResultRanking, "_select");
    auto value = Widgets::label("0", "Helvetica-Bold", layout.points(40), kRed);
    // Anchored at its right end, the number grows to the left as the count-up adds digits and so
    // stays off the ranking button.
    value->setAnchorPoint(kRight);
    std::vector<float> x = layout.rowEndingAt({value.get(), ranking.get()}, 15, layout.fromRight(40));
    layout.button(popup, ranking.get(), engine::Point(x[1], y));
    auto* caption =
        layout.label(tr("分数："), "Helvetica", 40, kBrown, engine::Point(layout.fromLeft(50), y), kLeft, 1);
    // The number keeps clear of the caption, however long its translation.
    float valueRight = std::max(layout.fromLeft(50) + caption->getContentSize().width + layout.points(150), x[0]);
    // scoreValue() finds the label by this tag; without it the count-up would have nothing to
    // write to.
    layout.add(value, engine::Point(valueRight, y), 1, kTagResultScore);
}

void PuzzleResultPopup::arrived(engine::Node* popup, bool animate)
{
    PuzzleStageEnd& end = m_host.stageEnd();
    end.resetCountUp();
    engine::Label* value = scoreValue(popup);
    // The rebuilt result needs no timer, tap callback, effect or sound, and addFlags() has already
    // lit its flags.
    if (!animate) {
        if (value) {
            value->setString(std::to_string(m_host.playedTurn().score()));
            // Rebuilt after the ranking, the popup still says the score was a new best.
            if (end.isHighScore()) {
                addHighScoreBadge(popup->getChildByTag(kTagResultFrame), value, false);
            }
        }
        return;
    }
    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    m_host.addEffect(m_host.sceneLayer(), "Snowing_Flower.plist", engine::Point(win.width / 2, win.height),
                     kZResultEffect);
    m_host.playSound("waa.mp3");
    // A tap on the popup ends the count-up at once.
    if (auto* layer = dynamic_cast<ModalLayer*>(popup)) {
        // Set only for the animated result; countUpStep() takes it away again after the last step.
        layer->setTouchCB(this, &PuzzleResultPopup::finishCountUp);
    }
    end.startCountUp();
    m_host.runCountUpTimer(true);
}

void PuzzleResultPopup::countUpStep()
{
    engine::Node* shown = popup();
    engine::Label* value = scoreValue(shown);
    // Without a score label on screen the step does nothing: neither the score nor the timer is
    // touched.
    if (!value) {
        return;
    }
    PuzzleStageEnd& end = m_host.stageEnd();
    // The step returns whether counting goes on. The label is written before that is tested, so
    // the last value is shown too.
    bool counting = end.stepCountUp(m_host.playedTurn().score());
    value->setString(std::to_string(end.displayScore()));
    if (counting) {
        return;
    }
    // The timer stops before the ending runs, since another tick would light the flags again and
    // add a second badge.
    stopCountUp();
    if (auto* layer = dynamic_cast<ModalLayer*>(shown)) {
        layer->setTouchCB(nullptr, nullptr);
    }
    // Only green is started here; each flag starts the next one once it is lit.
    lightFlags(1);
    if (end.isHighScore()) {
        addHighScoreBadge(shown->getChildByTag(kTagResultFrame), value, true);
    }
}

void PuzzleResultPopup::stopCountUp()
{
    m_host.runCountUpTimer(false);
    m_host.stageEnd().stopCountUp();
}

void PuzzleResultPopup::finishCountUp(engine::Node*)
{
    // A tap still goes through an ordinary countUpStep(), run at once instead of at the next tick,
    // so the ending is written in one place and the flags and badge follow as usual.
    if (m_host.stageEnd().finishCountUp(m_host.playedTurn().score())) {
        countUpStep();
    }
}

void PuzzleResultPopup::addHighScoreBadge(engine::Node* frame, engine::Node* value, bool animate)
{
    auto badge = Widgets::picture("highscore.png");
    // Under the right end of the number, clear of the flags above and the ranking button beside it.
    badge->setPosition(engine::Point(value->getPosition().x - badge->getContentSize().width / 2,
                                     value->getPosition().y - value->getContentSize().height / 2 -
                                         badge->getContentSize().height / 2));
    frame->addChild(badge.get(), 3, kTagHighScoreBadge);
    if (!animate) {
        return;
    }
    // The badge starts invisible at three times its size, appears almost at once and shrinks to
    // full size in 0.3 seconds; the sound follows when it lands.
    badge->setScale(3.0f);
    badge->setOpacity(0);
    badge->runAction(engine::Sequence::create(engine::FadeIn::create(0.01f), engine::ScaleTo::create(0.3f, 1.0f),
                                              engine::CallFuncN::create(this, &PuzzleResultPopup::badgeLanded)));
}

void PuzzleResultPopup::badgeLanded(engine::Node*) { m_host.playSound("jyaan2.mp3"); }

// Each step hands the next one to lightFlag(), so the chain ends at the first threshold missed:
// with 1000, 2000 and 3000, a score of 2500 lights green and yellow, and step 3 matches no branch.
void PuzzleResultPopup::lightFlags(int step)
{
    const StageInfo& stage = m_host.playedStage();
    const PuzzleTurn& turn = m_host.playedTurn();
    if (step == 1 && turn.isTargetReached()) {
        lightFlag(kTagFlagGreen, 0.05f, 2);
    } else if (step == 2 && turn.score() >= stage.getMiddleScore()) {
        lightFlag(kTagFlagYellow, 0.3f, 3);
    } else if (step == 3 && turn.score() >= stage.getMaxScore()) {
        lightFlag(kTagFlagRed, 0.3f, 0);
    }
}

void PuzzleResultPopup::lightFlag(int tag, float delay, int nextStep)
{
    engine::Node* shown = popup();
    engine::Node* flag = shown ? shown->getChildByTag(kTagResultFrame)->getChildByTag(tag) : nullptr;
    if (!flag) {
        return;
    }
    // Runs when the tint is done, so the next flag waits for this one. Removing the popup with
    // cleanup stops the flag's actions, and the chain ends with it.
    auto lit = engine::CallFuncN::create([this, nextStep](engine::Node* node) {
        engine::Node* scene = m_host.sceneLayer();
        // The flag is anchored at its top edge, so its position is not its centre. The centre is
        // taken in the flag's own space and carried through world space to the scene layer, where
        // the effect is added.
        engine::Point centre(node->getContentSize().width / 2, node->getContentSize().height / 2);
        m_host.addEffect(scene, "burst.plist", scene->convertToNodeSpace(node->convertToWorldSpace(centre)),
                         kZResultEffect);
        // Zero marks the last flag and ends the chain.
        if (nextStep) {
            lightFlags(nextStep);
        }
    });
    // Tinting to white restores the picture's own colours. Green is lit after 0.05 + 0.25 = 0.3
    // seconds, yellow 0.55 later and red another 0.55 after that.
    flag->runAction(
        engine::Sequence::create(engine::DelayTime::create(delay), engine::TintTo::create(0.25f, 255, 255, 255), lit));
}

void PuzzleResultPopup::close()
{
    // OK may be pressed during the count-up; the timer must not go on writing to a popup that is
    // leaving.
    stopCountUp();
    m_host.slidePopupAway(popup(), [this](engine::Node* node) { closed(node); });
}

void PuzzleResultPopup::closed(engine::Node* popup)
{
    // The result goes first, because the reward takes the same tag and a lookup could otherwise
    // still find the old popup.
    popup->removeFromParentAndCleanup(true);
    if (m_host.showsClearReward()) {
        showReward();
    } else {
        m_host.backMap();
    }
}

void PuzzleResultPopup::openRanking()
{
    // The count-up belongs to this popup; the rebuilt one shows the final score at once.
    stopCountUp();
    m_host.slidePopupAway(popup(), [this](engine::Node* node) {
        node->removeFromParentAndCleanup(true);
        // The ranking gets the rebuild as its closing callback; false asks for the result without
        // the count-up.
        RankingPopup::show(m_host.sceneLayer(), RankingPopup::kPuzzleTags, [this] { m_host.showClearPopup(false); });
    });
}

void PuzzleResultPopup::showReward()
{
    engine::Sprite* frame = nullptr;
    auto popup = m_host.createPopup("popupA.png", frame, kTagResultFrame);
    PopupLayout layout(frame, m_host.popupScale());
    layout.add(Widgets::picture("ribbon_getclearitem.png"), engine::Point(layout.fromCentreX(), layout.size().height),
               2);
    layout.label(m_host.playedStage().getName(), "Helvetica-Bold", 40, kBrown,
                 engine::Point(layout.fromCentreX(), layout.fromTop(100)), kCentred, 1);
    float y = addRewardItem(layout);
    // The points line appears only when this clear was paid as a first clear; addRewardItem() has
    // returned the y where it belongs.
    if (m_host.stageEnd().isFirstClearPaid()) {
        addRewardPoints(layout, y);
    }
    Popup::addTapHint(frame, layout.scale());
    popup->setTouchCB(this, &PuzzleResultPopup::rewardTapped);
    // The empty callback means nothing is left to do on arrival: the reward is complete as built.
    m_host.showPopup(popup.get(), PuzzleScene::kTagPopup, PuzzleScene::kZPopup, {});
}

// Adds the picture and, if there is one, the item's name, and returns the y for the next line. At
// scale 1, a picture 200 high centred at 400 leaves 275, and a name 40 high below it leaves 230.
float PuzzleResultPopup::addRewardItem(const PopupLayout& layout)
{
    float s = layout.scale();
    const StageInfo& stage = m_host.playedStage();
    auto item = Util::getClearItemInfoByStageNo(stage.getWorldNo(), stage.getAreaNo(), stage.getStageNo());
    // This picture stays when the stage has no clear item; the name line is then left out.
    char pictureName[40] = "gamaguchi.png";
    if (item) {
        // Kind 1 uses a single picture, other kinds the first of the pig pictures: item 3 gives
        // clearitem_3.png or clearitem_pig3_1.png.
        std::snprintf(pictureName, sizeof pictureName,
                      item->getKind() == 1 ? "clearitem_%d.png" : "clearitem_pig%d_1.png", item->getItemNo());
    }
    float y = layout.fromCentreY(20);
    auto* picture = layout.add(Widgets::picture(pictureName), engine::Point(layout.fromCentreX(), y), 1);
    y -= picture->getContentSize().height / 2 + 25 * s;
    if (item) {
        auto* itemName = layout.label(item->getName(), "Helvetica-Bold", 35, kBrown,
                                      engine::Point(layout.fromCentreX(), y), kCentred, 1);
        y -= itemName->getContentSize().height / 2 + 25 * s;
    }
    return y;
}

void PuzzleResultPopup::addRewardPoints(const PopupLayout& layout, float y)
{
    float s = layout.scale();
    auto caption = Widgets::label(tr("通过奖励："), "Helvetica-Bold", 33 * s, kBrown);
    auto points =
        Widgets::label(std::to_string(m_host.playedStage().getBonusPoint()) + "pt", "Helvetica-Bold", 33 * s, kRed);
    // Two labels, because the colours differ, centred as one line: in a frame 600 wide, a caption
    // of 200 and points of 100 start at 150 and 350. The left anchors make these x values their
    // left ends.
    float left = (layout.size().width - caption->getContentSize().width - points->getContentSize().width) / 2;
    caption->setAnchorPoint(kLeft);
    points->setAnchorPoint(kLeft);
    layout.add(caption, engine::Point(left, y), 1);
    layout.add(points, engine::Point(left + caption->getContentSize().width, y), 1);
}

void PuzzleResultPopup::rewardTapped(engine::Node* popup)
{
    // Comes first, so that a second tap cannot start another slide and leave the scene twice.
    PuzzleScene::disablePopup(popup);
    engine::Node* frame = popup->getChildByTag(kTagResultFrame);
    float height = frame ? frame->getContentSize().height : 0;
    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    // The goal is worked out in window coordinates and converted for the popup's parent. With a
    // window 960 high, scale 1 and a frame 500 high it lies at 1660, well above the top edge.
    engine::Point out = m_host.popupParent()->convertToNodeSpace(
        engine::Point(win.width / 2, win.height + 200 * m_host.popupScale() + height));
    // A tap may come while it still slides in: that slide gives way to this one.
    popup->stopAllActions();
    // The callback holds this reference, so the popup still exists when rewardGone() is called,
    // even if it has left its parent by then.
    engine::RefPtr<engine::Node> kept(popup);
    Popup::slideOut(popup, Popup::Path{popup->getPosition(), out}, [this, kept] { rewardGone(kept.get()); });
}

void PuzzleResultPopup::rewardGone(engine::Node*) { m_host.backMap(); }
