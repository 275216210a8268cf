// The first scene: data migration, sheets, registration (or the gifts, beside it), then the opening movie. Every
// wait on the server ends: a failed registration offers a retry and a way on to the game.
#include "Classes/LoadingScene.h"
#include "Classes/GameColors.h"

#include "Classes/AppPlatform.h"
#include "Classes/ModalLayer.h"
#include "Classes/MovieScene.h"
#include "Classes/NicknameRules.h"
#include "Classes/Popup.h"
#include "Classes/PopupLayout.h"
#include "Classes/Progress.h"
#include "Classes/SceneChange.h"
#include "Classes/ServerReply.h"
#include "Classes/ServerRequest.h"
#include "Classes/TimeChecker.h"
#include "Classes/Translation.h"
#include "Classes/Util.h"
#include "Classes/Widgets.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/HttpResponse.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/UserDefault.h"

namespace {

const engine::Color3B& kBrown = GameColors::kCaption;
// The loading box is the dark story panel: brown would vanish on it.
const engine::Color3B kOnDarkPanel(255, 255, 255);
const engine::Color3B& kRed = GameColors::kWarning;
const char* const kSheets[] = {"items.plist", "clear_items.plist", "sp_items.plist", "charas.plist", "pigfront.plist"};
engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

} // namespace

bool LoadingScene::storeUserNumber(int uno) { return Progress().setInt("uno", uno).commit(); }

int LoadingScene::storedUno() { return store()->getIntegerForKey("uno", 0); }

engine::RefPtr<engine::Scene> LoadingScene::scene() { return sceneWithLayer<LoadingScene>(); }

engine::RefPtr<LoadingScene> LoadingScene::create()
{
    engine::RefPtr<LoadingScene> layer(new LoadingScene());
    if (!layer->init())
        return nullptr;
    return layer;
}

bool LoadingScene::init()
{
    if (!engine::Layer::init())
        return false;
    Util::setShowStoryMap(false);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_scale = win.width / 640.0f;

    engine::RefPtr<engine::Sprite> background = engine::Sprite::create("bg_tokoton.png");
    if (!background)
        background = engine::Sprite::create();
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background, 0, kTagBackground);
    m_background = background.get();

    m_loaded = false;
    m_registering = false;
    // A nickname without a user number is a registration that never finished (the game was killed meanwhile).
    if (!store()->getStringForKey("name", "").empty() && storedUno() > 0) {
        checkOwabi();
    } else {
        m_registering = true;
        scheduleOnce(&LoadingScene::showInputUserName, 1.0f);
    }
    scheduleOnce(&LoadingScene::loadData, 0.03f);
    schedule(&LoadingScene::startGame, 1.0f);

    engine::RefPtr<engine::Sprite> popup = Widgets::picture("popupH.png");
    const engine::Size bg = m_background->getContentSize();
    popup->setPosition(bg.width / 2, bg.height / 2);
    m_background->addChild(popup, 1, kTagLoadingPopup);
    engine::RefPtr<engine::Label> loading = engine::Label::create(tr("读取中...."), "Helvetica-Bold", 40 * m_scale);
    loading->setColor(kOnDarkPanel);
    loading->setPosition(popup->getContentSize().width / 2, popup->getContentSize().height / 2);
    popup->addChild(loading, 1, kTagLoadingLabel);

    TimeChecker::create()->checkTime();
    return true;
}

