// The editor keeps every stage's changes in one content model and writes them all on a save; the board is rebuilt
// from the stage's layers after every change, so what is drawn is always what would be saved.
#include "host/StageEditorScene.h"

#include "Classes/ModalLayer.h"
#include "Classes/PuzzleScene.h"
#include "Classes/Translation.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/UserDefault.h"
#include "host/ContentDatabase.h"
#include "host/SceneProbe.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace engine;

namespace {

const Color4B kBackground(46, 52, 64, 255);
const Color4B kButton(86, 98, 120, 255);
const Color4B kHole(24, 26, 32, 255);
const Color3B kText(236, 236, 236);
const Color3B kRefused(255, 96, 96);
const Color3B kGood(140, 220, 140);

struct FieldInfo {
    const char* caption;
    int StageRecord::*number; // null for texts and the clear item's values
};
const FieldInfo kFields[StageEditorScene::kGoalField] = {
    {"name", nullptr},
    {"reading", nullptr},
    {"size", &StageRecord::stageSize},
    {"clear", &StageRecord::clearMethod},
    {"kinds", &StageRecord::blockKind},
    {"moves", &StageRecord::moveCount},
    {"time", &StageRecord::time},
    {"min", &StageRecord::minScore},
    {"middle", &StageRecord::middleScore},
    {"max", &StageRecord::maxScore},
    {"bonus", &StageRecord::bonusPoint},
    {"countdown", &StageRecord::oldpigCount},
    {"fall limit", &StageRecord::oldpigFallLimit},
    {"node kind", &StageRecord::stageKind},
    {"world", &StageRecord::worldNo},
    {"area", &StageRecord::areaNo},
    {"stage no", &StageRecord::stageNo},
    {"map x", &StageRecord::posX},
    {"map y", &StageRecord::posY},
    {"item kind", nullptr},
    {"item name", nullptr},
    {"item detail", nullptr},
    {"name in English", nullptr},
    {"reading in English", nullptr},
    {"item name in English", nullptr},
    {"item detail in English", nullptr},
};

bool isItemField(int field)
{
    using F = StageEditorScene;
    return field == F::kItemKind || field == F::kItemName || field == F::kItemDetail || field == F::kItemNameEnglish ||
        field == F::kItemDetailEnglish;
}

bool isTextField(int field)
{
    using F = StageEditorScene;
    return field == F::kName || field == F::kReading || field == F::kItemName || field == F::kItemDetail ||
        (field >= F::kNameEnglish && field <= F::kItemDetailEnglish);
}

// Fields whose bounds reach past the row: the stage's place among the others and its clear item.
bool isCheckedWithTheContent(int field)
{
    return isItemField(field) || (field >= StageEditorScene::kNodeKind && field <= StageEditorScene::kMapY);
}

ContentDatabase::Texts textsOf(const StageContent& content)
{
    return {{"stages.sql", content.stagesSql()},
            {"layouts.sql", content.layoutsSql()},
            {"items.sql", content.itemsSql()},
            {ContentDatabase::kEnglishFile, content.translationsText()}};
}

const char* const kClearNames[] = {"", "score", "free cages", "remove pigs", "break fences"};

StageEditorScene* g_running = nullptr;

// How wide a caption of the record's boxes is drawn.
float captionWidth(const std::string& caption, float unit)
{
    RefPtr<Label> label = Label::create(caption, "Helvetica", 9 * unit);
    return label->getContentSize().width;
}

bool hits(Node* node, const Point& world)
{
    if (!node || !node->isVisible())
        return false;
    Point local = node->convertToNodeSpace(world);
    const Size& size = node->getContentSize();
    return local.x >= 0 && local.y >= 0 && local.x < size.width && local.y < size.height;
}

bool parseWhole(const std::string& text, int& out)
{
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || !end || *end != '\0' || value < -1000000000 || value > 1000000000)
        return false;
    out = static_cast<int>(value);
    return true;
}

// A picture of the game's sheets scaled to a box, or nothing when the frame is missing.
RefPtr<Sprite> picture(const std::string& frame, float box)
{
    RefPtr<Sprite> s = Sprite::createWithSpriteFrameName(frame);
    if (!s)
        return nullptr;
    const Size& size = s->getContentSize();
    float side = std::max(size.width, size.height);
    if (side > 0)
        s->setScale(box / side);
    return s;
}

// Escape in a tried stage goes back to the editor, whatever popup the stage shows; once the stage is over, so does
// any click, so its result never leads on to the map.
class TryReturnLayer : public Layer {
public:
    static constexpr int kTouchPriority = ModalLayer::kMenuTouchPriority - 100;

    static RefPtr<TryReturnLayer> create(PuzzleScene* puzzle, float fontSize)
    {
        RefPtr<TryReturnLayer> layer = makeRef<TryReturnLayer>();
        if (!layer->init())
            return nullptr;
        layer->puzzle_ = puzzle;
        layer->setKeypadEnabled(true);
        layer->setTouchPriority(kTouchPriority);
        layer->hint_ = Label::create("Esc: back to the editor", "Helvetica", fontSize);
        layer->hint_->setAnchorPoint({0, 0});
        layer->hint_->setPosition(fontSize / 4, fontSize / 4);
        layer->addChild(layer->hint_.get());
        layer->schedule(&TryReturnLayer::watch, 0.1f);
        return layer;
    }
    void keyBackClicked() override
    {
        if (left_)
            return;
        left_ = true;
        AudioEngine::getInstance()->stopBackgroundMusic();
        Director::getInstance()->popScene();
    }
    bool onTouchBegan(Touch*) override { return true; }
    void onTouchEnded(Touch*) override { keyBackClicked(); }

private:
    void watch(float)
    {
        if (isTouchEnabled() || !puzzle_ || !(puzzle_->isCleared() || puzzle_->isGameOver()))
            return;
        hint_->setString("stage over: click or Esc to go back to the editor");
        setTouchEnabled(true);
    }

    PuzzleScene* puzzle_ = nullptr; // a sibling in the same scene
    RefPtr<Label> hint_;
    bool left_ = false;
};

} // namespace

RefPtr<Scene> StageEditorScene::scene(const Options& options, std::string& error)
{
    RefPtr<StageEditorScene> editor = create(options, error);
    if (!editor)
        return nullptr;
    RefPtr<Scene> s = Scene::create();
    s->addChild(editor.get());
    return s;
}

RefPtr<StageEditorScene> StageEditorScene::create(const Options& options, std::string& error)
{
    RefPtr<StageEditorScene> editor = makeRef<StageEditorScene>();
    return editor->initWithOptions(options, error) ? editor : nullptr;
}

StageEditorScene* StageEditorScene::running()
{
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene || !g_running)
        return nullptr;
    for (const auto& child : scene->getChildren())
        if (child.get() == g_running)
            return g_running;
    return nullptr;
}

StageEditorScene* StageEditorScene::open() { return g_running; }

