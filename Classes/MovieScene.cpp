// The picture-story movies: the opening (1) and the two endings (2, 3).
#include "Classes/MovieScene.h"

#include <cstdlib>
#include <sstream>

#include "Classes/AppPlatform.h"
#include "Classes/MenuScene.h"
#include "Classes/SceneChange.h"
#include "Classes/Translation.h"
#include "Classes/Util.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {

const Color3B kPink(255, 182, 193);
const Color3B kPictureTint(122, 122, 122);
constexpr float kPictureFade = 0.75f;
constexpr float kPictureStay = 7.0f;
constexpr float kPictureInterval = 9.0f;
constexpr float kLineFadeIn = 8.0f;
constexpr float kLineEndWait = 1.0f;
constexpr float kDropTime = 0.5f;

const char* const kPictures[2][3] = {{"opening1.png", "opening2.png", "opening3.png"},
                                     {"ending1.png", "ending2.png", "ending3.png"}};

// Who reads the crawl file is told once when it is missing; every movie still runs without it.
std::map<int, std::vector<std::string>> readCrawls()
{
    std::map<int, std::vector<std::string>> crawls;
    std::string text;
    if (!FileUtils::getInstance()->getFileData("movies.txt", text)) {
        log("movies.txt not found: the movies run without their texts");
        return crawls;
    }
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        int movie = std::atoi(line.substr(0, tab).c_str());
        crawls[movie].push_back(line.substr(tab + 1));
    }
    return crawls;
}

} // namespace

RefPtr<Scene> MovieScene::scene() { return sceneWithLayer<MovieScene>(); }

RefPtr<MovieScene> MovieScene::create() { return createLayer<MovieScene>(); }

bool MovieScene::init()
{
    if (!Layer::init())
        return false;
    Util::setShowStoryMap(false);
    m_winSize = Director::getInstance()->getWinSize();
    m_scale = m_winSize.width / 640.0f;
    AppPlatform::hideAdView();
    return true;
}

std::vector<std::string> MovieScene::crawlLines(int movie)
{
    std::map<int, std::vector<std::string>> crawls = readCrawls();
    auto found = crawls.find(movie);
    return found == crawls.end() ? std::vector<std::string>() : found->second;
}

size_t MovieScene::pinkFrom(int movie)
{
    switch (movie) {
    case 2:
        return 20;
    case 3:
        return 21;
    default:
        return 24;
    }
}

Point MovieScene::onBackground(const Point& window) const
{
    const Size& bg = m_background->getContentSize();
    return Point(window.x + (bg.width - m_winSize.width) / 2, window.y + (bg.height - m_winSize.height) / 2);
}

void MovieScene::showMovie(int movie)
{
    m_movie = movie;
    RefPtr<Sprite> background = Sprite::create(movie == 3 ? "bg2_5.png" : "bg_tokoton.png");
    if (!background) {
        background = Sprite::create();
        background->setContentSize(m_winSize);
    }
    background->setPosition(m_winSize.width / 2, m_winSize.height / 2);
    addChild(background, 0, kTagBackground);
    m_background = background.get();

    // The crawl, the pictures and skip live on the black layer, so the picture behind stays hidden until it fades.
    RefPtr<LayerColor> black = LayerColor::create(Color4B(0, 0, 0, 255), m_winSize.width, m_winSize.height);
    black->setPosition(onBackground(Point(0, 0)));
    m_background->addChild(black, 1, kTagBlackLayer);
    m_blackLayer = black.get();

    addCrawl();
    addPictures();

    RefPtr<Sprite> normal = Sprite::createWithSpriteFrameName("skip_1.png");
    RefPtr<Sprite> pressed = Sprite::createWithSpriteFrameName("skip_2.png");
    RefPtr<MenuItemSprite> skip = MenuItemSprite::create(
        normal ? normal : Sprite::create(), pressed ? pressed : Sprite::create(), this, &MovieScene::menuBtnCB);
    skip->setTag(kTagSkipButton);
    RefPtr<Menu> menu = Menu::create(skip);
    menu->setPosition(500 * m_scale, skip->getContentSize().height / 2 + 20);
    m_blackLayer->addChild(menu, 4, kTagSkipMenu);

    if (Util::isSound()) {
        AudioEngine::getInstance()->setBackgroundMusicVolume(0.4f);
        AudioEngine::getInstance()->playBackgroundMusic("opening_Short.mp3", true);
    }
}

