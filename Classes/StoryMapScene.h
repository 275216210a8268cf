// The story map of one world: stage nodes, path, marker, bars, popups, timers and notices.
#pragma once

#include <functional>
#include <string>

#include "Classes/Wallet.h"
#include "engine/Layer.h"
#include "engine/Ref.h"
#include "engine/ScrollView.h"

namespace engine {
class HttpClient;
class HttpResponse;
class Label;
class LayerColor;
class Scene;
class Sprite;
} // namespace engine

class StageInfo;

class StoryMapScene : public engine::Layer, public engine::ScrollViewDelegate {
public:
    // Children of the scene.
    static constexpr int kTagPopup = 5;      // the open popup's modal layer
    static constexpr int kTagPopupFrame = 6; // its frame
    static constexpr int kTagBottomBar = 35;
    static constexpr int kTagLeaving = 44; // the touch blocker put up before the scene is left
    static constexpr int kTagPorvoMenu = 45;
    static constexpr int kTagPorvoFront = 47;
    static constexpr int kTagPorvoBack = 48;
    static constexpr int kTagTimeError = 49; // apart from kTagPopup: removing it never takes a notice away
    static constexpr int kTagTitleBar = 53;
    static constexpr int kTagTitleLabel = 54; // child of the title bar
    static constexpr int kTagPigletMenu = 55;
    // Children of the map layer.
    static constexpr int kTagMarker = 4;
    static constexpr int kTagLine = 40;
    static constexpr int kTagStageBatch = 43;
    static constexpr int kTagStageNode = 1000; // + global stage number, children of the batch
    static constexpr int kTagFlag = 2000;      // + global stage number
    // Children of the bottom bar.
    static constexpr int kTagLifeBar = 7;
    static constexpr int kTagLifeMenu = 22; // child of the life bar
    static constexpr int kTagRecoveryTimer = 33;
    static constexpr int kTagLifeCount = 34;
    static constexpr int kTagPointCount = 39;
    // Buttons.
    static constexpr int kBtnStart = 17;
    static constexpr int kBtnReturn = 18;
    static constexpr int kBtnRanking = 19;
    static constexpr int kBtnClose = 20;
    static constexpr int kBtnLifePlus = 21;
    static constexpr int kBtnBuyYes = 24;
    static constexpr int kBtnBuyNo = 25;
    static constexpr int kBtnResultOk = 26;
    static constexpr int kBtnZukan = 27;
    static constexpr int kBtnShop = 28;
    static constexpr int kBtnOption = 29;
    static constexpr int kBtnTutorialClose = 36;
    static constexpr int kBtnPiglet = 42;
    static constexpr int kBtnPorvo = 46;
    static constexpr int kBtnBuyShop = 50; // on the buy result when the points are too few
    // Depths.
    static constexpr int kZScrollView = 2;
    static constexpr int kZTitleBar = 6;
    static constexpr int kZBottomBar = 9;
    static constexpr int kZPopup = 11;
    static constexpr int kZTimeError = 12;
    static constexpr int kZLine = 6;
    static constexpr int kZStageBatch = 6;
    static constexpr int kZFlag = 7;
    static constexpr int kZMarker = 8;

    // The marker walks at 50 raw points a second, but never longer than this.
    static constexpr float kMarkerWalkLimit = 2.0f;

    // A new engine scene holding one new layer of this class.
    static engine::RefPtr<engine::Scene> scene();
    // A new map scene, initialised; no map content yet.
    static engine::RefPtr<StoryMapScene> create();
    bool init() override;

    // Builds the whole map of a world; called once, right after create.
    void createMap(int world);
    // After a stage or a story: notices and tutorials first, then the marker walks to stage no when it is new.
    void showNewStage(int no);
    // Shows the pending special-item notices on arrival, one area after another.
    void checkSPItem();

    // ---- the bars, the touches and the walk (StoryMapSceneBars.cpp, StoryMapSceneWalk.cpp)
    // The bottom bar: lives, recovery timer, points and the collection book, shop and options buttons.
    engine::RefPtr<engine::Layer> createBottomMenuLayer();
    // The handler of every button of the map and of its popups, told apart by tag.
    void menuBtnCB(engine::Ref* sender);
    // The marker has arrived on stage: open its popup.
    void ojisanMoveAfter(engine::Node* node, int stage);
    // Nothing cleared yet: leave for the story of the first stage.
    void startFirstStage(float dt);
    // Without a life, offers the refill instead of a start and answers true; a stage costs a life however reached.
    bool offerRefillWithoutLife();
    // Flips the porvo button every fifth second.
    void porvoTimer(float dt);
    void porvoFrontRotateAfter(engine::Node* node);
    void porvoBackRotateAfter(engine::Node* node);
    void porvoBackToFrontRotateAfter(engine::Node* node);
    void porvoRotateAfter(engine::Node* node);
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // ---- popups (StoryMapScenePopups.cpp)
    // Opens the stage popup of global stage no.
    void showStagePopup(int no);
    // Opens the buy confirmation for an item.
    void showBuyPopup(int item);
    // Pays for an item and opens the result popup.
    void showBuyItemResult(int item);
    // Removes the open popup (tag 5) with its children.
    void removePopup(engine::Node* node);
    void removePopupAndBuyPopup(engine::Node* node);
    void removePopupAndBuyResultPopup(engine::Node* node);
    // Removes the popup; with reopen, the stage popup of "stage_no" comes back when that is set.
    void removeBuyPopup(engine::Node* node, bool reopen);
    void removeStagePopupAndShowRankingPopup(engine::Node* node);
    void removeRankingPopupAndStagePopup(engine::Node* node);