StageEditorScene::~StageEditorScene()
{
    if (g_running == this)
        g_running = nullptr;
    Translation::setContentDatabase(""); // its tries' database goes with it
}

bool StageEditorScene::initWithOptions(const Options& options, std::string& error)
{
    if (!Layer::init())
        return false;
    options_ = options;
    std::optional<StageContent> content = StageContent::load(options.contentDir, error);
    if (!content)
        return false;
    content_ = *content;
    savedStages_ = content_.stagesSql();
    savedLayouts_ = content_.layoutsSql();
    savedItems_ = content_.itemsSql();
    savedEnglish_ = content_.translationsText();
    Size win = Director::getInstance()->getWinSize();
    unit_ = win.width / 320;
    pitch_ = 20 * unit_;
    addChild(LayerColor::create(kBackground, win.width, win.height).get(), -1);
    buildControls();
    setTouchEnabled(true);
    setKeypadEnabled(true);
    std::vector<int> numbers = content_.stageNumbers();
    if (!openStage(options.stage))
        openStage(numbers.front());
    schedule(&StageEditorScene::tick, 0.1f);
    return true;
}

void StageEditorScene::onEnter()
{
    Layer::onEnter();
    g_running = this;
}

Node* StageEditorScene::addButton(const std::string& text, int tag, float x, float y, float width)
{
    float height = 18 * unit_;
    RefPtr<LayerColor> button = LayerColor::create(kButton, width, height);
    button->setPosition(x, y);
    RefPtr<Label> label = Label::create(text, "Helvetica", 10 * unit_);
    label->setColor(kText);
    label->setPosition(width / 2, height / 2);
    button->addChild(label.get());
    addChild(button.get(), 1, tag);
    buttons_.push_back({button.get(), tag});
    return button.get();
}

void StageEditorScene::addField(int field, const std::string& caption, float x, float y, float captionWidth,
                                float width)
{
    float u = unit_;
    RefPtr<Label> label = Label::create(caption, "Helvetica", 9 * u);
    label->setColor(kText);
    label->setAnchorPoint({1, 0.5f});
    label->setPosition(x + captionWidth, y);
    addChild(label.get(), 1);
    RefPtr<EditBox> box = EditBox::create(Size(width, 15 * u));
    RefPtr<LayerColor> back = LayerColor::create(Color4B(250, 250, 250, 255), width, 15 * u);
    box->addChild(back.get(), -2);
    box->setFont("Helvetica", 9 * u);
    box->setFontColor(Color3B(20, 20, 20));
    box->setPosition(x + captionWidth + 3 * u + width / 2, y);
    box->setTouchPriority(-1);
    box->setDelegate(this);
    box->setReturnType(EditBox::ReturnType::Done);
    addChild(box.get(), 1, kTagField + field);
    boxes_[static_cast<size_t>(field)] = box;
}

void StageEditorScene::addGoalBox(int kind, Node* toolCell)
{
    // Beside the kind's tool in the palette: how many of that kind the stage asks to remove.
    float u = unit_;
    const Size& cell = toolCell->getContentSize();
    RefPtr<EditBox> box = EditBox::create(Size(24 * u, 15 * u));
    box->addChild(LayerColor::create(Color4B(250, 250, 250, 255), 24 * u, 15 * u).get(), -2);
    box->setFont("Helvetica", 9 * u);
    box->setFontColor(Color3B(20, 20, 20));
    box->setPosition(toolCell->getPosition() + Point(cell.width + 42 * u, cell.height / 2));
    box->setTouchPriority(-1);
    box->setDelegate(this);
    box->setMaxLength(3);
    box->setPlaceHolder("0");
    box->setPlaceholderFontColor(Color3B(150, 150, 150));
    addChild(box.get(), 1, kTagField + kGoalField + kind - 1);
    boxes_[static_cast<size_t>(kGoalField + kind - 1)] = box;
}

void StageEditorScene::buildControls()
{
    Size win = Director::getInstance()->getWinSize();
    float u = unit_;
    float top = win.height - 22 * u;
    boxes_.assign(kFieldCount + 1, nullptr);
    addButton("<", kTagPrev, 4 * u, top, 20 * u);
    addButton(">", kTagNext, 26 * u, top, 20 * u);
    RefPtr<EditBox> jump = EditBox::create(Size(30 * u, 18 * u));
    jump->addChild(LayerColor::create(Color4B(250, 250, 250, 255), 30 * u, 18 * u).get(), -2);
    jump->setFont("Helvetica", 10 * u);
    jump->setFontColor(Color3B(20, 20, 20));
    jump->setPosition(63 * u, top + 9 * u);
    jump->setTouchPriority(-1);
    jump->setDelegate(this);
    jump->setMaxLength(3);
    addChild(jump.get(), 1, kTagJumpBox);
    boxes_[kFieldCount] = jump;
    addButton("Undo", kTagUndo, 84 * u, top, 40 * u);
    addButton("Redo", kTagRedo, 126 * u, top, 40 * u);
    addButton("Save", kTagSave, 168 * u, top, 40 * u);
    addButton("Try", kTagTry, 210 * u, top, 40 * u);
    addButton("Difficulty", kTagDifficulty, 252 * u, top, 64 * u);

    title_ = Label::create("", "Helvetica", 11 * u);
    title_->setColor(kText);
    title_->setAnchorPoint({0, 0.5f});
    title_->setPosition(6 * u, top - 12 * u);
    addChild(title_.get(), 1);

    // The board: 7 cells of pitch_ whatever the size, so a 5 x 5 board sits where it sits in play.
    boardOrigin_ = Point(6 * u, top - 24 * u - 7 * pitch_);
    board_ = Node::create();
    board_->setContentSize(Size(7 * pitch_, 7 * pitch_));
    board_->setPosition(boardOrigin_);
    addChild(board_.get(), 1, kTagBoard);

    // The palette beside it, two columns.
    const std::pair<Tool, const char*> tools[] = {
        {Tool::Cage, "ori.png"},
        {Tool::Poop, "unchi.png"},
        {Tool::Flu, "infl.png"},
        {Tool::Countdown, "countdown1.png"},
        {Tool::Fence, "wood_fence.png"},
        {Tool::Hole, ""},
        {Tool::Erase, ""},
    };
    const float side = pitch_ - 2 * u;
    float px = 12 * u + 7 * pitch_, py = top - 24 * u - pitch_;
    for (int i = 0; i < 14; i++) {
        Tool t = i < 7 ? tools[i].first : static_cast<Tool>(static_cast<int>(Tool::Kind1) + i - 7);
        RefPtr<LayerColor> cell = LayerColor::create(kButton, side, side);
        cell->setPosition(px + (i % 2) * 76 * u, py - (i / 2) * pitch_);
        std::string frame = i < 7 ? tools[i].second : "pig" + std::to_string(i - 6) + ".png";
        const Point middle(side / 2, side / 2);
        if (t == Tool::Cage || t == Tool::Countdown) {
            if (RefPtr<Sprite> pig = picture("pig1.png", side * 0.82f)) {
                pig->setPosition(middle);
                cell->addChild(pig.get());
            }
        }
        if (t == Tool::Hole)
            cell->addChild(LayerColor::create(kHole, side, side).get());
        float iconSide = t == Tool::Countdown ? side * 0.41f : side * 0.82f;
        if (RefPtr<Sprite> icon = frame.empty() ? nullptr : picture(frame, iconSide)) {
            icon->setPosition(t == Tool::Countdown ? Point(side * 0.77f, side * 0.77f) : middle);
            cell->addChild(icon.get());
        }
        static const char* const kNames[] = {"cage", "poop", "flu", "countdown", "fence", "hole", "erase"};
        RefPtr<Label> name = Label::create(i < 7 ? kNames[i] : "kind " + std::to_string(i - 6), "Helvetica", 8 * u);
        name->setColor(kText);
        name->setAnchorPoint({0, 0.5f});
        name->setPosition(side + 2 * u, side / 2);
        cell->addChild(name.get());
        addChild(cell.get(), 1, kTagTool + static_cast<int>(t));
        buttons_.push_back({cell.get(), kTagTool + static_cast<int>(t)});
        if (i >= 7)
            addGoalBox(i - 6, cell.get());
    }

    float fy = layoutTextBoxes(layoutNumberBoxes(boardOrigin_.y - 12 * u));

    // Long findings wrap; what does not fit above the difficulty panel is counted instead.
    message_ = Label::create("", "Helvetica", 9 * u, Size(308 * u, 0), TextAlignment::Left);
    message_->setAnchorPoint({0, 1});
    message_->setPosition(6 * u, fy + 6 * u);
    addChild(message_.get(), 1);
    panel_ = Node::create();
    panel_->setPosition(6 * u, 4 * u);
    addChild(panel_.get(), 1);
}

