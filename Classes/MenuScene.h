// The title menu: story, endless mode with 4, 5 or 6 kinds, and the world-open notice.
#pragma once

#include <string>

#include "engine/Layer.h"
#include "engine/Ref.h"

namespace engine {
class Node;
class Scene;
class Sprite;
} // namespace engine

class MenuScene : public engine::Layer {
public:
    // The page shown in the menu layer.
    enum kMenuType { kMenuMode = 0, kMenuEndless = 1 };

    // Nodes on the background.
    static constexpr int kTagBackground = 1;
    static constexpr int kTagNarratorBox = 7;
    static constexpr int kTagNarratorLabel = 8; // in the narrator box
    static constexpr int kTagPage = 9;
    static constexpr int kTagNotice = 12;
    static constexpr int kTagBlocker = 13;
    static constexpr int kTagButtons = 14; // the page's menu
    static constexpr int kTagQuit = 15;    // the question to quit, on the scene over everything
    // Buttons.
    static constexpr int kTagStory = 3;
    static constexpr int kTagEndless = 4;
    static constexpr int kTagReturn = 10;
    static constexpr int kTagEndless4 = 17;
    static constexpr int kTagEndless5 = 18;
    static constexpr int kTagEndless6 = 19;
    static constexpr int kTagNoticeOk = 21;
    static constexpr int kTagQuitYes = 22;
    static constexpr int kTagQuitNo = 23;

    // A new engine scene holding one new layer of this class.
    static engine::RefPtr<engine::Scene> scene();
    // A new layer, set up: the mode page slides in.
    static engine::RefPtr<MenuScene> create();
    bool init() override;
    // Builds one page.
    engine::RefPtr<engine::Layer> createMenuLayer(kMenuType type);
    // A page has slid in: the narrator explains it, and the world-open notice shows when due.
    void showMenuAfter(engine::Node* page, bool endless);
    // The notice that the world map has opened.
    void showKobboMessage(int type);
    // Every button, told apart by tag.
    void menuBtnCB(engine::Ref* sender);
    // Escape: the endless page's return button, or on the mode page the question whether to quit.
    void keyBackClicked() override;
    // An endless game has popped back to the menu: the menu takes touches again and its music restarts.
    void resumeScene();
    void onEnter() override;

private:
    // A new page comes in from beside the screen and slides to the middle.
    void slidePageIn(kMenuType type, bool fromLeft);
    void setNarratorText(const std::string& text);
    // The touch-swallowing layer over the whole menu while it leaves.
    void blockTouches();
    void startStory();
    void startEndless(int kinds);
    // Asks whether to quit the game (Yes ends it, No slides the question away).
    void showQuitQuestion();
    void answerQuitQuestion(engine::Node* button, bool quit);
    float pageY() const;

    engine::Sprite* m_background = nullptr;
    float m_scale = 1;
    bool m_noticeClosing = false;
    static constexpr int kQuitDepth = 20;
};
