// The stages as the content files hold them (content/stages.sql, content/layouts.sql, the clear items of
// content/items.sql and the English of their texts in content/en.txt): read, changed one stage at a time, and
// written back in the committed format so that only the changed stages' lines differ.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/dbcheck/StageBounds.h"

// One row of the stage table, its columns in table order.
struct StageRecord {
    int no = 0;
    std::string name;
    std::string nameKana;
    int worldNo = 0;
    int areaNo = 0;
    int stageNo = 0;
    int stageKind = 1;
    int stageSize = 7;
    int clearMethod = 1;
    int blockKind = 5;
    int fence = 0;
    int unchi = 0;
    int ori = 0;
    int hardBlock = 0;
    int infl = 0;
    int blankCell = 0;
    int oldpigCount = 0;
    int oldpigFallLimit = 0;
    int moveCount = 20;
    int bonusPoint = 50;
    int minScore = 0;
    int middleScore = 0;
    int maxScore = 0;
    int time = 0;
    int posX = 0;
    int posY = 0;

    // The values the row bounds look at.
    StageRowValues boundValues() const;
    bool operator==(const StageRecord&) const = default;
};

// What stands in one cell of a stage's board besides the dealt pig.
struct CellLayers {
    enum class Obstacle { None, Cage, Poop, Flu, Countdown };
    Obstacle obstacle = Obstacle::None;
    bool fence = false;
    bool hole = false;
    int kind = 0; // a fixed pig kind as its picture number 1..7; 0 = dealt at random

    bool empty() const { return obstacle == Obstacle::None && !fence && !hole && kind == 0; }
    bool operator==(const CellLayers&) const = default;
};

// A stage's layout tables: the cells with something on them, and the pigs to remove.
struct StageLayout {
    std::map<std::pair<int, int>, CellLayers> cells; // (x, y) -> layers; no empty entries
    std::map<int, int> goals;                        // pig picture number -> how many to remove

    // The layers of a cell (empty ones when nothing is there).
    CellLayers at(int x, int y) const;
    // Replaces a cell's layers; empty layers remove the entry.
    void set(int x, int y, const CellLayers& layers);
    bool hasAny(CellLayers::Obstacle obstacle) const;
    bool hasFence() const;
    bool hasHole() const;
    bool empty() const { return cells.empty() && goals.empty(); }
    bool operator==(const StageLayout&) const = default;
};

// The clear item a stage hands out on its first clear: its row of the clear_item table (items.sql), which names
// the stage by its world, area and stage numbers.
struct ClearItemRecord {
    int no = 0;   // its place in the collection book
    int kind = 1; // 1 an object, 2 a pig in local dress
    std::string name;
    std::string detail; // a "/" breaks the line
    bool operator==(const ClearItemRecord&) const = default;
};

// The English of a stage's texts and its clear item's, as en.txt holds it beside their Chinese ("" for none).
struct StageEnglish {
    std::string name;
    std::string reading;
    std::string itemName;
    std::string itemDetail;
    bool operator==(const StageEnglish&) const = default;
};

// A stage as the editor changes it.
struct EditedStage {
    StageRecord record;
    StageLayout layout;
    std::optional<ClearItemRecord> clearItem;
    StageEnglish english;
    bool operator==(const EditedStage&) const = default;
};

class StageContent {
public:
    // Reads DIR/stages.sql, DIR/layouts.sql, DIR/items.sql and DIR/en.txt; nothing (and `error` says why) when one
    // cannot be read or parsed.
    static std::optional<StageContent> load(const std::string& dir, std::string& error);
    // Parses the files' texts; without an items text no stage has a clear item.
    static std::optional<StageContent> parse(const std::string& stagesSql, const std::string& layoutsSql,
                                             std::string& error);
    static std::optional<StageContent> parse(const std::string& stagesSql, const std::string& layoutsSql,
                                             const std::string& itemsSql, std::string& error);

    // Takes the English of the texts from en.txt's text; false (and `error`) when it is not in its format.
    bool setTranslations(const std::string& enTxt, std::string& error);
    // The English en.txt holds now (with this object's changes) for a Chinese text; "" when it holds none.
    std::string englishOf(const std::string& chinese) const;

    // The stage numbers in file order.
    std::vector<int> stageNumbers() const;
    // A stage as the files hold it now (with this object's changes); nothing for an unknown number.
    std::optional<EditedStage> stage(int no) const;
    // Replaces a stage; its flag columns follow its layout. False for an unknown number, and for a clear item
    // given to a stage that had none or taken from one that had one: the items are numbered in stage order.
    bool setStage(const EditedStage& stage);

    // The files' texts: the lines of stages nobody changed are the ones read, byte for byte.
    std::string stagesSql() const;
    std::string layoutsSql() const;
    std::string itemsSql() const;
    // en.txt: a changed text's line is replaced in place (kept when another text still reads the same), a new text
    // goes at the end of its section, a text without English has no line; every other line is the one read.
    std::string translationsText() const;
    // The same with every stage written out afresh from its values (what a change of every stage would write).
    std::string stagesSqlRewritten() const;
    std::string layoutsSqlRewritten() const;
    std::string itemsSqlRewritten() const;

    // A stage row as the committed format writes it (no trailing comma or semicolon).
    static std::string formatStageRow(const StageRecord& record);
    // A clear item's row for the stage in `record`, as the committed format writes it (no trailing comma or semicolon).
    static std::string formatClearItemRow(const StageRecord& record, const ClearItemRecord& item);
    // A stage's block of layouts.sql: its heading (with `note` after it), its board drawn, its insert lines; "" for
    // an empty layout.
    static std::string formatLayoutBlock(const StageRecord& record, const StageLayout& layout,
                                         const std::string& note = "");

    // The number of the stage in the board's row (the first playable cell and one past the last).
    static int boardLow(int stageSize) { return stageSize == 5 ? 1 : 0; }
    static int boardHigh(int stageSize) { return stageSize == 5 ? 6 : 7; }

private:
    struct StageEntry {
        EditedStage stage;
        size_t line = 0;         // its row's line in stages.sql
        std::string originalRow; // the row's text without its trailing comma or semicolon
        std::string originalBlock;
        std::string headingNote; // what a maker wrote after the heading's stage position
        size_t itemLine = 0;     // its clear item's row in items.sql, when it has one
        std::string originalItemRow;
        EditedStage asRead; // its texts and their English as the files held them
        bool changed = false;
    };

    bool parseItems(const std::string& itemsSql, std::string& error);
    std::string stagesText(bool rewriteAll) const;
    std::string layoutsText(bool rewriteAll) const;
    std::string itemsText(bool rewriteAll) const;
    StageEntry* find(int no);
    const StageEntry* find(int no) const;

    std::vector<std::string> stageLines_; // stages.sql split into lines (without their newlines)
    bool stagesEndWithNewline_ = true;
    std::string layoutsPreamble_;        // what precedes the first stage's block, the blank line after it included
    std::vector<std::string> itemLines_; // items.sql split into lines
    bool itemsEndWithNewline_ = true;
    std::vector<std::string> englishLines_; // en.txt split into lines
    bool englishEndsWithNewline_ = true;
    std::map<std::string, std::string> english_; // en.txt as read, by the Chinese
    std::vector<StageEntry> stages_;
};
