// The story scene: one script of dialogue lines with characters, bubbles and skip buttons.
#pragma once

#include <deque>

#include "engine/Layer.h"
#include "engine/Ref.h"

namespace engine {
class Label;
class Node;
class Scene;
class Sprite;
} // namespace engine
class StoryInfo;

class StoryScene : public engine::Layer {
public:
    // Nodes on the background.
    static constexpr int kTagBackground = 1;
    static constexpr int kTagMessageBox = 2;
    static constexpr int kTagSkipMenu = 9;
    static constexpr int kTagEndBlocker = 10;
    static constexpr int kTagCharacter = 100; // + the line's character tag
    // Inside the message box.
    static constexpr int kTagMessageLabel = 4;
    static constexpr int kTagArrowMenu = 5;
    // Buttons.
    static constexpr int kTagArrowButton = 3;
    static constexpr int kTagSkipButton = 6;
    // Tint of a character who is not speaking.
    static constexpr unsigned char kDimmed = 102;

    // A new engine scene holding one new layer of this class.
    static engine::RefPtr<engine::Scene> scene();
    // A new layer, set up, with no script yet.
    static engine::RefPtr<StoryScene> create();
    bool init() override;
    // Builds the scene for the script and shows its first line.
    void startStory(int world, int area, int stage, bool isStart);
    // Plays the next line, or leaves the scene when none is left.
    void showNextStory();
    // The next arrow and skip.
    void menuBtnCB(engine::Ref* sender);
    // An entrance is over: the next line.
    void moveInAfter();
    // An exit is over: the next line.
    void moveOutAfter();
    // A bubble has shown for its time: it goes, and the script goes on when it was waiting for it.
    void fukidashiMove(engine::Node* bubble);

    // A touch that begins on the message box is taken; it moves the script on when it ends there.
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // Lines not played yet.
    size_t getRemainingLineCount() const { return m_lines.size(); }
    // Whether the script is waiting for a movement or a bubble (taps do nothing meanwhile).
    bool isWaitingForAction() const { return m_waitingForAction; }
    // Whether the scene has started leaving.
    bool isEnded() const { return m_ended; }

private:
    // Where a character rests for a line: right or left of the centre, shifted by the line's margins.
    float restingX(const StoryInfo& line, engine::Node* character) const;
    void addCharacters();
    void buildMessageBox();
    void buildSkipButton();
    // One line; answers whether the script goes on at once with the next one.
    bool playLine(const StoryInfo& line, engine::Sprite* character);
    bool playEntrance(const StoryInfo& line, engine::Sprite* character);
    bool playExit(const StoryInfo& line, engine::Sprite* character);
    bool playSpeech(const StoryInfo& line, engine::Sprite* character);
    // Lights the speaker and dims everybody else on screen.
    void lightSpeaker(engine::Node* speaker);
    void setMessageShown(bool shown);
    void endStory();
    void playClick() const;

    engine::Sprite* m_background = nullptr;
    float m_scale = 1;
    std::deque<engine::RefPtr<StoryInfo>> m_lines;
    engine::RefPtr<StoryInfo> m_current;
    bool m_isStart = false;
    int m_world = 0;
    int m_area = 0;
    int m_stage = 0;
    bool m_waitingForAction = false;
    engine::Node* m_awaitedBubble = nullptr; // identity only; the character owns it
    bool m_ended = false;
};
