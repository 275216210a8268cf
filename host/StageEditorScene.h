// The makers' stage editor: a stage's board drawn as in play with a palette to paint its layers, its record in edit
// boxes held to the content check's bounds, trying it in the real puzzle, its difficulty from simulated plays, and
// saving it back into the content files.
#pragma once

#include "engine/EditBox.h"
#include "engine/Layer.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/DifficultyRun.h"
#include "host/StageContent.h"

namespace engine {
class DrawNode;
class Label;
class Scene;
} // namespace engine

class StageEditorScene : public engine::Layer, public engine::EditBoxDelegate {
public:
    struct Options {
        std::string contentDir; // the content files edited and saved
        int stage = 1;
        std::string binary;  // the game binary the simulated plays run in
        std::string assets;  // passed on to them
        std::string workDir; // scratch files: the database of a try, the simulated plays
        int plays = 200;
        int64_t seed = 1700000000;
        int jobs = 0; // simulated plays at once; 0 = one per core
    };

    // What painting a cell puts on it.
    enum class Tool { Cage, Poop, Flu, Countdown, Fence, Hole, Erase, Kind1, Kind7 = Kind1 + 6 };
    // The record's edit boxes; the goal counts of pig kinds 1..7 follow as kGoalField + kind - 1.
    enum Field {
        kName,
        kReading,
        kSize,
        kClear,
        kKinds,
        kMoves,
        kTime,
        kMin,
        kMiddle,
        kMax,
        kBonus,
        kCountdown,
        kFallLimit,
        kNodeKind, // the stage's node on the story map: its kind, the stage's numbers, its position
        kWorld,
        kArea,
        kStageNumber,
        kMapX,
        kMapY,
        kItemKind, // the clear item's
        kItemName,
        kItemDetail,
        kNameEnglish, // the English of the texts above, as en.txt holds it
        kReadingEnglish,
        kItemNameEnglish,
        kItemDetailEnglish,
        kGoalField,
        kFieldCount = kGoalField + 7
    };

    static constexpr int kTagPrev = 901;
    static constexpr int kTagNext = 902;
    static constexpr int kTagJumpBox = 903;
    static constexpr int kTagUndo = 904;
    static constexpr int kTagRedo = 905;
    static constexpr int kTagSave = 906;
    static constexpr int kTagTry = 907;
    static constexpr int kTagDifficulty = 908;
    static constexpr int kTagDifficultyDone = 909; // the figures once every play is in: a script waits for it
    static constexpr int kTagAskSave = 910;        // the leaving question's answers
    static constexpr int kTagAskDiscard = 911;
    static constexpr int kTagAskStay = 912;
    static constexpr int kTagTool = 920;  // + Tool
    static constexpr int kTagField = 950; // + Field
    static constexpr int kTagBoard = 990;

    // A scene holding an editor of the content in options.contentDir; null (and `error`) when it cannot be read.
    static engine::RefPtr<engine::Scene> scene(const Options& options, std::string& error);
    static engine::RefPtr<StageEditorScene> create(const Options& options, std::string& error);
    // The editor of the running scene, or null.
    static StageEditorScene* running();
    // The editor while one exists, running or under a tried stage; null otherwise.
    static StageEditorScene* open();
    ~StageEditorScene() override;

    // Shows another stage; false for a number the content does not hold.
    bool openStage(int no);
    int stageNo() const { return stage_.record.no; }
    const EditedStage& stage() const { return stage_; }
    const StageContent& content() const { return content_; }

    void selectTool(Tool tool);
    Tool tool() const { return tool_; }
    // A stroke paints the tool on its cells: it adds the tool's layer, or takes it off when its first cell had it.
    void beginStroke(int x, int y);
    void continueStroke(int x, int y);
    void endStroke();
    // Clears every layer of a cell (one undo step).
    void clearCell(int x, int y);
    bool undo();
    bool redo();

