// Reading keeps every line it does not own (comments, the insert heading, other tables) as it was read; writing puts
// back the read text of every stage that was not changed and formats only the changed ones.
#include "host/StageContent.h"
#include "tools/dbcheck/Checks.h"

#include "tools/dbgen/TranslationText.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// Lines come back without their newline, and the flag keeps the one thing that would be lost:
// "a\nb" and "a\nb\n" both give a and b, with false and true. Empty text gives no lines and true,
// which joinLines turns back into empty text.
std::vector<std::string> splitLines(const std::string& text, bool& endsWithNewline)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            endsWithNewline = false;
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    endsWithNewline = true;
    return lines;
}

// The inverse of splitLines: given the same lines and flag, it restores the text exactly.
std::string joinLines(const std::vector<std::string>& lines, bool endWithNewline)
{
    std::string out;
    for (size_t i = 0; i < lines.size(); i++)
        out += lines[i] + (i + 1 < lines.size() || endWithNewline ? "\n" : "");
    return out;
}

// One value of a tuple: a number or a quoted text.
struct Value {
    // Tells which of the two members below holds the value; number stays 0 for a text.
    bool isText = false;
    long long number = 0;
    std::string text;
};

// Reads "(v, v, ...)" from `at`; false on anything else.
bool parseTuple(const std::string& s, size_t& at, std::vector<Value>& out)
{
    auto skipSpace = [&] {
        while (at < s.size() && (s[at] == ' ' || s[at] == '\t'))
            at++;
    };
    skipSpace();
    // On success `at` ends just past the closing parenthesis, so the caller can check what
    // follows. For "(7, 'it''s', -3)," it yields 7, it's and -3 and stops at the last comma. On
    // failure `at` and `out` may already have moved on, so callers must give both up.
    if (at >= s.size() || s[at] != '(')
        return false;
    at++;
    for (;;) {
        skipSpace();
        Value v;
        if (at < s.size() && s[at] == '\'') {
            v.isText = true;
            for (at++;; at++) {
                if (at >= s.size())
                    return false;
                if (s[at] == '\'') {
                    // Two quotes in a row stand for one quote inside the text. This step moves to
                    // the second quote and the loop's own step moves past it; a lone quote ends
                    // the text.
                    if (at + 1 < s.size() && s[at + 1] == '\'') {
                        v.text += '\'';
                        at++;
                        continue;
                    }
                    at++;
                    break;
                }
                v.text += s[at];
            }
        } else {
            size_t start = at;
            if (at < s.size() && s[at] == '-')
                at++;
            while (at < s.size() && s[at] >= '0' && s[at] <= '9')
                at++;
            // Without a character taken there is no value, which rejects "()" and a comma right
            // before the closing parenthesis.
            if (at == start)
                return false;
            v.number = std::stoll(s.substr(start, at - start));
        }
        out.push_back(v);
        skipSpace();
        if (at < s.size() && s[at] == ',') {
            at++;
            continue;
        }
        if (at < s.size() && s[at] == ')') {
            at++;
            return true;
        }
        return false;
    }
}

// The columns of a stage row, in table order, for reading and writing alike.
struct Column {
    int StageRecord::*field; // null for the two texts
    int width;               // of the number as written
};
const Column kNumberColumns[] = {
    {&StageRecord::worldNo, 1},     {&StageRecord::areaNo, 1},      {&StageRecord::stageNo, 2},
    {&StageRecord::stageKind, 3},   {&StageRecord::stageSize, 3},   {&StageRecord::clearMethod, 4},
    {&StageRecord::blockKind, 3},   {&StageRecord::fence, 2},       {&StageRecord::unchi, 2},
    {&StageRecord::ori, 2},         {&StageRecord::hardBlock, 2},   {&StageRecord::infl, 2},
    {&StageRecord::blankCell, 2},   {&StageRecord::oldpigCount, 2}, {&StageRecord::oldpigFallLimit, 2},
    {&StageRecord::moveCount, 4},   {&StageRecord::bonusPoint, 4},  {&StageRecord::minScore, 6},
    {&StageRecord::middleScore, 6}, {&StageRecord::maxScore, 6},    {&StageRecord::time, 3},
    {&StageRecord::posX, 4},        {&StageRecord::posY, 4},
};
// The stage number and the two names come before the number columns: 3 + 23 = 26 values in a row.
constexpr size_t kStageColumns = 3 + std::size(kNumberColumns);

