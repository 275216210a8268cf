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

namespace {

// Plays a timed slideshow with rising text over a black sheet, then closes it according to the
// movie number. showMovie builds the background, lays the black layer on it and lets addCrawl and
// addPictures start actions that run side by side. The last crawl line, the skip button or,
// without texts, a timer leads to startMenu. From there movie 1 goes to the title menu directly,
// while 2 and 3 pass through messageEnd and endingEnd. The flags m_menuStarted and m_left keep the
// close and the scene change from running twice. init must come before showMovie, which needs its
// window size and scale.
const engine::Color3B kPink(255, 182, 193);
const engine::Color3B kPictureTint(122, 122, 122);
constexpr float kPictureFade = 0.75f;
constexpr float kPictureStay = 7.0f;
// One picture takes 0.75 + 7 + 0.75 = 8.5 seconds, so starts 9 seconds apart leave half a second
// without a picture in between.
constexpr float kPictureInterval = 9.0f;
constexpr float kLineFadeIn = 8.0f;
constexpr float kLineEndWait = 1.0f;
constexpr float kDropTime = 0.5f;

// Row 0 belongs to the opening; row 1 is shared by both endings.
const char* const kPictures[2][3] = {{"opening1.png", "opening2.png", "opening3.png"},
                                     {"ending1.png", "ending2.png", "ending3.png"}};

// Who reads the crawl file is told once when it is missing; every movie still runs without it.
std::map<int, std::vector<std::string>> readCrawls()
{
    std::map<int, std::vector<std::string>> crawls;
    std::string text;
    if (!engine::FileUtils::getInstance()->getFileData("movies.txt", text)) {
        engine::log("movies.txt not found: the movies run without their texts");
        return crawls;
    }
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // getline cuts at the newline alone, so a file with CRLF line ends would leave a carriage
        // return in the text.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The first tab parts the movie number from the text, and later tabs stay in the text. A
        // line without a tab is dropped, but one with nothing after its tab still adds an entry
        // and so keeps its place in the crawl.
        size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        // atoi gives 0 for a field that is not a number, so such lines gather under movie 0.
        int movie = std::atoi(line.substr(0, tab).c_str());
        crawls[movie].push_back(Translation::content(line.substr(tab + 1)));
    }
    return crawls;
}

} // namespace

engine::RefPtr<engine::Scene> MovieScene::scene() { return sceneWithLayer<MovieScene>(); }

engine::RefPtr<MovieScene> MovieScene::create() { return createLayer<MovieScene>(); }

bool MovieScene::init()
{
    if (!engine::Layer::init())
        return false;
    Util::setShowStoryMap(false);
    m_winSize = engine::Director::getInstance()->getWinSize();
    m_scale = m_winSize.width / 640.0f;
    AppPlatform::hideAdView();
    return true;
}

std::vector<std::string> MovieScene::crawlLines(int movie)
{
    std::map<int, std::vector<std::string>> crawls = readCrawls();
    // A movie without lines gets an empty vector, which addCrawl takes as the sign to end by
    // timer.
    auto found = crawls.find(movie);
    return found == crawls.end() ? std::vector<std::string>() : found->second;
}

// The result is a zero-based index into crawlLines, blank entries included: for movie 2 the
// indexes 0 to 19 stay white and the 21st line is the first pink one. Adding or removing a line
// before that point moves the colour change, so the number has to move with it.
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

// The background is centred in the window, so half the difference in size leads from one space to
// the other: a picture 760 wide in a window 640 wide adds 60 to x. This holds only while the
// background stays centred and unscaled.
engine::Point MovieScene::onBackground(const engine::Point& window) const
{
    const engine::Size& bg = m_background->getContentSize();
    return engine::Point(window.x + (bg.width - m_winSize.width) / 2, window.y + (bg.height - m_winSize.height) / 2);
}

