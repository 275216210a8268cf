// The first scene: data migration, sheets, registration or gifts, then the opening movie.
#pragma once

#include <set>
#include <string>

#include "engine/EditBox.h"
#include "engine/Layer.h"
#include "engine/Ref.h"

namespace engine {
class HttpClient;
class HttpResponse;
class Scene;
} // namespace engine

class LoadingScene : public engine::Layer, public engine::EditBoxDelegate {
public:
    // Node tags of the scene.
    static constexpr int kTagBackground = 1;
    static constexpr int kTagNameModal = 3;
    static constexpr int kTagNameFrame = 4;
    static constexpr int kTagNameMessage = 5;
    static constexpr int kTagOk = 6;
    static constexpr int kTagEditBox = 7;
    static constexpr int kTagLoadingLabel = 8;
    static constexpr int kTagOwabiModal = 9;
    static constexpr int kTagGoOn = 10;
    static constexpr int kTagNameMenu = 11;
    static constexpr int kTagLoadingPopup = 12;

    // Stored numbers of the gifts already paid, one key per kind, so a gift comes back only as an acknowledgement.
    static constexpr const char* kCreditedOwnKey = "owabi_credited";
    static constexpr const char* kCreditedAllKey = "all_owabi_credited";

    // A new engine scene holding one new layer of this class.
    static engine::RefPtr<engine::Scene> scene();
    // A new layer, set up.
    static engine::RefPtr<LoadingScene> create();
    // Loads the five sheets the scenes after this one draw from (also for a stage started directly).
    static void loadSheets();
    // Stores the user number the server issued; the registration counts only when this answers true.
    static bool storeUserNumber(int uno);
    // The stored user number, 0 before a registration took.
    static int storedUno();
    // Pays a gift and remembers its number under key in one change; false when it could not be stored.
    static bool creditGift(const char* key, int number, int points);
    // Background, loading popup, the registration or the gift check, and the timers of the load and the hand-over.
    bool init() override;

    // Installs the game database on the first start and loads the shared sheets.
    void loadData(float dt);
    // Hands over to the opening movie once the data is loaded and neither registration nor gifts are under way.
    void startGame(float dt);
    // The button handler: OK (tag 6) validates the nickname; go-on (tag 10) plays without registering.
    void menuBtnCB(engine::Ref* sender);

    // The nickname popup (tried again 0.3 s later while the data is still loading).
    void showInputUserName(float dt);
    // The nickname entry box, over the popup's middle and hidden until the popup has arrived.
    void addNameBox();
    // Shows the entry box once the popup has arrived.
    void showInputUserNameAfter(engine::Node* node);
    // Validates the entry; a good nickname is stored and registered.
    void nickNameInput();
    // Sends the nickname with the device identifier.
    void registUserName(const std::string& name);
    // Reads the registration reply: a user number closes the popup, anything else shows why and offers a retry.
    void registUserNameCB(engine::HttpClient* client, engine::HttpResponse* response);
    // Removes the nickname popup's modal layer.
    void removeModal(engine::Node* node);

    // ---- gifts (LoadingSceneGifts.cpp)
    // Asks for the player's own gifts.
    void checkOwabi();
    void checkOwabiCB(engine::HttpClient* client, engine::HttpResponse* response);
    // Asks for the gifts to all players.
    void checkAllOwabi();
    void checkAllOwabiCB(engine::HttpClient* client, engine::HttpResponse* response);
    // Shows one gift; a touch anywhere dismisses it.
    void showOwabiPopup(const char* title, const char* message);
    // Slides the gift popup away (once per popup).
    void owabiPopupGone(engine::Node* node);
    // The acknowledgement's reply: nothing waits for it.
    void sendOwabiCB(engine::HttpClient* client, engine::HttpResponse* response);

    // The entry box's notifications: nothing to do.
    void editBoxEditingDidBegin(engine::EditBox*) override { }
    void editBoxEditingDidEnd(engine::EditBox*) override { }
    // Typing answers the warning: it goes until the next OK.
    void editBoxTextChanged(engine::EditBox*, const std::string&) override { setNameMessage(""); }
    void editBoxReturn(engine::EditBox*) override { }

    bool isLoaded() const { return m_loaded; }
    bool isRegistering() const { return m_registering; }
    bool isOwabiBusy() const { return m_owabiBusy; }

private:
    // A gift reply of either kind: pay it once, show it, acknowledge it; or end the chain.
    void takeOwabi(bool toAll, engine::HttpResponse* response);
    void sendOwabiAck(bool toAll, int number);
    void setNameMessage(const std::string& text);
    void showGoOn();

    float m_scale = 1;
    engine::Node* m_background = nullptr;
    bool m_loaded = false;
    bool m_registering = false;
    bool m_owabiBusy = false;
    bool m_nameRequestInFlight = false;
    bool m_handedOver = false;
    // Gift numbers met in this chain, by kind: one coming back means its acknowledgement did not take.
    std::set<int> m_seenOwn;
    std::set<int> m_seenAll;
};
