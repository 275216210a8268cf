// The story scene: one script of dialogue lines with characters, bubbles and skip buttons.
#include "Classes/StoryScene.h"
#include "Classes/GameColors.h"

#include <cstdio>

#include "Classes/ModalLayer.h"
#include "Classes/MovieScene.h"
#include "Classes/PuzzleScene.h"
#include "Classes/SceneChange.h"
#include "Classes/StageInfo.h"
#include "Classes/StoryInfo.h"
#include "Classes/StoryMapScene.h"
#include "Classes/Translation.h"
#include "Classes/Util.h"
#include "Classes/Widgets.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Touch.h"

namespace {

// A reference to the shared caption colour; the scene's title is drawn in it.
const engine::Color3B& kBrown = GameColors::kCaption;
const engine::Color3B kLit(255, 255, 255);
// Equal parts of red, green and blue darken a character without tinting it, while the full white
// of kLit shows its picture unchanged.
const engine::Color3B kDim(StoryScene::kDimmed, StoryScene::kDimmed, StoryScene::kDimmed);
// The range lightSpeaker goes through. A character numbered outside it would be neither lit nor
// dimmed.
constexpr int kFirstCharacter = 1;
constexpr int kLastCharacter = 19;
// A movement takes 1.5 seconds with its wait, a bubble 2.25 seconds with its rise.
constexpr float kMoveWait = 1.0f;
constexpr float kMoveTime = 0.5f;
constexpr float kBubbleRise = 0.25f;
constexpr float kBubbleStay = 2.0f;

// The ones in front come first: the hero, then the crow, then the mother, then everybody else.
int depthOfCharacter(int tag)
{
    // All of these stay below the message box at 7 and the buttons at 8, so no character can cover
    // the text.
    switch (tag) {
    case 1:
        return 5;
    case 2:
        return 3;
    case 11:
        return 4;
    default:
        return 2;
    }
}

// Type 1 comes in from the right and type 2 from the left; addCharacters picks the starting side
// by the same numbers.
bool isEntrance(int moveType) { return moveType == 1 || moveType == 2; }

// Type 3 leaves to the right, type 4 to the left.
bool isExit(int moveType) { return moveType == 3 || moveType == 4; }

// All buttons share one callback, so the tag is what menuBtnCB tells them apart by.
engine::RefPtr<engine::MenuItemSprite> pictureButton(const std::string& normal, const std::string& pressed, int tag,
                                                     StoryScene* scene)
{
    engine::RefPtr<engine::MenuItemSprite> item =
        engine::MenuItemSprite::create(Widgets::picture(normal, engine::Size(40, 40)),
                                       Widgets::picture(pressed, engine::Size(40, 40)), scene, &StoryScene::menuBtnCB);
    item->setTag(tag);
    return item;
}

} // namespace

// The scene comes up empty: startStory has to be called on its layer before there is anything to
// see or tap.
engine::RefPtr<engine::Scene> StoryScene::scene() { return sceneWithLayer<StoryScene>(); }

engine::RefPtr<StoryScene> StoryScene::create() { return createLayer<StoryScene>(); }

bool StoryScene::init()
{
    if (!engine::Layer::init())
        return false;
    Util::setShowStoryMap(false);
    // Sizes are based on a width of 640, reduced by a tenth part: a window 640 wide gives about
    // 0.91, one 704 wide gives exactly 1.
    m_scale = engine::Director::getInstance()->getWinSize().width / 640.0f / 1.1f;
    setTouchEnabled(true);
    m_current = nullptr;
    m_isStart = false;
    return true;
}