    // ---- timers, checks and notices (StoryMapSceneNotices.cpp)
    // Once a second: credits recovered lives once the clock has been accepted.
    void countdown(float dt);
    // Asks the game server for its time; the countdown waits for a good answer.
    void checkServerTime();
    void checkServerTimeCB(engine::HttpClient* client, engine::HttpResponse* response);
    // Kind 1: no time from the server; kind 2: the device clock is wrong. At most once per map.
    void showTimeError(int kind);
    // The notice of an area's special item; closing it goes on with showNewStage, or checkSPItem for forRecover.
    void showSPItemMessage(int world, int area, bool forRecover);
    void showClearItemPopupGone();
    void showClearItemPopupGoneForRecover();
    void removeSpItemPopup(engine::Node* node);
    void removeSpItemPopupForRecover(engine::Node* node);
    // Tutorial 1 (prizes of stages) or 2 (the endless mode is open); stored as shown.
    void showTutorial(int n);

    // ---- what tests and scripts look at
    int getWorld() const { return m_world; }
    int getNewStage() const { return m_newStage; }
    int getBuyItem() const { return m_buyItem; }
    bool isMarkerMoving() const { return m_markerMoving; }
    bool isTimeCheckPending() const { return m_timeCheckPending; }
    bool isTimeErrorShown() const { return m_timeErrorShown; }
    // Is a time error waiting for the open popup to close?
    bool isTimeErrorWaiting() const { return m_pendingTimeError != 0; }
    float getScaleFactor() const { return m_scale; }
    engine::ScrollView* getScrollView() const { return m_scrollView; }
    engine::LayerColor* getMapLayer() const { return m_mapLayer.get(); }
    // The node of a global stage number, or null when it is not shown.
    engine::Node* getStageNode(int no) const;
    std::string getTitle() const;

private:
    // The bottom bar's parts: each answers its right edge (the row: its width) for the next to stand beside.
    float addLifeBar(engine::Layer* layer, float height);
    float addPointBar(engine::Layer* layer, float height);
    float addMenuRow(engine::Layer* layer, float height, float rowLeft);
    // ---- building (StoryMapScene.cpp)
    void addMapTiles(int world);
    void addScrollView();
    void addTitleBar();
    void addStageNodes(int lastShown);
    void addPath(int clear);
    void placeMarker(int clear);
    void scrollToStage(int no);
    // At zoom 1, puts a node (200, 300) raw points from the view's corner.
    void centreOn(engine::Node* node);
    // Zooms to 1.5 about the view's centre, the map still covering the whole view.
    void zoomInOnView();
    // Zooms about the middle of a walk between two stages, at most to 1.5 and only so far as both stay in sight,
    // the map still covering the view.
    void zoomInOnWalk(const engine::Point& from, const engine::Point& to, const engine::Size& node);
    // Sets the offset, moved just enough for the map to cover the whole view.
    void keepMapCoveringView(const engine::Point& offset);
    void drawPathSegment(int from, int to);
    void setTitleForStage(int no);
    // A stage record that names a real stage (the catalogue answers a blank record for a missing one), or null.
    static engine::RefPtr<StageInfo> stageRecord(int no);

    // ---- bars (StoryMapSceneBars.cpp)
    void addPorvoButton();
    // Puts up the touch blocker, stops the music when asked, and answers whether the scene may be left.
    bool prepareLeaving(bool stopMusic);
    void playClick() const;

    // ---- walk (StoryMapSceneWalk.cpp)
    // The stage under a touch, or 0.
    int stageAt(engine::Touch* touch) const;

    // ---- popups (StoryMapScenePopups.cpp)
    // A new modal layer with its frame at tag 5 / 6, added to the scene above the screen; answers the frame.
    engine::Sprite* openPopup(const std::string& frameName, int tag = kTagPopup, int z = kZPopup);
    // The first accepted press of a popup button: its menus and its touch callback stop acting.
    void lockPopup(engine::Node* popup);
    // Slides the popup (tag 5) out, then runs after.
    void closePopup(std::function<void()> after);
    void startStage();
    void showRankingFromPopup();
    void closeStagePopup();
    void answerBuyPopup(bool yes);
    void closeResultPopup();
    void offerLifeRefill();
    void refillLives();
    // Pays for the item (all lives for the life item); a bought one shows on the bars.
    Wallet::Purchase buyItem(int item, int price);
    void goToShopFromBuyResult();
    void updatePointCount();

    // ---- notices (StoryMapSceneNotices.cpp)
    void setTimerText(const std::string& text);
    void setLifeCountText(int life);
    void removeLifePlus();
    void onSpItemTouched(engine::Node* layer);
    void onSpItemTouchedForRecover(engine::Node* layer);
    void closeTutorial();

    float m_scale = 1;
    engine::RefPtr<engine::LayerColor> m_mapLayer;
    engine::ScrollView* m_scrollView = nullptr;
    engine::Label* m_titleLabel = nullptr;
    int m_world = 0;
    int m_newStage = 0;
    int m_buyItem = 0;
    bool m_timeCheckPending = true;
    bool m_timeErrorShown = false;
    int m_pendingTimeError = 0;  // the kind of a time error waiting for the open popup to close
    int m_pendingStagePopup = 0; // the stage whose popup waits for the time error to close
    bool m_markerMoving = false;
    float m_porvoCounter = 0;
};