    // Types a value into a record box and commits it; false, with the reason shown beside the boxes, when refused.
    bool enterField(int field, const std::string& text);
    // The one-line reason of the last refusal ("" after an accepted value).
    const std::string& refusal() const { return refusal_; }

    // Writes the content files after the content check; false, with its messages shown, when refused. Content the
    // check finds only badly paced is shown first and written on a second save.
    bool save();
    const std::vector<std::string>& saveMessages() const { return saveMessages_; }
    // The lines under the record boxes: a refusal, what the check found on a save, or how the last save went.
    std::string messageText() const;
    // Whether the content differs from the files as last read or saved.
    bool hasUnsavedEdits() const;

    // Plays the stage as edited in the real puzzle scene, pushed over the editor; Escape comes back.
    bool tryStage();
    // Starts the simulated plays of the stage as edited.
    bool startDifficulty();
    DifficultyRun& difficulty() { return difficulty_; }

    // Whether the window may close now; with unsaved edits it asks about them first and answers false.
    bool mayClose();
    // Escape: leaves, first asking about unsaved edits.
    void keyBackClicked() override;
    bool keyPressed(const engine::KeyPress& press) override;
    bool secondaryClicked(const engine::Point& at) override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void editBoxEditingDidEnd(engine::EditBox* box) override;
    void onEnter() override;

    // `"stage": {...}, "layers": {...}` and the difficulty figures, for the script's dump.
    std::string dumpFields() const;
    // Writes the JSON dump; false when it cannot.
    bool writeDump(const std::string& path, const std::string& leadingFields) const;

private:
    bool initWithOptions(const Options& options, std::string& error);
    void buildControls();
    engine::Node* addButton(const std::string& text, int tag, float x, float y, float width);
    void addField(int field, const std::string& caption, float x, float y, float captionWidth, float width);
    void addGoalBox(int kind, engine::Node* toolCell);
    // The record's boxes from the row at `y` down; both answer the row after theirs.
    float layoutNumberBoxes(float y);
    float layoutTextBoxes(float y);
    void refresh();
    void refreshBoard();
    void refreshFields();
    void refreshDifficulty();
    void commit(const EditedStage& next);
    void paintCell(int x, int y);
    std::optional<std::pair<int, int>> cellAt(const engine::Point& world) const;
    std::string fieldText(int field) const;
    std::optional<std::string> newContentFault(const EditedStage& next) const;
    bool press(int tag);
    void askBeforeLeaving();
    void answerLeaving(int tag);
    void tick(float dt);
    bool writeTryDatabase();

    Options options_;
    StageContent content_;
    std::string savedStages_, savedLayouts_, savedItems_, savedEnglish_;
    EditedStage stage_;
    std::map<int, std::vector<EditedStage>> undo_, redo_; // by stage
    Tool tool_ = Tool::Poop;
    std::optional<bool> strokeAdds_;
    EditedStage strokeStart_;
    std::optional<std::pair<int, int>> selected_;
    std::string refusal_;
    std::vector<std::string> saveMessages_;
    bool savePacingOnly_ = false; // the messages are the pacing a second save goes past
    std::string pacingShownFor_;  // the content whose pacing was shown
    std::string status_;
    DifficultyRun difficulty_;
    int difficultyStage_ = 0;
    EditedStage difficultyOf_; // the stage as it was when the figures' plays started

    float unit_ = 1;
    float pitch_ = 24;
    engine::Point boardOrigin_; // bottom left of cell (0, 0)
    engine::RefPtr<engine::Node> board_;
    engine::RefPtr<engine::Node> panel_;
    engine::RefPtr<engine::Label> title_;
    engine::RefPtr<engine::Label> message_;
    engine::RefPtr<engine::Node> asking_;
    std::vector<engine::RefPtr<engine::EditBox>> boxes_;
    std::vector<std::pair<engine::Node*, int>> buttons_; // hit boxes and their tags
    engine::Node* touchedButton_ = nullptr;
    bool painting_ = false;
    bool leaving_ = false;
};