void LoadingScene::loadSheets()
{
    for (const char* sheet : kSheets)
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

void LoadingScene::loadData(float)
{
    Util::initDbOnFirstStart();
    loadSheets();
    m_loaded = true;
    // Its work done, the panel goes too: left empty it would stand behind the nickname popup.
    if (engine::Node* popup = m_background->getChildByTag(kTagLoadingPopup))
        popup->setVisible(false);
}

void LoadingScene::startGame(float)
{
    if (!m_loaded || m_owabiBusy || m_registering || m_handedOver)
        return;
    m_handedOver = true;
    unschedule(&LoadingScene::startGame);
    engine::RefPtr<ModalLayer> blocker = ModalLayer::create();
    blocker->setPosition(Popup::centre());
    addChild(blocker, 200000);
    engine::AudioEngine::getInstance()->stopBackgroundMusic();
    if (MovieScene* movie = replaceSceneWith<MovieScene>(SceneTransition::Fade))
        movie->showMovie(1);
}

void LoadingScene::menuBtnCB(engine::Ref* sender)
{
    if (Util::isSound())
        engine::AudioEngine::getInstance()->playEffect("click.mp3");
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button)
        return;
    int tag = button->getTag();
    if (tag == kTagOk) {
        nickNameInput();
    } else if (tag == kTagGoOn && !m_nameRequestInFlight && m_registering) {
        // Played without a user number: the nickname stays empty, so the next start asks again.
        if (engine::Node* modal = getChildByTag(kTagNameModal)) {
            engine::Node* frame = modal->getChildByTag(kTagNameFrame);
            if (auto* menu = frame ? dynamic_cast<engine::Menu*>(frame->getChildByTag(kTagNameMenu)) : nullptr) {
                menu->setEnabled(false);
            }
            Popup::slideOut(modal);
        }
        if (engine::Node* box = getChildByTag(kTagEditBox))
            box->setVisible(false);
        m_registering = false;
    }
}

void LoadingScene::showInputUserName(float)
{
    if (!m_loaded) {
        scheduleOnce(&LoadingScene::showInputUserName, 0.3f);
        return;
    }
    m_registering = true;
    engine::RefPtr<ModalLayer> modal = ModalLayer::create();
    engine::Sprite* frame = Popup::addFrame(modal, "popupA.png");
    frame->setTag(kTagNameFrame);
    PopupLayout layout(frame, m_scale);
    layout.label(tr("登录昵称"), "Helvetica", 35, kBrown, engine::Point(layout.fromCentreX(), layout.fromTop(100)));
    layout.add(Widgets::label("", "arial", layout.points(35), kRed),
               engine::Point(layout.fromCentreX(), layout.fromBottom(150)), 1, kTagNameMessage);
    engine::RefPtr<engine::MenuItemSprite> ok =
        Popup::button("popup_button_ok.png", kTagOk, this, &LoadingScene::menuBtnCB);
    ok->getSelectedImage()->setColor(engine::Color3B(102, 102, 102));
    layout.buttons(modal, {ok.get()}, engine::Point(layout.fromCentreX(), layout.fromBottom(80)), Popup::kButtonGap)
        ->setTag(kTagNameMenu);
    addNameBox();

    addChild(modal, 3, kTagNameModal);
    Popup::Path path = Popup::within(this, layout.size().height);
    modal->setPosition(path.hidden);
    engine::RefPtr<LoadingScene> keep(this);
    ModalLayer* shown = modal.get();
    Popup::slideIn(modal, path, [keep, shown] { keep->showInputUserNameAfter(shown); });
}

void LoadingScene::addNameBox()
{
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float s = m_scale;
    engine::RefPtr<engine::EditBox> box = engine::EditBox::create(
        engine::Size(250 * s, 100 * s), engine::Scale9Sprite::createWithSpriteFrameName("nyuryoku.png"));
    box->setPosition(win.width / 2, win.height / 2 + 20 * s);
    box->setMaxLength(NicknameRules::kMaxInputLength);
    // The limit is told before OK, not only as its refusal.
    box->setPlaceHolder(tr("10个字以内"));
    box->setFont("arial", 40 * s);
    box->setFontColor(engine::Color3B(0, 0, 0));
    box->setTouchPriority(ModalLayer::kMenuTouchPriority);
    box->setReturnType(engine::EditBox::ReturnType::Done);
    box->setDelegate(this);
    box->setVisible(false);
    addChild(box, 100000, kTagEditBox);
}

void LoadingScene::showInputUserNameAfter(engine::Node*)
{
    if (engine::Node* box = getChildByTag(kTagEditBox))
        box->setVisible(m_registering);
}

