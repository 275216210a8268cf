// Settings: nickname change, user ID shown and copied, sound on and off.
#pragma once

#include "engine/Layer.h"
#include "engine/Ref.h"

namespace engine {
class Scene;
}

class SettingScene : public engine::Layer {
public:
    // A new engine scene holding one new layer of this class.
    static engine::RefPtr<engine::Scene> scene();
    // A new layer, set up.
    static engine::RefPtr<SettingScene> create();
    bool init() override;
};
