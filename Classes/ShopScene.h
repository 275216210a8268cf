// The item shop: eight items for points, two pages of four.
#pragma once

#include "engine/Layer.h"
#include "engine/Ref.h"

namespace engine {
class Scene;
}

class ShopScene : public engine::Layer {
public:
    // A new engine scene holding one new layer of this class.
    static engine::RefPtr<engine::Scene> scene();
    // A new layer, set up.
    static engine::RefPtr<ShopScene> create();
    bool init() override;
};
