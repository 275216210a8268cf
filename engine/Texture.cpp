// Textures: the PNG header read that gives the size without decoding.
#include "engine/Texture.h"

#include "engine/Director.h"
#include "engine/Log.h"

#include <algorithm>
#include <cstdint>
#include <fstream>

namespace engine {

namespace {

// Makes a texture from the first bytes of a PNG file, leaving its pixels undecoded. createWithFile
// reads the header and readPngSize checks it and takes out the size; a texture exists only when
// both succeed.
constexpr size_t kPngHeaderBytes = 24; // signature (8) + chunk length (4) + "IHDR" (4) + width (4) + height (4)

uint32_t bigEndian32(const std::string& bytes, size_t at)
{
    // The unsigned step stops a byte of 0x80 or more from spreading its sign over the higher
    // bytes. The bytes 0, 0, 1, 0x80 give 256 + 128 = 384.
    auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

} // namespace

bool Texture::readPngSize(const std::string& header, int& width, int& height)
{
    static const std::string signature("\x89PNG\r\n\x1a\n", 8);
    if (header.size() < kPngHeaderBytes || header.compare(0, 8, signature) != 0 || header.compare(12, 4, "IHDR") != 0)
        return false;
    uint32_t w = bigEndian32(header, 16);
    uint32_t h = bigEndian32(header, 20);
    // Sizes must fit an int. On failure width and height are left untouched.
    if (w == 0 || h == 0 || w > INT32_MAX || h > INT32_MAX)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

RefPtr<Texture> Texture::createWithFile(const std::string& fullPath)
{
    std::ifstream in(fullPath, std::ios::binary);
    std::string header(kPngHeaderBytes, '\0');
    in.read(header.data(), static_cast<std::streamsize>(header.size()));
    // Cut to what was really read, so a missing or short file fails the length check.
    header.resize(static_cast<size_t>(in.gcount()));
    int width = 0;
    int height = 0;
    if (!readPngSize(header, width, height)) {
        log("%s is not a readable PNG picture", fullPath.c_str());
        return nullptr;
    }
    return RefPtr<Texture>(new Texture(fullPath, width, height));
}

void Texture::removeFrame(const SpriteFrame* frame)
{
    // A frame that is not listed changes nothing.
    auto it = std::find(frames_.begin(), frames_.end(), frame);
    if (it != frames_.end())
        frames_.erase(it);
}

Size Texture::getContentSize() const
{
    return getContentSizeInPixels() / Director::getInstance()->getContentScaleFactor();
}

} // namespace engine