// Checks the number of values and the type of each before taking it over. The record may be partly
// filled when this returns false, so the caller drops it.
bool recordFromTuple(const std::vector<Value>& values, StageRecord& r)
{
    if (values.size() != kStageColumns || values[0].isText || !values[1].isText || !values[2].isText)
        return false;
    r.no = static_cast<int>(values[0].number);
    r.name = values[1].text;
    r.nameKana = values[2].text;
    for (size_t i = 0; i < std::size(kNumberColumns); i++) {
        if (values[3 + i].isText)
            return false;
        // The column table drives this loop and the one in formatStageRow, so a column added or
        // moved there changes reading and writing together. Its order must stay that of the values
        // in the file.
        r.*kNumberColumns[i].field = static_cast<int>(values[3 + i].number);
    }
    return true;
}

// Columns a text takes in a monospaced editor: East Asian characters take two.
int displayWidth(const std::string& utf8)
{
    int width = 0;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length of the UTF-8 sequence: below 0x80 one byte, below 0xE0
        // two, below 0xF0 three, else four.
        int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        unsigned code = c;
        if (length > 1) {
            // Strips the length bits from the lead byte, then each following byte adds six bits.
            // For E4 B8 AD the mask is 0x0F, and the code grows from 0x4 to 0x138 to 0x4E2D. The
            // bound on i + k keeps a sequence cut off at the end from reading past the text.
            code = c & (0xFF >> (length + 1));
            for (int k = 1; k < length && i + k < utf8.size(); k++)
                code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        // Codes from 0x1100 up count as two columns, except the range 0x2000 to 0x2E7F, which
        // counts as one.
        width += code >= 0x1100 && !(code >= 0x2000 && code < 0x2E80) ? 2 : 1;
        i += length;
    }
    return width;
}

// Writes a text the way parseTuple reads it, with inner quotes doubled: it's becomes 'it''s'.
std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// Pads by display columns, not bytes, so rows with Chinese names line up. A text that is already
// wide enough is returned whole, not cut.
std::string padded(std::string text, int width)
{
    int missing = width - displayWidth(text);
    if (missing > 0)
        text.append(static_cast<size_t>(missing), ' ');
    return text;
}

// The layout tables a block writes, in the order it writes them.
enum class Table { Ori, Unchi, Infl, Oldpig, Fence, Blankcell, Pigpos, DelPig };
struct TableName {
    Table table;
    const char* name;
    const char* columns;
};
// Reading looks tables up here by name and writing goes through them in this order, so moving an
// entry changes the order of the insert lines in formatted blocks.
const TableName kTables[] = {
    {Table::Ori, "ori", "x, y"},
    {Table::Unchi, "unchi", "x, y"},
    {Table::Infl, "infl", "x, y"},
    {Table::Oldpig, "oldpig", "x, y"},
    {Table::Fence, "fence", "x, y"},
    {Table::Blankcell, "blankcell", "x, y"},
    {Table::Pigpos, "pigpos", "x, y, kind"},
    {Table::DelPig, "del_pig", "kind, num"},
};

// Null for a name that is not a layout table; parseInsert then refuses the line.
const TableName* tableNamed(const std::string& name)
{
    for (const TableName& t : kTables)
        if (name == t.name)
            return &t;
    return nullptr;
}

// The four tables that mark an obstacle map to its kind; the others give None, so callers must
// handle those tables first.
CellLayers::Obstacle obstacleOf(Table table)
{
    switch (table) {
    case Table::Ori:
        return CellLayers::Obstacle::Cage;
    case Table::Unchi:
        return CellLayers::Obstacle::Poop;
    case Table::Infl:
        return CellLayers::Obstacle::Flu;
    case Table::Oldpig:
        return CellLayers::Obstacle::Countdown;
    default:
        return CellLayers::Obstacle::None;
    }
}

// Whether a cell belongs in a table's rows, and the values after the stage's three numbers.
std::optional<std::vector<int>> rowOf(Table table, int x, int y, const CellLayers& cell)
{
    switch (table) {
    case Table::Fence:
        return cell.fence ? std::optional<std::vector<int>>({x, y}) : std::nullopt;
    case Table::Blankcell:
        return cell.hole ? std::optional<std::vector<int>>({x, y}) : std::nullopt;
    case Table::Pigpos:
        return cell.kind > 0 ? std::optional<std::vector<int>>({x, y, cell.kind}) : std::nullopt;
    default:
        // Meant for the obstacle tables. The goal table must not come here: it would map to None
        // and match the cells without an obstacle, which is why formatLayoutBlock treats it
        // separately.
        return cell.obstacle == obstacleOf(table) ? std::optional<std::vector<int>>({x, y}) : std::nullopt;
    }
}

