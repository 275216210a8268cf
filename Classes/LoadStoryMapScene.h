// The map loading step: a still "读取中...." shown for half a second before a story map.
#pragma once

#include "engine/Layer.h"
#include "engine/Ref.h"

namespace engine {
class Scene;
}

class LoadStoryMapScene : public engine::Layer {
public:
    // A new engine scene holding one new layer of this class.
    static engine::RefPtr<engine::Scene> scene();
    // A new layer, set up.
    static engine::RefPtr<LoadStoryMapScene> create();
    bool init() override;
    // Remembers the world and goes to its story map 0.5 s later.
    void createMap(int world);
};
