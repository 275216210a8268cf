// The map loading step: a still "读取中...." shown for half a second before a story map.
#pragma once

#include "engine/Layer.h"
#include "engine/Ref.h"

namespace engine {
class Scene;
class Sprite;
} // namespace engine

class LoadStoryMapScene : public engine::Layer {
public:
    static constexpr int kTagBackground = 1;
    // Seconds the still shows before the map is built.
    static constexpr float kWait = 0.5f;

    // A new engine scene holding one new layer of this class.
    static engine::RefPtr<engine::Scene> scene();
    // A new layer, set up: the still, for world 1 until told otherwise.
    static engine::RefPtr<LoadStoryMapScene> create();
    bool init() override;
    // Remembers the world and goes to its story map 0.5 s later; with offerLifeRefill the map opens on the refill
    // (a stage of the world was asked for without a life).
    void createMap(int world, bool offerLifeRefill = false);
    // Builds the story map of the world and shows it, with its pending special-item notices.
    void gotoMap(float dt);
    // The world whose map comes next.
    int getWorld() const { return m_world; }

private:
    engine::Sprite* m_background = nullptr;
    float m_scale = 1;
    int m_world = 1;
    bool m_gone = false;
    bool m_offerLifeRefill = false;
};
