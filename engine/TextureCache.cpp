// The texture cache, keyed by full path so "HD" and "SD" copies of a name never mix.
#include "engine/TextureCache.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Texture.h"

namespace engine {

// Maps full paths to shared textures. addImage loads a picture on a miss and returns a raw
// pointer, while the reference in textures_ keeps the texture alive until one of the remove
// methods drops it. Code that uses a texture beyond that point must hold a reference of its own.
TextureCache* TextureCache::getInstance()
{
    static TextureCache instance;
    return &instance;
}

std::string TextureCache::keyFor(const std::string& name) const
{
    return FileUtils::getInstance()->fullPathForFilename(name);
}

Texture* TextureCache::addImage(const std::string& name)
{
    std::string key = keyFor(name);
    if (key.empty()) {
        log("picture %s not found", name.c_str());
        return nullptr;
    }
    auto it = textures_.find(key);
    if (it != textures_.end())
        return it->second.get();
    // A failed load is not stored, so the next request for the same picture tries the file again.
    RefPtr<Texture> texture = Texture::createWithFile(key);
    if (!texture)
        return nullptr;
    textures_[key] = texture;
    return texture.get();
}

Texture* TextureCache::textureForKey(const std::string& name) const
{
    auto it = textures_.find(keyFor(name));
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture* texture)
{
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.get() == texture) {
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeUnusedTextures()
{
    // A count of 1 means the map's own RefPtr is the sole holder.
    std::erase_if(textures_, [](const auto& entry) { return entry.second->getReferenceCount() == 1; });
}

void TextureCache::removeAllTextures() { textures_.clear(); }

} // namespace engine
