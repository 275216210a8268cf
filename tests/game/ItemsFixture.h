// The play fixture with the item catalogue: stages outside the first area, stocks, and an item confirmed, said Yes to
// and run through its announcement and effect.
#pragma once

#include <string>

#include "Classes/Util.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/UserDefault.h"

#include "tests/game/PlayFlowFixture.h"

namespace boardtest {

constexpr int kPrice = 80;

class ItemsTest : public PlayFlowTest {
public:
    void SetUp() override
    {
        PlayFlowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(createItemTables());
        for (int item = 1; item <= 8; item++) {
            ASSERT_NO_FATAL_FAILURE(exec("INSERT INTO item VALUES(" + std::to_string(item) + ", '道具" +
                                         std::to_string(item) + "', " + std::to_string(kPrice) + ", 'detail')"));
        }
    }

    // Starts a stage of world 1 area `area` drawn from the picture.
    void startIn(int area, const StageRow& row, const std::string& picture)
    {
        ASSERT_NO_FATAL_FAILURE(clearStages());
        ASSERT_NO_FATAL_FAILURE(writeStage(row, picture));
        for (const char* table : {"stage", "ori", "unchi", "infl", "fence", "blankcell", "oldpig", "pigpos"}) {
            ASSERT_NO_FATAL_FAILURE(exec(std::string("UPDATE ") + table + " SET area_no = " + std::to_string(area)));
        }
        engine::UserDefault::getInstance()->setIntegerForKey("stage_no", row.no);
        ASSERT_NO_FATAL_FAILURE(startScene(false, 0));
        ASSERT_TRUE(applySpecials()) << m_error;
    }
    void start(const std::string& picture, StageRow row = StageRow{}) { startIn(2, row, picture); }

    void clearStages()
    {
        for (const char* table : {"stage", "ori", "unchi", "infl", "fence", "blankcell", "oldpig", "pigpos"}) {
            ASSERT_NO_FATAL_FAILURE(exec(std::string("DELETE FROM ") + table));
        }
    }

    void setStock(int item, int n) { Util::setUserItem(item, n - Util::getUserItemSum(item)); }

    static int buttonOf(int item)
    {
        for (int i = 0; i < 5; i++) {
            if (PuzzleScene::kBarItems[i] == item)
                return PuzzleScene::kTagItemButton + i;
        }
        return -1;
    }

    // Presses the item's button and waits for the confirmation; false when none opened.
    bool confirm(int item)
    {
        if (!tap(buttonOf(item)))
            return false;
        run(0.6);
        return onScreen(PuzzleScene::kTagItemFrame);
    }

    // Confirms, says Yes and runs through the announcement and the effect.
    void use(int item)
    {
        ASSERT_TRUE(confirm(item));
        ASSERT_TRUE(tap(PuzzleScene::kTagItemYes));
        run(0.6 + 0.5);
        if (item == 5) {
            ASSERT_TRUE(tap(PuzzleScene::kTagItem5Yes));
        } else {
            run(1.0);
        }
        run(0.5 + 0.8);
    }

    int countKind(kBlock kind) const
    {
        int n = 0;
        for (int x = 0; x < PuzzleBoard::kSize; x++)
            for (int y = 0; y < PuzzleBoard::kSize; y++)
                n += block(x, y) && kindAt(x, y) == kind;
        return n;
    }

    bool badgeShows(int item, const char* frame) const
    {
        engine::Node* button = taptest::findVisible(scene(), buttonOf(item));
        auto* badge =
            button ? dynamic_cast<engine::Sprite*>(button->getChildByTag(PuzzleScene::kTagItemBadge)) : nullptr;
        return badge && badge->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->spriteFrameByName(frame));
    }
};

} // namespace boardtest
