// The result and reward popups of a cleared stage: how they are built, the count-up, the flags and the badge.
#include "Classes/PuzzleResultPopup.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "Classes/ClearItem.h"
#include "Classes/GameColors.h"
#include "Classes/ModalLayer.h"
#include "Classes/Popup.h"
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
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

namespace {
const engine::Color3B& kBrown = GameColors::kCaption;
const engine::Color3B kRed{255, 0, 0};
const engine::Color3B kDim{82, 82, 82};
const engine::Color3B kWhite{255, 255, 255};

engine::Label* scoreValue(engine::Node* popup)
{
    engine::Node* frame = popup ? popup->getChildByTag(PuzzleScene::kTagResultFrame) : nullptr;
    return frame ? dynamic_cast<engine::Label*>(frame->getChildByTag(PuzzleScene::kTagResultScore)) : nullptr;
}
} // namespace

engine::Node* PuzzleResultPopup::popup() const
{
    engine::Node* popup = m_host.popupParent()->getChildByTag(PuzzleScene::kTagPopup);
    return popup && popup->getChildByTag(PuzzleScene::kTagResultFrame) ? popup : nullptr;
}

void PuzzleResultPopup::show(bool animate)
{
    auto popup = build(animate);
    m_host.showPopup(popup.get(), PuzzleScene::kTagPopup, PuzzleScene::kZPopup,
                     [this, animate](engine::Node* node) { arrived(node, animate); });
}

engine::RefPtr<ModalLayer> PuzzleResultPopup::build(bool animate)
{
    float s = m_host.popupScale();
    engine::Sprite* frame = nullptr;
    auto popup = m_host.createPopup("popupD.png", frame, PuzzleScene::kTagResultFrame);
    engine::Size size = frame->getContentSize();
    auto ribbon = Widgets::picture("ribbon_stageclear.png");
    ribbon->setPosition(engine::Point(size.width / 2, size.height));
    frame->addChild(ribbon.get(), 2);

    float pictureBottom = addRankPicture(frame, popup.get());
    auto name = Widgets::label(m_host.playedStage().getName(), "Helvetica-Bold", 50 * s, kBrown);
    float nameY = pictureBottom - 10 * s - name->getContentSize().height / 2;
    name->setPosition(engine::Point(size.width / 2, nameY));
    frame->addChild(name.get(), 1);

    float flagTop = nameY - name->getContentSize().height / 2 - 15 * s;
    float flagHeight = addFlags(frame, flagTop, animate);
    addScoreLine(popup.get(), frame, flagTop - flagHeight - 40 * s);
    auto ok = m_host.stageEndButton("popup_button_ok.png", PuzzleScene::kTagResultOk, "_");
    Popup::addButtons(popup.get(), frame, {ok.get()}, engine::Point(size.width / 2, 80 * s));
    return popup;
}

float PuzzleResultPopup::addRankPicture(engine::Node* frame, ModalLayer* popup)
{
    float s = m_host.popupScale();
    engine::Size size = frame->getContentSize();
    int rank = m_host.playedTurn().rank();
    char first[32], second[32];
    std::snprintf(first, sizeof first, "result_kobbo%d_1.png", rank);
    std::snprintf(second, sizeof second, "result_kobbo%d_2.png", rank);
    auto picture = Widgets::picture(first);
    float pictureY = size.height - 60 * s - picture->getContentSize().height / 2;
    picture->setPosition(engine::Point(size.width / 2, pictureY));
    frame->addChild(picture.get(), 1);
    if (auto frames = PuzzleScene::animationOf({first, second}, 0.375f, 1)) {
        picture->runAction(engine::RepeatForever::create(frames));
    }

    // The share buttons stand in a column beside the picture.
    auto twitter = m_host.stageEndButton("twitter_btn.png", PuzzleScene::kTagShareTwitter, "_select");
    auto facebook = m_host.stageEndButton("facebook_btn.png", PuzzleScene::kTagShareFacebook, "_select");
    auto line = m_host.stageEndButton("line_btn.png", PuzzleScene::kTagShareLine, "_select");
    auto shares = engine::Menu::create(twitter.get(), facebook.get(), line.get());
    shares->alignItemsVerticallyWithPadding(8 * s);
    shares->setPosition(engine::Point(
        size.width / 2 + picture->getContentSize().width / 2 + 20 * s + twitter->getContentSize().width / 2, pictureY));
    popup->addMenu(shares.get(), frame);
    return pictureY - picture->getContentSize().height / 2;
}

