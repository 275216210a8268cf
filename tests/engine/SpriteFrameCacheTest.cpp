// Sprite sheets: frame geometry from each key family, texture lookup, aliases, and what happens on bad input.
#include "engine/SpriteFrameCache.h"

#include "TempDir.h"
#include "TestPng.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"

#include <gtest/gtest.h>

namespace {

// Writes small property-list sheets and header-only PNGs into a scratch directory and checks the
// frames the SpriteFrameCache singleton makes of them. sheet() wraps frame entries and metadata
// into one document, and the fixture points FileUtils at the scratch directory with HD as the sole
// search folder, so parts.plist resolves to HD/parts.plist. The two caches and the file settings
// outlive a test, so TearDown empties and resets them for the next one.
std::string sheet(const std::string& frames, const std::string& metadata)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
<key>frames</key><dict>)" +
        frames + R"(</dict>
<key>metadata</key><dict>)" +
        metadata + R"(</dict>
</dict></plist>
)";
}

// pig_1.png is trimmed: its 60x50 rect sits in a 64x56 source with an offset. pig_2.png is rotated
// and leaves out sourceRect, so loading it also shows that this key is not required.
const char* kFormat2Frames = R"(
<key>pig_1.png</key><dict>
  <key>frame</key><string>{{2,4},{60,50}}</string>
  <key>offset</key><string>{-1.5,2}</string>
  <key>rotated</key><false/>
  <key>sourceRect</key><string>{{0,0},{60,50}}</string>
  <key>sourceSize</key><string>{64,56}</string>
</dict>
<key>pig_2.png</key><dict>
  <key>frame</key><string>{{70,4},{30,40}}</string>
  <key>offset</key><string>{0,0}</string>
  <key>rotated</key><true/>
  <key>sourceSize</key><string>{30,40}</string>
</dict>)";

// The same facts under another family of keys: textureRect, spriteOffset, spriteSourceSize and
// textureRotated take the places of frame, offset, sourceSize and rotated. The alias gives the
// frame a second name.
const char* kFormat3Frames = R"(
<key>boar.png</key><dict>
  <key>aliases</key><array><string>boar_alias.png</string></array>
  <key>spriteOffset</key><string>{3,-4}</string>
  <key>spriteSize</key><string>{20,10}</string>
  <key>spriteSourceSize</key><string>{26,18}</string>
  <key>textureRect</key><string>{{100,0},{20,10}}</string>
  <key>textureRotated</key><true/>
</dict>)";

struct SpriteFrameCacheTest : ::testing::Test {
    void SetUp() override
    {
        // Headers without pixel data are enough, since sizes are read from the header. The 128x64
        // here is what the content scale test divides.
        dir.write("HD/parts.png", pngHeader(128, 64));
        dir.write("HD/other.png", pngHeader(256, 256));
        files->setAssetRoot(dir.path());
        files->setSearchResolutionsOrder({"HD"});
    }
    void TearDown() override
    {
        // Left filled, the singletons would carry this test's frames and textures into the next
        // one.
        cache->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        files->setAssetRoot("");
        files->setSearchResolutionsOrder({});
    }

    // googletest builds a new fixture object for each test, so each gets its own directory; it is
    // deleted after TearDown has run.
    TempDir dir;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
};

TEST_F(SpriteFrameCacheTest, ReadsFrameOffsetRotationAndSourceSize)
{
    // The metadata names no picture, so the sheet falls back to its own name with another ending:
    // parts.plist uses parts.png.
    dir.write("HD/parts.plist", sheet(kFormat2Frames, "<key>format</key><integer>2</integer>"));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("parts.plist"));

    engine::SpriteFrame* pig1 = cache->spriteFrameByName("pig_1.png");
    ASSERT_NE(pig1, nullptr);
    EXPECT_EQ(pig1->getRectInPixels(), engine::Rect(2, 4, 60, 50));
    EXPECT_EQ(pig1->getOffsetInPixels(), engine::Point(-1.5f, 2));
    EXPECT_FALSE(pig1->isRotated());
    EXPECT_EQ(pig1->getOriginalSizeInPixels(), engine::Size(64, 56));
    ASSERT_NE(pig1->getTexture(), nullptr);
    EXPECT_EQ(pig1->getTexture()->getPath(), dir.file("HD/parts.png"));

    engine::SpriteFrame* pig2 = cache->spriteFrameByName("pig_2.png");
    ASSERT_NE(pig2, nullptr);
    EXPECT_TRUE(pig2->isRotated());
    // The rect keeps the 30x40 written in the sheet. Rotation is reported by the flag and does not
    // swap width and height.
    EXPECT_EQ(pig2->getRectInPixels(), engine::Rect(70, 4, 30, 40));
    EXPECT_EQ(pig2->getTexture(), pig1->getTexture());
}

