// PNG files as the game reads them fastest: each row stored unfiltered, the pixels exactly as drawn.
#pragma once

#include <string>

namespace assetgen {

// The PNG `png` again with every row unfiltered: the same pixels, colour type and depth, in a file of about the
// same size that decodes two to three times faster than with the adaptive filters. Throws on a file it cannot read.
std::string unfilteredPng(const std::string& png);

} // namespace assetgen
