// Textures: size from the PNG header alone, and one cached texture per resolved file.
#include "engine/Texture.h"
#include "engine/TextureCache.h"

#include "TempDir.h"
#include "TestPng.h"
#include "engine/FileUtils.h"

#include <gtest/gtest.h>

namespace {

// Checks how picture sizes are read from PNG headers and how TextureCache shares textures. The
// first test hands byte strings straight to readPngSize; the fixture's tests write header-only
// files and switch the search order, so that one name resolves to different files.
TEST(Texture, SizeComesFromTheHeader)
{
    struct Case {
        std::string bytes;
        // Refused are a zero width, a width of 2^31 that does not fit an int, a header cut inside
        // its height, a wrong signature and a first chunk that is not IHDR.
        bool ok;
        int width, height;
    } cases[] = {
        {pngHeader(64, 32), true, 64, 32},
        {pngHeader(1, 70000), true, 1, 70000},
        {pngHeader(0, 10), false, 0, 0},
        {pngHeader(0x80000000u, 10), false, 0, 0},
        {pngHeader(64, 32).substr(0, 23), false, 0, 0},
        {"GIF89a" + std::string(30, '\0'), false, 0, 0},
        {[] {
             std::string b = pngHeader(5, 5);
             // Byte 12 starts the chunk name, after 8 signature bytes and 4 length bytes.
             b[12] = 'X';
             return b;
         }(),
         false, 0, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        int w = -1, h = -1;
        EXPECT_EQ(engine::Texture::readPngSize(cases[i].bytes, w, h), cases[i].ok) << "case " << i;
        // Sizes are compared for accepted headers only; the zeros in the refused rows go
        // unchecked.
        if (cases[i].ok) {
            EXPECT_EQ(w, cases[i].width) << "case " << i;
            EXPECT_EQ(h, cases[i].height) << "case " << i;
        }
    }
}

struct TextureCacheTest : ::testing::Test {
    void SetUp() override
    {
        // One name in two folders with different sizes, so the size tells which file was loaded.
        dir.write("HD/pig.png", pngHeader(200, 100));
        dir.write("SD/pig.png", pngHeader(100, 50));
        dir.write("HD/broken.png", "not a picture");
        files->setAssetRoot(dir.path());
    }
    void TearDown() override
    {
        cache->removeAllTextures();
        files->setAssetRoot("");
        files->setSearchResolutionsOrder({});
    }

    TempDir dir;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    engine::TextureCache* cache = engine::TextureCache::getInstance();
};

TEST_F(TextureCacheTest, LoadsOncePerResolvedFile)
{
    files->setSearchResolutionsOrder({"HD"});
    engine::Texture* hd = cache->addImage("pig.png");
    ASSERT_NE(hd, nullptr);
    EXPECT_EQ(hd->getPath(), dir.file("HD/pig.png"));
    EXPECT_EQ(hd->getContentSizeInPixels(), engine::Size(200, 100));
    EXPECT_EQ(cache->addImage("pig.png"), hd);
    // The full path finds the same texture, so entries go by resolved file and not by the name
    // asked for.
    EXPECT_EQ(cache->addImage(dir.file("HD/pig.png")), hd);
    EXPECT_EQ(hd->getHandle(), nullptr);

    files->setSearchResolutionsOrder({"SD"});
    engine::Texture* sd = cache->addImage("pig.png");
    ASSERT_NE(sd, nullptr);
    EXPECT_NE(sd, hd);
    EXPECT_EQ(sd->getPixelsWide(), 100);
}

TEST_F(TextureCacheTest, MissingOrBrokenPicturesGiveNull)
{
    files->setSearchResolutionsOrder({"HD"});
    EXPECT_EQ(cache->addImage("absent.png"), nullptr);
    EXPECT_EQ(cache->addImage("broken.png"), nullptr);
    // A failed load leaves no entry behind.
    EXPECT_EQ(cache->textureForKey("broken.png"), nullptr);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesSomeoneHolds)
{
    files->setSearchResolutionsOrder({"HD"});
    engine::RefPtr<engine::Texture> held = cache->addImage("pig.png");
    files->setSearchResolutionsOrder({"SD"});
    // The result is dropped, so the cache alone holds the SD texture and the clean-up may release
    // it.
    cache->addImage("pig.png");
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->textureForKey("pig.png"), nullptr);
    // textureForKey resolves names through the current search order too, so the order picks which
    // of the two is looked up.
    files->setSearchResolutionsOrder({"HD"});
    EXPECT_EQ(cache->textureForKey("pig.png"), held.get());
}

} // namespace
