// Settings: nickname change, user ID shown and copied, sound on and off.
#pragma once

#include <string>

#include "engine/EditBox.h"
#include "engine/Layer.h"
#include "engine/Ref.h"

namespace engine {
class HttpClient;
class HttpResponse;
class Label;
class Node;
class Scene;
class Sprite;
} // namespace engine
class PopupLayout;

class SettingScene : public engine::Layer, public engine::EditBoxDelegate {
public:
    // Tags of the scene's nodes and buttons.
    enum Tag {
        kTagBackground = 1,
        kTagPanel = 4,
        kTagReturn = 5,
        kTagEditBox = 6,
        kTagMessage = 7,
        kTagChange = 8,
        kTagSpeaker = 9,
        kTagSoundMenu = 10,
        kTagSoundOn = 11,
        kTagSoundOff = 12,
        kTagUserId = 13,
        kTagLanguageMenu = 14,
        kTagLanguageZh = 15,
        kTagLanguageEn = 16,
    };
    // The grey of the button of the current sound state and of the chosen language.
    static constexpr unsigned char kCurrentGrey = 120;

    // A new engine scene holding one new layer of this class.
    static engine::RefPtr<engine::Scene> scene();
    // A new layer, set up.
    static engine::RefPtr<SettingScene> create();
    bool init() override;

    // Every button of the scene, told apart by tag.
    void menuBtnCB(engine::Ref* sender);
    // Checks the entered nickname and, when it passes, asks the server to change it.
    void nickNameInput();
    // Sends the nickname change.
    void registUserName(const std::string& name);
    // Reads the server's answer to the change.
    void registUserNameCB(engine::HttpClient* client, engine::HttpResponse* response);
    void removeModal(engine::Node* node);

    // Greys the button of the language the next start will show.
    void showLanguageChoice();
    // Stores the language of the next start.
    void chooseLanguage(const std::string& language);

    // A touch that begins and ends on the ID label copies the ID.
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // The nickname waiting for the server's answer; empty when no change is in flight.
    const std::string& getPendingName() const { return m_pendingName; }

private:
    // The panel's rows, top to bottom.
    void addNicknameRows(const PopupLayout& layout);
    void addIdRows(const PopupLayout& layout);
    void addSoundRow(const PopupLayout& layout);
    void addLanguageRow(const PopupLayout& layout);
    void showSoundState(bool on);
    bool touchesUserId(engine::Touch* touch) const;
    void setMessage(const std::string& text);

    float m_scale = 1;
    engine::Sprite* m_background = nullptr;
    std::string m_pendingName;
    bool m_leaving = false;
};
