// Settings: nickname change, user ID shown and copied, sound on and off.
#include "Classes/SettingScene.h"
#include "Classes/GameColors.h"
#include "Classes/PopupLayout.h"

#include "Classes/AppPlatform.h"
#include "Classes/ExtrasUi.h"
#include "Classes/NicknameRules.h"
#include "Classes/OptionMenuScene.h"
#include "Classes/Progress.h"
#include "Classes/SceneChange.h"
#include "Classes/ServerReply.h"
#include "Classes/ServerRequest.h"
#include "Classes/SoundSwitch.h"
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
#include "engine/Touch.h"
#include "engine/UserDefault.h"

namespace {

// The blocker put over the scene on leaving stands at depth 100, below the edit box at 100000, so
// it cannot cover the box. That is why menuBtnCB hides the box itself when the scene is left.
const int kBlockerDepth = 100;
const int kEditBoxDepth = 100000;

engine::Color3B brown() { return GameColors::kCaption; }

engine::RefPtr<engine::Label> caption(const std::string& text, const char* font, float size)
{
    engine::RefPtr<engine::Label> label = engine::Label::create(text, font, size);
    label->setColor(brown());
    return label;
}

} // namespace

engine::RefPtr<engine::Scene> SettingScene::scene() { return sceneWithLayer<SettingScene>(); }

engine::RefPtr<SettingScene> SettingScene::create() { return createLayer<SettingScene>(); }

bool SettingScene::init()
{
    if (!engine::Layer::init()) {
        return false;
    }
    Util::setShowStoryMap(false);
    setTouchEnabled(true);
    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    // Font sizes and gaps below are multiplied by this. A window 704 wide gives 1, one 640 wide
    // about 0.91, so a 40 point caption comes out near 36 there.
    m_scale = win.width / 640 / 1.1f;
    const float s = m_scale;

    engine::RefPtr<engine::Sprite> background = ExtrasUi::backgroundFile("menu_background.png");
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background.get(), 0, kTagBackground);
    m_background = background.get();
    engine::Node* bar = ExtrasUi::addTitleBar(this, 3, tr("设定"), 48 * s, 20 * s, kTagReturn, this,
                                              static_cast<engine::SEL_MenuHandler>(&SettingScene::menuBtnCB));

    engine::RefPtr<engine::Sprite> panel = Widgets::picture("popupD.png");
    // The panel fills the room the title bar leaves; its rows stand at fixed shares of its height.
    panel->setPosition(win.width / 2, (win.height - bar->getContentSize().height) / 2);
    // The panel must be a child under its tag before the rows are built: addSoundRow and
    // addLanguageRow end by looking it up through kTagPanel and use the result without a null
    // test.
    addChild(panel.get(), 1, kTagPanel);
    // From the top: nickname heading, entry box, change button, message, ID, separator, sound, language.
    PopupLayout layout(panel, m_scale);
    addNicknameRows(layout);
    addIdRows(layout);
    addSoundRow(layout);
    addLanguageRow(layout);
    return true;
}

// The nickname heading with its length note, the entry box and the change button.
void SettingScene::addNicknameRows(const PopupLayout& layout)
{
    const float s = m_scale;
    engine::RefPtr<engine::Label> heading = caption(tr("昵称"), "Helvetica-Bold", 40 * s);
    engine::RefPtr<engine::Label> note = caption(tr("(※10文字以内)"), "Helvetica", 30 * s);
    // With the anchor at the middle of the left edge, a label's position names its left end and
    // centre line, so texts of 40 and 30 points can share one line.
    heading->setAnchorPoint(engine::Point(0, 0.5f));
    note->setAnchorPoint(engine::Point(0, 0.5f));
    layout.mixedRow({heading.get(), note.get()}, 10, layout.atHeight(0.92f));

    engine::RefPtr<engine::Scale9Sprite> field = engine::Scale9Sprite::createWithSpriteFrameName("nyuryoku.png");
    engine::RefPtr<engine::EditBox> box = engine::EditBox::create(engine::Size(400 * s, 100 * s), field.get());
    // The box merely caps the typing. Whether a name is accepted is decided by
    // NicknameRules::check when the change button is pressed.
    box->setMaxLength(NicknameRules::kMaxInputLength);
    box->setPlaceHolder(tr("输入到这里"));
    box->setFont("arial", 40 * s);
    box->setFontColor(engine::Color3B(0, 0, 0));
    box->setReturnType(engine::EditBox::ReturnType::Done);
    // The box opens with the nickname stored under "name", the key registUserNameCB writes once
    // the server has accepted a new one.
    box->setText(engine::UserDefault::getInstance()->getStringForKey("name"));
    box->setDelegate(this);
    // The box lives on the scene, over the panel, so it draws above everything.
    box->setPosition(layout.frame()->convertToWorldSpace(layout.at(0.80f)));
    // The position was taken from panel space to world space because the box is a child of the
    // layer, not of the panel. It fits the 0.80 row as long as the layer itself stands unmoved at
    // the origin.
    addChild(box.get(), kEditBoxDepth, kTagEditBox);

    auto handler = static_cast<engine::SEL_MenuHandler>(&SettingScene::menuBtnCB);
    layout.add(engine::Menu::create(ExtrasUi::button("popup_button_change.png", kTagChange, this, handler, "_").get()),
               layout.at(0.67f));
}

