// The stop button, the pause menu and the end-game warning: their buttons and the pause they hold.
#include "Classes/PuzzlePauseMenu.h"

#include "Classes/GameColors.h"
#include "Classes/ModalLayer.h"
#include "Classes/Popup.h"
#include "Classes/Translation.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

namespace {
// Builds the stop button, the pause menu's buttons and the end-game question, and holds or
// releases the scene. No tap is handled here: the buttons get the caller's target and handler, and
// their tags tell that handler which one was pressed. The builders attach their nodes to what they
// are handed and keep no pointer to them. The one piece of state is the pause flag, which changes
// together with the scene's scheduler and actions.
constexpr int kZStopButton = 16;
}

void PuzzlePauseMenu::addStopButton(engine::Node* background, float uiScale, engine::Ref* target,
                                    engine::SEL_MenuHandler handler)
{
    engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Size bg = background->getContentSize();
    // In the background's coordinates, the top edge of a window centred on it: a background 1136
    // high behind a window 960 high gives 1048.
    float top = (bg.height + win.height) / 2;
    float leftEdge = (bg.width - win.width) / 2;
    auto stop = Popup::button("btn_stop.png", kTagStopButton, target, handler, "_select");
    // The corner above the target bar is 70 high: the button fits in it with a little air.
    float height = stop->getContentSize().height;
    // The button only ever shrinks: at uiScale 1 one 124 high gets 0.5, one 50 high stays at 1.
    // The content size ignores this scale, so the position below multiplies by it.
    float scale = height > 62 * uiScale ? 62 * uiScale / height : 1;
    stop->setScale(scale);
    stop->setPosition(engine::Point(leftEdge + 8 * uiScale + stop->getContentSize().width * scale / 2,
                                    top - 4 * uiScale - height * scale / 2));
    auto menu = engine::Menu::create(stop.get());
    menu->setPosition(engine::Point(0, 0));
    background->addChild(menu.get(), kZStopButton);
}

void PuzzlePauseMenu::fillMenu(ModalLayer* popup, engine::Sprite* frame, engine::Ref* target,
                               engine::SEL_MenuHandler handler)
{
    auto item = [&](const char* picture, int tag) { return Popup::button(picture, tag, target, handler, "_select"); };
    auto resume = item("popup_menu_button_resume.png", kTagMenuResume);
    auto howto = item("popup_menu_button_howto.png", kTagMenuHowto);
    auto exit = item("popup_menu_button_exitgame.png", kTagMenuExit);
    auto menu = engine::Menu::create(resume.get(), howto.get(), exit.get());
    menu->alignItemsVerticallyWithPadding(15);
    menu->setPosition(engine::Point(frame->getContentSize().width / 2, frame->getContentSize().height / 2));
    popup->addMenu(menu.get(), frame);
}

void PuzzlePauseMenu::fillWarning(ModalLayer* popup, engine::Sprite* frame, float uiScale, bool endless,
                                  engine::Ref* target, engine::SEL_MenuHandler handler)
{
    engine::Size size = frame->getContentSize();
    // A stage spends a life when it starts and the endless mode does not, so only the stage's
    // question mentions one.
    auto text = engine::Label::create(endless ? tr("要结束吗？") : tr("要结束吗？\n(减少1个生命)"), "Helvetica-Bold",
                                      25 * uiScale);
    text->setHorizontalAlignment(engine::TextAlignment::Center);
    text->setColor(GameColors::kCaption);
    text->setPosition(engine::Point(size.width / 2, size.height - 100 * uiScale));
    frame->addChild(text.get());
    auto yes = Popup::button("popup_button_yes.png", kTagCancelYes, target, handler);
    auto no = Popup::button("popup_button_no.png", kTagCancelNo, target, handler);
    Popup::addButtons(popup, frame, {yes.get(), no.get()}, engine::Point(size.width / 2, 50 * uiScale));
}

void PuzzlePauseMenu::pause(engine::Node* scene)
{
    // A flag, not a counter: one resume() undoes any number of pauses.
    m_isPaused = true;
    scene->pauseSchedulerAndActions();
}

void PuzzlePauseMenu::resume(engine::Node* scene)
{
    m_isPaused = false;
    scene->resumeSchedulerAndActions();
}
