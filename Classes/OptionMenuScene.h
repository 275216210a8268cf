// The options menu: rankings, settings, how to play, support pages, recommended apps.
#pragma once

#include "engine/Layer.h"
#include "engine/Ref.h"

namespace engine {
class Scene;
}

class OptionMenuScene : public engine::Layer {
public:
    // A new engine scene holding one new layer of this class.
    static engine::RefPtr<engine::Scene> scene();
    // A new layer, set up.
    static engine::RefPtr<OptionMenuScene> create();
    bool init() override;
};