// The letter of a cell in the drawn board; fenced obstacles are lower case.
char cellSymbol(const CellLayers& cell)
{
    // A hole hides whatever else the cell holds; after it an obstacle goes before a pig kind, and
    // a bare fence comes last. The drawing is a comment for readers: parse skips it and takes the
    // layout from the insert lines.
    if (cell.hole)
        return '#';
    const char* letters = cell.fence ? ".cufo" : ".CUFO";
    // The obstacle's enum value is the index, so the letters must stand in the order of the enum,
    // with None first.
    char obstacle = letters[static_cast<int>(cell.obstacle)];
    if (obstacle != '.')
        return obstacle;
    if (cell.kind > 0)
        return static_cast<char>('0' + cell.kind);
    return cell.fence ? '=' : '.';
}

// Applies one layout row to a stage's layout; false when the row does not fit its table.
bool applyRow(Table table, const std::vector<Value>& v, StageLayout& layout)
{
    // A row starts with the stage's three numbers, then has two values of its own, or three for
    // pigpos, which adds the kind.
    size_t expected = table == Table::Pigpos ? 6 : 5;
    if (v.size() != expected)
        return false;
    for (const Value& value : v)
        if (value.isText)
            return false;
    int a = static_cast<int>(v[3].number), b = static_cast<int>(v[4].number);
    // Goal rows hold a kind and a count instead of a position. A later row for the same kind
    // replaces the earlier count.
    if (table == Table::DelPig) {
        layout.goals[a] = b;
        return true;
    }
    // The cell is read, changed in one layer and stored again, so rows of several tables add up: a
    // fence row and a pigpos row for (2, 3) give one fenced cell with a pig.
    CellLayers cell = layout.at(a, b);
    switch (table) {
    case Table::Fence:
        cell.fence = true;
        break;
    case Table::Blankcell:
        cell.hole = true;
        break;
    case Table::Pigpos:
        cell.kind = static_cast<int>(v[5].number);
        break;
    default:
        cell.obstacle = obstacleOf(table);
        break;
    }
    layout.set(a, b, cell);
    return true;
}

// An "INSERT INTO table(columns) VALUES (...), (...);" line: its table and its tuples.
bool parseInsert(const std::string& line, const TableName*& table, std::vector<std::vector<Value>>& tuples)
{
    const std::string head = "INSERT INTO ";
    if (line.rfind(head, 0) != 0)
        return false;
    size_t open = line.find('(', head.size());
    size_t values = line.find(" VALUES ", head.size());
    if (open == std::string::npos || values == std::string::npos)
        return false;
    // The table name is the text between the head and the first parenthesis. The column list after
    // it is not compared with the table's own; applyRow checks the shape of the rows instead.
    table = tableNamed(line.substr(head.size(), open - head.size()));
    if (!table)
        return false;
    // Skips the eight characters of " VALUES ", which puts `at` on the first tuple.
    size_t at = values + 8;
    for (;;) {
        std::vector<Value> tuple;
        if (!parseTuple(line, at, tuple))
            return false;
        tuples.push_back(std::move(tuple));
        if (at < line.size() && line[at] == ',') {
            at++;
            continue;
        }
        return at < line.size() && line[at] == ';';
    }
}

// A digit must follow "-- " directly. The board lines that formatLayoutBlock draws have more
// spaces there, so they are not taken for headings.
bool isBlockHeading(const std::string& line, int& no)
{
    return line.size() > 3 && line.rfind("-- ", 0) == 0 && line[3] >= '0' && line[3] <= '9' &&
        std::sscanf(line.c_str() + 3, "%d", &no) == 1;
}

} // namespace

// Copies the part of the row that StageRowValues carries; the reading of the name, the map
// position and the obstacle flags are left out.
StageRowValues StageRecord::boundValues() const
{
    StageRowValues v;
    v.name = name;
    v.stageKind = stageKind;
    v.stageSize = stageSize;
    v.clearMethod = clearMethod;
    v.blockKind = blockKind;
    v.moveCount = moveCount;
    v.time = time;
    v.bonusPoint = bonusPoint;
    v.minScore = minScore;
    v.middleScore = middleScore;
    v.maxScore = maxScore;
    v.oldpigCount = oldpigCount;
    v.oldpigFallLimit = oldpigFallLimit;
    return v;
}

// A cell without an entry reads as a default one, so callers can ask for any position without
// checking first.
CellLayers StageLayout::at(int x, int y) const
{
    auto it = cells.find({x, y});
    return it == cells.end() ? CellLayers() : it->second;
}

