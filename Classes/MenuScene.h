// The title menu: story, endless mode with 4, 5 or 6 kinds, and the world-open notice.
#pragma once

#include "engine/Layer.h"
#include "engine/Ref.h"

namespace engine {
class Scene;
}

class MenuScene : public engine::Layer {
public:
    // A new engine scene holding one new layer of this class.
    static engine::RefPtr<engine::Scene> scene();
    // A new layer, set up.
    static engine::RefPtr<MenuScene> create();
    bool init() override;
    // Restarts the menu music when an endless game pops back to the menu.
    void resumeScene();
};
