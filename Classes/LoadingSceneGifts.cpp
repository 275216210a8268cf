// The loading scene's gifts: the player's own and everyone's, each paid once, shown, acknowledged, then the next
// asked for. A chain ends on the first failure or on a gift whose acknowledgement did not take.
#include "Classes/GameColors.h"
#include "Classes/LoadingScene.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "Classes/ModalLayer.h"
#include "Classes/Popup.h"
#include "Classes/PopupLayout.h"
#include "Classes/ServerReply.h"
#include "Classes/ServerRequest.h"
#include "Classes/Wallet.h"
#include "engine/HttpResponse.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"

namespace {

const engine::Color3B& kBrown = GameColors::kCaption;
// Most credited gift numbers remembered per kind; the server never sends an acknowledged gift again.
constexpr size_t kMaxCredited = 200;

engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

std::vector<int> creditedGifts(const char* key)
{
    std::vector<int> numbers;
    std::stringstream list(store()->getStringForKey(key, ""));
    for (std::string item; std::getline(list, item, ',');) {
        int number = std::atoi(item.c_str());
        if (number > 0)
            numbers.push_back(number);
    }
    return numbers;
}

bool isCredited(const char* key, int number)
{
    std::vector<int> numbers = creditedGifts(key);
    return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

// The height of a popup's frame (the layer's first child).
float frameHeight(engine::Node* modal)
{
    return modal->getChildren().empty() ? 0 : modal->getChildren().front()->getContentSize().height;
}

// A gift's text wrapped inside the frame's margins, `gap` points under the previous text (or the frame's top).
engine::Label* addOwabiText(const PopupLayout& layout, const char* text, engine::TextAlignment align,
                            engine::VerticalTextAlignment valign, engine::Label* previous, float gap)
{
    const float wrap = layout.size().width - layout.points(100);
    engine::RefPtr<engine::Label> label =
        engine::Label::create(text, "Helvetica-Bold", layout.points(25), engine::Size(wrap, 0), align, valign);
    label->setColor(kBrown);
    const float height = label->getContentSize().height;
    const float y = previous ? layout.below(previous, height, gap) : layout.belowTop(height, gap);
    return layout.add(label, engine::Point(layout.fromCentreX(), y));
}

} // namespace

// Pays a gift: the new balance and the gift's number reach the store in one change, before anything is sent.
bool LoadingScene::creditGift(const char* key, int number, int points)
{
    std::vector<int> numbers = creditedGifts(key);
    numbers.push_back(number);
    if (numbers.size() > kMaxCredited)
        numbers.erase(numbers.begin(), numbers.end() - kMaxCredited);
    std::string list;
    for (int n : numbers)
        list += (list.empty() ? "" : ",") + std::to_string(n);
    return Wallet::creditGift(key, list, points);
}

void LoadingScene::checkOwabi()
{
    m_owabiBusy = true;
    if (storedUno() <= 0) {
        m_owabiBusy = false;
        return;
    }
    engine::RefPtr<LoadingScene> keep(this);
    ServerRequest::send(
        ServerRequest::kGetOwabi, ServerRequest::owabi(storedUno()), ServerRequest::kTagGetOwabi, this,
        [keep](engine::HttpClient* client, engine::HttpResponse* response) { keep->checkOwabiCB(client, response); });
}

void LoadingScene::checkOwabiCB(engine::HttpClient*, engine::HttpResponse* response) { takeOwabi(false, response); }

void LoadingScene::checkAllOwabi()
{
    if (storedUno() <= 0) {
        m_owabiBusy = false;
        return;
    }
    engine::RefPtr<LoadingScene> keep(this);
    ServerRequest::send(ServerRequest::kGetAllOwabi, ServerRequest::owabi(storedUno()), ServerRequest::kTagGetAllOwabi,
                        this, [keep](engine::HttpClient* client, engine::HttpResponse* response) {
                            keep->checkAllOwabiCB(client, response);
                        });
}

void LoadingScene::checkAllOwabiCB(engine::HttpClient*, engine::HttpResponse* response) { takeOwabi(true, response); }

void LoadingScene::takeOwabi(bool toAll, engine::HttpResponse* response)
{
    std::string body = ServerRequest::logResponse(response);
    if (!ServerRequest::succeeded(response)) {
        m_owabiBusy = false;
        return;
    }
    if (ServerReply::isMaintenance(body)) {
        engine::log("now maintenance");
        m_owabiBusy = false;
        return;
    }
    std::optional<ServerReply::Gift> gift = ServerReply::parseGift(body);
    if (!gift) {
        engine::log("no owabi");
        if (toAll) {
            m_owabiBusy = false;
        } else {
            checkAllOwabi();
        }
        return;
    }
    // A gift without a number can be neither acknowledged nor remembered: it would come back for ever.
    if (gift->number <= 0) {
        engine::log("owabi without a number");
        m_owabiBusy = false;
        return;
    }
    std::set<int>& seen = toAll ? m_seenAll : m_seenOwn;
    if (!seen.insert(gift->number).second) {
        // Back again in the same chain: its acknowledgement did not take. Try once more and go on to the game.
        sendOwabiAck(toAll, gift->number);
        m_owabiBusy = false;
        return;
    }
    const char* key = toAll ? kCreditedAllKey : kCreditedOwnKey;
    if (isCredited(key, gift->number)) {
        // Paid at an earlier start whose acknowledgement was lost: acknowledged again, never paid twice.
        engine::log("owabi %d already credited", gift->number);
        sendOwabiAck(toAll, gift->number);
        checkOwabi();
        return;
    }
    if (!creditGift(key, gift->number, gift->points)) {
        // Not acknowledged either: the server keeps the gift for a start that can store it.
        m_owabiBusy = false;
        return;
    }
    showOwabiPopup(gift->title.c_str(), gift->message.c_str());
    sendOwabiAck(toAll, gift->number);
}

void LoadingScene::sendOwabiAck(bool toAll, int number)
{
    engine::RefPtr<LoadingScene> keep(this);
    ServerRequest::send(
        toAll ? ServerRequest::kRetAllOwabi : ServerRequest::kRetOwabi, ServerRequest::retOwabi(storedUno(), number),
        ServerRequest::kTagRetOwabi, this,
        [keep](engine::HttpClient* client, engine::HttpResponse* response) { keep->sendOwabiCB(client, response); });
}

void LoadingScene::sendOwabiCB(engine::HttpClient*, engine::HttpResponse* response)
{
    ServerRequest::logResponse(response);
}

void LoadingScene::showOwabiPopup(const char* title, const char* message)
{
    engine::RefPtr<ModalLayer> modal = ModalLayer::create();
    PopupLayout layout(Popup::addFrame(modal, "popupD.png"), m_scale);
    engine::Label* titleLabel =
        addOwabiText(layout, title, engine::TextAlignment::Center, engine::VerticalTextAlignment::Top, nullptr, 50);
    addOwabiText(layout, message, engine::TextAlignment::Left, engine::VerticalTextAlignment::Center, titleLabel, 30);
    Popup::addTapHint(layout.frame(), m_scale);

    modal->setTouchCB(this, &LoadingScene::owabiPopupGone);
    Popup::Path path = Popup::within(m_background, layout.size().height);
    modal->setPosition(path.hidden);
    m_background->addChild(modal, 3, kTagOwabiModal);
    Popup::slideIn(modal, path);
}

void LoadingScene::owabiPopupGone(engine::Node* node)
{
    auto* modal = dynamic_cast<ModalLayer*>(node);
    if (!modal)
        return;
    modal->setTouchCB(nullptr, nullptr); // one dismissal per popup
    engine::RefPtr<LoadingScene> keep(this);
    // A tap while it still arrives sends it back at once.
    modal->stopAllActions();
    Popup::slideOut(modal, Popup::within(m_background, frameHeight(modal)), [keep] { keep->checkOwabi(); });
}