namespace {

const float kRowPitch = 16, kGap = 3, kRight = 316; // in units of a 320-wide window

} // namespace

float StageEditorScene::layoutNumberBoxes(float fy)
{
    // Four columns: the record, the countdown and the item, the map node, the scores and the map position. Each
    // column's captions are as wide as its widest; the big numbers' boxes are wider.
    float u = unit_;
    const float bigger = 14 * u;
    const int columns[4][5] = {{kSize, kClear, kKinds, kMoves, kTime},
                               {kBonus, kCountdown, kFallLimit, kItemKind, -1},
                               {kNodeKind, kWorld, kArea, kStageNumber, -1},
                               {kMin, kMiddle, kMax, kMapX, kMapY}};
    float captions[4] = {}, captionsTotal = 0;
    for (int c = 0; c < 4; c++) {
        for (int f : columns[c])
            if (f >= 0)
                captions[c] = std::max(captions[c], captionWidth(kFields[f].caption, u));
        captionsTotal += captions[c];
    }
    const float small = (kRight * u - 4 * u - captionsTotal - bigger - 7 * kGap * u) / 4;
    float x = 4 * u;
    for (int c = 0; c < 4; c++) {
        float width = c == 3 ? small + bigger : small;
        for (int row = 0; row < 5; row++)
            if (columns[c][row] >= 0)
                addField(columns[c][row], kFields[columns[c][row]].caption, x, fy - row * kRowPitch * u, captions[c],
                         width);
        x += captions[c] + width + 2 * kGap * u;
    }
    return fy - 5 * kRowPitch * u;
}

float StageEditorScene::layoutTextBoxes(float fy)
{
    // Each Chinese text beside its English; the clear item's detail, a sentence, and its English on rows of their own.
    float u = unit_;
    const float gap = kGap * u, right = kRight * u, rowPitch = kRowPitch * u;
    const char* const englishCaption = "in English";
    float caption = captionWidth(englishCaption, u);
    for (int f : {kName, kReading, kItemName, kItemDetail})
        caption = std::max(caption, captionWidth(kFields[f].caption, u));
    const float chineseWidth = 100 * u, enCaption = captionWidth("en", u);
    const std::pair<int, int> pairs[] = {
        {kName, kNameEnglish}, {kReading, kReadingEnglish}, {kItemName, kItemNameEnglish}};
    for (const auto& [chinese, english] : pairs) {
        addField(chinese, kFields[chinese].caption, 4 * u, fy, caption, chineseWidth);
        float x = 4 * u + caption + gap + chineseWidth + gap;
        addField(english, "en", x, fy, enCaption, right - x - enCaption - gap);
        fy -= rowPitch;
    }
    const float wide = right - 4 * u - caption - gap;
    addField(kItemDetail, kFields[kItemDetail].caption, 4 * u, fy, caption, wide);
    fy -= rowPitch;
    addField(kItemDetailEnglish, englishCaption, 4 * u, fy, caption, wide);
    for (int f = kNameEnglish; f <= kItemDetailEnglish; f++) {
        boxes_[static_cast<size_t>(f)]->setPlaceHolder("English");
        boxes_[static_cast<size_t>(f)]->setPlaceholderFontColor(Color3B(150, 150, 150));
    }
    return fy - rowPitch;
}

bool StageEditorScene::openStage(int no)
{
    std::optional<EditedStage> next = content_.stage(no);
    if (!next)
        return false;
    if (stage_.record.no != 0)
        content_.setStage(stage_);
    stage_ = *next;
    selected_.reset();
    refusal_.clear();
    saveMessages_.clear();
    savePacingOnly_ = false;
    refresh();
    return true;
}

void StageEditorScene::selectTool(Tool tool)
{
    tool_ = tool;
    refresh();
}

void StageEditorScene::commit(const EditedStage& next)
{
    if (next == stage_)
        return;
    refusal_.clear(); // an edit since makes it stale
    undo_[stage_.record.no].push_back(stage_);
    redo_[stage_.record.no].clear();
    stage_ = next;
    content_.setStage(stage_);
    stage_ = *content_.stage(stage_.record.no); // its flags follow its layers
    refresh();
}