float PuzzleResultPopup::addFlags(engine::Node* frame, float top, bool animate)
{
    float s = m_host.popupScale();
    const StageInfo& stage = m_host.playedStage();
    const int tags[3] = {PuzzleScene::kTagFlagGreen, PuzzleScene::kTagFlagYellow, PuzzleScene::kTagFlagRed};
    const char* pictures[3] = {"result_flag_green.png", "result_flag_yellow.png", "result_flag_red.png"};
    const int thresholds[3] = {stage.getMinScore(), stage.getMiddleScore(), stage.getMaxScore()};
    float height = 0;
    for (int i = 0; i < 3; i++) {
        auto flag = Widgets::picture(pictures[i]);
        flag->setAnchorPoint(engine::Point(0.5f, 1));
        float w = flag->getContentSize().width + 20 * s;
        flag->setPosition(engine::Point(frame->getContentSize().width / 2 + (i - 1) * w, top));
        flag->setColor(!animate && m_host.playedTurn().score() >= thresholds[i] ? kWhite : kDim);
        frame->addChild(flag.get(), 1, tags[i]);
        height = std::max(height, flag->getContentSize().height);
        // What each flag asks for, so a dim one says how far the score fell short.
        auto need = Widgets::label(std::to_string(thresholds[i]), "Helvetica-Bold", 18 * s, kBrown);
        need->setPosition(engine::Point(flag->getPosition().x, top - flag->getContentSize().height - 12 * s));
        frame->addChild(need.get(), 1, PuzzleScene::kTagFlagScore + i);
    }
    return height + 24 * s;
}

void PuzzleResultPopup::addScoreLine(ModalLayer* popup, engine::Node* frame, float y)
{
    // The caption at the left, the ranking button at the right end, the number right-aligned before it.
    float s = m_host.popupScale();
    auto ranking = m_host.stageEndButton("ranking_button.png", PuzzleScene::kTagResultRanking, "_select");
    float rankingX = frame->getContentSize().width - 40 * s - ranking->getContentSize().width / 2;
    auto rankingMenu = engine::Menu::create(ranking.get());
    rankingMenu->setPosition(engine::Point(rankingX, y));
    popup->addMenu(rankingMenu.get(), frame);
    auto caption = Widgets::label(tr("分数："), "Helvetica", 40 * s, kBrown);
    caption->setAnchorPoint(engine::Point(0, 0.5f));
    float captionX = 50 * s;
    caption->setPosition(engine::Point(captionX, y));
    frame->addChild(caption.get(), 1);
    auto value = Widgets::label("0", "Helvetica-Bold", 40 * s, kRed);
    value->setAnchorPoint(engine::Point(1, 0.5f));
    float valueRight = std::max(captionX + caption->getContentSize().width + 150 * s,
                                rankingX - ranking->getContentSize().width / 2 - 15 * s);
    value->setPosition(engine::Point(valueRight, y));
    frame->addChild(value.get(), 1, PuzzleScene::kTagResultScore);
}

