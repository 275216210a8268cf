// A picture on screen: a sprite frame (or a whole texture) drawn with the node's transform, tint and flips.
#pragma once

#include "engine/Node.h"

#include <string>

namespace engine {

class SpriteFrame;
class Texture;

class Sprite : public Node {
public:
    // An empty sprite (draws nothing until it gets a frame).
    static RefPtr<Sprite> create();
    // The whole picture file, looked up through FileUtils; null when missing.
    static RefPtr<Sprite> create(const std::string& file);
    // A frame of a loaded sprite sheet by name; null when missing.
    static RefPtr<Sprite> createWithSpriteFrameName(const std::string& name);
    static RefPtr<Sprite> createWithSpriteFrame(SpriteFrame* frame);
    // A rectangle (in points) of a texture.
    static RefPtr<Sprite> createWithTexture(Texture* texture, const Rect& rectInPoints);
    ~Sprite() override;

    // Shows another frame; the content size becomes the frame's untrimmed size.
    virtual void setDisplayFrame(SpriteFrame* frame);
    // The frame shown, or null.
    SpriteFrame* displayFrame() const { return frame_.get(); }
    // Whether the sprite shows exactly this frame.
    bool isFrameDisplayed(SpriteFrame* frame) const { return frame_.get() == frame; }
    Texture* getTexture() const;
    // Shows a rectangle (in points) of the current texture.
    void setTextureRect(const Rect& rectInPoints);
    // The shown rectangle of the texture, in points.
    Rect getTextureRect() const;

    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

    void draw(Renderer* renderer, const AffineTransform& world, uint8_t opacity) override;

    // Second creation steps for subclasses (false when the frame or file is missing).
    bool initWithFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);
    bool initWithFile(const std::string& file);

protected:
    Sprite();

private:
    RefPtr<SpriteFrame> frame_;
    bool flipX_ = false;
    bool flipY_ = false;
};

} // namespace engine