// To be called once for each layer, since it adds children and appends to the lines. The order
// matters: the characters, the box and the skip button hang in the background, the characters are
// read from the lines, and showNextStory gives up when there is no message box.
void StoryScene::startStory(int world, int area, int stage, bool isStart)
{
    m_world = world;
    m_area = area;
    m_stage = stage;
    m_isStart = isStart;
    const engine::Size& win = engine::Director::getInstance()->getWinSize();

    char name[32];
    std::snprintf(name, sizeof name, "bg%d_%d.png", world, area);
    engine::RefPtr<engine::Sprite> background = engine::Sprite::create(name);
    if (!background) {
        // Without a picture, an empty sprite of the window's size takes its place, because every
        // later position is derived from the background's size.
        background = engine::Sprite::create();
        background->setContentSize(win);
    }
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background, 0, kTagBackground);
    // A plain pointer is enough, as the child list holds the sprite.
    m_background = background.get();

    engine::RefPtr<engine::Sprite> bar = Widgets::picture("menu_titlebar.png", engine::Size(win.width, 56));
    bar->setPosition(win.width / 2, win.height - bar->getContentSize().height / 2);
    addChild(bar, 1);
    engine::RefPtr<engine::Label> title =
        engine::Label::create(Util::getAreaName(world, area), "Helvetica-Bold", 48 * m_scale);
    title->setColor(kBrown);
    title->setPosition(bar->getContentSize().width / 2, bar->getContentSize().height / 2);
    bar->addChild(title);

    for (const engine::RefPtr<StoryInfo>& line : Util::getStoryInfo(world, area, stage, isStart))
        m_lines.push_back(line);
    addCharacters();
    buildMessageBox();
    buildSkipButton();
    showNextStory();
    // A script without lines has already ended inside showNextStory, and starting the music now
    // would carry it into the next scene.
    if (Util::isSound() && !m_ended)
        engine::AudioEngine::getInstance()->playBackgroundMusic("story2.mp3", true);
}

// Position 1 is the right half, anything else the left. The inner edge stays 20 scaled units from
// the middle: with a background 640 wide, a character 200 wide and scale 1, the centres are 440
// and 200. The margin is added on both sides, so a positive one moves right in either half.
float StoryScene::restingX(const StoryInfo& line, engine::Node* character) const
{
    float half = m_background->getContentSize().width / 2;
    float width = character->getContentSize().width;
    float margin = line.getMarginX() * m_scale;
    if (line.getPos() == 1)
        return half + width / 2 + 20 * m_scale + margin;
    return half - width / 2 - 20 * m_scale + margin;
}

// Puts up the whole cast before the first line is played, including those who enter later; they
// wait outside the picture.
void StoryScene::addCharacters()
{
    for (const engine::RefPtr<StoryInfo>& line : m_lines) {
        int tag = kTagCharacter + line->getTag();
        // The first line that can place a character decides its place and depth; later lines only
        // change its look or move it.
        if (m_background->getChildByTag(tag))
            continue;
        engine::RefPtr<engine::Sprite> character = engine::Sprite::createWithSpriteFrameName(line->getImageFile());
        if (!character) {
            engine::log("story line %d: no picture %s for character %d", line->getNo(), line->getImageFile().c_str(),
                        line->getTag());
            // The character stays absent for now, but a later line with the same number may still
            // bring it in with another picture. Lines played for a character that never appears
            // are passed over in showNextStory.
            continue;
        }
        float x = restingX(*line, character);
        float y = m_background->getContentSize().height / 2 + line->getMarginY() + 100 * m_scale;
        if (line->getMoveType() == 1)
            x = engine::Director::getInstance()->getWinSize().width + character->getContentSize().width;
        else if (line->getMoveType() == 2)
            x = -x;
        character->setPosition(x, y);
        m_background->addChild(character, depthOfCharacter(line->getTag()), tag);
    }
}

void StoryScene::buildMessageBox()
{
    engine::RefPtr<engine::Sprite> box = Widgets::picture("popupH.png", engine::Size(300, 150));
    // The box's upper edge meets the middle of the background, leaving the upper half to the
    // characters.
    const engine::Size& bg = m_background->getContentSize();
    const engine::Size& size = box->getContentSize();
    box->setPosition(bg.width / 2, bg.height / 2 - size.height / 2);
    m_background->addChild(box, 7, kTagMessageBox);

    // The story panel is dark, so its text is white.
    engine::RefPtr<engine::Label> label =
        engine::Label::create("", "Helvetica", 27 * m_scale, engine::Size(size.width - 100 * m_scale, 0),
                              engine::TextAlignment::Left, engine::VerticalTextAlignment::Center);
    // Its wrap width leaves 50 scaled units free on each side of the box, and the open height lets
    // the text have as many lines as it needs.
    label->setColor(kLit);
    label->setPosition(size.width / 2, size.height - 120 * m_scale);
    box->addChild(label, 1, kTagMessageLabel);

    engine::RefPtr<engine::Menu> arrows =
        engine::Menu::create(pictureButton("arrow_down.png", "arrow_down_select.png", kTagArrowButton, this));
    // Bottom centre: the skip button covers the box's right corner on short screens.
    arrows->setPosition(size.width / 2, 50 * m_scale);
    // Hidden until a spoken line is there to be read; setMessageShown brings it out.
    arrows->setVisible(false);
    box->addChild(arrows, 8, kTagArrowMenu);
}

