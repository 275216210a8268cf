// Sprite batches: a grouping node; the backend may draw the children of one texture together.
#include "engine/SpriteBatchNode.h"

#include "engine/Texture.h"
#include "engine/TextureCache.h"

namespace engine {

SpriteBatchNode::SpriteBatchNode() = default;
SpriteBatchNode::~SpriteBatchNode() = default;

RefPtr<SpriteBatchNode> SpriteBatchNode::create(const std::string& file, unsigned capacity)
{
    return createWithTexture(TextureCache::getInstance()->addImage(file), capacity);
}

RefPtr<SpriteBatchNode> SpriteBatchNode::createWithTexture(Texture* texture, unsigned capacity)
{
    if (!texture)
        return nullptr;
    RefPtr<SpriteBatchNode> batch(new SpriteBatchNode);
    batch->texture_ = texture;
    batch->children_.reserve(capacity);
    return batch->init() ? batch : nullptr;
}

} // namespace engine
