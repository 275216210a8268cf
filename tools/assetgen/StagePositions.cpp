// Where each stage's node sits on its world's story map, read from the stage rows of the content SQL.
#include "tools/assetgen/StagePositions.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace assetgen {

namespace {

// Turns the text of the content SQL into a list of stage positions and keeps the list in use for
// the drawing code. parseStagePositions finds each INSERT for the stage table, readInsert walks
// its columns and rows through SqlReader, and the result comes back sorted by stage number.
// Parsing stores nothing: a caller hands the list to useStagePositions, and stagePositions and
// worldStages read it from g_positions, which has no lock and so must be set before other threads
// read it.
std::vector<StagePosition> g_positions;

// A small reader over SQL text that skips blanks and "--" comments between tokens.
class SqlReader {
public:
    // Keeps a reference, so the text must outlive the reader.
    explicit SqlReader(const std::string& s) : s_(s) { }

    void skipBlank()
    {
        while (at_ < s_.size()) {
            if (std::isspace(static_cast<unsigned char>(s_[at_])))
                ++at_;
            else if (s_.compare(at_, 2, "--") == 0)
                at_ = std::min(s_.find('\n', at_), s_.size());
            else
                break;
        }
    }
    bool eat(char c)
    {
        skipBlank();
        if (at_ < s_.size() && s_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    // A bare word, number or quoted string ('' inside quotes is one quote).
    std::string value()
    {
        skipBlank();
        std::string out;
        if (at_ < s_.size() && s_[at_] == '\'') {
            for (++at_; at_ < s_.size(); ++at_) {
                if (s_[at_] == '\'') {
                    // The second of a doubled quote falls through to the append below, so 'it''s'
                    // reads as it's.
                    if (at_ + 1 < s_.size() && s_[at_ + 1] == '\'')
                        ++at_;
                    else {
                        ++at_;
                        return out;
                    }
                }
                out += s_[at_];
            }
            throw std::runtime_error("unterminated string in the stage rows");
        }
        while (
            at_ < s_.size() &&
            (std::isalnum(static_cast<unsigned char>(s_[at_])) || s_[at_] == '_' || s_[at_] == '-' || s_[at_] == '.'))
            out += s_[at_++];
        // Empty when the next character fits none of these; the callers notice through a missing
        // column, a bad number or a missing bracket.
        return out;
    }
    size_t at() const { return at_; }
    void seek(size_t at) { at_ = at; }

private:
    const std::string& s_;
    size_t at_ = 0;
};

int columnOf(const std::vector<std::string>& columns, const std::string& name)
{
    auto it = std::find(columns.begin(), columns.end(), name);
    if (it == columns.end())
        throw std::runtime_error("the stage rows have no column " + name);
    return int(it - columns.begin());
}

double number(const std::string& s, int row, const char* column)
{
    size_t used = 0;
    double v = 0;
    try {
        v = std::stod(s, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // stod stops at the first character it cannot use, so comparing lengths rejects text such as
    // 12abc, where it reads 2 of 5.
    if (used == 0 || used != s.size())
        throw std::runtime_error("stage row " + std::to_string(row) + ": " + column + " is not a number: '" + s + "'");
    return v;
}

void readInsert(SqlReader& r, std::vector<StagePosition>& out)
{
    std::vector<std::string> columns;
    if (!r.eat('('))
        throw std::runtime_error("INSERT INTO stage without a column list");
    do
        columns.push_back(r.value());
    while (r.eat(','));
    if (!r.eat(')') || r.value() != "VALUES")
        throw std::runtime_error("INSERT INTO stage: malformed column list");
    // Positions are looked up by name, so the columns can come in any order and others can sit
    // between them.
    int no = columnOf(columns, "no"), world = columnOf(columns, "world_no");
    int px = columnOf(columns, "pos_x"), py = columnOf(columns, "pos_y");
    do {
        // Counts across the INSERTs read so far: after 30 rows the next block starts at row 31.
        int row = int(out.size()) + 1;
        if (!r.eat('('))
            throw std::runtime_error("stage row " + std::to_string(row) + " does not start with '('");
        std::vector<std::string> fields;
        do
            fields.push_back(r.value());
        while (r.eat(','));
        if (!r.eat(')') || fields.size() != columns.size())
            throw std::runtime_error("stage row " + std::to_string(row) + " has " + std::to_string(fields.size()) +
                                     " values for " + std::to_string(columns.size()) + " columns");
        out.push_back({int(number(fields[no], row, "no")), int(number(fields[world], row, "world_no")),
                       number(fields[px], row, "pos_x"), number(fields[py], row, "pos_y")});
    } while (r.eat(','));
}

} // namespace

std::vector<StagePosition> parseStagePositions(const std::string& sql)
{
    std::vector<StagePosition> out;
    SqlReader r(sql);
    const std::string head = "INSERT INTO stage";
    for (size_t at = sql.find(head); at != std::string::npos; at = sql.find(head, at + head.size())) {
        r.seek(at + head.size());
        if (!r.eat('('))
            continue; // another table whose name starts with "stage"
        // The test above has consumed the bracket, so step back for readInsert, which expects to
        // read it.
        r.seek(at + head.size());
        readInsert(r, out);
    }
    if (out.empty())
        throw std::runtime_error("no stage rows found");
    std::sort(out.begin(), out.end(), [](const StagePosition& a, const StagePosition& b) { return a.no < b.no; });
    return out;
}

void useStagePositions(std::vector<StagePosition> positions) { g_positions = std::move(positions); }

const std::vector<StagePosition>& stagePositions() { return g_positions; }

std::vector<StagePosition> worldStages(int world)
{
    std::vector<StagePosition> out;
    // Keeps the order of the stored list, so play order holds when that list came from
    // parseStagePositions.
    for (const StagePosition& p : g_positions)
        if (p.world == world)
            out.push_back(p);
    return out;
}

} // namespace assetgen