// Hangs in the background and not in the box, so the story can be skipped while the box is hidden.
void StoryScene::buildSkipButton()
{
    engine::RefPtr<engine::MenuItemSprite> skip = pictureButton("skip_1.png", "skip_2.png", kTagSkipButton, this);
    skip->setKeyRole(engine::MenuItem::KeyRole::Back);
    float y = skip->getContentSize().height / 2 + 70;
    // Windows up to 480 high get the button 60 further up: with a picture 60 high its centre is at
    // 160 instead of 100.
    if (engine::Director::getInstance()->getWinSize().height <= 480)
        y += 60;
    engine::RefPtr<engine::Menu> menu = engine::Menu::create(skip);
    menu->setPosition(550 * m_scale, y);
    m_background->addChild(menu, 8, kTagSkipMenu);
}

// The one place that moves the script on, reached by taps, by the skip button and by the end of
// movements and bubbles. It does not look at m_waitingForAction before playing a line, so callers
// must refuse a tap while that is set, or clear it first.
void StoryScene::showNextStory()
{
    if (m_ended)
        return;
    // Reached by the tap after the last line, and by skipping, which empties the list.
    if (m_lines.empty()) {
        endStory();
        return;
    }
    engine::Node* box = m_background ? m_background->getChildByTag(kTagMessageBox) : nullptr;
    if (!box || !box->getChildByTag(kTagArrowMenu) || !box->getChildByTag(kTagMessageLabel))
        return;
    // Lines that go on at once are played in one go, until one waits for a tap, a movement or a bubble.
    while (!m_lines.empty()) {
        // m_current holds the line while it is played; taken off the list without that, the line
        // could be gone while playLine still reads it.
        m_current = m_lines.front();
        m_lines.pop_front();
        auto* character =
            dynamic_cast<engine::Sprite*>(m_background->getChildByTag(kTagCharacter + m_current->getTag()));
        bool goOn = false;
        if (!character) {
            // A line of nobody on screen would wait for ever: it is passed over.
            engine::log("story line %d: character %d is not on screen; line skipped", m_current->getNo(),
                        m_current->getTag());
            goOn = true;
        } else {
            goOn = playLine(*m_current, character);
        }
        // The line now waits, either for a tap or, with m_waitingForAction set, for its movement
        // or bubble to call back.
        if (!goOn)
            return;
    }
    // The last line asked to go on: the story is over once nothing else is awaited.
    if (!m_waitingForAction)
        endStory();
}

// Returns true when the next line should follow at once. The movement decides before the message
// does: a line that enters or leaves shows no text, even if it carries one.
bool StoryScene::playLine(const StoryInfo& line, engine::Sprite* character)
{
    // The look changes before any movement starts, so a character enters or leaves with this
    // line's picture.
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->spriteFrameByName(line.getImageFile()))
        character->setDisplayFrame(frame);
    else
        engine::log("story line %d: no picture %s, the character keeps its look", line.getNo(),
                    line.getImageFile().c_str());
    if (isEntrance(line.getMoveType()))
        return playEntrance(line, character);
    if (isExit(line.getMoveType()))
        return playExit(line, character);
    return playSpeech(line, character);
}

// An entrance is waited for even when the line asks to go on together with the next one. The box
// may stay with its last text, but without the arrow, as taps do nothing until moveInAfter.
bool StoryScene::playEntrance(const StoryInfo& line, engine::Sprite* character)
{
    m_background->getChildByTag(kTagMessageBox)->getChildByTag(kTagArrowMenu)->setVisible(false);
    engine::Point target(restingX(line, character), character->getPositionY());
    m_waitingForAction = true;
    character->runAction(engine::Sequence::create(engine::DelayTime::create(kMoveWait),
                                                  engine::MoveTo::create(kMoveTime, target),
                                                  engine::CallFunc::create(this, &StoryScene::moveInAfter)));
    return false;
}

