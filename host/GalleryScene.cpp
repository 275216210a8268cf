// Cells hang from the top of a content node; scrolling moves that node and hides rows out of view, so a
// gallery of a thousand pictures draws only a screenful.
#include "host/GalleryScene.h"

#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Touch.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>

using namespace engine;

namespace {

// A row of cells is kBox + kNameHeight = 94 points high. The row steps, the content height and the
// visibility test all use that sum, so they must change together.
constexpr int kColumns = 4;
constexpr float kBox = 70;        // the picture's box, points
constexpr float kNameHeight = 24; // room for the name and size under it
constexpr float kHeaderHeight = 26;
const Color3B kHeaderColour(255, 214, 102);

} // namespace

// A line counts only with exactly two words: blank lines, single words and lines with a third word
// are dropped, so a name with a space cannot be listed.
std::vector<GalleryScene::Entry> GalleryScene::parseListing(const std::string& text)
{
    std::vector<Entry> entries;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        Entry e;
        std::string rest;
        if (in >> e.sheet >> e.name && !(in >> rest))
            entries.push_back(std::move(e));
    }
    return entries;
}

// An empty or missing listing is only logged; the effects and sounds still get their cells. They
// are appended group by group because initWithEntries() starts a new header whenever the sheet
// changes.
RefPtr<Scene> GalleryScene::scene()
{
    std::string listing = FileUtils::getInstance()->getFileData("gallery.txt");
    if (listing.empty())
        log("gallery: no gallery.txt under the asset root '%s'", FileUtils::getInstance()->getAssetRoot().c_str());
    std::vector<Entry> entries = parseListing(listing);
    for (const std::string& effect : particleFiles(entries))
        entries.push_back({"particle", effect});
    for (const std::string& sound : soundFiles())
        entries.push_back({"sound", sound});
    RefPtr<Scene> s = Scene::create();
    s->addChild(create(entries).get());
    return s;
}

std::vector<std::string> GalleryScene::particleFiles(const std::vector<Entry>& entries)
{
    // Every property list in the asset folder that is not a listed sprite sheet is a particle effect.
    std::set<std::string> sheets;
    for (const Entry& e : entries)
        sheets.insert(e.sheet);
    FileUtils* files = FileUtils::getInstance();
    const auto& folders = files->getSearchResolutionsOrder();
    // Looks in the first search resolution's folder, or in the asset root itself when no folders
    // are set.
    std::string dir = files->getAssetRoot() + (folders.empty() ? "" : "/" + folders.front());
    std::vector<std::string> effects;
    std::error_code ec;
    // With the error code a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& item : std::filesystem::directory_iterator(dir, ec)) {
        std::string name = item.path().filename().string();
        // Sheets are compared by bare file name, so a property list is left out only if the
        // listing names it in just that form.
        if (item.path().extension() == ".plist" && !sheets.count(name))
            effects.push_back(name);
    }
    // Directory order is unspecified; sorting keeps the gallery the same from run to run.
    std::sort(effects.begin(), effects.end());
    return effects;
}

std::vector<std::string> GalleryScene::soundFiles()
{
    std::vector<std::string> sounds;
    std::error_code ec;
    // Only the asset root itself is searched, not its subfolders, and the extensions must be in
    // lower case.
    for (const auto& item : std::filesystem::directory_iterator(FileUtils::getInstance()->getAssetRoot(), ec)) {
        std::string ext = item.path().extension().string();
        if (ext == ".wav" || ext == ".ogg" || ext == ".mp3")
            sounds.push_back(item.path().filename().string());
    }
    std::sort(sounds.begin(), sounds.end());
    return sounds;
}

RefPtr<GalleryScene> GalleryScene::create(const std::vector<Entry>& entries)
{
    RefPtr<GalleryScene> g = makeRef<GalleryScene>();
    return g->initWithEntries(entries) ? g : nullptr;
}

bool GalleryScene::initWithEntries(const std::vector<Entry>& entries)
{
    if (!Layer::init())
        return false;
    Size win = Director::getInstance()->getWinSize();
    addChild(LayerColor::create(Color4B(38, 44, 58, 255), win.width, win.height).get(), -1);
    content_ = Node::create();
    // The content's origin sits at the window's top left corner, so everything in it is placed at
    // negative y, growing downwards.
    content_->setPosition(0, win.height);
    addChild(content_.get());

    std::set<std::string> loaded;
    std::string sheet;
    for (const Entry& e : entries) {
        if (e.sheet != sheet) {
            sheet = e.sheet;
            // The order of the tests matters: the three made-up sheet names never reach the
            // loader, and insert() lets each real sheet be loaded once even if the listing returns
            // to it later. Loading comes before addPicture(), which looks the frames up by name.
            if (sheet != "file" && sheet != "particle" && sheet != "sound" && loaded.insert(sheet).second &&
                !SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet))
                log("gallery: sheet %s could not be loaded", sheet.c_str());
            addHeader(headerFor(sheet));
        }
        addPicture(e);
    }
    placeGrid();
    if (!missing_.empty())
        log("gallery: %zu pictures missing, first %s", missing_.size(), missing_.front().c_str());
    setTouchEnabled(true);
    // Hides the rows below the window from the start; otherwise they would all stay visible until
    // the first scroll.
    showRowsInView();
    if (!effects_.empty())
        schedule(&GalleryScene::replayEffects, 2.5f);
    return true;
}

