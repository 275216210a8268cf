// The world map: one button per world, leading to its story or its map.
#pragma once

#include "engine/Layer.h"
#include "engine/Ref.h"

namespace engine {
class Scene;
}

class WorldMapScene : public engine::Layer {
public:
    // A new engine scene holding one new layer of this class.
    static engine::RefPtr<engine::Scene> scene();
    // A new layer, set up.
    static engine::RefPtr<WorldMapScene> create();
    bool init() override;
};
