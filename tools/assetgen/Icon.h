// The desktop icon of the game, drawn like its pigs.
#pragma once

#include "tools/assetgen/Jobs.h"

#include <string>
#include <vector>

namespace assetgen {

// The icon at 48, 128 and 256 pixels into `root`/icons/NxN/grumbo.png.
std::vector<Job> iconJobs(const std::string& root);

} // namespace assetgen
