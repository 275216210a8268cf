// Which asset folder, content scale and design size a device gets, from its window pixels and OS version.
#pragma once

#include <string>
#include <vector>

struct DisplaySetup {
    std::string folder;            // "SD" or "HD": the only entry of the asset lookup order
    float contentScale = 1.0f;     // 2 for "HD"
    float designWidth = 320.0f;    // design points
    float designHeight = 480.0f;   // 480, or 568 on a tall screen
    std::vector<std::string> logs; // the lines start-up logs, in order

    // The choice for a window of the given pixel size on a host reporting osVersion. The folder follows the
    // tallest picture the window can show (`reachableHeight`, 0 for the window's own): a window that can grow
    // to a large display draws the HD pictures from the start, so a resize or fullscreen never blows up SD ones.
    static DisplaySetup choose(int windowWidth, int windowHeight, const std::string& osVersion,
                               int reachableHeight = 0);
    // The integer value of the leading digits of a version text; 0 when it does not start with a digit.
    static int majorVersion(const std::string& osVersion);
};