void StageEditorScene::paintCell(int x, int y)
{
    CellLayers cell = stage_.layout.at(x, y);
    using Obstacle = CellLayers::Obstacle;
    auto has = [&] {
        switch (tool_) {
        case Tool::Cage:
            return cell.obstacle == Obstacle::Cage;
        case Tool::Poop:
            return cell.obstacle == Obstacle::Poop;
        case Tool::Flu:
            return cell.obstacle == Obstacle::Flu;
        case Tool::Countdown:
            return cell.obstacle == Obstacle::Countdown;
        case Tool::Fence:
            return cell.fence;
        case Tool::Hole:
            return cell.hole;
        case Tool::Erase:
            return true;
        default:
            return cell.kind == static_cast<int>(tool_) - static_cast<int>(Tool::Kind1) + 1;
        }
    };
    if (!strokeAdds_)
        strokeAdds_ = !has();
    bool add = *strokeAdds_ && tool_ != Tool::Erase;
    if (tool_ == Tool::Erase) {
        cell = CellLayers();
    } else if (tool_ == Tool::Fence) {
        cell.fence = add && !cell.hole ? true : add ? cell.fence : false;
    } else if (tool_ == Tool::Hole) {
        cell = add ? CellLayers{Obstacle::None, false, true, 0} : CellLayers();
    } else if (tool_ >= Tool::Kind1) {
        int kind = static_cast<int>(tool_) - static_cast<int>(Tool::Kind1) + 1;
        cell.hole = false;
        // A fixed kind makes a pig: poop and flu pigs give way to it.
        if (add && (cell.obstacle == Obstacle::Poop || cell.obstacle == Obstacle::Flu))
            cell.obstacle = Obstacle::None;
        cell.kind = add ? kind : (cell.kind == kind ? 0 : cell.kind);
    } else {
        Obstacle o = tool_ == Tool::Cage ? Obstacle::Cage
            : tool_ == Tool::Poop        ? Obstacle::Poop
            : tool_ == Tool::Flu         ? Obstacle::Flu
                                         : Obstacle::Countdown;
        cell.hole = false;
        if (add && (o == Obstacle::Poop || o == Obstacle::Flu))
            cell.kind = 0;
        cell.obstacle = add ? o : (cell.obstacle == o ? Obstacle::None : cell.obstacle);
    }
    stage_.layout.set(x, y, cell);
}

void StageEditorScene::beginStroke(int x, int y)
{
    strokeStart_ = stage_;
    strokeAdds_.reset();
    painting_ = true;
    continueStroke(x, y);
}

void StageEditorScene::continueStroke(int x, int y)
{
    int low = StageContent::boardLow(stage_.record.stageSize), high = StageContent::boardHigh(stage_.record.stageSize);
    if (!painting_ || x < low || y < low || x >= high || y >= high)
        return;
    selected_ = {x, y};
    paintCell(x, y);
    refreshBoard();
}

void StageEditorScene::endStroke()
{
    if (!painting_)
        return;
    painting_ = false;
    EditedStage painted = stage_;
    stage_ = strokeStart_;
    commit(painted);
    refresh();
}

void StageEditorScene::clearCell(int x, int y)
{
    EditedStage next = stage_;
    next.layout.set(x, y, CellLayers());
    selected_ = {x, y};
    commit(next);
    refresh();
}

bool StageEditorScene::undo()
{
    auto& stack = undo_[stage_.record.no];
    if (stack.empty())
        return false;
    redo_[stage_.record.no].push_back(stage_);
    stage_ = stack.back();
    stack.pop_back();
    content_.setStage(stage_);
    refresh();
    return true;
}

bool StageEditorScene::redo()
{
    auto& stack = redo_[stage_.record.no];
    if (stack.empty())
        return false;
    undo_[stage_.record.no].push_back(stage_);
    stage_ = stack.back();
    stack.pop_back();
    content_.setStage(stage_);
    refresh();
    return true;
}

std::string StageEditorScene::fieldText(int field) const
{
    const StageRecord& r = stage_.record;
    if (field == kName)
        return r.name;
    if (field == kReading)
        return r.nameKana;
    const StageEnglish& english = stage_.english;
    if (field == kNameEnglish)
        return english.name;
    if (field == kReadingEnglish)
        return english.reading;
    if (field == kItemNameEnglish || field == kItemDetailEnglish)
        return !stage_.clearItem ? "" : field == kItemNameEnglish ? english.itemName : english.itemDetail;
    if (isItemField(field)) {
        if (!stage_.clearItem)
            return "";
        const ClearItemRecord& item = *stage_.clearItem;
        return field == kItemKind ? std::to_string(item.kind) : field == kItemName ? item.name : item.detail;
    }
    if (field >= kGoalField) {
        auto it = stage_.layout.goals.find(field - kGoalField + 1);
        return it == stage_.layout.goals.end() ? "" : std::to_string(it->second);
    }
    return std::to_string(r.*kFields[field].number);
}

bool StageEditorScene::enterField(int field, const std::string& text)
{
    if (field < 0 || field >= kFieldCount)
        return false;
    EditedStage next = stage_;
    StageRecord& r = next.record;
    std::string caption =
        field >= kGoalField ? "goal kind " + std::to_string(field - kGoalField + 1) : kFields[field].caption;
    auto refuse = [&](const std::string& reason) {
        refusal_ = caption + ": " + reason;
        refresh();
        return false;
    };
    // The 41 clear items are numbered in stage order, one per pink node: which stages have one is not typed here.
    if (isItemField(field) && !next.clearItem)
        return refuse("stage " + std::to_string(r.no) + " hands out no clear item");
    int value = 0;
    if (isTextField(field)) {
        if (text.find('\n') != std::string::npos)
            return refuse("one line only");
        // A tab would split the text's line of en.txt.
        if (text.find('\t') != std::string::npos)
            return refuse("no tabs");
        StageEnglish& english = next.english;
        struct Text {
            std::string* chinese;
            std::string* english;
        };
        const std::map<int, Text> texts = {
            {kName, {&r.name, &english.name}},
            {kReading, {&r.nameKana, &english.reading}},
            {kItemName, {next.clearItem ? &next.clearItem->name : nullptr, &english.itemName}},
            {kItemDetail, {next.clearItem ? &next.clearItem->detail : nullptr, &english.itemDetail}},
            {kNameEnglish, {nullptr, &english.name}},
            {kReadingEnglish, {nullptr, &english.reading}},
            {kItemNameEnglish, {nullptr, &english.itemName}},
            {kItemDetailEnglish, {nullptr, &english.itemDetail}},
        };
        const Text& target = texts.at(field);
        if (!target.chinese) {
            *target.english = text;
        } else if (*target.chinese != text) {
            // A new Chinese text needs its own English: the old one's is not carried over to it.
            *target.chinese = text;
            *target.english = content_.englishOf(text);
        }
    } else if (!parseWhole(text, value) && !(field >= kGoalField && text.empty())) {
        return refuse("'" + text + "' is not a whole number");
    } else if (field >= kGoalField) {
        int kind = field - kGoalField + 1;
        if (text.empty() || value == 0)
            next.layout.goals.erase(kind);
        else if (value < 0 || kind > r.blockKind)
            return refuse(value < 0 ? "count must be above 0" : "the stage does not deal this kind");
        else
            next.layout.goals[kind] = value;
    } else if (field == kItemKind) {
        next.clearItem->kind = value;
    } else {
        r.*kFields[field].number = value;
        // A stage has a move limit or a time, not both: typing one ends the other.
        if (field == kTime && value > 0)
            r.moveCount = 0;
        if (field == kMoves && value > 0)
            r.time = 0;
    }
    // A value is refused when it breaks a bound the row kept before it.
    std::vector<std::string> before = stageRowProblems(stage_.record.boundValues());
    for (const std::string& problem : stageRowProblems(r.boundValues()))
        if (std::find(before.begin(), before.end(), problem) == before.end())
            return refuse(problem);
    // The map's and the clear item's bounds are the content check's own.
    if (isCheckedWithTheContent(field))
        if (std::optional<std::string> fault = newContentFault(next))
            return refuse(*fault);
    refusal_.clear();
    commit(next);
    refresh();
    return true;
}

