// Where the scene tests find the build's generated pictures and data.db: GRUMBO_ASSETS when set, else the build tree's.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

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

} // namespace testassets
