// The world map: one icon per world, leading to its story or its map.
#pragma once

#include "engine/Layer.h"
#include "engine/Ref.h"
#include "engine/ScrollView.h"

namespace engine {
class LayerColor;
class Scene;
} // namespace engine

class WorldMapScene : public engine::Layer, public engine::ScrollViewDelegate {
public:
    static constexpr int kTagScrollView = 1;
    static constexpr int kTagTitleBar = 2;
    static constexpr int kTagBlocker = 4;
    static constexpr int kTagWorldIcon = 100; // + world number, on the map layer
    static constexpr int kTagReturn = 3;

    // A new engine scene holding one new layer of this class.
    static engine::RefPtr<engine::Scene> scene();
    // A new layer, set up: the map of worlds, scrolled and zoomed to its start.
    static engine::RefPtr<WorldMapScene> create();
    bool init() override;
    // The return button.
    void menuBtnCB(engine::Ref* sender);

    // A touch on a world icon is taken; any other is left to the scroll view.
    bool onTouchBegan(engine::Touch* touch) override;
    // Ending on a world icon: that world's first story, or its map.
    void onTouchEnded(engine::Touch* touch) override;

    void scrollViewDidScroll(engine::ScrollView*) override { }
    void scrollViewDidZoom(engine::ScrollView*) override;

    // The container the scroll view moves: tiles and icons.
    engine::LayerColor* getMapLayer() const { return m_mapLayer; }

private:
    // The map's eight tiles and the world icons on them, on the layer the scroll view moves.
    engine::RefPtr<engine::LayerColor> createMapLayer(const engine::Size& win);
    // The title bar with the back button.
    void addTitleBar(const engine::Size& win);
    // The world whose icon holds the point of the touch (map-layer space), or 0.
    int worldAt(engine::Touch* touch) const;
    void blockTouches(int z);

    float m_scale = 1;
    engine::LayerColor* m_mapLayer = nullptr;
    engine::ScrollView* m_scrollView = nullptr;
    bool m_leaving = false;
};
