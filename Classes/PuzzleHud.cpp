// The heads-up display: where the target bar, the status bar, the clock and the score line stand, and what they say.
#include "Classes/PuzzleHud.h"

#include <cstdio>

#include "Classes/GameColors.h"
#include "Classes/Widgets.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"

namespace {

// Where the score's right edge stands on the status bar, in design units from its left: just before "分数".
constexpr float kScoreRight = 262;

// Every counter on the heads-up display is a number, and numbers are red.
const engine::Color3B& kNumberRed = GameColors::kWarning;

} // namespace

void PuzzleHud::build(engine::Node* background, float uiScale, const Start& start)
{
    m_background = background;
    m_uiScale = uiScale;
    engine::Node* target = addTarget(start);
    engine::Node* bar = addStatusBar(target, start);
    addClock(target, start.timed);
    auto line = engine::Scale9Sprite::createWithSpriteFrameName("scorebar.png");
    if (line) {
        engine::Size barSize = bar->getContentSize();
        line->setAnchorPoint(engine::Point(0, 0));
        line->setPosition(engine::Point(barSize.width / 2 - 20 * m_uiScale, barSize.height / 2 - 25 * m_uiScale));
        bar->addChild(line, 1, kTagScoreLine);
    }
}

engine::Node* PuzzleHud::addTarget(const Start& start)
{
    engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Size bg = m_background->getContentSize();
    float top = (bg.height + win.height) / 2;
    float leftEdge = (bg.width - win.width) / 2;
    // The stop button takes the top left corner; the target bar stands under it.
    float stopButtonSpace = 70 * m_uiScale;
    auto target = Widgets::picture("mokuhyoscore_bar.png");
    engine::Size targetSize = target->getContentSize();
    target->setPosition(
        engine::Point(leftEdge + 5 * m_uiScale + targetSize.width / 2, top - stopButtonSpace - targetSize.height / 2));
    auto minScore = engine::Label::create(std::to_string(start.minScore), "Helvetica", 30 * m_uiScale);
    minScore->setAnchorPoint(engine::Point(1, 0.5f));
    minScore->setColor(kNumberRed);
    minScore->setPosition(engine::Point(targetSize.width - 10 * m_uiScale, targetSize.height / 2));
    target->addChild(minScore);
    target->setVisible(!start.endless);
    m_background->addChild(target, 12);
    return target.get();
}

engine::Node* PuzzleHud::addStatusBar(engine::Node* target, const Start& start)
{
    auto bar = Widgets::picture("statusbar.png");
    engine::Size barSize = bar->getContentSize();
    float targetBottom = target->getPosition().y - target->getContentSize().height / 2;
    bar->setPosition(engine::Point(m_background->getContentSize().width / 2, targetBottom - barSize.height / 2));
    m_background->addChild(bar, 8, kTagStatusBar);
    float left = bar->getPosition().x - barSize.width / 2;
    float middle = bar->getPosition().y - 15 * m_uiScale;
    auto moveLabel = engine::Label::create(start.moves, "Helvetica", 40 * m_uiScale);
    moveLabel->setAnchorPoint(engine::Point(0, 0.5f));
    moveLabel->setColor(kNumberRed);
    moveLabel->setPosition(engine::Point(left + 70 * m_uiScale, middle));
    m_background->addChild(moveLabel, 14, kTagMoveLabel);
    // The score stands beside its caption, above the score line: on the line's row a long number would cover it.
    auto scoreLabel = engine::Label::create(std::to_string(start.score), "Helvetica", 34 * m_uiScale);
    scoreLabel->setAnchorPoint(engine::Point(1, 0.5f));
    scoreLabel->setColor(kNumberRed);
    scoreLabel->setPosition(engine::Point(left + kScoreRight * m_uiScale, middle + 38 * m_uiScale));
    m_background->addChild(scoreLabel, 15, kTagScoreLabel);
    return bar.get();
}

void PuzzleHud::addClock(engine::Node* target, bool timed)
{
    auto clock = Widgets::picture("time.png");
    engine::Size clockSize = clock->getContentSize();
    clock->setPosition(engine::Point(target->getPosition().x + target->getContentSize().width / 2 + clockSize.width / 2,
                                     target->getPosition().y));
    auto clockLabel = engine::Label::create("", "Helvetica", 30 * m_uiScale);
    clockLabel->setColor(kNumberRed);
    // The clock face fills a square at the picture's left; the time is centred in the rest.
    clockLabel->setPosition(engine::Point((clockSize.height + clockSize.width) / 2, clockSize.height / 2));
    clock->addChild(clockLabel, 16, kTagClockLabel);
    clock->setVisible(timed);
    m_background->addChild(clock, 12, kTagClock);
}

void PuzzleHud::showMoves(const std::string& text)
{
    if (auto* label =
            m_background ? dynamic_cast<engine::Label*>(m_background->getChildByTag(kTagMoveLabel)) : nullptr) {
        label->setString(text);
    }
}

void PuzzleHud::showScore(int score)
{
    auto* label = m_background ? dynamic_cast<engine::Label*>(m_background->getChildByTag(kTagScoreLabel)) : nullptr;
    if (!label) {
        return;
    }
    label->setString(std::to_string(score));
    if (score > 99999999) {
        label->setFontSize(28 * m_uiScale);
    } else if (score > 9999999) {
        label->setFontSize(31 * m_uiScale);
    }
    // The right edge stays put however long the number grows.
    engine::Node* bar = m_background->getChildByTag(kTagStatusBar);
    float left = bar->getPosition().x - bar->getContentSize().width / 2;
    label->setAnchorPoint(engine::Point(1, 0.5f));
    label->setPosition(engine::Point(left + kScoreRight * m_uiScale, label->getPosition().y));
}

void PuzzleHud::showTime(int seconds)
{
    engine::Node* clock = m_background ? m_background->getChildByTag(kTagClock) : nullptr;
    auto* label = clock ? dynamic_cast<engine::Label*>(clock->getChildByTag(kTagClockLabel)) : nullptr;
    if (label) {
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
        label->setString(text);
    }
}

void PuzzleHud::showScoreLine(int units)
{
    engine::Node* bar = m_background ? m_background->getChildByTag(kTagStatusBar) : nullptr;
    engine::Node* line = bar ? bar->getChildByTag(kTagScoreLine) : nullptr;
    engine::SpriteFrame* picture = engine::SpriteFrameCache::getInstance()->spriteFrameByName("scorebar.png");
    if (line && picture && units > 0) {
        line->setContentSize(engine::Size(units * picture->getOriginalSize().width, line->getContentSize().height));
    }
}
