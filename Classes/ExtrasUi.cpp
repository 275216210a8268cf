// The shared pieces of the extra screens.
#include "Classes/ExtrasUi.h"
#include "Classes/GameColors.h"

#include "Classes/MenuScene.h"
#include "Classes/ModalLayer.h"
#include "Classes/Popup.h"
#include "Classes/SceneChange.h"
#include "Classes/StoryMapScene.h"
#include "Classes/Util.h"
#include "Classes/Widgets.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"

namespace ExtrasUi {

engine::RefPtr<engine::Sprite> backgroundFile(const std::string& file)
{
    engine::RefPtr<engine::Sprite> sprite = engine::Sprite::create(file);
    // A picture that cannot be loaded is replaced by an empty sprite with the window's size, so
    // callers can read its size and add children without a null check.
    if (!sprite) {
        sprite = engine::Sprite::create();
        sprite->setContentSize(engine::Director::getInstance()->getWinSize());
    }
    return sprite;
}

engine::RefPtr<engine::MenuItemSprite> button(const std::string& pictureName, int tag, engine::Ref* target,
                                              engine::SEL_MenuHandler handler, const std::string& pressedSuffix)
{
    return Popup::button(pictureName, tag, target, handler, pressedSuffix);
}

// The label and the return button are children of the bar and placed in its own coordinates, so
// they move with it. The answered pointer does not own the bar; parent keeps it alive.
engine::Node* addTitleBar(engine::Node* parent, int z, const std::string& title, float fontSize, float inset,
                          int returnTag, engine::Ref* target, engine::SEL_MenuHandler handler)
{
    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    engine::RefPtr<engine::Sprite> bar = Widgets::picture("menu_titlebar.png");
    engine::Size size = bar->getContentSize();
    // The bar is placed by its centre, half its height below the window's top: in a window 480
    // high, a bar 44 high sits at y 458. This takes parent's origin to be the window's bottom left
    // corner.
    bar->setPosition(win.width / 2, win.height - size.height / 2);
    parent->addChild(bar.get(), z);
    engine::RefPtr<engine::Label> label = engine::Label::create(title, "Helvetica-Bold", fontSize);
    label->setColor(GameColors::kCaption);
    label->setPosition(size.width / 2, size.height / 2);
    bar->addChild(label.get(), 1);
    engine::RefPtr<engine::MenuItemSprite> back = button("returnbutton.png", returnTag, target, handler, "_select");
    engine::RefPtr<engine::Menu> menu = engine::Menu::create(back.get());
    // Half the button's width is added because the item is centred on the menu's position: an
    // inset of 5 and a button 50 wide give x 30, which leaves its left edge 5 from the bar's.
    menu->setPosition(engine::Point(inset + back->getContentSize().width / 2, size.height / 2));
    bar->addChild(menu.get(), 2);
    return bar.get();
}

void playClick() { playEffect("click.mp3"); }

void playEffect(const char* name)
{
    if (Util::isSound()) {
        engine::AudioEngine::getInstance()->playEffect(name);
    }
}

void playMusic(const char* name)
{
    if (Util::isSound()) {
        engine::AudioEngine::getInstance()->playBackgroundMusic(name, true);
    }
}

void stopMusic()
{
    // With the switch off the audio engine is left untouched, so a call made after switching sound
    // off stops nothing here.
    if (Util::isSound()) {
        engine::AudioEngine::getInstance()->stopBackgroundMusic();
    }
}

void blockInput(engine::Node* parent, int z)
{
    engine::RefPtr<ModalLayer> blocker = ModalLayer::create();
    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    // The window's centre is converted into parent's space, so the blocker lies over the window
    // even when parent is shifted or larger than it.
    blocker->setPosition(parent->convertToNodeSpace(engine::Point(win.width / 2, win.height / 2)));
    parent->addChild(blocker.get(), z);
}

void returnToMap()
{
    // A key that was never stored reads as 0 and so leads to the title menu as well.
    int world = engine::UserDefault::getInstance()->getIntegerForKey("current_world", 0);
    if (world == 0) {
        replaceSceneWith<MenuScene>(SceneTransition::MoveInL);
        return;
    }
    // The map scene is told its world only after the change has been made; when no scene comes
    // back, createMap is skipped.
    if (StoryMapScene* map = replaceSceneWith<StoryMapScene>(SceneTransition::MoveInL)) {
        map->createMap(world);
    }
}

} // namespace ExtrasUi