// The message line, the user ID and how to copy it, and the separator under them.
void SettingScene::addIdRows(const PopupLayout& layout)
{
    const float s = m_scale;
    // The line starts as a single blank, which is also the text handed to setMessage to clear it.
    // The tag is how setMessage finds the label again.
    engine::RefPtr<engine::Label> message = engine::Label::create(" ", "arial", 30 * s);
    message->setColor(engine::Color3B(255, 0, 0));
    layout.add(message, layout.at(0.585f), 1, kTagMessage);
    // The tag makes this label the touch area for copying: touchesUserId tests its bounding box,
    // so the hint line below does not react. The ID shown is getUserID, the same one that is
    // copied, while the nickname change sends getUserID2.
    layout.add(caption("ID: " + Util::getUserID(), "Helvetica-Bold", 40 * s), layout.at(0.50f), 1, kTagUserId);
    layout.add(caption(tr("(点击可以复制ID)"), "Helvetica", 20 * s), layout.at(0.445f));
    layout.add(Widgets::picture("line2.png"), layout.at(0.40f));
}

// Sound: the speaker and its heading on the left, the on and off buttons stacked on the right.
void SettingScene::addSoundRow(const PopupLayout& layout)
{
    const float y = layout.atHeight(0.27f);
    layout.add(Widgets::picture(Util::isSound() ? "speaker_on_btn.png" : "speaker_off_btn.png"),
               engine::Point(layout.atWidth(0.2f), y), 1, kTagSpeaker);
    layout.add(caption(tr("声音"), "Helvetica-Bold", 35 * m_scale), engine::Point(layout.atWidth(0.4f), y));
    auto handler = static_cast<engine::SEL_MenuHandler>(&SettingScene::menuBtnCB);
    engine::RefPtr<engine::MenuItemSprite> on =
        ExtrasUi::button("popup_button_on.png", kTagSoundOn, this, handler, "_");
    engine::RefPtr<engine::MenuItemSprite> off =
        ExtrasUi::button("popup_button_off.png", kTagSoundOff, this, handler, "_");
    engine::RefPtr<engine::Menu> sound = engine::Menu::create(on.get(), off.get());
    sound->alignItemsVerticallyWithPadding(7);
    layout.add(sound, engine::Point(layout.atWidth(0.72f), y), 1, kTagSoundMenu);
    // This comes after the menu is on the panel, because showSoundState fetches the speaker and
    // both buttons by tag.
    showSoundState(Util::isSound());
}

// Language: its heading on the left, the two languages side by side, each named in itself.
void SettingScene::addLanguageRow(const PopupLayout& layout)
{
    const float y = layout.atHeight(0.085f);
    layout.add(caption(tr("语言"), "Helvetica-Bold", 35 * m_scale), engine::Point(layout.atWidth(0.2f), y));
    auto handler = static_cast<engine::SEL_MenuHandler>(&SettingScene::menuBtnCB);
    engine::RefPtr<engine::MenuItemSprite> zh =
        ExtrasUi::button("popup_button_lang_zh.png", kTagLanguageZh, this, handler, "_");
    engine::RefPtr<engine::MenuItemSprite> en =
        ExtrasUi::button("popup_button_lang_en.png", kTagLanguageEn, this, handler, "_");
    zh->setScale(0.8f);
    en->setScale(0.8f);
    engine::RefPtr<engine::Menu> languages = engine::Menu::create(zh.get(), en.get());
    languages->alignItemsHorizontallyWithPadding(10 * m_scale);
    layout.add(languages, engine::Point(layout.atWidth(0.64f), y), 1, kTagLanguageMenu);
    // The menu has to be in place first, since showLanguageChoice looks its buttons up by tag
    // without testing for null.
    showLanguageChoice();
}