void GalleryScene::addHeader(const std::string& text)
{
    // A part-filled row is closed first. A full one needs nothing, as placeCell() has already
    // moved the cursor past it.
    if (column_ != 0)
        cursorY_ += kBox + kNameHeight;
    column_ = 0;
    Size win = Director::getInstance()->getWinSize();
    RefPtr<LayerColor> band = LayerColor::create(Color4B(60, 70, 92, 255), win.width, kHeaderHeight - 4);
    // The band is 22 points high in a 26 point slot: with the cursor at 0 it spans -24 to -2,
    // leaving 2 points free on either side.
    band->setPosition(0, -cursorY_ - kHeaderHeight + 2);
    RefPtr<Label> label = Label::create(text, "Helvetica-Bold", 13);
    label->setColor(kHeaderColour);
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(8, (kHeaderHeight - 4) / 2);
    band->addChild(label.get());
    content_->addChild(band.get());
    cells_.push_back(band.get());
    cellTops_.push_back(cursorY_);
    cursorY_ += kHeaderHeight;
}

// Builds one cell whose origin is its top left corner, then hands it to placeCell(), which alone
// moves the column and cursor on. Effects and sounds branch off to methods that end in the same
// call.
void GalleryScene::addPicture(const Entry& e)
{
    float cellWidth = Director::getInstance()->getWinSize().width / kColumns;
    RefPtr<Node> cell = Node::create();
    cell->setPosition(cellWidth * float(column_), -cursorY_);
    if (e.sheet == "particle") {
        addEffect(cell.get(), e, cellWidth);
        return;
    }
    if (e.sheet == "sound") {
        addSound(cell.get(), e, cellWidth);
        return;
    }
    RefPtr<Sprite> picture = e.sheet == "file" ? Sprite::create(e.name) : Sprite::createWithSpriteFrameName(e.name);
    if (picture) {
        const Size& s = picture->getContentSize();
        // Shrinks to fit but never enlarges: 140 x 100 gives min(1, 0.5, 0.7) = 0.5. The lower
        // limit of 1 avoids dividing by zero for an empty picture.
        float fit = std::min({1.0f, kBox / std::max(s.width, 1.0f), kBox / std::max(s.height, 1.0f)});
        picture->setScale(fit);
        picture->setPosition(cellWidth / 2, -kBox / 2 - 2);
        cell->addChild(picture.get());
        ++shown_;
    } else {
        // A missing picture still takes up a cell, with a red square and a reddish name, so the
        // gap can be seen in the grid as well as in the log.
        missing_.push_back(e.sheet + " " + e.name);
        RefPtr<LayerColor> hole = LayerColor::create(Color4B(150, 30, 30, 255), kBox - 10, kBox - 10);
        hole->setPosition((cellWidth - kBox + 10) / 2, -kBox + 3);
        cell->addChild(hole.get());
    }
    // The name, and the size in points a layout can count on.
    std::string caption = e.name;
    if (picture) {
        char size[32];
        std::snprintf(size, sizeof size, "\n%g x %g", picture->getContentSize().width,
                      picture->getContentSize().height);
        caption += size;
    }
    RefPtr<Label> name = Label::create(caption, "arial", 6, Size(cellWidth - 4, kNameHeight), TextAlignment::Center);
    name->setColor(picture ? Color3B(230, 230, 230) : Color3B(255, 120, 120));
    name->setAnchorPoint({0.5f, 1});
    name->setPosition(cellWidth / 2, -kBox - 1);
    cell->addChild(name.get());
    placeCell(cell.get());
}

// Fills the cell made by addPicture(). An effect that cannot be created leaves only its reddish
// name and an entry in missing_.
void GalleryScene::addEffect(Node* cell, const Entry& e, float cellWidth)
{
    RefPtr<ParticleSystem> effect = ParticleSystem::create(e.name);
    if (effect) {
        effect->setScale(0.4f);
        effect->setPosition(cellWidth / 2, -kBox / 2);
        cell->addChild(effect.get());
        // A plain pointer for replayEffects(); the cell holds the effect as its child.
        effects_.push_back(effect.get());
        ++shown_;
    } else {
        missing_.push_back(e.sheet + " " + e.name);
    }
    RefPtr<Label> name = Label::create(e.name, "arial", 6, Size(cellWidth - 4, kNameHeight), TextAlignment::Center);
    name->setColor(effect ? Color3B(230, 230, 230) : Color3B(255, 120, 120));
    name->setAnchorPoint({0.5f, 1});
    name->setPosition(cellWidth / 2, -kBox - 1);
    cell->addChild(name.get());
    placeCell(cell);
}

