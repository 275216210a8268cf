// Texts stay inside their frames in both languages: the stage popup of every clear condition and the refill's
// popups on the story map, where the English runs longer than the Chinese the frames were laid out for.
#include "tests/game/StoryMapFixture.h"

#include "Classes/ModalLayer.h"
#include "Classes/Translation.h"
#include "engine/Label.h"
#include "tests/game/SceneTestKit.h"

namespace {

// The texts of the visible labels under a frame whose box leaves the frame's box.
std::vector<std::string> textsOutside(engine::Node* frame)
{
    std::vector<engine::Label*> labels;
    scenekit::collectLabels(frame, &labels);
    const engine::Rect box = scenekit::screenBox(frame);
    std::vector<std::string> out;
    for (engine::Label* label : labels) {
        engine::Rect r = scenekit::screenBox(label);
        const float slack = 1;
        if (r.origin.x < box.origin.x - slack || r.origin.y < box.origin.y - slack ||
            r.origin.x + r.size.width > box.origin.x + box.size.width + slack ||
            r.origin.y + r.size.height > box.origin.y + box.size.height + slack)
            out.push_back(label->getString());
    }
    return out;
}

class TextFitTest : public StoryMapFixture {
protected:
    void TearDown() override
    {
        Translation::setLocaleDir("");
        StoryMapFixture::TearDown();
    }
    engine::Node* popupFrame() const
    {
        engine::Node* layer = m_map ? m_map->getChildByTag(StoryMapScene::kTagPopup) : nullptr;
        return layer ? layer->getChildByTag(StoryMapScene::kTagPopupFrame) : nullptr;
    }
};

TEST_F(TextFitTest, StagePopupsKeepTheirTextsInsideInBothLanguages)
{
    Translation::setLocaleDir(GRUMBO_LOCALE_DIR);
    store()->setIntegerForKey("clear_stage", 20);
    setBest(2, 123456);
    buildMap(1);
    for (const char* language : {"zh", "en"}) {
        ASSERT_TRUE(Translation::setLanguage(language));
        // Stage 2 removes given pigs, 3 breaks fences in time, 4 has no time limit, 9 frees cages in time.
        for (int no : {2, 3, 4, 9, 12}) {
            SCOPED_TRACE(std::string(language) + " stage " + std::to_string(no));
            m_map->showStagePopup(no);
            run(0.6);
            engine::Node* frame = popupFrame();
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(textsOutside(frame), std::vector<std::string>());
            m_map->removeChildByTag(StoryMapScene::kTagPopup);
        }
    }
}

TEST_F(TextFitTest, RefillPopupsKeepTheirTextsInsideInBothLanguages)
{
    Translation::setLocaleDir(GRUMBO_LOCALE_DIR);
    Util::setLife(0);
    buildMap(1);
    for (const char* language : {"zh", "en"}) {
        ASSERT_TRUE(Translation::setLanguage(language));
        for (int points : {0, 1000}) {
            SCOPED_TRACE(std::string(language) + " with " + std::to_string(points) + " points");
            Util::setPoint(points);
            Util::setLife(0);
            m_map->showBuyPopup(1);
            run(0.6);
            ASSERT_NE(popupFrame(), nullptr);
            EXPECT_EQ(textsOutside(popupFrame()), std::vector<std::string>());
            m_map->removeChildByTag(StoryMapScene::kTagPopup);
            m_map->showBuyItemResult(1);
            run(0.6);
            ASSERT_NE(popupFrame(), nullptr);
            EXPECT_EQ(textsOutside(popupFrame()), std::vector<std::string>());
            m_map->removeChildByTag(StoryMapScene::kTagPopup);
        }
    }
}

} // namespace
