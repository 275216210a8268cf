// The game's two text colours: brown captions, red numbers and warnings.
#pragma once

#include "engine/Geometry.h"

namespace GameColors {
// Captions and body text on the light frames.
inline constexpr engine::Color3B kCaption{125, 82, 36};
// Numbers, scores and warnings.
inline constexpr engine::Color3B kWarning{255, 0, 0};
} // namespace GameColors