// The first fault the content check finds with `next` in place of the stage that it did not find before.
std::optional<std::string> StageEditorScene::newContentFault(const EditedStage& next) const
{
    StageContent now = content_;
    now.setStage(stage_);
    StageContent then = now;
    if (!then.setStage(next))
        return "cannot be written back";
    std::vector<std::string> before = ContentDatabase::check(options_.contentDir, textsOf(now), false).blocking;
    for (const std::string& fault : ContentDatabase::check(options_.contentDir, textsOf(then), false).blocking)
        if (std::find(before.begin(), before.end(), fault) == before.end())
            return fault;
    return std::nullopt;
}

bool StageEditorScene::hasUnsavedEdits() const
{
    StageContent now = content_;
    now.setStage(stage_);
    return now.stagesSql() != savedStages_ || now.layoutsSql() != savedLayouts_ || now.itemsSql() != savedItems_ ||
        now.translationsText() != savedEnglish_;
}

bool StageEditorScene::save()
{
    content_.setStage(stage_);
    savePacingOnly_ = false;
    refusal_.clear(); // what the save found is the news now
    std::string stages = content_.stagesSql(), layouts = content_.layoutsSql(), items = content_.itemsSql(),
                english = content_.translationsText();
    ContentDatabase::Findings findings = ContentDatabase::check(options_.contentDir, textsOf(content_));
    saveMessages_ = findings.blocking;
    status_.clear();
    if (!saveMessages_.empty()) {
        refresh();
        return false;
    }
    // Pacing is the maker's call: the first save shows it, a second save of the same content goes ahead.
    if (!findings.pacing.empty() && pacingShownFor_ != stages + layouts + items + english) {
        pacingShownFor_ = stages + layouts + items + english;
        saveMessages_ = findings.pacing;
        savePacingOnly_ = true;
        refresh();
        return false;
    }
    auto writeIfChanged = [&](const std::string& name, const std::string& text, const std::string& saved) {
        if (text == saved)
            return true;
        return FileUtils::getInstance()->writeFileAtomically(options_.contentDir + "/" + name, text);
    };
    if (!writeIfChanged("stages.sql", stages, savedStages_) || !writeIfChanged("layouts.sql", layouts, savedLayouts_) ||
        !writeIfChanged("items.sql", items, savedItems_) ||
        !writeIfChanged(ContentDatabase::kEnglishFile, english, savedEnglish_)) {
        saveMessages_ = {"cannot write the content files in " + options_.contentDir};
        refresh();
        return false;
    }
    savedStages_ = stages;
    savedLayouts_ = layouts;
    savedItems_ = items;
    savedEnglish_ = english;
    status_ = "saved to " + options_.contentDir;
    if (!findings.pacing.empty())
        status_ += "\n`ctest -R dbcheck` will still report: " + findings.pacing.front() +
            (findings.pacing.size() > 1 ? " (+" + std::to_string(findings.pacing.size() - 1) + ")" : "");
    refresh();
    return true;
}

bool StageEditorScene::writeTryDatabase()
{
    content_.setStage(stage_);
    std::string error;
    std::string path = FileUtils::getInstance()->getWritablePath() + "data.db";
    if (!ContentDatabase::write(path, options_.contentDir, textsOf(content_), error)) {
        savePacingOnly_ = false;
        refusal_.clear();
        saveMessages_ = {error};
        refresh();
        return false;
    }
    Translation::setContentDatabase(path);
    return true;
}

bool StageEditorScene::tryStage()
{
    if (!writeTryDatabase())
        return false;
    UserDefault::getInstance()->setIntegerForKey("stage_no", stage_.record.no);
    RefPtr<Scene> puzzle = PuzzleScene::startedScene(false, 0);
    PuzzleScene* layer = nullptr;
    for (const auto& child : puzzle->getChildren())
        if (auto* found = dynamic_cast<PuzzleScene*>(child.get()))
            layer = found;
    puzzle->addChild(TryReturnLayer::create(layer, 9 * unit_).get(), 100000);
    Director::getInstance()->pushScene(puzzle.get());
    return true;
}

bool StageEditorScene::startDifficulty()
{
    content_.setStage(stage_);
    // The workers read content files: the edited two beside copies of the others.
    std::string dir = options_.workDir + "/content";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const ContentDatabase::Texts edited = textsOf(content_);
    std::vector<std::string> files = ContentDatabase::sqlFiles();
    files.push_back(ContentDatabase::kEnglishFile);
    for (const std::string& file : files) {
        auto given = edited.find(file);
        std::string text = given != edited.end()
            ? given->second
            : FileUtils::getInstance()->getFileData(options_.contentDir + "/" + file);
        if (!FileUtils::getInstance()->writeFileAtomically(dir + "/" + file, text)) {
            savePacingOnly_ = false;
            saveMessages_ = {"cannot write " + dir + "/" + file};
            refresh();
            return false;
        }
    }
    DifficultyRun::Request request;
    request.binary = options_.binary;
    request.contentDir = dir;
    request.assets = options_.assets;
    request.workDir = options_.workDir + "/plays";
    request.stage = stage_.record.no;
    request.plays = options_.plays;
    request.seed = options_.seed;
    request.jobs = options_.jobs;
    request.minScore = stage_.record.minScore;
    request.middleScore = stage_.record.middleScore;
    request.maxScore = stage_.record.maxScore;
    std::string error;
    difficultyStage_ = stage_.record.no;
    difficultyOf_ = stage_;
    bool ok = difficulty_.start(request, error);
    if (!ok) {
        savePacingOnly_ = false;
        refusal_.clear();
        saveMessages_ = {error};
    }
    refresh();
    return ok;
}

void StageEditorScene::tick(float)
{
    if (!difficulty_.running())
        return;
    difficulty_.poll();
    refreshDifficulty();
}

std::optional<std::pair<int, int>> StageEditorScene::cellAt(const Point& world) const
{
    Point local = board_->convertToNodeSpace(world);
    if (local.x < 0 || local.y < 0)
        return std::nullopt;
    int x = static_cast<int>(local.x / pitch_), y = static_cast<int>(local.y / pitch_);
    int low = StageContent::boardLow(stage_.record.stageSize), high = StageContent::boardHigh(stage_.record.stageSize);
    if (x < low || y < low || x >= high || y >= high)
        return std::nullopt;
    return std::make_pair(x, y);
}

