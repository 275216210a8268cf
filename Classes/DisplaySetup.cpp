// Asset folder and design size rules for the start-up.
#include "Classes/DisplaySetup.h"

#include <algorithm>
#include <cctype>

namespace {

// Taller than this the "SD" pictures would be blown up.
const int kSdMaxHeight = 480;
// Taller than this is a four-inch screen with its longer design area.
const int kTallMinHeight = 960;
// Hosts this old get the small pictures whatever their screen.
const int kOldestHdVersion = 3;
// Keeps an absurdly long version text from overflowing.
const int kVersionCap = 9999;

} // namespace

int DisplaySetup::majorVersion(const std::string& osVersion)
{
    int major = 0;
    for (char c : osVersion) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        major = std::min(major * 10 + (c - '0'), kVersionCap);
    }
    return major;
}

DisplaySetup DisplaySetup::choose(int /*windowWidth*/, int windowHeight, const std::string& osVersion,
                                  int reachableHeight)
{
    DisplaySetup setup;
    if (std::max(windowHeight, reachableHeight) > kSdMaxHeight && majorVersion(osVersion) >= kOldestHdVersion) {
        setup.folder = "HD";
        setup.contentScale = 2.0f;
        setup.logs.push_back("read hd");
    } else {
        setup.folder = "SD";
        setup.logs.push_back("read sd");
    }
    if (windowHeight > kTallMinHeight) {
        setup.designHeight = 568.0f;
        setup.logs.push_back("4inch");
    } else {
        setup.logs.push_back("not 4inch");
    }
    return setup;
}
