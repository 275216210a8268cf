// The story scene: one script of dialogue lines with characters, bubbles and skip buttons.
#pragma once

#include "engine/Layer.h"
#include "engine/Ref.h"

namespace engine {
class Scene;
}

class StoryScene : public engine::Layer {
public:
    // A new engine scene holding one new layer of this class.
    static engine::RefPtr<engine::Scene> scene();
    // A new layer, set up.
    static engine::RefPtr<StoryScene> create();
    bool init() override;
    // Builds the scene for the script and shows its first line.
    void startStory(int world, int area, int stage, bool isStart);
};
