// The small pieces every screen is built from: a picture that never fails and a coloured caption.
#pragma once

#include <string>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {
class Label;
class Sprite;
} // namespace engine

namespace Widgets {

// A picture of the loaded sheets, or an empty sprite of blankSize (the cache logs the missing name), so the screen
// still lays out and works without it.
engine::RefPtr<engine::Sprite> picture(const std::string& frameName, const engine::Size& blankSize = engine::Size());
// A label of the text in a font, a size and a colour.
engine::RefPtr<engine::Label> label(const std::string& text, const char* font, float size,
                                    const engine::Color3B& colour);

} // namespace Widgets
