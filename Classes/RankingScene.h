// The ranking browser: world, area, stage, then that stage's ranking.
#pragma once

#include "engine/Layer.h"
#include "engine/Ref.h"

namespace engine {
class Scene;
}

class RankingScene : public engine::Layer {
public:
    // A new engine scene holding one new layer of this class.
    static engine::RefPtr<engine::Scene> scene();
    // A new layer, set up.
    static engine::RefPtr<RankingScene> create();
    bool init() override;
};