void MovieScene::showMovie(int movie)
{
    // Stored before the helpers run, since addCrawl and addPictures read it to choose their texts
    // and pictures.
    m_movie = movie;
    engine::RefPtr<engine::Sprite> background = engine::Sprite::create(movie == 3 ? "bg2_5.png" : "bg_tokoton.png");
    // An empty sprite of the window's size stands in for a missing picture, so onBackground shifts
    // by 0 and the movie runs as usual.
    if (!background) {
        background = engine::Sprite::create();
        background->setContentSize(m_winSize);
    }
    background->setPosition(m_winSize.width / 2, m_winSize.height / 2);
    addChild(background, 0, kTagBackground);
    m_background = background.get();

    // The crawl, the pictures and skip live on the black layer, so the picture behind stays hidden until it fades.
    engine::RefPtr<engine::LayerColor> black =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), m_winSize.width, m_winSize.height);
    black->setPosition(onBackground(engine::Point(0, 0)));
    m_background->addChild(black, 1, kTagBlackLayer);
    m_blackLayer = black.get();

    addCrawl();
    addPictures();

    engine::RefPtr<engine::Sprite> normal = engine::Sprite::createWithSpriteFrameName("skip_1.png");
    engine::RefPtr<engine::Sprite> pressed = engine::Sprite::createWithSpriteFrameName("skip_2.png");
    engine::RefPtr<engine::MenuItemSprite> skip =
        engine::MenuItemSprite::create(normal ? normal : engine::Sprite::create(),
                                       pressed ? pressed : engine::Sprite::create(), this, &MovieScene::menuBtnCB);
    skip->setTag(kTagSkipButton);
    skip->setKeyRole(engine::MenuItem::KeyRole::Back);
    engine::RefPtr<engine::Menu> menu = engine::Menu::create(skip);
    // The top right corner is the one the crawl never reaches.
    menu->setPosition(500 * m_scale, m_winSize.height - skip->getContentSize().height / 2 - 20);
    // Depth 4 puts the menu over the pictures at 2 and the lines at 3.
    m_blackLayer->addChild(menu, 4, kTagSkipMenu);

    if (Util::isSound()) {
        engine::AudioEngine::getInstance()->setBackgroundMusicVolume(0.4f);
        engine::AudioEngine::getInstance()->playBackgroundMusic("opening_Short.mp3", true);
    }
}

void MovieScene::addCrawl()
{
    std::vector<std::string> lines = crawlLines(m_movie);
    // The third picture starts at 18 seconds and lasts 8.5, so the timer fires at 26.5 seconds.
    if (lines.empty()) {
        // Nothing rises, so the movie ends when the last picture has gone.
        scheduleOnce(&MovieScene::startMenu, 2 * kPictureInterval + 2 * kPictureFade + kPictureStay);
        return;
    }
    size_t pink = pinkFrom(m_movie);
    for (size_t i = 0; i < lines.size(); ++i) {
        engine::RefPtr<engine::Label> label = engine::Label::create(lines[i], "Helvetica-Bold", 30 * m_scale);
        label->setVerticalAlignment(engine::VerticalTextAlignment::Center);
        label->setColor(i >= pink ? kPink : engine::Color3B::WHITE);
        float height = label->getContentSize().height;
        // The line starts one label height below the window and ends one above it, out of sight at
        // both ends.
        label->setPosition(m_winSize.width / 2, -height);
        label->setOpacity(0);
        m_blackLayer->addChild(label, 3, kTagLine + static_cast<int>(i));
        // Spawn lasts as long as its longer part: the line is fully opaque after 8 seconds and
        // goes on rising until 15.
        engine::RefPtr<engine::FiniteTimeAction> rise = engine::Spawn::create(
            engine::MoveTo::create(kLineRise, engine::Point(m_winSize.width / 2, m_winSize.height + height)),
            engine::FadeIn::create(kLineFadeIn));
        bool last = i + 1 == lines.size();
        // Line i waits 0.7 * i seconds. With 25 lines the last one starts at 16.8, has risen at
        // 31.8 and calls startMenu at 32.8; the other lines carry no callback.
        label->runAction(engine::Sequence::create(engine::DelayTime::create(kLineInterval * i), rise,
                                                  engine::DelayTime::create(kLineEndWait),
                                                  last ? engine::CallFunc::create([this] { startMenu(0); }) : nullptr));
    }
}

void MovieScene::addPictures()
{
    const char* const* names = kPictures[m_movie == 1 ? 0 : 1];
    for (int i = 0; i < 3; ++i) {
        engine::RefPtr<engine::Sprite> picture = engine::Sprite::createWithSpriteFrameName(names[i]);
        // The delays depend on i alone, so a missing picture leaves its slot empty and the others
        // keep their times.
        if (!picture) {
            engine::log("movie %d: no picture %s", m_movie, names[i]);
            continue;
        }
        picture->setColor(kPictureTint);
        picture->setPosition(m_winSize.width / 2, m_winSize.height / 2);
        picture->setOpacity(0);
        m_blackLayer->addChild(picture, 2, kTagPicture + i);
        picture->runAction(engine::Sequence::create(
            engine::DelayTime::create(kPictureInterval * i), engine::FadeIn::create(kPictureFade),
            engine::DelayTime::create(kPictureStay), engine::FadeOut::create(kPictureFade)));
    }
}