void LoadingScene::nickNameInput()
{
    engine::Node* modal = getChildByTag(kTagNameModal);
    if (!modal) {
        engine::log("modal is nothing");
        return;
    }
    engine::Node* frame = modal->getChildByTag(kTagNameFrame);
    if (!frame) {
        engine::log("modal back is nothing");
        return;
    }
    auto* box = dynamic_cast<engine::EditBox*>(getChildByTag(kTagEditBox));
    if (!box) {
        engine::log("editBox is nothing");
        return;
    }
    // One registration at a time: presses while it is on its way are not a second request.
    if (m_nameRequestInFlight)
        return;
    std::string entered = box->getText();
    std::string problem = NicknameRules::check(entered);
    if (!problem.empty()) {
        setNameMessage(problem);
        return;
    }
    engine::log("ok name => %s", Util::trim(entered).c_str());
    setNameMessage("");
    // Nothing is asked of the server that could not be kept: a directory that takes no write would make a new
    // player on every start.
    if (!Progress().setString("name", entered).commit()) {
        setNameMessage(tr("发生了错误。"));
        return;
    }
    registUserName(entered);
}

void LoadingScene::registUserName(const std::string& name)
{
    m_nameRequestInFlight = true;
    std::string uuid = AppPlatform::getUUID().value_or("");
    engine::RefPtr<LoadingScene> keep(this);
    ServerRequest::send(ServerRequest::kCreateUser, ServerRequest::createUser(name, uuid), ServerRequest::kTagSendName,
                        this, [keep](engine::HttpClient* client, engine::HttpResponse* response) {
                            keep->registUserNameCB(client, response);
                        });
}

void LoadingScene::registUserNameCB(engine::HttpClient*, engine::HttpResponse* response)
{
    std::string body = ServerRequest::logResponse(response);
    m_nameRequestInFlight = false;
    engine::Node* modal = getChildByTag(kTagNameModal);
    engine::Node* frame = modal ? modal->getChildByTag(kTagNameFrame) : nullptr;
    if (!frame || !frame->getChildByTag(kTagNameMessage) || !m_registering)
        return;
    int uno = ServerRequest::succeeded(response) ? ServerReply::parseUserNumber(body) : 0;
    if (uno <= 0) {
        // The stored nickname is cleared again so the next start asks once more; the user number is left alone.
        Progress().setString("name", "").commit();
        setNameMessage(ServerRequest::succeeded(response) ? tr("发生了错误。") : tr("圈外"));
        showGoOn();
        return;
    }
    // The registration counts only once its user number is stored; until then the next start asks again.
    if (!storeUserNumber(uno)) {
        setNameMessage(tr("发生了错误。"));
        showGoOn();
        return;
    }
    if (auto* menu = dynamic_cast<engine::Menu*>(frame->getChildByTag(kTagNameMenu)))
        menu->setEnabled(false);
    Popup::slideOut(modal);
    if (engine::Node* box = getChildByTag(kTagEditBox))
        box->setVisible(false);
    m_registering = false;
}

void LoadingScene::removeModal(engine::Node*) { removeChildByTag(kTagNameModal); }

void LoadingScene::setNameMessage(const std::string& text)
{
    engine::Node* modal = getChildByTag(kTagNameModal);
    engine::Node* frame = modal ? modal->getChildByTag(kTagNameFrame) : nullptr;
    if (auto* label = frame ? dynamic_cast<engine::Label*>(frame->getChildByTag(kTagNameMessage)) : nullptr) {
        label->setString(text);
    }
}

// After a failure the popup offers both: OK tries again, start goes on to the game without a user number.
void LoadingScene::showGoOn()
{
    engine::Node* modal = getChildByTag(kTagNameModal);
    engine::Node* frame = modal ? modal->getChildByTag(kTagNameFrame) : nullptr;
    auto* menu = frame ? dynamic_cast<engine::Menu*>(frame->getChildByTag(kTagNameMenu)) : nullptr;
    if (!menu || menu->getChildByTag(kTagGoOn))
        return;
    engine::RefPtr<engine::MenuItemSprite> goOn =
        Popup::button("popup_button_start.png", kTagGoOn, this, &LoadingScene::menuBtnCB);
    menu->addChild(goOn);
    menu->alignItemsHorizontallyWithPadding(Popup::kButtonGap);
}
