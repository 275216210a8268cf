// The engine's demo: shapes moving with eased actions, a button that opens a popup which swallows touches,
// and a close button on the popup. Shows the pieces working together before the game has scenes.
#pragma once

#include "engine/Layer.h"

namespace engine {

class Menu;
class Scene;

class DemoScene : public Layer {
public:
    static constexpr int kPopupTag = 18;

    // A scene holding the demo layer.
    static RefPtr<Scene> scene();
    static RefPtr<DemoScene> create();
    bool init() override;

    // Where the demo's open button and the popup's close button sit, in design points.
    Point openButtonPosition() const;
    Point closeButtonPosition() const;
    // What happened so far.
    int getOpenCount() const { return opens_; }
    int getCloseCount() const { return closes_; }
    int getBackgroundTouches() const { return backgroundTouches_; }
    bool isPopupShown() const { return getChildByTag(kPopupTag) != nullptr; }

    bool onTouchBegan(Touch* touch) override;
    void menuBtnCB(Ref* sender);

private:
    void addMovers();
    void addOpenButton();
    void openPopup();
    void popupShowAfter(Node* popup);
    void popupGoneAfter(Node* popup);
    void reportTimer(float dt);

    int opens_ = 0;
    int closes_ = 0;
    int backgroundTouches_ = 0;
    int seconds_ = 0;
};

} // namespace engine
