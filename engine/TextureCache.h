// The shared textures, one per picture file, loaded on first use.
#pragma once

#include "engine/Ref.h"

#include <map>
#include <string>

namespace engine {

class Texture;

class TextureCache {
public:
    // The one cache.
    static TextureCache* getInstance();

    // The texture of an asset name or full path (found through FileUtils); null (and logged) when missing or not a PNG.
    Texture* addImage(const std::string& name);
    // The texture already loaded for a name or full path, or null.
    Texture* textureForKey(const std::string& name) const;
    // Forgets one texture (holders keep theirs alive).
    void removeTexture(Texture* texture);
    // Forgets the textures nobody else holds.
    void removeUnusedTextures();
    // Forgets every texture.
    void removeAllTextures();

private:
    TextureCache() = default;
    std::string keyFor(const std::string& name) const;

    std::map<std::string, RefPtr<Texture>> textures_;
};

} // namespace engine