// An empty cell is removed instead of stored, so clearing a cell leaves no trace in the map that
// later loops go through.
void StageLayout::set(int x, int y, const CellLayers& layers)
{
    if (layers.empty())
        cells.erase({x, y});
    else
        cells[{x, y}] = layers;
}

bool StageLayout::hasAny(CellLayers::Obstacle obstacle) const
{
    for (const auto& [at, cell] : cells)
        if (cell.obstacle == obstacle)
            return true;
    return false;
}

bool StageLayout::hasFence() const
{
    for (const auto& [at, cell] : cells)
        if (cell.fence)
            return true;
    return false;
}

bool StageLayout::hasHole() const
{
    for (const auto& [at, cell] : cells)
        if (cell.hole)
            return true;
    return false;
}

// The first file that cannot be read ends the load. The translations come last because
// setTranslations fills in the English of stages and clear items that parse must have found
// before.
std::optional<StageContent> StageContent::load(const std::string& dir, std::string& error)
{
    std::string texts[4];
    const char* const names[] = {"stages.sql", "layouts.sql", "items.sql", "en.txt"};
    for (int i = 0; i < 4; i++)
        if (!readWholeFile(dir + "/" + names[i], texts[i])) {
            error = "cannot read " + dir + "/" + names[i];
            return std::nullopt;
        }
    std::optional<StageContent> content = parse(texts[0], texts[1], texts[2], error);
    if (content && !content->setTranslations(texts[3], error)) {
        error = "en.txt: " + error;
        return std::nullopt;
    }
    return content;
}

std::optional<StageContent> StageContent::parse(const std::string& stagesSql, const std::string& layoutsSql,
                                                std::string& error)
{
    // Empty items text has no lines, so the stages simply get no clear item.
    return parse(stagesSql, layoutsSql, "", error);
}

std::optional<StageContent> StageContent::parse(const std::string& stagesSql, const std::string& layoutsSql,
                                                const std::string& itemsSql, std::string& error)
{
    StageContent content;
    content.stageLines_ = splitLines(stagesSql, content.stagesEndWithNewline_);
    for (size_t i = 0; i < content.stageLines_.size(); i++) {
        const std::string& line = content.stageLines_[i];
        // Two spaces and a parenthesis mark a stage row. Every other line stays in stageLines_
        // untouched and is written back by stagesText.
        if (line.rfind("  (", 0) != 0)
            continue;
        size_t at = 0;
        std::vector<Value> values;
        StageEntry entry;
        // Nothing but a comma or semicolon may follow the tuple. stagesText keeps that ending when
        // it replaces the row, so the list stays valid SQL.
        if (!parseTuple(line, at, values) || !recordFromTuple(values, entry.stage.record) ||
            (line.substr(at) != "," && line.substr(at) != ";")) {
            error = "stages.sql line " + std::to_string(i + 1) + ": not a stage row";
            return std::nullopt;
        }
        entry.line = i;
        // The row without its ending; its length tells stagesText where the ending starts.
        entry.originalRow = line.substr(0, at);
        content.stages_.push_back(std::move(entry));
    }
    if (content.stages_.empty()) {
        error = "stages.sql holds no stage rows";
        return std::nullopt;
    }

    // Blocks are paragraphs: a heading naming the stage, its board drawn, its insert lines.
    bool endsWithNewline = true;
    std::vector<std::string> lines = splitLines(layoutsSql, endsWithNewline);
    // Blocks are collected with a newline after every line, so a last line without one would not
    // be written back as it was read.
    if (!endsWithNewline) {
        error = "layouts.sql does not end with a newline";
        return std::nullopt;
    }
    // Points into stages_, which is complete by now. Adding a stage while blocks are read could
    // move the entries and leave this pointer dangling.
    StageEntry* block = nullptr;
    bool inPreamble = true;
    for (size_t i = 0; i < lines.size(); i++) {
        const std::string& line = lines[i];
        int no = 0;
        std::string where = "layouts.sql line " + std::to_string(i + 1);
        // A heading counts at the top of the file or after a blank line; elsewhere a comment
        // starting with a number is an ordinary line of its block.
        if (isBlockHeading(line, no) && (i == 0 || lines[i - 1].empty())) {
            inPreamble = false;
            block = content.find(no);
            // The heading line itself goes into originalBlock below, so a stage whose block has
            // been started is recognised even if no insert followed.
            if (!block || !block->originalBlock.empty()) {
                error = where + ": block of " + (block ? "a stage seen before" : "an unknown stage");
                return std::nullopt;
            }
            // Keeps what follows the first closing parenthesis, so a remark behind the stage's
            // numbers survives when the heading is formatted anew.
            size_t position = line.find(')');
            block->headingNote = position == std::string::npos ? "" : line.substr(position + 1);
        }
        // Everything before the first heading, blank lines included, is kept word for word and
        // opens the written file.
        if (inPreamble) {
            content.layoutsPreamble_ += line + "\n";
            continue;
        }
        if (line.empty()) {
            // A blank line closes the block. After it a new heading or another blank line must
            // come; anything else is an error.
            block = nullptr;
            continue;
        }
        if (!block) {
            error = where + ": outside a stage's block";
            return std::nullopt;
        }
        // Comment lines are kept as part of the block but carry no data, so reading goes on with
        // the next line.
        block->originalBlock += line + "\n";
        if (line.rfind("--", 0) == 0)
            continue;
        const TableName* table = nullptr;
        std::vector<std::vector<Value>> tuples;
        if (!parseInsert(line, table, tuples)) {
            error = where + ": not an insert into a layout table";
            return std::nullopt;
        }
        const StageRecord& r = block->stage.record;
        for (const auto& tuple : tuples) {
            // The three numbers must be those of the stage in the heading. This catches a row
            // pasted into the wrong block, which would otherwise change that stage's layout
            // unnoticed.
            bool ours = tuple.size() >= 3 && tuple[0].number == r.worldNo && tuple[1].number == r.areaNo &&
                tuple[2].number == r.stageNo;
            if (!ours || !applyRow(table->table, tuple, block->stage.layout)) {
                error = where + ": a row that is not stage " + std::to_string(r.no) + "'s " + table->name + " row";
                return std::nullopt;
            }
        }
    }
    if (!content.parseItems(itemsSql, error))
        return std::nullopt;
    return content;
}

