// A layer filled with one colour (backgrounds, dimming, fades).
#pragma once

#include "engine/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    // A layer of the colour; the size defaults to the design area.
    static RefPtr<LayerColor> create(const Color4B& color);
    static RefPtr<LayerColor> create(const Color4B& color, float width, float height);
    // Resizes the filled area.
    void changeWidth(float w) { setContentSize(Size(w, getContentSize().height)); }
    void changeHeight(float h) { setContentSize(Size(getContentSize().width, h)); }
    void changeWidthAndHeight(float w, float h) { setContentSize(Size(w, h)); }

    void draw(Renderer* renderer, const AffineTransform& world, uint8_t opacity) override;

protected:
    bool initWithColor(const Color4B& color, float width, float height);
};

} // namespace engine
