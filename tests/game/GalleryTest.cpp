// The gallery: its listing format, the generated sheets it shows, missing pictures reported, scrolling kept in bounds.
#include "host/GalleryScene.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

using engine::Director;

class GalleryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Director::getInstance()->reset();
        Director::getInstance()->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::ShowAll);
        Director::getInstance()->setContentScaleFactor(2);
        engine::FileUtils::getInstance()->setSearchResolutionsOrder({"HD"});
    }
    void TearDown() override
    {
        Director::getInstance()->reset();
        Director::getInstance()->setContentScaleFactor(1);
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::FileUtils::getInstance()->setAssetRoot("");
        engine::FileUtils::getInstance()->setSearchResolutionsOrder({});
    }
};

TEST_F(GalleryTest, ListingKeepsWellFormedLinesInOrder)
{
    auto entries = GalleryScene::parseListing("parts.plist pig1.png\n\nfile bg1_1.png\nbroken\ntoo many words here\n");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].sheet, "parts.plist");
    EXPECT_EQ(entries[0].name, "pig1.png");
    EXPECT_EQ(entries[1].sheet, "file");
    EXPECT_EQ(entries[1].name, "bg1_1.png");
}

TEST_F(GalleryTest, GeneratedListingShowsEveryPictureAndScrollsWithinItsLength)
{
    const char* assets = std::getenv("GRUMBO_ASSETS");
    if (!assets || !std::filesystem::exists(std::string(assets) + "/gallery.txt"))
        GTEST_SKIP() << "no generated assets";
    engine::FileUtils::getInstance()->setAssetRoot(assets);
    std::string listing = engine::FileUtils::getInstance()->getFileData("gallery.txt");
    auto entries = GalleryScene::parseListing(listing);
    ASSERT_GT(entries.size(), 100u);
    auto gallery = GalleryScene::create(entries);
    ASSERT_TRUE(gallery);
    EXPECT_TRUE(gallery->getMissing().empty()) << gallery->getMissing().front();
    EXPECT_EQ(gallery->getShownCount(), entries.size());
    EXPECT_GT(gallery->getMaxScroll(), 0);
    auto effects = GalleryScene::particleFiles(entries);
    EXPECT_NE(std::find(effects.begin(), effects.end(), "burst.plist"), effects.end());
    EXPECT_EQ(std::find(effects.begin(), effects.end(), "parts.plist"), effects.end()); // a sheet, not an effect
    auto withEffects = GalleryScene::create({{"particle", "burst.plist"}, {"particle", "nothing.plist"}});
    EXPECT_EQ(withEffects->getShownCount(), 1u);
    EXPECT_EQ(withEffects->getMissing(), std::vector<std::string>{"particle nothing.plist"});
    gallery->scrollBy(-100);
    EXPECT_EQ(gallery->getScroll(), 0);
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