// Only the clear_item rows are the stages'; every other line of items.sql is kept as read.
bool StageContent::parseItems(const std::string& itemsSql, std::string& error)
{
    itemLines_ = splitLines(itemsSql, itemsEndWithNewline_);
    bool inClearItems = false;
    for (size_t i = 0; i < itemLines_.size(); i++) {
        const std::string& line = itemLines_[i];
        if (line.rfind("INSERT INTO ", 0) == 0) {
            // Each insert line decides whether the rows below it are clear items, so rows of other
            // tables are passed over.
            inClearItems = line.rfind("INSERT INTO clear_item(", 0) == 0;
            continue;
        }
        if (!inClearItems || line.rfind("(", 0) != 0)
            continue;
        std::string where = "items.sql line " + std::to_string(i + 1);
        size_t at = 0;
        std::vector<Value> v;
        // A clear item row is five numbers and two texts. The loop below tests the numbers and
        // stops early when the shape is already wrong.
        bool shaped = parseTuple(line, at, v) && v.size() == 7 && v[5].isText && v[6].isText &&
            (line.substr(at) == "," || line.substr(at) == ";");
        for (int k = 0; shaped && k < 5; k++)
            shaped = !v[static_cast<size_t>(k)].isText;
        if (!shaped) {
            error = where + ": not a clear item row";
            return false;
        }
        // A semicolon ends the statement, so rows after it are ignored until the next clear_item
        // insert.
        inClearItems = line.substr(at) == ",";
        StageEntry* owner = nullptr;
        for (StageEntry& e : stages_) {
            const StageRecord& r = e.stage.record;
            if (r.worldNo == v[1].number && r.areaNo == v[2].number && r.stageNo == v[3].number)
                owner = &e;
        }
        // A stage has room for one clear item. A row that fits no stage is refused as well, since
        // it would have no owner to be edited through.
        if (!owner || owner->stage.clearItem) {
            error = where +
                (owner ? ": a second clear item for stage " + std::to_string(owner->stage.record.no)
                       : ": a clear item of no stage");
            return false;
        }
        owner->stage.clearItem =
            ClearItemRecord{static_cast<int>(v[0].number), static_cast<int>(v[4].number), v[5].text, v[6].text};
        // Remembers the line and the row's text without its ending, which is what itemsText needs
        // to replace the row in place.
        owner->itemLine = i;
        owner->originalItemRow = line.substr(0, at);
    }
    return true;
}