void PuzzleResultPopup::arrived(engine::Node* popup, bool animate)
{
    PuzzleStageEnd& end = m_host.stageEnd();
    end.resetCountUp();
    engine::Label* value = scoreValue(popup);
    if (!animate) {
        if (value) {
            value->setString(std::to_string(m_host.playedTurn().score()));
            // Rebuilt after the ranking, the popup still says the score was a new best.
            if (end.isHighScore()) {
                addHighScoreBadge(popup->getChildByTag(PuzzleScene::kTagResultFrame), value, false);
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
        layer->setTouchCB(this, &PuzzleResultPopup::finishCountUp);
    }
    end.startCountUp();
    m_host.runCountUpTimer(true);
}

void PuzzleResultPopup::countUpStep()
{
    engine::Node* shown = popup();
    engine::Label* value = scoreValue(shown);
    if (!value) {
        return;
    }
    PuzzleStageEnd& end = m_host.stageEnd();
    bool counting = end.stepCountUp(m_host.playedTurn().score());
    value->setString(std::to_string(end.displayScore()));
    if (counting) {
        return;
    }
    stopCountUp();
    if (auto* layer = dynamic_cast<ModalLayer*>(shown)) {
        layer->setTouchCB(nullptr, nullptr);
    }
    lightFlags(1);
    if (end.isHighScore()) {
        addHighScoreBadge(shown->getChildByTag(PuzzleScene::kTagResultFrame), value, true);
    }
}

void PuzzleResultPopup::stopCountUp()
{
    m_host.runCountUpTimer(false);
    m_host.stageEnd().stopCountUp();
}

void PuzzleResultPopup::finishCountUp(engine::Node*)
{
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
    frame->addChild(badge.get(), 3, PuzzleScene::kTagHighScoreBadge);
    if (!animate) {
        return;
    }
    badge->setScale(3.0f);
    badge->setOpacity(0);
    badge->runAction(engine::Sequence::create(engine::FadeIn::create(0.01f), engine::ScaleTo::create(0.3f, 1.0f),
                                              engine::CallFuncN::create(this, &PuzzleResultPopup::badgeLanded)));
}

void PuzzleResultPopup::badgeLanded(engine::Node*) { m_host.playSound("jyaan2.mp3"); }

void PuzzleResultPopup::lightFlags(int step)
{
    const StageInfo& stage = m_host.playedStage();
    const PuzzleTurn& turn = m_host.playedTurn();
    if (step == 1 && turn.isTargetReached()) {
        lightFlag(PuzzleScene::kTagFlagGreen, 0.05f, 2);
    } else if (step == 2 && turn.score() >= stage.getMiddleScore()) {
        lightFlag(PuzzleScene::kTagFlagYellow, 0.3f, 3);
    } else if (step == 3 && turn.score() >= stage.getMaxScore()) {
        lightFlag(PuzzleScene::kTagFlagRed, 0.3f, 0);
    }
}

void PuzzleResultPopup::lightFlag(int tag, float delay, int nextStep)
{
    engine::Node* shown = popup();
    engine::Node* flag = shown ? shown->getChildByTag(PuzzleScene::kTagResultFrame)->getChildByTag(tag) : nullptr;
    if (!flag) {
        return;
    }
    auto lit = engine::CallFuncN::create([this, nextStep](engine::Node* node) {
        engine::Node* scene = m_host.sceneLayer();
        engine::Point centre(node->getContentSize().width / 2, node->getContentSize().height / 2);
        m_host.addEffect(scene, "burst.plist", scene->convertToNodeSpace(node->convertToWorldSpace(centre)),
                         kZResultEffect);
        if (nextStep) {
            lightFlags(nextStep);
        }
    });
    flag->runAction(
        engine::Sequence::create(engine::DelayTime::create(delay), engine::TintTo::create(0.25f, 255, 255, 255), lit));
}

void PuzzleResultPopup::close()
{
    stopCountUp();
    m_host.slidePopupAway(popup(), [this](engine::Node* node) { closed(node); });
}

void PuzzleResultPopup::closed(engine::Node* popup)
{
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
        RankingPopup::show(m_host.sceneLayer(), RankingPopup::kPuzzleTags, [this] { m_host.showClearPopup(false); });
    });
}