void GalleryScene::addSound(Node* cell, const Entry& e, float cellWidth)
{
    RefPtr<LayerColor> button = LayerColor::create(Color4B(90, 140, 90, 255), kBox - 20, 36);
    // Centres the 50 x 36 button in the picture's box: it spans -53 to -17, around the middle at
    // -35.
    button->setPosition((cellWidth - kBox + 20) / 2, -kBox / 2 - 18);
    RefPtr<Label> play = Label::create("播放", "Helvetica-Bold", 13);
    play->setPosition((kBox - 20) / 2, 18);
    button->addChild(play.get());
    cell->addChild(button.get());
    // onTouchEnded() searches this list for the button under a tap. The file is not opened here,
    // so a sound counts as shown whether or not it can be played.
    sounds_.push_back({button.get(), e.name});
    ++shown_;
    RefPtr<Label> name = Label::create(e.name, "arial", 6, Size(cellWidth - 4, kNameHeight), TextAlignment::Center);
    name->setColor(Color3B(230, 230, 230));
    name->setAnchorPoint({0.5f, 1});
    name->setPosition(cellWidth / 2, -kBox - 1);
    cell->addChild(name.get());
    placeCell(cell);
}

std::string GalleryScene::headerFor(const std::string& sheet)
{
    if (sheet == "file")
        return "pictures";
    if (sheet == "particle")
        return "particle effects";
    if (sheet == "sound")
        return "music and sounds (tap to play)";
    return sheet;
}

// cells_ and cellTops_ are parallel lists, so both grow together here and in addHeader(). The top
// is noted before the cursor moves on to the next row.
void GalleryScene::placeCell(Node* cell)
{
    content_->addChild(cell);
    cells_.push_back(cell);
    cellTops_.push_back(cursorY_);
    if (++column_ == kColumns) {
        column_ = 0;
        cursorY_ += kBox + kNameHeight;
    }
}

void GalleryScene::replayEffects(float)
{
    // Effects that burst once start again, so each can be watched at any time.
    for (ParticleSystem* effect : effects_)
        if (!effect->isActive())
            effect->resetSystem();
}

// Adds the last row if it is only part filled. A header and five pictures leave the cursor at 26 +
// 94 = 120 with one column used, so the height is 214.
void GalleryScene::placeGrid() { contentHeight_ = cursorY_ + (column_ != 0 ? kBox + kNameHeight : 0); }

float GalleryScene::getMaxScroll() const
{
    // Content shorter than the window gives 0, which also keeps the clamp in scrollBy() in a valid
    // range.
    return std::max(0.0f, contentHeight_ - Director::getInstance()->getWinSize().height);
}

void GalleryScene::scrollBy(float dy)
{
    float to = std::clamp(scroll_ + dy, 0.0f, getMaxScroll());
    if (to == scroll_)
        return;
    scroll_ = to;
    // Raising the content by the scroll distance brings lower rows into view; the cells keep their
    // own positions.
    content_->setPositionY(Director::getInstance()->getWinSize().height + scroll_);
    showRowsInView();
}

void GalleryScene::showRowsInView()
{
    float viewHeight = Director::getInstance()->getWinSize().height;
    for (size_t i = 0; i < cells_.size(); ++i) {
        float top = cellTops_[i];
        // Keeps cells that touch the window: scrolled to 200 in a view 480 high, tops from 106 to
        // 680 stay visible. Headers are tested with the same 94 points though they are lower, so
        // they are hidden a little later than needed.
        cells_[i]->setVisible(top + kBox + kNameHeight >= scroll_ && top <= scroll_ + viewHeight);
    }
}

// Accepts a touch wherever it lands, since a drag may begin on a picture, a header or the space
// between.
bool GalleryScene::onTouchBegan(Touch*) { return true; }

void GalleryScene::onTouchEnded(Touch* touch)
{
    // A tap, not a drag: play the sound whose button it hit.
    if ((touch->getLocation() - touch->getStartLocation()).length() > 6)
        return;
    for (const auto& [button, name] : sounds_) {
        // The button's parent is its cell, which showRowsInView() hides when its row is out of
        // view.
        if (!button->getParent()->isVisible())
            continue;
        // Converting to the button's own space takes the scroll position into account, so the test
        // below needs only the button's size.
        Point local = button->convertToNodeSpace(touch->getLocation());
        const Size& s = button->getContentSize();
        if (local.x >= 0 && local.y >= 0 && local.x <= s.width && local.y <= s.height) {
            AudioEngine::getInstance()->playEffect(name);
            lastPlayed_ = name;
            return;
        }
    }
}

// An upward drag has a positive y delta and scrolls further down, so the grid follows the finger.
void GalleryScene::onTouchMoved(Touch* touch) { scrollBy(touch->getDelta().y); }
