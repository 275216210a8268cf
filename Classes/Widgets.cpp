// The small pieces every screen is built from: a picture that never fails and a coloured caption.
#include "Classes/Widgets.h"

#include "engine/Label.h"
#include "engine/Sprite.h"

namespace Widgets {

engine::RefPtr<engine::Sprite> picture(const std::string& frameName, const engine::Size& blankSize)
{
    engine::RefPtr<engine::Sprite> sprite = engine::Sprite::createWithSpriteFrameName(frameName);
    if (sprite) {
        return sprite;
    }
    sprite = engine::Sprite::create();
    sprite->setContentSize(blankSize);
    return sprite;
}

engine::RefPtr<engine::Label> label(const std::string& text, const char* font, float size,
                                    const engine::Color3B& colour)
{
    engine::RefPtr<engine::Label> made = engine::Label::create(text, font, size);
    made->setColor(colour);
    return made;
}

} // namespace Widgets