void MovieScene::menuBtnCB(engine::Ref*)
{
    if (Util::isSound())
        engine::AudioEngine::getInstance()->playEffect("click.mp3");
    startMenu(0);
}

void MovieScene::startMenu(float)
{
    // Skip and the last line may both get here: the close and the scene change happen once.
    if (m_menuStarted)
        return;
    m_menuStarted = true;
    // In movie 2 the button stays in view while the title drops, so it is switched off here.
    if (engine::Node* menu = m_blackLayer ? m_blackLayer->getChildByTag(kTagSkipMenu) : nullptr)
        static_cast<engine::Menu*>(menu)->setEnabled(false);
    // The title is a child of the background at depth 3, above the black layer at 1. EaseBackIn
    // draws it up a little before it falls, and CallFuncN then hands the title itself to
    // messageEnd.
    if (m_movie == 2) {
        engine::RefPtr<engine::Label> title = engine::Label::create(tr("向世界!!"), "Helvetica-Bold", 45 * m_scale);
        float height = title->getContentSize().height;
        title->setPosition(onBackground(engine::Point(m_winSize.width / 2, m_winSize.height + height)));
        m_background->addChild(title, 3, kTagTitleDrop);
        title->runAction(engine::Sequence::create(
            engine::EaseBackIn::create(engine::MoveTo::create(
                kDropTime, onBackground(engine::Point(m_winSize.width / 2, m_winSize.height / 2)))),
            engine::CallFuncN::create(this, &MovieScene::messageEnd)));
        return;
    }
    if (m_movie == 3) {
        messageEnd(m_background);
        return;
    }
    leaveForTitleMenu();
}

void MovieScene::messageEnd(engine::Node* node)
{
    // The cleanup also stops crawl and picture actions still running after a skip. What remains is
    // the bare black layer, which then fades for two seconds to uncover the background.
    m_blackLayer->removeAllChildrenWithCleanup(true);
    // In movie 2 the node is the title, which turns black as the picture appears. In movie 3 it is
    // the background, which a tint would darken.
    if (m_movie == 2)
        node->runAction(engine::TintTo::create(1.0f, 0, 0, 0));
    m_blackLayer->runAction(engine::FadeOut::create(2.0f));

    engine::RefPtr<engine::Sprite> plane = engine::Sprite::createWithSpriteFrameName("plane.png");
    if (!plane)
        plane = engine::Sprite::create();
    float width = plane->getContentSize().width;
    plane->setPosition(onBackground(engine::Point(m_winSize.width + width, m_winSize.height / 2)));
    m_background->addChild(plane, 3, kTagPlane);
    // One second of waiting, three of flight and five of rest bring endingEnd after 9 seconds. The
    // plane crosses from right to left, climbing and shrinking to half its size.
    plane->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.0f),
        engine::Spawn::create(engine::MoveTo::create(3.0f, onBackground(engine::Point(-width, m_winSize.height))),
                              engine::ScaleTo::create(3.0f, 0.5f)),
        engine::DelayTime::create(5.0f), engine::CallFuncN::create(this, &MovieScene::endingEnd)));

    if (m_movie == 3) {
        engine::RefPtr<engine::Sprite> ribbon = engine::Sprite::createWithSpriteFrameName("ribbon_eu.png");
        // The plane is already under way, so the ending still finishes without a ribbon.
        if (!ribbon)
            return;
        float height = ribbon->getContentSize().height;
        ribbon->setPosition(onBackground(engine::Point(m_winSize.width / 2, m_winSize.height + height)));
        m_background->addChild(ribbon, 3, kTagRibbon);
        // The ribbon lands after 2 + 0.5 seconds, while the plane is in flight between seconds 1
        // and 4.
        ribbon->runAction(engine::Sequence::create(
            engine::DelayTime::create(2.0f),
            engine::EaseBackIn::create(engine::MoveTo::create(
                kDropTime, onBackground(engine::Point(m_winSize.width / 2, m_winSize.height / 2))))));
    }
}

void MovieScene::endingEnd(engine::Node* plane)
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
        engine::AudioEngine::getInstance()->stopBackgroundMusic();
    replaceSceneWith<MenuScene>(SceneTransition::Fade);
    AppPlatform::showAdView();
}
