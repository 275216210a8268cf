// The banners of a stage's end (cleared, out of moves, time up): each slides down to the centre, stays two seconds,
// leaves upwards and hands on to the bonus or to the continue offer.
#pragma once

#include <string>

#include "Classes/Popup.h"
#include "engine/Ref.h"

namespace engine {
class Node;
}
class ModalLayer;
class PuzzleStageEnd;

// What the banners ask of the puzzle scene: where they stand, the stage-end log and state, and what follows them.
class PuzzleStageBannerHost {
public:
    virtual ~PuzzleStageBannerHost() = default;

    // The background the banners stand on.
    virtual engine::Node* popupParent() const = 0;
    // Design units to points.
    virtual float popupScale() const = 0;
    // A touch-swallowing layer whose children stand in the background's coordinates.
    virtual engine::RefPtr<ModalLayer> createModalLayer() = 0;
    // Notes a step of the stage's end.
    virtual void recordStageEnd(const std::string& call) = 0;
    // Won or lost, and why.
    virtual PuzzleStageEnd& stageEnd() = 0;
    // Ends the hint for good.
    virtual void stopHint() = 0;
    // The clear bonus begins.
    virtual void startClearBonusPhase() = 0;
    // Fires the first special left on the board; true when one fired.
    virtual bool doClearBonusSP() = 0;
    // The offer to continue with an item (3 more moves, 4 more time).
    virtual void showUseItemPopupAtGameOver(int itemNo) = 0;
};

class PuzzleStageBanner : public engine::Ref {
public:
    // Draw order of a banner's layer on the background.
    static constexpr int kZBanner = 23;

    explicit PuzzleStageBanner(PuzzleStageBannerHost& host) : m_host(host) { }

    // Slides the stage-cleared banner in.
    void showClearLabel();
    // The banner has arrived; it stays two seconds.
    void clearLabelShowAfter(engine::Node* node);
    // The banner leaves upwards.
    void clearLabelGone(engine::Node* node);
    // The banner is gone: its layer goes and the bonus phase starts.
    void clearLabelGoneAfter(engine::Node* layer);
    // The loss is announced (the hint ends) and the out-of-moves or time-up banner slides in.
    void showOverLabel(int reason);
    // The banner has arrived; it stays two seconds.
    void overLabelShowAfter(engine::Node* node);
    // The banner leaves upwards.
    void overLabelGone(engine::Node* node);
    // The banner is gone: its layer goes; leftover specials fire, else the continue offer opens.
    void overLabelGoneAfter(engine::Node* layer);
    // Where a banner rests and where it leaves to, in the background's space.
    Popup::Path bannerPath() const;

private:
    engine::Node* addStageBanner(const char* text);
    void slideBannerAway(engine::Node* banner, void (PuzzleStageBanner::*after)(engine::Node*));

    PuzzleStageBannerHost& m_host;
};
