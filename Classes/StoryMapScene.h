// The story map of one world: stage nodes, path, marker, bars, popups, timers and notices.
#pragma once

#include "engine/Layer.h"
#include "engine/Ref.h"

namespace engine {
class Scene;
}

class StoryMapScene : public engine::Layer {
public:
    // A new engine scene holding one new layer of this class.
    static engine::RefPtr<engine::Scene> scene();
    // A new layer, set up.
    static engine::RefPtr<StoryMapScene> create();
    bool init() override;
    // Builds the whole map of a world; called once, right after create.
    void createMap(int world);
    // After a stage or a story: walks the marker to stage no when it is newly opened.
    void showNewStage(int no);
    // Shows the pending special-item notices on arrival.
    void checkSPItem();
};
