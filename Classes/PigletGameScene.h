// The daily piglet game: once a calendar day, five piglets and five rewards.
#pragma once

#include <vector>

#include "engine/Layer.h"
#include "engine/Ref.h"

namespace engine {
class HttpClient;
class HttpResponse;
class Node;
class Scene;
class Sprite;
} // namespace engine

class PigletGameScene : public engine::Layer {
public:
    // Tags of the scene's nodes.
    enum Tag {
        kTagBackground = 1,
        kTagReturn = 3,
        kTagPopup = 4,
        kTagWaiting = 6,
        kTagGuide = 7,
        kTagItemBase = 100,    // item button i (0 to 4) is kTagItemBase + i
        kTagPigletBase = 1000, // piglet d (1 to 5) is kTagPigletBase + d
    };
    static constexpr int kPiglets = 5;

    // A new engine scene holding one new layer of this class.
    static engine::RefPtr<engine::Scene> scene();
    // A new layer, set up; it starts the server time check at once.
    static engine::RefPtr<PigletGameScene> create();
    bool init() override;

    // Asks the server for its time; the game opens only when the device clock agrees.
    void checkServerTime();
    void checkServerTimeCB(engine::HttpClient* client, engine::HttpResponse* response);
    // 1: no time from the server; 2: the device clock is wrong.
    void showTimerError(int kind);
    // The opening popup: the rule, or that today's game has been played.
    void showTutorial();
    // Closes the opening, error or end popup; then the guide, or the way back.
    void popupGone(engine::Node* node);
    // The return button.
    void menuBtnCB(engine::Ref* sender);

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // The steps of the show after a pick.
    void pigletMoveAfter();
    void itemMoveAfter();
    void showGetItemPopupAfter();
    void showGetItemPopupGone();
    void showGetItemPopupGoneAfter();
    void other_pigletMoveAfter(engine::Node* piglet);
    void showEndPopup(float dt);

    // The five items offered, in button order.
    std::vector<int> getOffer() const { return std::vector<int>(m_offer.begin(), m_offer.begin() + kPiglets); }
    bool isPlayable() const { return m_playable; }
    bool isPicked() const { return m_picked; }
    // The index (0 to 4) of the item won.
    int getTarget() const { return m_target; }

private:
    void makeOffer();
    void addPopup(const std::string& text, bool leftAligned);
    void leave();
    void walk(engine::Node* piglet, int kind);
    engine::Node* pigletAt(const engine::Point& point) const;
    engine::Point onBackground(const engine::Point& window) const;

    engine::Sprite* m_background = nullptr;
    float m_scale = 1;
    std::vector<int> m_offer;
    int m_chosen = 0;
    int m_target = 0;
    int m_touched = 0;
    bool m_playable = false;
    bool m_picked = false;
    bool m_endShown = false;
    bool m_leaving = false;
};