bool StageEditorScene::press(int tag)
{
    if (asking_) {
        answerLeaving(tag);
        return true;
    }
    switch (tag) {
    case kTagPrev:
    case kTagNext: {
        std::vector<int> numbers = content_.stageNumbers();
        auto it = std::find(numbers.begin(), numbers.end(), stage_.record.no);
        if (tag == kTagPrev && it != numbers.begin())
            return openStage(*(it - 1));
        if (tag == kTagNext && it != numbers.end() && it + 1 != numbers.end())
            return openStage(*(it + 1));
        return false;
    }
    case kTagUndo:
        return undo();
    case kTagRedo:
        return redo();
    case kTagSave:
        return save();
    case kTagTry:
        return tryStage();
    case kTagDifficulty:
        return startDifficulty();
    default:
        if (tag >= kTagTool && tag <= kTagTool + static_cast<int>(Tool::Kind7)) {
            selectTool(static_cast<Tool>(tag - kTagTool));
            return true;
        }
        return false;
    }
}

bool StageEditorScene::onTouchBegan(Touch* touch)
{
    if (EditBox* editing = EditBox::getEditing())
        editing->endEditing(false);
    Point at = touch->getLocation();
    touchedButton_ = nullptr;
    for (auto& [node, tag] : buttons_) {
        if (hits(node, at) && (!asking_ || tag >= kTagAskSave)) {
            touchedButton_ = node;
            return true;
        }
    }
    if (asking_)
        return true;
    if (auto cell = cellAt(at)) {
        beginStroke(cell->first, cell->second);
        return true;
    }
    return true;
}

void StageEditorScene::onTouchMoved(Touch* touch)
{
    if (!painting_)
        return;
    if (auto cell = cellAt(touch->getLocation()))
        continueStroke(cell->first, cell->second);
}

void StageEditorScene::onTouchEnded(Touch* touch)
{
    if (painting_) {
        endStroke();
        return;
    }
    Node* pressed = touchedButton_;
    touchedButton_ = nullptr;
    if (!pressed || !hits(pressed, touch->getLocation()))
        return;
    for (auto& [node, tag] : buttons_)
        if (node == pressed) {
            press(tag);
            return;
        }
}

bool StageEditorScene::secondaryClicked(const Point& at)
{
    if (asking_)
        return false;
    auto cell = cellAt(at);
    if (!cell)
        return false;
    clearCell(cell->first, cell->second);
    return true;
}

bool StageEditorScene::keyPressed(const KeyPress& key)
{
    if (asking_)
        return false;
    if (key.ctrl && key.key == static_cast<Key>('z'))
        return key.shift ? redo() : undo();
    if (key.ctrl && key.key == static_cast<Key>('y'))
        return redo();
    if (key.ctrl && key.key == static_cast<Key>('s'))
        return save();
    if (key.is(Key::PageUp))
        return press(kTagPrev);
    if (key.is(Key::PageDown))
        return press(kTagNext);
    if ((key.is(Key::Delete) || key.is(Key::Backspace)) && selected_) {
        clearCell(selected_->first, selected_->second);
        return true;
    }
    return false;
}

void StageEditorScene::keyBackClicked()
{
    if (asking_) {
        answerLeaving(kTagAskStay);
        return;
    }
    if (hasUnsavedEdits()) {
        askBeforeLeaving();
        return;
    }
    leaving_ = true;
    difficulty_.cancel();
    Director::getInstance()->end();
}

bool StageEditorScene::mayClose()
{
    if (!hasUnsavedEdits())
        return true;
    if (!asking_)
        askBeforeLeaving();
    return false;
}

void StageEditorScene::askBeforeLeaving()
{
    Size win = Director::getInstance()->getWinSize();
    float u = unit_;
    RefPtr<LayerColor> shade = LayerColor::create(Color4B(0, 0, 0, 170), win.width, win.height);
    RefPtr<Label> question = Label::create("Unsaved edits. Save them before leaving?", "Helvetica", 11 * u);
    question->setColor(kText);
    question->setPosition(win.width / 2, win.height / 2 + 24 * u);
    shade->addChild(question.get());
    addChild(shade.get(), 10);
    asking_ = shade;
    // The boxes take touches before this layer: while it asks, they take none.
    for (auto& box : boxes_)
        if (box) {
            box->endEditing(false);
            box->setTouchEnabled(false);
        }
    addButton("Save", kTagAskSave, win.width / 2 - 110 * u, win.height / 2 - 10 * u, 70 * u)->setZOrder(11);
    addButton("Discard", kTagAskDiscard, win.width / 2 - 35 * u, win.height / 2 - 10 * u, 70 * u)->setZOrder(11);
    addButton("Stay", kTagAskStay, win.width / 2 + 40 * u, win.height / 2 - 10 * u, 70 * u)->setZOrder(11);
}

void StageEditorScene::answerLeaving(int tag)
{
    if (tag != kTagAskSave && tag != kTagAskDiscard && tag != kTagAskStay)
        return;
    for (int t : {kTagAskSave, kTagAskDiscard, kTagAskStay}) {
        removeChildByTag(t);
        buttons_.erase(std::remove_if(buttons_.begin(), buttons_.end(), [t](const auto& b) { return b.second == t; }),
                       buttons_.end());
    }
    removeChild(asking_.get());
    asking_ = nullptr;
    for (auto& box : boxes_)
        if (box)
            box->setTouchEnabled(true);
    if (tag == kTagAskStay || (tag == kTagAskSave && !save()))
        return;
    leaving_ = true;
    difficulty_.cancel();
    Director::getInstance()->end();
}

void StageEditorScene::editBoxEditingDidEnd(EditBox* box)
{
    int tag = box->getTag();
    if (tag == kTagJumpBox) {
        int no = 0;
        if (parseWhole(box->getText(), no) && !openStage(no)) {
            refusal_ = "no stage " + box->getText();
            refresh();
        } else if (!parseWhole(box->getText(), no)) {
            refresh();
        }
        return;
    }
    int field = tag - kTagField;
    if (box->getText() != fieldText(field))
        enterField(field, box->getText());
    refresh();
}

