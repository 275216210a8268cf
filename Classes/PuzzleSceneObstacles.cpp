// Obstacles and goal pigs: the removal goal counter and countdown pigs.
#include <cstdio>

#include "Classes/BlockSprite.h"
#include "Classes/PuzzleScene.h"
#include "Classes/StageInfo.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

void PuzzleScene::delPigCounUp(kBlock kind)
{
    int count = ++m_delPigCount[kind];
    auto target = m_delPigTarget.find(kind);
    engine::Node* box = m_background ? m_background->getChildByTag(kTagGoalBox + kind) : nullptr;
    if (target == m_delPigTarget.end() || !box) {
        return;
    }
    if (auto* label = dynamic_cast<engine::Label*>(box->getChildByTag(kTagGoalLabel + kind))) {
        char text[32];
        std::snprintf(text, sizeof text, "%2d/%2d", std::min(count, target->second), target->second);
        label->setString(text);
    }
}

void PuzzleScene::makeCountdownPig(BlockSprite* block, int countdown, int badge)
{
    block->removeChildByTag(kTagCountdownBadge);
    auto picture = engine::Sprite::createWithSpriteFrameName("countdown" + std::to_string(badge) + ".png");
    if (picture) {
        engine::Size size = block->getContentSize();
        picture->setPosition(engine::Point(size.width - picture->getContentSize().width / 2,
                                           size.height - picture->getContentSize().height / 2));
        block->addChild(picture, 11, kTagCountdownBadge);
    }
    block->setCountdown(countdown);
    block->setOldpig(true);
}

int PuzzleScene::countCountdownPigs()
{
    int count = 0;
    for (int x = 0; x < 7; x++) {
        for (int y = 0; y < 7; y++) {
            BlockSprite* block = blockAt(x, y);
            if (block && block->getOldpig()) {
                count++;
            }
        }
    }
    return count;
}

void PuzzleScene::maybeMakeCountdownPig(BlockSprite* block)
{
    int limit = m_stageInfo->getOldpigFallLimit();
    if (limit <= 0 || block->getBlockType() == kBlockUnchi) {
        return;
    }
    int current = countCountdownPigs();
    engine::log("oldpig limit => %d,  current countdown pig=>%d", limit, current);
    if (current >= limit) {
        return;
    }
    engine::log("set old pig!");
    // One turn more than the badge: the countdown step at the end of this turn takes it off.
    int count = m_stageInfo->getOldpigCount();
    makeCountdownPig(block, count + 1, count);
    engine::log("after set oldpig ..... oldpig limit => %d,  current countdown pig=>%d", limit, countCountdownPigs());
}
