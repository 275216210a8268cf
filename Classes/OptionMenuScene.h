// The options menu: rankings, settings, how to play, support pages, recommended apps.
#pragma once

#include "engine/Layer.h"
#include "engine/Ref.h"

namespace engine {
class Node;
class Scene;
class Sprite;
} // namespace engine

class OptionMenuScene : public engine::Layer {
public:
    // Button tags.
    enum Tag {
        kTagReturn = 2,
        kTagHowTo = 3, // the how-to popup
        kTagBlocker = 4,
        kTagRanking = 5,
        kTagSetting = 6,
        kTagHowToButton = 7,
        kTagOsusume = 8,
        kTagSupport = 9,
        kTagCredit = 10,
        kTagKiyaku = 11,
    };

    // A new engine scene holding one new layer of this class.
    static engine::RefPtr<engine::Scene> scene();
    // A new layer, set up.
    static engine::RefPtr<OptionMenuScene> create();
    bool init() override;

    // Every button of the menu, told apart by tag.
    void menuBtnCB(engine::Ref* sender);
    // Opens the how-to at its first page (pages 2 and 3 are turned by its own Next button).
    void showHowto(int page);
    // The how-to has gone.
    void removePopup(engine::Node* node);

private:
    // A swallowing layer over the background while the scene leaves.
    void blockInput();

    float m_scale = 1;
    engine::Sprite* m_background = nullptr;
    bool m_leaving = false;
};