void StageEditorScene::refresh()
{
    StageRecord& r = stage_.record;
    char line[200];
    std::string reward = stage_.clearItem ? ", item " + stage_.clearItem->name : "";
    std::snprintf(line, sizeof line, "%d %s (%d-%d-%d)  %s%s%s", r.no, r.name.c_str(), r.worldNo, r.areaNo, r.stageNo,
                  kClearNames[std::clamp(r.clearMethod, 0, 4)], reward.c_str(), hasUnsavedEdits() ? "  * unsaved" : "");
    title_->setString(line);
    refreshBoard();
    refreshFields();
    for (auto& [node, tag] : buttons_)
        if (tag >= kTagTool && tag <= kTagTool + static_cast<int>(Tool::Kind7)) {
            auto* cell = static_cast<LayerColor*>(node);
            bool chosen = tag - kTagTool == static_cast<int>(tool_);
            cell->setColor(chosen ? Color3B(214, 170, 60) : Color3B(kButton.r, kButton.g, kButton.b));
            int kind = tag - kTagTool - static_cast<int>(Tool::Kind1) + 1;
            cell->setVisible(kind < 1 || kind <= r.blockKind);
        }
    Color3B color = kRefused;
    if (!refusal_.empty()) {
        message_->setString("refused: " + refusal_);
    } else if (!saveMessages_.empty()) {
        auto findings = [&](size_t shown) {
            std::string text = savePacingOnly_
                ? "pacing only: a second Ctrl+S saves; ctest -R dbcheck still fails on it"
                : "not saved, the content check says:";
            for (size_t i = 0; i < shown; i++)
                text += "\n" + saveMessages_[i];
            if (shown < saveMessages_.size())
                text += "\n(" + std::to_string(saveMessages_.size() - shown) + " more)";
            return text;
        };
        const size_t kMessageLines = 4;
        size_t shown = std::min(saveMessages_.size(), kMessageLines - 1);
        message_->setString(findings(shown));
        while (shown > 1 && message_->getLineCount() > kMessageLines)
            message_->setString(findings(--shown));
    } else {
        message_->setString(status_);
        color = kGood;
    }
    message_->setColor(color);
    refreshDifficulty();
}

void StageEditorScene::refreshFields()
{
    for (int f = 0; f < kFieldCount; f++) {
        EditBox* box = boxes_[static_cast<size_t>(f)].get();
        if (!box)
            continue;
        if (!box->isEditing())
            box->setText(fieldText(f));
        if (f >= kGoalField)
            box->setVisible(f - kGoalField + 1 <= stage_.record.blockKind);
    }
    if (EditBox* jump = boxes_[kFieldCount].get(); jump && !jump->isEditing())
        jump->setText(std::to_string(stage_.record.no));
}

void StageEditorScene::refreshBoard()
{
    board_->removeAllChildren();
    const StageRecord& r = stage_.record;
    int low = StageContent::boardLow(r.stageSize), high = StageContent::boardHigh(r.stageSize);
    float p = pitch_;
    int visited = 0;
    for (int x = low; x < high; x++) {
        for (int y = low; y < high; y++, visited++) {
            CellLayers cell = stage_.layout.at(x, y);
            Point centre((x + 0.5f) * p, (y + 0.5f) * p);
            if (cell.hole) {
                RefPtr<LayerColor> hole = LayerColor::create(kHole, p, p);
                hole->setPosition(x * p, y * p);
                board_->addChild(hole.get(), PuzzleScene::kZCell);
                continue;
            }
            // Cells alternate as in play, holes counted.
            if (RefPtr<Sprite> back = picture(visited % 2 == 0 ? "cell2.png" : "cell1.png", p)) {
                back->setPosition(centre);
                board_->addChild(back.get(), PuzzleScene::kZCell);
            }
            std::string frame;
            bool randomPig = false;
            switch (cell.obstacle) {
            case CellLayers::Obstacle::Poop:
                frame = "unchi.png";
                break;
            case CellLayers::Obstacle::Flu:
                frame = "infl.png";
                break;
            default:
                if (cell.kind > 0)
                    frame = "pig" + std::to_string(cell.kind) + ".png";
                else if (cell.obstacle != CellLayers::Obstacle::None) {
                    frame = "pig1.png";
                    randomPig = true; // a dealt pig of any kind
                }
                break;
            }
            if (RefPtr<Sprite> block = frame.empty() ? nullptr : picture(frame, p * 0.9f)) {
                block->setPosition(centre);
                if (randomPig)
                    block->setOpacity(120);
                board_->addChild(block.get(), PuzzleScene::kZBlock);
            }
            if (cell.obstacle == CellLayers::Obstacle::Cage)
                if (RefPtr<Sprite> cage = picture("ori.png", p * 0.9f)) {
                    cage->setPosition(centre);
                    board_->addChild(cage.get(), PuzzleScene::kZEffect);
                }
            if (cell.obstacle == CellLayers::Obstacle::Countdown) {
                int shown = std::clamp(r.oldpigCount, 1, 20);
                if (RefPtr<Sprite> badge = picture("countdown" + std::to_string(shown) + ".png", p * 0.45f)) {
                    badge->setPosition(centre + Point(p * 0.28f, p * 0.28f));
                    board_->addChild(badge.get(), PuzzleScene::kZEffect + 1);
                }
            }
            // In play a fence hides its pig; here what stands under it shows through.
            if (cell.fence)
                if (RefPtr<Sprite> fence = picture("wood_fence.png", p)) {
                    fence->setPosition(centre);
                    if (cell.obstacle != CellLayers::Obstacle::None || cell.kind > 0)
                        fence->setOpacity(150);
                    board_->addChild(fence.get(), PuzzleScene::kZFence);
                }
        }
    }
    if (selected_) {
        RefPtr<DrawNode> ring = DrawNode::create();
        float x0 = selected_->first * p, y0 = selected_->second * p;
        Point corners[] = {{x0, y0}, {x0 + p, y0}, {x0 + p, y0 + p}, {x0, y0 + p}};
        ring->drawPolygon(corners, 4, Color4F{0, 0, 0, 0}, 1.5f * unit_, Color4F{1, 0.85f, 0.2f, 1});
        board_->addChild(ring.get(), PuzzleScene::kZFence + 2);
    }
}