// Marks the stored choice, not the language in use. If the game runs in "zh" and "en" was stored,
// "en" is the grey one.
void SettingScene::showLanguageChoice()
{
    std::string chosen = Translation::storedLanguage();
    // With no usable stored choice, the running language counts as the chosen one, so a button is
    // still marked for "zh" or "en".
    if (!Translation::isKnown(chosen))
        chosen = Translation::language();
    engine::Node* menu = getChildByTag(kTagPanel)->getChildByTag(kTagLanguageMenu);
    const engine::Color3B grey(kCurrentGrey, kCurrentGrey, kCurrentGrey);
    const engine::Color3B white(255, 255, 255);
    menu->getChildByTag(kTagLanguageZh)->setColor(chosen == "zh" ? grey : white);
    menu->getChildByTag(kTagLanguageEn)->setColor(chosen == "en" ? grey : white);
}

void SettingScene::chooseLanguage(const std::string& language)
{
    // The choice is stored before the buttons are repainted, because showLanguageChoice reads it
    // back from the store. Picking the running language again clears the notice, as the next start
    // then brings no change.
    Translation::setStoredLanguage(language);
    showLanguageChoice();
    // The pictures and texts of a start are loaded once, so the choice shows from the next start.
    setMessage(language == Translation::language() ? " " : tr("下次启动时生效"));
}

// Paints the given state and switches nothing itself; the caller sets the sound through
// SoundSwitch. Grey marks the current state but does not disable the button, so menuBtnCB has to
// ignore a press on it.
void SettingScene::showSoundState(bool on)
{
    engine::Node* panel = getChildByTag(kTagPanel);
    if (auto* speaker = dynamic_cast<engine::Sprite*>(panel->getChildByTag(kTagSpeaker))) {
        // If the frame is not in the cache, the speaker keeps its present picture.
        if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->spriteFrameByName(
                on ? "speaker_on_btn.png" : "speaker_off_btn.png")) {
            speaker->setDisplayFrame(frame);
        }
    }
    engine::Node* menu = panel->getChildByTag(kTagSoundMenu);
    const engine::Color3B grey(kCurrentGrey, kCurrentGrey, kCurrentGrey);
    const engine::Color3B white(255, 255, 255);
    menu->getChildByTag(kTagSoundOn)->setColor(on ? grey : white);
    menu->getChildByTag(kTagSoundOff)->setColor(on ? white : grey);
}

void SettingScene::menuBtnCB(engine::Ref* sender)
{
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node || m_leaving) {
        return;
    }
    // The click comes before the tag is examined, so a press that changes nothing, such as On
    // while the sound is on, clicks too.
    ExtrasUi::playClick();
    switch (node->getTag()) {
    case kTagReturn:
        // Set before anything else and never reset: from here on further button presses and ID
        // touches are ignored while the scene fades out.
        m_leaving = true;
        ExtrasUi::stopMusic();
        ExtrasUi::blockInput(this, kBlockerDepth);
        if (engine::Node* box = getChildByTag(kTagEditBox)) {
            box->setVisible(false);
        }
        replaceSceneWith<OptionMenuScene>(SceneTransition::Fade);
        break;
    case kTagChange:
        nickNameInput();
        break;
    case kTagSoundOn:
        // A press on the state already in force ends here; otherwise the music would be started
        // afresh.
        if (Util::isSound()) {
            return;
        }
        SoundSwitch::set(true);
        // The switch is set first, so the music is started with the sound already on.
        engine::AudioEngine::getInstance()->playBackgroundMusic("menu.mp3", true);
        showSoundState(true);
        break;
    case kTagSoundOff:
        if (!Util::isSound()) {
            return;
        }
        SoundSwitch::set(false);
        showSoundState(false);
        break;
    case kTagLanguageZh:
        chooseLanguage("zh");
        break;
    case kTagLanguageEn:
        chooseLanguage("en");
        break;
    default:
        break;
    }
}