void PuzzleResultPopup::showReward()
{
    float s = m_host.popupScale();
    engine::Sprite* frame = nullptr;
    auto popup = m_host.createPopup("popupA.png", frame, PuzzleScene::kTagResultFrame);
    engine::Size size = frame->getContentSize();
    auto ribbon = Widgets::picture("ribbon_getclearitem.png");
    ribbon->setPosition(engine::Point(size.width / 2, size.height));
    frame->addChild(ribbon.get(), 2);
    auto name = Widgets::label(m_host.playedStage().getName(), "Helvetica-Bold", 40 * s, kBrown);
    name->setPosition(engine::Point(size.width / 2, size.height - 100 * s));
    frame->addChild(name.get(), 1);
    float y = addRewardItem(frame);
    if (m_host.stageEnd().isFirstClearPaid()) {
        addRewardPoints(frame, y);
    }
    Popup::addTapHint(frame, s);
    popup->setTouchCB(this, &PuzzleResultPopup::rewardTapped);
    m_host.showPopup(popup.get(), PuzzleScene::kTagPopup, PuzzleScene::kZPopup, {});
}

float PuzzleResultPopup::addRewardItem(engine::Node* frame)
{
    float s = m_host.popupScale();
    engine::Size size = frame->getContentSize();
    const StageInfo& stage = m_host.playedStage();
    auto item = Util::getClearItemInfoByStageNo(stage.getWorldNo(), stage.getAreaNo(), stage.getStageNo());
    char pictureName[40] = "gamaguchi.png";
    if (item) {
        std::snprintf(pictureName, sizeof pictureName,
                      item->getKind() == 1 ? "clearitem_%d.png" : "clearitem_pig%d_1.png", item->getItemNo());
    }
    auto picture = Widgets::picture(pictureName);
    float y = size.height / 2 + 20 * s;
    picture->setPosition(engine::Point(size.width / 2, y));
    frame->addChild(picture.get(), 1);
    y -= picture->getContentSize().height / 2 + 25 * s;
    if (item) {
        auto itemName = Widgets::label(item->getName(), "Helvetica-Bold", 35 * s, kBrown);
        itemName->setPosition(engine::Point(size.width / 2, y));
        frame->addChild(itemName.get(), 1);
        y -= itemName->getContentSize().height / 2 + 25 * s;
    }
    return y;
}

void PuzzleResultPopup::addRewardPoints(engine::Node* frame, float y)
{
    float s = m_host.popupScale();
    auto caption = Widgets::label(tr("通过奖励："), "Helvetica-Bold", 33 * s, kBrown);
    auto points =
        Widgets::label(std::to_string(m_host.playedStage().getBonusPoint()) + "pt", "Helvetica-Bold", 33 * s, kRed);
    float left = (frame->getContentSize().width - caption->getContentSize().width - points->getContentSize().width) / 2;
    caption->setAnchorPoint(engine::Point(0, 0.5f));
    caption->setPosition(engine::Point(left, y));
    points->setAnchorPoint(engine::Point(0, 0.5f));
    points->setPosition(engine::Point(left + caption->getContentSize().width, y));
    frame->addChild(caption.get(), 1);
    frame->addChild(points.get(), 1);
}

void PuzzleResultPopup::rewardTapped(engine::Node* popup)
{
    PuzzleScene::disablePopup(popup);
    engine::Node* frame = popup->getChildByTag(PuzzleScene::kTagResultFrame);
    float height = frame ? frame->getContentSize().height : 0;
    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    engine::Point out = m_host.popupParent()->convertToNodeSpace(
        engine::Point(win.width / 2, win.height + 200 * m_host.popupScale() + height));
    popup->stopAllActions();
    popup->runAction(engine::Sequence::create(engine::EaseBackIn::create(engine::MoveTo::create(0.5f, out)),
                                              engine::CallFuncN::create(this, &PuzzleResultPopup::rewardGone)));
}

void PuzzleResultPopup::rewardGone(engine::Node* popup)
{
    popup->removeFromParentAndCleanup(true);
    m_host.backMap();
}