// The box is emptied and hidden while somebody leaves, and the one leaving is lit even if another
// spoke last.
bool StoryScene::playExit(const StoryInfo& line, engine::Sprite* character)
{
    auto* label =
        static_cast<engine::Label*>(m_background->getChildByTag(kTagMessageBox)->getChildByTag(kTagMessageLabel));
    label->setString("");
    setMessageShown(false);
    character->setColor(kLit);
    float width = character->getContentSize().width;
    // A full width beyond the edge puts the centre far enough out that nothing of the picture
    // remains in view.
    float x = line.getMoveType() == 3 ? m_background->getContentSize().width + width : -width;
    engine::Point target(x, character->getPositionY());
    // No callback here: the next line plays while the character is still walking, and a callback
    // could end the wait of that other line too early.
    if (line.getNextTogether()) {
        character->runAction(
            engine::Sequence::create(engine::DelayTime::create(kMoveWait), engine::MoveTo::create(kMoveTime, target)));
        return true;
    }
    m_waitingForAction = true;
    character->runAction(engine::Sequence::create(engine::DelayTime::create(kMoveWait),
                                                  engine::MoveTo::create(kMoveTime, target),
                                                  engine::CallFunc::create(this, &StoryScene::moveOutAfter)));
    return false;
}

bool StoryScene::playSpeech(const StoryInfo& line, engine::Sprite* character)
{
    // A line without text only lights its character and leaves the others as they were. Unless it
    // goes on at once, it waits for a tap.
    if (line.getMessage().empty()) {
        character->setColor(kLit);
        return line.getNextTogether();
    }
    lightSpeaker(character);
    engine::Node* box = m_background->getChildByTag(kTagMessageBox);
    // For a bubble the message is not text but the name of the picture to show.
    if (line.getFukidashi()) {
        engine::log("fukidashi image => %s", line.getMessage().c_str());
        engine::RefPtr<engine::Sprite> bubble = engine::Sprite::createWithSpriteFrameName(line.getMessage());
        if (!bubble) {
            engine::log("story line %d: no bubble picture %s; line skipped", line.getNo(), line.getMessage().c_str());
            // Goes on whatever the line asked for, because without a bubble there would be nothing
            // to end the wait.
            return true;
        }
        const engine::Size& size = character->getContentSize();
        bubble->setPosition(size.width / 2, size.height / 2);
        // As a child of the character, the bubble moves along with it. It rises from the middle to
        // just under the top, stays, and is then removed by fukidashiMove.
        character->addChild(bubble, 1);
        bubble->runAction(engine::Sequence::create(
            engine::MoveTo::create(kBubbleRise, engine::Point(size.width / 2, size.height - 20 * m_scale)),
            engine::DelayTime::create(kBubbleStay), engine::CallFuncN::create(this, &StoryScene::fukidashiMove)));
        engine::log("set fukidashi animation");
        setMessageShown(false);
        // A bubble that goes on at once ends on its own; only the bubble the script waits for moves it on.
        if (!line.getNextTogether()) {
            m_waitingForAction = true;
            // Kept for comparison alone; several bubbles can be up at once, and this tells which
            // of them the script waits for.
            m_awaitedBubble = bubble.get();
        }
        return line.getNextTogether();
    }
    auto* label = static_cast<engine::Label*>(box->getChildByTag(kTagMessageLabel));
    label->setString(trf("%s：\n%s", line.getName().c_str(), line.getMessage().c_str()));
    setMessageShown(true);
    return line.getNextTogether();
}

void StoryScene::lightSpeaker(engine::Node* speaker)
{
    // Numbers without a character on screen are passed over, so gaps in the cast do no harm.
    for (int tag = kFirstCharacter; tag <= kLastCharacter; ++tag) {
        if (engine::Node* character = m_background->getChildByTag(kTagCharacter + tag))
            character->setColor(character == speaker ? kLit : kDim);
    }
}

void StoryScene::setMessageShown(bool shown)
{
    engine::Node* box = m_background->getChildByTag(kTagMessageBox);
    box->setVisible(shown);
    // The arrow has a state of its own, since playEntrance hides it and leaves the box in view.
    box->getChildByTag(kTagArrowMenu)->setVisible(shown);
}

void StoryScene::moveInAfter()
{
    // Skipping clears the flag, so a movement that finishes afterwards must not move the script on
    // again.
    if (!m_waitingForAction)
        return;
    // Cleared before the next line is played, because that line may set it anew for its own
    // movement.
    m_waitingForAction = false;
    showNextStory();
}

void StoryScene::moveOutAfter()
{
    if (!m_waitingForAction)
        return;
    m_waitingForAction = false;
    showNextStory();
}

