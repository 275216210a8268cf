// A parent for many sprites of one sheet texture (the map's stage nodes); drawn like any node.
#pragma once

#include "engine/Node.h"

#include <string>

namespace engine {

class Texture;

class SpriteBatchNode : public Node {
public:
    // A batch for the picture file's texture; null when the file is missing.
    static RefPtr<SpriteBatchNode> create(const std::string& file, unsigned capacity = 29);
    static RefPtr<SpriteBatchNode> createWithTexture(Texture* texture, unsigned capacity = 29);
    ~SpriteBatchNode() override;
    Texture* getTexture() const { return texture_.get(); }

private:
    SpriteBatchNode();
    RefPtr<Texture> texture_;
};

} // namespace engine