namespace {

// One of a stage's texts that en.txt translates, with the section of en.txt its line belongs in.
struct TranslatedText {
    const char* section;
    std::string chinese;
    std::string english;
};

// The order is fixed so that translationsText can compare the same slot before and after an edit.
// A stage without a clear item still fills its two slots, with empty Chinese.
std::array<TranslatedText, 4> translatedTexts(const EditedStage& s)
{
    const char* const stages = "# Stage names";
    const char* const items = "# Clear items";
    return {{{stages, s.record.name, s.english.name},
             {stages, s.record.nameKana, s.english.reading},
             {items, s.clearItem ? s.clearItem->name : "", s.english.itemName},
             {items, s.clearItem ? s.clearItem->detail : "", s.english.itemDetail}}};
}

// The Chinese a line of en.txt translates; "" for a comment or a blank line.
std::string chineseOfLine(const std::string& line)
{
    if (line.empty() || line[0] == '#')
        return "";
    // The Chinese stands before the first tab; a line without a tab is taken whole.
    return line.substr(0, line.find('\t'));
}

} // namespace

bool StageContent::setTranslations(const std::string& enTxt, std::string& error)
{
    TranslationTexts english;
    if (!parseTranslations(enTxt, english, error))
        return false;
    // Replaced after parsing has succeeded, so a faulty text leaves the earlier translations in
    // place.
    english_ = english;
    englishLines_ = splitLines(enTxt, englishEndsWithNewline_);
    // A text without a translation gets an empty English string, not an error.
    auto of = [&](const std::string& chinese) {
        auto found = english_.find(chinese);
        return chinese.empty() || found == english_.end() ? std::string() : found->second;
    };
    for (StageEntry& e : stages_) {
        EditedStage& s = e.stage;
        s.english = {of(s.record.name), of(s.record.nameKana), of(s.clearItem ? s.clearItem->name : ""),
                     of(s.clearItem ? s.clearItem->detail : "")};
        // The snapshot is taken once the English is filled in; translationsText compares against
        // it to find which texts were edited.
        e.asRead = s;
    }
    return true;
}

std::string StageContent::englishOf(const std::string& chinese) const
{
    if (chinese.empty())
        return "";
    // The stages' current texts go before the lines read from en.txt, so an edited translation is
    // found before it is written. The first stage with an English text for this Chinese decides.
    for (const StageEntry& e : stages_)
        for (const TranslatedText& t : translatedTexts(e.stage))
            if (t.chinese == chinese && !t.english.empty())
                return t.english;
    auto found = english_.find(chinese);
    return found == english_.end() ? "" : found->second;
}

std::string StageContent::translationsText() const
{
    // A dropped line becomes an empty slot instead of being erased, so positions already looked up
    // for the current text stay valid.
    std::vector<std::optional<std::string>> lines(englishLines_.begin(), englishLines_.end()); // nothing: dropped
    auto lineOf = [&](const std::string& chinese) -> std::optional<size_t> {
        // Empty Chinese matches no line; otherwise comments and blank lines, which also read as
        // empty, would be found.
        for (size_t i = 0; !chinese.empty() && i < lines.size(); i++)
            if (lines[i] && chineseOfLine(*lines[i]) == chinese)
                return i;
        return std::nullopt;
    };
    // Past the last line of a section, or the end of the file when it has no such heading.
    auto sectionEnd = [&](const std::string& heading) {
        size_t i = 0;
        while (i < lines.size() && lines[i] != heading)
            i++;
        if (i == lines.size())
            return lines.size();
        // A section runs up to the next line starting with '#'. The end moves past lines with text
        // but not past blank ones: with the heading at 4, entries at 5 and 6, a blank at 7 and the
        // next heading at 8, the result is 7, so a new line lands before the blank.
        size_t end = ++i;
        for (; i < lines.size() && !(lines[i] && !lines[i]->empty() && (*lines[i])[0] == '#'); i++)
            if (lines[i] && !lines[i]->empty())
                end = i + 1;
        return end;
    };
    // Collects the Chinese texts of all stages as they are now. A line may be dropped when its
    // Chinese is missing here, because stages can share a text and its translation.
    std::multiset<std::string> readNow;
    for (const StageEntry& e : stages_)
        for (const TranslatedText& t : translatedTexts(e.stage))
            readNow.insert(t.chinese);
    for (const StageEntry& e : stages_) {
        if (!e.changed)
            continue;
        std::array<TranslatedText, 4> before = translatedTexts(e.asRead), now = translatedTexts(e.stage);
        for (size_t k = 0; k < now.size(); k++) {
            const TranslatedText &was = before[k], &is = now[k];
            if (was.chinese == is.chinese && was.english == is.english)
                continue;
            std::optional<size_t> old = lineOf(was.chinese), same = lineOf(is.chinese);
            // Another text may still read the old Chinese: its line stays for it.
            bool oldGoes = old && was.chinese != is.chinese && !readNow.count(was.chinese);
            // Without Chinese or English there is no line to write. The old line goes if its
            // Chinese is no longer used, or if the Chinese stayed and its English was emptied.
            if (is.chinese.empty() || is.english.empty()) {
                if (oldGoes || (old && was.chinese == is.chinese))
                    lines[*old].reset();
                continue;
            }
            std::string line = is.chinese + "\t" + is.english;
            // The new Chinese already has a line, so that one is updated; a second line for the
            // same text is avoided.
            if (same) {
                lines[*same] = line;
                if (oldGoes)
                    lines[*old].reset();
            } else if (oldGoes) {
                // The old line is overwritten where it stands, which keeps a renamed text at its
                // place in the file.
                lines[*old] = line;
            } else {
                // Reached when the old Chinese has no line or is still used by another text. The
                // new line goes right behind the old one if there is one, else to the end of its
                // section.
                size_t at = old ? *old + 1 : sectionEnd(is.section);
                lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), line);
            }
        }
    }
    std::vector<std::string> kept;
    for (const auto& line : lines)
        if (line)
            kept.push_back(*line);
    return joinLines(kept, englishEndsWithNewline_);
}