TEST_F(SpriteFrameCacheTest, PointSizesFollowTheContentScaleFactor)
{
    // Empty metadata: a sheet without a format number still loads by the keys its frames have.
    dir.write("HD/parts.plist", sheet(kFormat2Frames, ""));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("parts.plist"));
    engine::SpriteFrame* pig1 = cache->spriteFrameByName("pig_1.png");
    ASSERT_NE(pig1, nullptr);
    engine::Director* director = engine::Director::getInstance();
    float saved = director->getContentScaleFactor();
    // Points are pixels divided by the factor: the rect (2, 4, 60, 50) becomes (1, 2, 30, 25), and
    // the 64x56 source becomes 32x28.
    director->setContentScaleFactor(2);
    EXPECT_EQ(pig1->getRect(), engine::Rect(1, 2, 30, 25));
    EXPECT_EQ(pig1->getOffset(), engine::Point(-0.75f, 1));
    EXPECT_EQ(pig1->getOriginalSize(), engine::Size(32, 28));
    EXPECT_EQ(pig1->getTexture()->getContentSize(), engine::Size(64, 32));
    // The same texture answers 128x64 again, so its size in points follows the current factor and
    // is not fixed when it loads.
    director->setContentScaleFactor(1);
    EXPECT_EQ(pig1->getTexture()->getContentSize(), engine::Size(128, 64));
    // The Director is shared with other tests. Only EXPECT checks stand between the change and
    // this line, so a failed check still reaches the restore.
    director->setContentScaleFactor(saved);
}

TEST_F(SpriteFrameCacheTest, ReadsTheTextureRectKeysAndAliases)
{
    // parts.png exists too, so the path checked below shows that textureFileName wins over the
    // name derived from the sheet.
    dir.write("HD/parts.plist",
              sheet(kFormat3Frames,
                    "<key>format</key><integer>3</integer>"
                    "<key>textureFileName</key><string>other.png</string>"));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("parts.plist"));
    engine::SpriteFrame* boar = cache->spriteFrameByName("boar.png");
    ASSERT_NE(boar, nullptr);
    EXPECT_EQ(boar->getRectInPixels(), engine::Rect(100, 0, 20, 10));
    EXPECT_EQ(boar->getOffsetInPixels(), engine::Point(3, -4));
    EXPECT_TRUE(boar->isRotated());
    EXPECT_EQ(boar->getOriginalSizeInPixels(), engine::Size(26, 18));
    EXPECT_EQ(boar->getTexture()->getPath(), dir.file("HD/other.png"));
    // An alias leads to the same frame object, not to a copy of it.
    EXPECT_EQ(cache->spriteFrameByName("boar_alias.png"), boar);
}

TEST_F(SpriteFrameCacheTest, ReadsTheOldNumericKeys)
{
    // Here every number has a key of its own, as an integer or a real. The rect values 5 to 8 all
    // differ, so a swapped pair would show.
    dir.write("HD/parts.plist",
              sheet(R"(<key>old.png</key><dict>
        <key>x</key><integer>5</integer><key>y</key><integer>6</integer>
        <key>width</key><integer>7</integer><key>height</key><integer>8</integer>
        <key>offsetX</key><real>0.5</real><key>offsetY</key><real>-1</real>
        <key>originalWidth</key><integer>-9</integer><key>originalHeight</key><integer>10</integer></dict>)",
                    "<key>format</key><integer>0</integer>"));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("parts.plist"));
    engine::SpriteFrame* old = cache->spriteFrameByName("old.png");
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->getRectInPixels(), engine::Rect(5, 6, 7, 8));
    EXPECT_EQ(old->getOffsetInPixels(), engine::Point(0.5f, -1));
    // originalWidth is written as -9 and read as 9: the sign of the original size is dropped.
    EXPECT_EQ(old->getOriginalSizeInPixels(), engine::Size(9, 10));
}