// Does nothing when the panel or the label is not there, so callers need no test of their own.
void SettingScene::setMessage(const std::string& text)
{
    engine::Node* panel = getChildByTag(kTagPanel);
    if (auto* message = panel ? dynamic_cast<engine::Label*>(panel->getChildByTag(kTagMessage)) : nullptr) {
        message->setString(text);
    }
}

// Runs from the change button to the request. m_pendingName is both the name to store later and
// the lock against a second request: it is filled here and emptied in registUserNameCB. Since
// empty means free, a name let through here must not be empty.
void SettingScene::nickNameInput()
{
    auto* box = dynamic_cast<engine::EditBox*>(getChildByTag(kTagEditBox));
    if (!box) {
        engine::log("editBox is nothing");
        return;
    }
    // One change at a time: a second press while the server has not answered does nothing.
    if (!m_pendingName.empty()) {
        return;
    }
    std::string entered = box->getText();
    // The check answers the text to show the player; an empty text means the name passes. A
    // refused name leaves the lock free, so the player can correct it and press again.
    std::string problem = NicknameRules::check(entered);
    if (!problem.empty()) {
        setMessage(problem);
        return;
    }
    engine::log("ok name => %s", Util::trim(entered).c_str());
    setMessage(" ");
    // Filled before the request goes out, so the callback finds the name it has to store.
    m_pendingName = entered;
    registUserName(entered);
}

void SettingScene::registUserName(const std::string& name)
{
    // The callback holds this reference, so the layer outlives a scene change made while the
    // server has not answered, and registUserNameCB can still use its members.
    engine::RefPtr<SettingScene> keep(this);
    ServerRequest::send(ServerRequest::kChangeUser, ServerRequest::changeUser(name, Util::getUserID2()),
                        ServerRequest::kTagSendName, this,
                        [keep](engine::HttpClient* client, engine::HttpResponse* response) {
                            keep->registUserNameCB(client, response);
                        });
}

void SettingScene::registUserNameCB(engine::HttpClient*, engine::HttpResponse* response)
{
    // The lock is released before any of the returns below, so a failed or missing answer does not
    // leave the change button dead. The clear is needed because a moved-from string has no
    // guaranteed content.
    std::string pending = std::move(m_pendingName);
    m_pendingName.clear();
    if (!response) {
        return;
    }
    // Logged before the success test, so failed transfers appear in the log as well.
    std::string body = ServerRequest::logResponse(response);
    if (!ServerRequest::succeeded(response)) {
        // The old nickname stays: the player is still registered under it.
        setMessage(tr("圈外"));
        return;
    }
    // The text must be exactly "1". Any other body, even with a 2xx status, falls through to the
    // error message and the stored nickname is left alone.
    if (body == "1") {
        // Said changed only once stored: the settings show what the next start will.
        setMessage(Progress().setString("name", pending).commit() ? tr("变更了") : tr("发生了错误。"));
        return;
    }
    setMessage(tr("发生了错误。"));
}

void SettingScene::removeModal(engine::Node*) { }

// A bounding box is given in the parent's coordinates, so the touch is first converted into the
// panel's space. Without a panel or label the answer is false.
bool SettingScene::touchesUserId(engine::Touch* touch) const
{
    engine::Node* panel = getChildByTag(kTagPanel);
    engine::Node* id = panel ? panel->getChildByTag(kTagUserId) : nullptr;
    return id && id->getBoundingBox().containsPoint(panel->convertToNodeSpace(touch->getLocation()));
}

// Answering true claims the touch, so that onTouchEnded follows; touches elsewhere are not
// claimed.
bool SettingScene::onTouchBegan(engine::Touch* touch) { return !m_leaving && touchesUserId(touch); }

void SettingScene::onTouchEnded(engine::Touch* touch)
{
    // Tested again on release: a finger that slid off the label copies nothing, and neither does a
    // touch still held when the scene began to close.
    if (m_leaving || !touchesUserId(touch)) {
        return;
    }
    ExtrasUi::playClick();
    std::string id = Util::getUserID();
    AppPlatform::copyClipBoad(id.c_str());
}