std::vector<int> StageContent::stageNumbers() const
{
    std::vector<int> out;
    for (const StageEntry& e : stages_)
        out.push_back(e.stage.record.no);
    return out;
}

std::optional<EditedStage> StageContent::stage(int no) const
{
    const StageEntry* e = find(no);
    // Hands out a copy; changes to it take effect when they are passed to setStage.
    return e ? std::optional<EditedStage>(e->stage) : std::nullopt;
}

bool StageContent::setStage(const EditedStage& stage)
{
    StageEntry* e = find(stage.record.no);
    // The stage must exist, and a clear item can be edited but not added or removed: itemsText
    // replaces existing lines and has no place for a new row.
    if (!e || stage.clearItem.has_value() != e->stage.clearItem.has_value())
        return false;
    EditedStage next = stage;
    const StageLayout& layout = next.layout;
    // These columns follow from the layout, so whatever the caller put there is overwritten with 1
    // or 0. That keeps the stage row and its layout rows in agreement.
    next.record.ori = layout.hasAny(CellLayers::Obstacle::Cage);
    next.record.unchi = layout.hasAny(CellLayers::Obstacle::Poop);
    next.record.infl = layout.hasAny(CellLayers::Obstacle::Flu);
    next.record.fence = layout.hasFence();
    next.record.blankCell = layout.hasHole();
    // Compared after the columns above are set. A stage saved without a real change is not marked
    // and so keeps its text as read.
    if (next == e->stage)
        return true;
    e->stage = next;
    e->changed = true;
    return true;
}

std::string StageContent::formatStageRow(const StageRecord& r)
{
    char number[32];
    // The two leading spaces are what parse recognises a stage row by. The line's ending is not
    // included; stagesText adds it.
    std::snprintf(number, sizeof number, "  (%3d, ", r.no);
    std::string out = number;
    // The comma is padded along with the name: 'AB' and its comma take 5 columns and get 16
    // spaces. Two Chinese characters make it 7 columns and 14 spaces.
    out += padded(quoted(r.name) + ",", 21) + padded(quoted(r.nameKana), 4);
    for (const Column& c : kNumberColumns) {
        // The width comes from the column table: 5 in a column of width 3 is written as a comma, a
        // space, two spaces of padding and the digit. Longer numbers are not cut.
        std::snprintf(number, sizeof number, ", %*d", c.width, r.*c.field);
        out += number;
    }
    return out + ")";
}

std::string StageContent::formatClearItemRow(const StageRecord& r, const ClearItemRecord& item)
{
    char numbers[64];
    // The row must start with its parenthesis in the first column, since parseItems looks for it
    // there. The stage's numbers come from its record, so they follow an edit of the stage.
    std::snprintf(numbers, sizeof numbers, "(%2d, %d, %d, %d, %d, ", item.no, r.worldNo, r.areaNo, r.stageNo,
                  item.kind);
    return numbers + padded(quoted(item.name) + ",", 15) + " " + quoted(item.detail) + ")";
}

