// A picture file known by path and pixel size; its pixels are decoded only when a renderer asks for them.
#pragma once

#include "engine/Geometry.h"
#include "engine/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// What a renderer keeps for an uploaded texture; the renderer subclasses it and owns its meaning.
class TextureHandle {
public:
    virtual ~TextureHandle() = default;
};

class SpriteFrame;

// A rectangle of texels, origin top left.
struct TexelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const TexelRect&) const = default;
    // Whether `o` lies wholly inside.
    bool contains(const TexelRect& o) const { return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h; }
};

class Texture : public Ref {
public:
    // A texture for the PNG at `fullPath`, sized from its header; null (and logged) when it is not a readable PNG.
    static RefPtr<Texture> createWithFile(const std::string& fullPath);
    // Reads width and height from a PNG's signature and IHDR chunk; false when `header` is not a PNG.
    static bool readPngSize(const std::string& header, int& width, int& height);

    // The full path of the picture file.
    const std::string& getPath() const { return path_; }
    // Width and height in pixels.
    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    // The size in pixels.
    Size getContentSizeInPixels() const { return Size(float(pixelsWide_), float(pixelsHigh_)); }
    // The size in design points: pixels divided by the Director's content scale factor.
    Size getContentSize() const;

    // The renderer's data for this texture, or null before a renderer has loaded it.
    TextureHandle* getHandle() const { return handle_.get(); }
    // Hands the renderer's data to the texture, which frees it with itself.
    void setHandle(std::unique_ptr<TextureHandle> handle) { handle_ = std::move(handle); }

    // The frames of a sheet cut from this texture, so that a renderer can decode only the frames in use.
    const std::vector<const SpriteFrame*>& getFrames() const { return frames_; }
    void addFrame(const SpriteFrame* frame) { frames_.push_back(frame); }
    void removeFrame(const SpriteFrame* frame);

private:
    Texture(std::string path, int width, int height) : path_(std::move(path)), pixelsWide_(width), pixelsHigh_(height)
    {
    }

    std::string path_;
    int pixelsWide_;
    int pixelsHigh_;
    std::unique_ptr<TextureHandle> handle_;
    std::vector<const SpriteFrame*> frames_;
};

} // namespace engine