TEST_F(SpriteFrameCacheTest, UnreadableFrameIsSkippedAndTheRestLoad)
{
    // The size part {3} lacks its second number, so the rect cannot be parsed. It costs the sheet
    // that one frame, and the load still answers true.
    dir.write("HD/parts.plist",
              sheet(std::string(kFormat2Frames) + R"(
        <key>bad.png</key><dict><key>frame</key><string>{{1,2},{3}}</string></dict>)",
                    ""));
    // The capture starts before the load because the complaint is logged while the sheet is read,
    // not at the lookup.
    engine::LogCapture capture;
    ASSERT_TRUE(cache->addSpriteFramesWithFile("parts.plist"));
    EXPECT_NE(cache->spriteFrameByName("pig_1.png"), nullptr);
    EXPECT_EQ(cache->spriteFrameByName("bad.png"), nullptr);
    EXPECT_TRUE(capture.contains("bad.png is unreadable"));
}

TEST_F(SpriteFrameCacheTest, MissingFrameIsNullAndLoggedOnce)
{
    dir.write("HD/parts.plist", sheet(kFormat2Frames, ""));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("parts.plist"));
    engine::LogCapture capture;
    EXPECT_EQ(cache->spriteFrameByName("nope.png"), nullptr);
    EXPECT_EQ(cache->spriteFrameByName("nope.png"), nullptr);
    // The cache has to remember which names it has reported. This counts every captured line, so
    // the capture starts after the sheet has loaded.
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST_F(SpriteFrameCacheTest, BadSheetsFailWithoutLoadingAnything)
{
    struct Case {
        // Also the stem of the case's files, so no case picks up the sheet or picture of another.
        const char* name;
        std::string plist; // empty: no file at all
        // Empty: no picture is written. The noframes case gets a valid one, so that the missing
        // frames are its only fault.
        std::string png;
        const char* logged;
    } cases[] = {
        {"missing", "", "", "not found"},
        {"malformed", "<plist><dict><key>frames</key>", "", "malformed"},
        {"noframes", "<plist><dict><key>metadata</key><dict/></dict></plist>", pngHeader(8, 8), "has no frames"},
        {"nopicture", sheet(kFormat2Frames, "<key>textureFileName</key><string>gone.png</string>"), "", "gone.png"},
        {"brokenpicture", sheet(kFormat2Frames, ""), "GIF89a not a png", "not a readable PNG"},
    };
    for (const Case& c : cases) {
        if (!c.plist.empty())
            dir.write(std::string("HD/") + c.name + ".plist", c.plist);
        if (!c.png.empty())
            dir.write(std::string("HD/") + c.name + ".png", c.png);
        engine::LogCapture capture;
        EXPECT_FALSE(cache->addSpriteFramesWithFile(std::string(c.name) + ".plist")) << c.name;
        EXPECT_TRUE(capture.contains(c.logged)) << c.name;
    }
    // Two cases hold pig_1.png in a well-formed sheet whose picture fails to load, so null here
    // shows that such a sheet leaves no frames behind.
    EXPECT_EQ(cache->spriteFrameByName("pig_1.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, RemovingASheetForgetsOnlyItsFrames)
{
    dir.write("HD/parts.plist", sheet(kFormat2Frames, ""));
    dir.write("HD/other.plist", sheet(kFormat3Frames, ""));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("parts.plist"));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("other.plist"));
    cache->removeSpriteFramesFromFile("parts.plist");
    EXPECT_EQ(cache->spriteFrameByName("pig_1.png"), nullptr);
    EXPECT_NE(cache->spriteFrameByName("boar.png"), nullptr);
    // A removed sheet must be read again, not taken for one that is already loaded.
    ASSERT_TRUE(cache->addSpriteFramesWithFile("parts.plist"));
    EXPECT_NE(cache->spriteFrameByName("pig_1.png"), nullptr);
    cache->removeSpriteFrames();
    EXPECT_EQ(cache->spriteFrameByName("boar.png"), nullptr);
}

} // namespace