void StageEditorScene::refreshDifficulty()
{
    panel_->removeAllChildren();
    float u = unit_;
    auto text = [&](const std::string& s, float x, float y, Color3B color = kText) {
        RefPtr<Label> label = Label::create(s, "Helvetica", 9 * u);
        label->setColor(color);
        label->setAnchorPoint({0, 0});
        label->setPosition(x, y);
        panel_->addChild(label.get());
        return label;
    };
    if (difficultyStage_ != stage_.record.no || (!difficulty_.running() && !difficulty_.over())) {
        text("Difficulty: simulated plays of the stage as edited", 0, 62 * u);
        return;
    }
    const float width = 300 * u;
    RefPtr<DrawNode> draw = DrawNode::create();
    int done = difficulty_.playsDone(), asked = difficulty_.playsAsked();
    // The progress bar.
    float filled = asked > 0 ? width * float(done) / float(asked) : 0;
    Point bar[] = {{0, 74 * u}, {width, 74 * u}, {width, 80 * u}, {0, 80 * u}};
    draw->drawPolygon(bar, 4, Color4F{0.3f, 0.3f, 0.35f, 1}, 0, Color4F{0, 0, 0, 0});
    Point fill[] = {{0, 74 * u}, {filled, 74 * u}, {filled, 80 * u}, {0, 80 * u}};
    if (filled > 0)
        draw->drawPolygon(fill, 4, Color4F{0.45f, 0.8f, 0.45f, 1}, 0, Color4F{0, 0, 0, 0});
    StageReport report = difficulty_.report();
    char line[200];
    std::snprintf(line, sizeof line, "%d / %d plays%s   pass %.1f%%   shuffles %d%s", done, asked,
                  difficulty_.running() ? "" : " done", report.passRate() * 100, report.shuffles,
                  difficultyOf_ == stage_ ? "" : "   (before the last edits)");
    RefPtr<Label> summary = text(line, 0, 62 * u);
    if (difficulty_.over())
        summary->setTag(kTagDifficultyDone);
    std::snprintf(line, sizeof line, "score quartiles %.0f / %.0f / %.0f", report.q1Score, report.medianScore,
                  report.q3Score);
    text(line, 0, 51 * u);
    std::snprintf(line, sizeof line, "thresholds %d / %d / %d reached by %d / %d / %d", stage_.record.minScore,
                  stage_.record.middleScore, stage_.record.maxScore, report.reachedMin, report.reachedMiddle,
                  report.reachedMax);
    text(line, 0, 40 * u);
    if (!difficulty_.failure().empty())
        text(difficulty_.failure(), 0, 29 * u, kRefused);
    // The histogram of final scores with the thresholds marked.
    const int bins = 20;
    std::vector<int> counts = difficulty_.histogram(bins);
    int most = std::max(1, *std::max_element(counts.begin(), counts.end()));
    float binWidth = width / bins, height = 26 * u;
    for (int i = 0; i < bins; i++) {
        float h = height * float(counts[static_cast<size_t>(i)]) / float(most);
        if (h <= 0)
            continue;
        Point column[] = {
            {i * binWidth + 1, 0}, {(i + 1) * binWidth - 1, 0}, {(i + 1) * binWidth - 1, h}, {i * binWidth + 1, h}};
        draw->drawPolygon(column, 4, Color4F{0.55f, 0.7f, 0.95f, 1}, 0, Color4F{0, 0, 0, 0});
    }
    int top = stage_.record.maxScore;
    for (const PlayResult& p : difficulty_.results())
        top = std::max(top, p.score);
    text("0", 0, height + 2 * u);
    text(std::to_string(top), width - 30 * u, height + 2 * u);
    if (top > 0)
        for (int threshold : {stage_.record.minScore, stage_.record.middleScore, stage_.record.maxScore}) {
            float x = width * float(threshold) / float(top);
            draw->drawSegment(Point(x, 0), Point(x, height + 2 * u), 0.6f * u, Color4F{1, 0.4f, 0.4f, 1});
        }
    panel_->addChild(draw.get(), -1);
}

std::string StageEditorScene::dumpFields() const
{
    const StageRecord& r = stage_.record;
    std::ostringstream out;
    out << "\"stage\": {\"no\": " << r.no << ", \"name\": " << SceneProbe::jsonString(r.name)
        << ", \"name_kana\": " << SceneProbe::jsonString(r.nameKana) << ", \"world\": " << r.worldNo
        << ", \"area\": " << r.areaNo << ", \"stage\": " << r.stageNo << ", \"size\": " << r.stageSize
        << ", \"clear_method\": " << r.clearMethod
        << ", \"clear\": " << SceneProbe::jsonString(kClearNames[std::clamp(r.clearMethod, 0, 4)])
        << ", \"kinds\": " << r.blockKind << ", \"moves\": " << r.moveCount << ", \"time\": " << r.time
        << ", \"min\": " << r.minScore << ", \"middle\": " << r.middleScore << ", \"max\": " << r.maxScore
        << ", \"bonus\": " << r.bonusPoint << ", \"countdown\": " << r.oldpigCount
        << ", \"fall_limit\": " << r.oldpigFallLimit << ", \"node_kind\": " << r.stageKind << ", \"map\": [" << r.posX
        << ", " << r.posY << "], \"clear_item\": ";
    if (const auto& item = stage_.clearItem)
        out << "{\"no\": " << item->no << ", \"kind\": " << item->kind
            << ", \"name\": " << SceneProbe::jsonString(item->name)
            << ", \"detail\": " << SceneProbe::jsonString(item->detail) << "}";
    else
        out << "null";
    const StageEnglish& english = stage_.english;
    out << ", \"english\": {\"name\": " << SceneProbe::jsonString(english.name)
        << ", \"reading\": " << SceneProbe::jsonString(english.reading)
        << ", \"item_name\": " << SceneProbe::jsonString(english.itemName)
        << ", \"item_detail\": " << SceneProbe::jsonString(english.itemDetail) << "}}, ";
    auto cells = [&](auto keep) {
        std::string list = "[";
        for (const auto& [at, cell] : stage_.layout.cells)
            if (keep(cell))
                list +=
                    (list.size() > 1 ? ", [" : "[") + std::to_string(at.first) + ", " + std::to_string(at.second) + "]";
        return list + "]";
    };
    using O = CellLayers::Obstacle;
    out << "\"layers\": {\"cage\": " << cells([](const CellLayers& c) { return c.obstacle == O::Cage; })
        << ", \"poop\": " << cells([](const CellLayers& c) { return c.obstacle == O::Poop; })
        << ", \"flu\": " << cells([](const CellLayers& c) { return c.obstacle == O::Flu; })
        << ", \"countdown\": " << cells([](const CellLayers& c) { return c.obstacle == O::Countdown; })
        << ", \"fence\": " << cells([](const CellLayers& c) { return c.fence; })
        << ", \"hole\": " << cells([](const CellLayers& c) { return c.hole; }) << ", \"kind\": [";
    bool first = true;
    for (const auto& [at, cell] : stage_.layout.cells)
        if (cell.kind > 0) {
            out << (first ? "" : ", ") << "[" << at.first << ", " << at.second << ", " << cell.kind << "]";
            first = false;
        }
    out << "], \"goals\": [";
    first = true;
    for (const auto& [kind, num] : stage_.layout.goals) {
        out << (first ? "" : ", ") << "[" << kind << ", " << num << "]";
        first = false;
    }
    out << "]}, \"unsaved\": " << (hasUnsavedEdits() ? "true" : "false");
    if (difficultyStage_ == r.no && (difficulty_.running() || difficulty_.over())) {
        StageReport rep = difficulty_.report();
        char line[400];
        std::snprintf(
            line, sizeof line,
            ", \"difficulty\": {\"plays\": %d, \"asked\": %d, \"over\": %s, \"pass_rate\": %.4f, \"q1\": %.1f, "
            "\"median\": %.1f, \"q3\": %.1f, \"reached\": [%d, %d, %d], \"shuffles\": %d}",
            difficulty_.playsDone(), difficulty_.playsAsked(), difficulty_.over() ? "true" : "false", rep.passRate(),
            rep.q1Score, rep.medianScore, rep.q3Score, rep.reachedMin, rep.reachedMiddle, rep.reachedMax, rep.shuffles);
        out << line;
    }
    return out.str();
}

std::string StageEditorScene::messageText() const { return message_->getString(); }

bool StageEditorScene::writeDump(const std::string& path, const std::string& leadingFields) const
{
    std::ofstream out(path, std::ios::binary);
    out << "{" << leadingFields << dumpFields() << "}\n";
    return static_cast<bool>(out);
}
