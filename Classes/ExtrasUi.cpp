// The shared pieces of the extra screens.
#include "Classes/ExtrasUi.h"
#include "Classes/GameColors.h"

#include "Classes/MenuScene.h"
#include "Classes/ModalLayer.h"
#include "Classes/Popup.h"
#include "Classes/SceneChange.h"
#include "Classes/StoryMapScene.h"
#include "Classes/Util.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"

using namespace engine;

namespace ExtrasUi {

RefPtr<Sprite> picture(const std::string& frameName)
{
    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName(frameName);
    return sprite ? sprite : Sprite::create();
}

RefPtr<Sprite> backgroundFile(const std::string& file)
{
    RefPtr<Sprite> sprite = Sprite::create(file);
    if (!sprite) {
        sprite = Sprite::create();
        sprite->setContentSize(Director::getInstance()->getWinSize());
    }
    return sprite;
}

RefPtr<MenuItemSprite> button(const std::string& pictureName, int tag, Ref* target, SEL_MenuHandler handler,
                              const std::string& pressedSuffix)
{
    return Popup::button(pictureName, tag, target, handler, pressedSuffix);
}

Node* addTitleBar(Node* parent, int z, const std::string& title, float fontSize, float inset, int returnTag,
                  Ref* target, SEL_MenuHandler handler)
{
    const Size& win = Director::getInstance()->getWinSize();
    RefPtr<Sprite> bar = picture("menu_titlebar.png");
    Size size = bar->getContentSize();
    bar->setPosition(win.width / 2, win.height - size.height / 2);
    parent->addChild(bar.get(), z);
    RefPtr<Label> label = Label::create(title, "Helvetica-Bold", fontSize);
    label->setColor(GameColors::kCaption);
    label->setPosition(size.width / 2, size.height / 2);
    bar->addChild(label.get(), 1);
    RefPtr<MenuItemSprite> back = button("returnbutton.png", returnTag, target, handler, "_select");
    RefPtr<Menu> menu = Menu::create(back.get());
    menu->setPosition(Point(inset + back->getContentSize().width / 2, size.height / 2));
    bar->addChild(menu.get(), 2);
    return bar.get();
}

void playClick() { playEffect("click.mp3"); }

void playEffect(const char* name)
{
    if (Util::isSound()) {
        AudioEngine::getInstance()->playEffect(name);
    }
}

void playMusic(const char* name)
{
    if (Util::isSound()) {
        AudioEngine::getInstance()->playBackgroundMusic(name, true);
    }
}

void stopMusic()
{
    if (Util::isSound()) {
        AudioEngine::getInstance()->stopBackgroundMusic();
    }
}

void blockInput(Node* parent, int z)
{
    RefPtr<ModalLayer> blocker = ModalLayer::create();
    const Size& win = Director::getInstance()->getWinSize();
    blocker->setPosition(parent->convertToNodeSpace(Point(win.width / 2, win.height / 2)));
    parent->addChild(blocker.get(), z);
}

void returnToMap()
{
    int world = UserDefault::getInstance()->getIntegerForKey("current_world", 0);
    if (world == 0) {
        replaceSceneWith<MenuScene>(SceneTransition::MoveInL);
        return;
    }
    if (StoryMapScene* map = replaceSceneWith<StoryMapScene>(SceneTransition::MoveInL)) {
        map->createMap(world);
    }
}

} // namespace ExtrasUi
