// Where the scene tests find the build's generated pictures and data.db (GRUMBO_ASSETS when set, else the build
// tree's), the design they draw them on, and the clean slate they leave for the tests after them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrameCache.h"

namespace testassets {

// The asset folder holding `probe` (a path inside it), or "" with the reason in `why`; a run by hand tests what
// ctest tests instead of skipping.
inline std::string locate(const std::string& probe, std::string& why)
{
    const char* chosen = std::getenv("GRUMBO_ASSETS");
    std::string dir = chosen && *chosen ? chosen : GRUMBO_BUILD_ASSETS;
    if (std::filesystem::exists(dir + "/" + probe)) {
        return dir;
    }
    why = dir + "/" + probe + " is missing: build the assets target, or point GRUMBO_ASSETS at a built asset folder";
    return "";
}

// Starts the director afresh on a width x height design drawn at `scale` from the pictures of `resolution` ("SD"
// or "HD").
inline void startDesign(float width, float height, float scale, const char* resolution)
{
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setContentScaleFactor(scale);
    director->setDesignResolutionSize(width, height, engine::ResolutionPolicy::ShowAll);
    engine::FileUtils::getInstance()->setSearchResolutionsOrder({resolution});
}

// The same on the generated pictures, in the asset folder holding `probe`; fails with the reason when there is none.
[[nodiscard]] inline ::testing::AssertionResult startGenerated(const std::string& probe, float width, float height,
                                                               float scale, const char* resolution)
{
    std::string why;
    std::string dir = locate(probe, why);
    if (dir.empty())
        return ::testing::AssertionFailure() << why;
    engine::FileUtils::getInstance()->setAssetRoot(dir);
    startDesign(width, height, scale, resolution);
    return ::testing::AssertionSuccess();
}

// Drops the scene, the pictures, the asset folder and the scale, so that the next test starts from none.
inline void forgetPictures()
{
    engine::Director::getInstance()->reset();
    engine::Director::getInstance()->setContentScaleFactor(1);
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::FileUtils::getInstance()->setAssetRoot("");
    engine::FileUtils::getInstance()->setSearchResolutionsOrder({});
}

} // namespace testassets