void MovieScene::addCrawl()
{
    std::vector<std::string> lines = crawlLines(m_movie);
    if (lines.empty()) {
        // Nothing rises, so the movie ends when the last picture has gone.
        scheduleOnce(&MovieScene::startMenu, 2 * kPictureInterval + 2 * kPictureFade + kPictureStay);
        return;
    }
    size_t pink = pinkFrom(m_movie);
    for (size_t i = 0; i < lines.size(); ++i) {
        RefPtr<Label> label = Label::create(lines[i], "Helvetica-Bold", 30 * m_scale);
        label->setVerticalAlignment(VerticalTextAlignment::Center);
        label->setColor(i >= pink ? kPink : Color3B::WHITE);
        float height = label->getContentSize().height;
        label->setPosition(m_winSize.width / 2, -height);
        label->setOpacity(0);
        m_blackLayer->addChild(label, 3, kTagLine + static_cast<int>(i));
        RefPtr<FiniteTimeAction> rise =
            Spawn::create(MoveTo::create(kLineRise, Point(m_winSize.width / 2, m_winSize.height + height)),
                          FadeIn::create(kLineFadeIn));
        bool last = i + 1 == lines.size();
        label->runAction(Sequence::create(DelayTime::create(kLineInterval * i), rise, DelayTime::create(kLineEndWait),
                                          last ? CallFunc::create([this] { startMenu(0); }) : nullptr));
    }
}

void MovieScene::addPictures()
{
    const char* const* names = kPictures[m_movie == 1 ? 0 : 1];
    for (int i = 0; i < 3; ++i) {
        RefPtr<Sprite> picture = Sprite::createWithSpriteFrameName(names[i]);
        if (!picture) {
            log("movie %d: no picture %s", m_movie, names[i]);
            continue;
        }
        picture->setColor(kPictureTint);
        picture->setPosition(m_winSize.width / 2, m_winSize.height / 2);
        picture->setOpacity(0);
        m_blackLayer->addChild(picture, 2, kTagPicture + i);
        picture->runAction(Sequence::create(DelayTime::create(kPictureInterval * i), FadeIn::create(kPictureFade),
                                            DelayTime::create(kPictureStay), FadeOut::create(kPictureFade)));
    }
}

void MovieScene::menuBtnCB(Ref*)
{
    if (Util::isSound())
        AudioEngine::getInstance()->playEffect("click.mp3");
    startMenu(0);
}

void MovieScene::startMenu(float)
{
    // Skip and the last line may both get here: the close and the scene change happen once.
    if (m_menuStarted)
        return;
    m_menuStarted = true;
    if (Node* menu = m_blackLayer ? m_blackLayer->getChildByTag(kTagSkipMenu) : nullptr)
        static_cast<Menu*>(menu)->setEnabled(false);
    if (m_movie == 2) {
        RefPtr<Label> title = Label::create(tr("向世界!!"), "Helvetica-Bold", 45 * m_scale);
        float height = title->getContentSize().height;
        title->setPosition(onBackground(Point(m_winSize.width / 2, m_winSize.height + height)));
        m_background->addChild(title, 3, kTagTitleDrop);
        title->runAction(
            Sequence::create(EaseBackIn::create(MoveTo::create(
                                 kDropTime, onBackground(Point(m_winSize.width / 2, m_winSize.height / 2)))),
                             CallFuncN::create(this, &MovieScene::messageEnd)));
        return;
    }
    if (m_movie == 3) {
        messageEnd(m_background);
        return;
    }
    leaveForTitleMenu();
}

void MovieScene::messageEnd(Node* node)
{
    m_blackLayer->removeAllChildrenWithCleanup(true);
    if (m_movie == 2)
        node->runAction(TintTo::create(1.0f, 0, 0, 0));
    m_blackLayer->runAction(FadeOut::create(2.0f));

    RefPtr<Sprite> plane = Sprite::createWithSpriteFrameName("plane.png");
    if (!plane)
        plane = Sprite::create();
    float width = plane->getContentSize().width;
    plane->setPosition(onBackground(Point(m_winSize.width + width, m_winSize.height / 2)));
    m_background->addChild(plane, 3, kTagPlane);
    plane->runAction(Sequence::create(
        DelayTime::create(1.0f),
        Spawn::create(MoveTo::create(3.0f, onBackground(Point(-width, m_winSize.height))), ScaleTo::create(3.0f, 0.5f)),
        DelayTime::create(5.0f), CallFuncN::create(this, &MovieScene::endingEnd)));

    if (m_movie == 3) {
        RefPtr<Sprite> ribbon = Sprite::createWithSpriteFrameName("ribbon_eu.png");
        if (!ribbon)
            return;
        float height = ribbon->getContentSize().height;
        ribbon->setPosition(onBackground(Point(m_winSize.width / 2, m_winSize.height + height)));
        m_background->addChild(ribbon, 3, kTagRibbon);
        ribbon->runAction(
            Sequence::create(DelayTime::create(2.0f),
                             EaseBackIn::create(MoveTo::create(
                                 kDropTime, onBackground(Point(m_winSize.width / 2, m_winSize.height / 2))))));
    }
}

void MovieScene::endingEnd(Node* plane)
{
    plane->removeFromParentAndCleanup(true);
    leaveForTitleMenu();
}

void MovieScene::leaveForTitleMenu()
{
    if (m_left)
        return;
    m_left = true;
    if (Util::isSound())
        AudioEngine::getInstance()->stopBackgroundMusic();
    replaceSceneWith<MenuScene>(SceneTransition::Fade);
    AppPlatform::showAdView();
}
