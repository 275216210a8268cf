// The gallery: its listing format, the generated sheets it shows, missing pictures reported, scrolling kept in bounds.
#include "host/GalleryScene.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TouchDispatcher.h"

#include <gtest/gtest.h>

#include "tests/game/GeneratedAssets.h"
#include <algorithm>
#include <cstdlib>
#include <filesystem>

using engine::Director;

// Checks GalleryScene from outside: a listing is parsed into sheet and name pairs, a gallery is
// built from them, and the tests read back what it shows, what it misses, how far it scrolls and
// which sound it last played. The pictures come from the shared asset helpers, which are set up
// before each test at 320 x 480 with scale 2 and the HD folder, then told to forget their
// pictures. The sound test also needs a running scene, because its taps go through the shared
// touch dispatcher.
class GalleryTest : public ::testing::Test {
protected:
    void SetUp() override { testassets::startDesign(320, 480, 2, "HD"); }
    void TearDown() override { testassets::forgetPictures(); }
};

TEST_F(GalleryTest, ListingKeepsWellFormedLinesInOrder)
{
    // Only lines of exactly two words count: the blank line, the single word and the four-word
    // line are dropped, so six lines give two entries.
    auto entries = GalleryScene::parseListing("parts.plist pig1.png\n\nfile bg1_1.png\nbroken\ntoo many words here\n");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].sheet, "parts.plist");
    EXPECT_EQ(entries[0].name, "pig1.png");
    EXPECT_EQ(entries[1].sheet, "file");
    EXPECT_EQ(entries[1].name, "bg1_1.png");
}

TEST_F(GalleryTest, GeneratedListingShowsEveryPictureAndScrollsWithinItsLength)
{
    std::string why;
    std::string assets = testassets::locate("gallery.txt", why);
    ASSERT_FALSE(assets.empty()) << why;
    engine::FileUtils::getInstance()->setAssetRoot(assets);
    std::string listing = engine::FileUtils::getInstance()->getFileData("gallery.txt");
    auto entries = GalleryScene::parseListing(listing);
    ASSERT_GT(entries.size(), 100u);
    auto gallery = GalleryScene::create(entries);
    ASSERT_TRUE(gallery);
    // The streamed front() is evaluated only when the expectation fails, that is, when the list
    // has an element to show.
    EXPECT_TRUE(gallery->getMissing().empty()) << gallery->getMissing().front();
    EXPECT_EQ(gallery->getShownCount(), entries.size());
    EXPECT_GT(gallery->getMaxScroll(), 0);
    auto effects = GalleryScene::particleFiles(entries);
    EXPECT_NE(std::find(effects.begin(), effects.end(), "burst.plist"), effects.end());
    EXPECT_EQ(std::find(effects.begin(), effects.end(), "parts.plist"), effects.end()); // a sheet, not an effect
    // One effect exists and one does not, so one is shown and the other is reported as its sheet
    // and name joined by a space.
    auto withEffects = GalleryScene::create({{"particle", "burst.plist"}, {"particle", "nothing.plist"}});
    EXPECT_EQ(withEffects->getShownCount(), 1u);
    EXPECT_EQ(withEffects->getMissing(), std::vector<std::string>{"particle nothing.plist"});
    gallery->scrollBy(-100);
    EXPECT_EQ(gallery->getScroll(), 0);
    // A step far beyond the content must stop exactly at the maximum, just as -100 from the top
    // stayed at 0.
    gallery->scrollBy(1e6f);
    EXPECT_EQ(gallery->getScroll(), gallery->getMaxScroll());
}

TEST_F(GalleryTest, MissingPicturesAreListedNotFatal)
{
    auto gallery = GalleryScene::create({{"nosuch.plist", "a.png"}, {"file", "nothere.png"}});
    ASSERT_TRUE(gallery);
    EXPECT_EQ(gallery->getShownCount(), 0u);
    EXPECT_EQ(gallery->getMissing(), (std::vector<std::string>{"nosuch.plist a.png", "file nothere.png"}));
    EXPECT_EQ(gallery->getMaxScroll(), 0);
}

namespace {

// The world centre of the first button whose caption is `caption`.
bool findButton(engine::Node* node, const std::string& caption, engine::Point& centre)
{
    for (const auto& child : node->getChildren()) {
        auto* label = dynamic_cast<engine::Label*>(child.get());
        if (label && label->getString() == caption) {
            // The caption is a child of the button, so the centre is taken from the parent node.
            // It is converted to world space because the touches are sent in world points.
            const engine::Size& s = node->getContentSize();
            centre = node->convertToWorldSpace(engine::Point(s.width / 2, s.height / 2));
            return true;
        }
        // Depth-first search: the first match ends every level of the recursion, and centre keeps
        // its old value if nothing matches.
        if (findButton(child.get(), caption, centre))
            return true;
    }
    return false;
}

} // namespace

TEST_F(GalleryTest, TappingASoundButtonPlaysItAndDraggingDoesNot)
{
    auto gallery = GalleryScene::create({{"sound", "click.wav"}});
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    scene->addChild(gallery.get());
    Director::getInstance()->runWithScene(scene.get());
    Director::getInstance()->tick(0);
    engine::Point at;
    ASSERT_TRUE(findButton(gallery.get(), "播放", at));
    auto* touches = engine::TouchDispatcher::getInstance();
    touches->touchBegan(1, at);
    // Moving 30 points makes this a drag, while the 2 points of the next touch still count as a
    // tap.
    touches->touchMoved(1, at + engine::Point(0, 30));
    touches->touchEnded(1, at + engine::Point(0, 30));
    EXPECT_EQ(gallery->getLastPlayed(), "");
    touches->touchBegan(1, at);
    touches->touchEnded(1, at + engine::Point(2, 0));
    EXPECT_EQ(gallery->getLastPlayed(), "click.wav");
    // A tap beside the button plays nothing new.
    auto other = GalleryScene::create({{"sound", "menu.wav"}});
    scene->addChild(other.get());
    touches->touchBegan(2, at + engine::Point(60, 0));
    touches->touchEnded(2, at + engine::Point(60, 0));
    EXPECT_EQ(other->getLastPlayed(), "");
}