std::string StageContent::formatLayoutBlock(const StageRecord& r, const StageLayout& layout, const std::string& note)
{
    // An empty layout has no block at all, and layoutsText leaves the stage out.
    if (layout.empty())
        return "";
    char line[160];
    std::snprintf(line, sizeof line, "-- %d %s (%d-%d-%d)", r.no, r.name.c_str(), r.worldNo, r.areaNo, r.stageNo);
    std::string out = line + note + "\n";
    int low = boardLow(r.stageSize), high = boardHigh(r.stageSize);
    if (!layout.cells.empty()) {
        // The row with the highest y is drawn first, so the board appears with y growing upwards.
        // A layout with goals but no cells gets no drawing.
        for (int y = high - 1; y >= low; y--) {
            std::string row = "--  ";
            for (int x = low; x < high; x++)
                row += std::string(" ") + cellSymbol(layout.at(x, y));
            out += row + "\n";
        }
    }
    std::snprintf(line, sizeof line, "(%d,%d,%d, ", r.worldNo, r.areaNo, r.stageNo);
    const std::string stageValues = line;
    // Builds one insert line per table with rows. For stage 1-2-3, a goal of 10 for kind 4 becomes
    // (1,2,3, 4,10), and a pig of kind 2 at (0, 5) becomes (1,2,3, 0,5, 2).
    for (const TableName& t : kTables) {
        std::vector<std::string> rows;
        if (t.table == Table::DelPig) {
            for (const auto& [kind, num] : layout.goals)
                rows.push_back(stageValues + std::to_string(kind) + "," + std::to_string(num) + ")");
        } else {
            // Rows go in column order, as the cells are kept.
            for (const auto& [at, cell] : layout.cells) {
                auto values = rowOf(t.table, at.first, at.second, cell);
                if (!values)
                    continue;
                std::string row = stageValues + std::to_string((*values)[0]) + "," + std::to_string((*values)[1]);
                if (values->size() > 2)
                    row += ", " + std::to_string((*values)[2]);
                rows.push_back(row + ")");
            }
        }
        // An insert without values is not valid SQL, so a table without rows is skipped.
        if (rows.empty())
            continue;
        out += std::string("INSERT INTO ") + t.name + "(world_no, area_no, stage_no, " + t.columns + ") VALUES ";
        for (size_t i = 0; i < rows.size(); i++)
            out += (i ? ", " : "") + rows[i];
        out += ";\n";
    }
    return out;
}

std::string StageContent::stagesText(bool rewriteAll) const
{
    std::vector<std::string> lines = stageLines_;
    for (const StageEntry& e : stages_) {
        const std::string& line = lines[e.line];
        // The ending must be copied before the line is replaced, because `line` refers to the
        // element that is overwritten below.
        std::string ending = line.substr(e.originalRow.size());
        if (rewriteAll || e.changed)
            lines[e.line] = formatStageRow(e.stage.record) + ending;
    }
    return joinLines(lines, stagesEndWithNewline_);
}

std::string StageContent::itemsText(bool rewriteAll) const
{
    std::vector<std::string> lines = itemLines_;
    for (const StageEntry& e : stages_) {
        // itemLine means something only for a stage with a clear item, so the others are skipped
        // even when everything is rewritten.
        if (!e.stage.clearItem || !(rewriteAll || e.changed))
            continue;
        std::string ending = lines[e.itemLine].substr(e.originalItemRow.size());
        lines[e.itemLine] = formatClearItemRow(e.stage.record, *e.stage.clearItem) + ending;
    }
    return joinLines(lines, itemsEndWithNewline_);
}

std::string StageContent::layoutsText(bool rewriteAll) const
{
    std::string out = layoutsPreamble_;
    bool first = true;
    for (const StageEntry& e : stages_) {
        // A changed stage may gain a block it did not have before or lose the one it had.
        // Unchanged stages return their lines exactly as read.
        std::string block = rewriteAll || e.changed ? formatLayoutBlock(e.stage.record, e.stage.layout, e.headingNote)
                                                    : e.originalBlock;
        if (block.empty())
            continue;
        // Blocks are written in the order of the stage rows with one blank line between them,
        // which parse needs to see where the next heading starts. The first needs none, as the
        // preamble already holds the lines before it.
        out += (first ? "" : "\n") + block;
        first = false;
    }
    return out;
}

std::string StageContent::stagesSql() const { return stagesText(false); }
std::string StageContent::layoutsSql() const { return layoutsText(false); }
std::string StageContent::itemsSql() const { return itemsText(false); }
std::string StageContent::stagesSqlRewritten() const { return stagesText(true); }
std::string StageContent::layoutsSqlRewritten() const { return layoutsText(true); }
std::string StageContent::itemsSqlRewritten() const { return itemsText(true); }

// The pointer leads into stages_ and is valid as long as that vector does not grow. Null means
// there is no such stage.
StageContent::StageEntry* StageContent::find(int no)
{
    for (StageEntry& e : stages_)
        if (e.stage.record.no == no)
            return &e;
    return nullptr;
}

const StageContent::StageEntry* StageContent::find(int no) const
{
    for (const StageEntry& e : stages_)
        if (e.stage.record.no == no)
            return &e;
    return nullptr;
}