void StoryScene::fukidashiMove(engine::Node* bubble)
{
    // Compared before the removal, after which the bubble may no longer exist.
    bool awaited = bubble == m_awaitedBubble;
    bubble->removeFromParentAndCleanup(true);
    if (!awaited || !m_waitingForAction || m_ended)
        return;
    m_awaitedBubble = nullptr;
    m_waitingForAction = false;
    // Must come before showNextStory: the next line may hide the box again, and showing it
    // afterwards would undo that.
    setMessageShown(true);
    showNextStory();
}

void StoryScene::menuBtnCB(engine::Ref* sender)
{
    if (m_ended)
        return;
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item)
        return;
    playClick();
    if (item->getTag() == kTagArrowButton) {
        // The arrow is refused while something is awaited, unlike the skip button below, which
        // works at any time until the end.
        if (!m_waitingForAction)
            showNextStory();
    } else if (item->getTag() == kTagSkipButton) {
        // With the list empty, showNextStory goes straight to endStory. Clearing the flag makes
        // callbacks still under way do nothing.
        m_lines.clear();
        m_waitingForAction = false;
        showNextStory();
    }
}

// Claims only touches inside the message box. The check for the background covers touches that
// arrive before startStory has built anything. The point is converted into the background's space
// because the box's bounds are measured there.
bool StoryScene::onTouchBegan(engine::Touch* touch)
{
    if (m_ended || !m_background)
        return false;
    engine::Node* box = m_background->getChildByTag(kTagMessageBox);
    if (!box || !box->boundingBox().containsPoint(m_background->convertTouchToNodeSpace(touch)))
        return false;
    playClick();
    return true;
}

void StoryScene::onTouchEnded(engine::Touch* touch)
{
    if (m_ended || m_waitingForAction)
        return;
    engine::Node* box = m_background->getChildByTag(kTagMessageBox);
    // Tested again on release, so a finger that slides off the box before lifting moves nothing
    // on.
    if (box && box->boundingBox().containsPoint(m_background->convertTouchToNodeSpace(touch)))
        showNextStory();
}

// The way out depends on when the story was told: before its stage it leads to the puzzle, after
// it to a movie or back to the map. The music is stopped first in each case.
void StoryScene::endStory()
{
    if (m_ended)
        return;
    // Set before anything else, since this flag is what makes every later tap, callback and second
    // call return at once.
    m_ended = true;
    if (Util::isSound())
        engine::AudioEngine::getInstance()->stopBackgroundMusic();
    engine::RefPtr<ModalLayer> blocker = ModalLayer::create();
    blocker->setContentSize(m_background->getContentSize());
    blocker->setPosition(m_background->getContentSize().width / 2, m_background->getContentSize().height / 2);
    // At 9 it lies above the arrow and skip menus at 8, so they are covered while the scene
    // changes.
    m_background->addChild(blocker, 9, kTagEndBlocker);

    if (m_isStart) {
        if (PuzzleScene* puzzle = replaceSceneWith<PuzzleScene>(SceneTransition::InOut))
            puzzle->startGame(false, 0);
        return;
    }
    // The stage is not looked at: any closing story of this area leads to the movie, so the map
    // and its new stage are not reached from here.
    if (m_world == 1 && m_area == 9) {
        if (MovieScene* movie = replaceSceneWith<MovieScene>(SceneTransition::RadialCCW))
            movie->showMovie(2);
        return;
    }
    if (m_world == 2 && m_area == 5) {
        if (MovieScene* movie = replaceSceneWith<MovieScene>(SceneTransition::RadialCCW))
            movie->showMovie(3);
        return;
    }
    StoryMapScene* map = replaceSceneWith<StoryMapScene>(SceneTransition::RadialCCW);
    if (!map)
        return;
    // Without its stage record the story still ends on its world's map, only without a newly opened stage.
    engine::RefPtr<StageInfo> info = Util::getStageInfo(m_world, m_area, m_stage);
    if (!info) {
        engine::log("story end: no stage %d-%d-%d; back to the map of world %d", m_world, m_area, m_stage, m_world);
        map->createMap(m_world);
        return;
    }
    // The map is made first, because showNewStage gives up without a map layer and its marker.
    map->createMap(info->getWorldNo());
    // Numbers run on across areas, so the next stage is one higher: after stage 12 the map
    // announces 13. After the last stage this number has no record, which showNewStage allows for.
    map->showNewStage(info->getNo() + 1);
}

void StoryScene::playClick() const
{
    if (Util::isSound())
        engine::AudioEngine::getInstance()->playEffect("click.mp3");
}
