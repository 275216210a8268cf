// Colour layers.
#include "engine/LayerColor.h"

#include "engine/Director.h"
#include "engine/Renderer.h"

namespace engine {

// Builds a layer whose content size is also its filled area, so resizing the node resizes the
// colour. The colour is split on creation into the node's colour and opacity, and draw() joins
// them again.
RefPtr<LayerColor> LayerColor::create(const Color4B& color)
{
    Size s = Director::getInstance()->getWinSize();
    return create(color, s.width, s.height);
}

RefPtr<LayerColor> LayerColor::create(const Color4B& color, float width, float height)
{
    RefPtr<LayerColor> layer = makeRef<LayerColor>();
    return layer->initWithColor(color, width, height) ? layer : nullptr;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height)
{
    if (!Layer::init())
        return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    // Must follow Layer::init(), which sets the window size and would overwrite this one.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& world, uint8_t opacity)
{
    const Size& s = getContentSize();
    // Corners go round the edge in order, each transformed on its own, so a rotated or skewed
    // layer is filled correctly.
    Point quad[4] = {world.apply({0, 0}), world.apply({s.width, 0}), world.apply({s.width, s.height}),
                     world.apply({0, s.height})};
    renderer->fillPolygon(quad, 4, Color4B(getColor(), opacity));
}

} // namespace engine
