// Checks that need more than one row at a time: board shapes, story scripts as they play, crawls, pictures.
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <tuple>

#include "tools/dbcheck/Checks.h"

namespace {

// Gathers content rows into boards, scripts and picture names, then judges each group as a whole.
// Boards are loaded in full before any is checked, because a cage or fence can only be judged by
// its neighbours. Story lines are grouped by stage and by before or after, then played in order
// while the state of each character is tracked. Crawl texts are held against a fixed shape, and
// picture names against the parsed gallery list. Findings go into the shared report as violations,
// while pictures of a sheet that is absent become notes.
std::string text(sqlite3_stmt* stmt, int col)
{
    const unsigned char* t = sqlite3_column_text(stmt, col);
    return t ? reinterpret_cast<const char*>(t) : "";
}

// Runs f on every row of a query; a query that fails is itself reported.
void eachRow(sqlite3* db, const char* sql, CheckReport& report, const std::function<void(sqlite3_stmt*)>& f)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        report.add(std::string("query failed: ") + sqlite3_errmsg(db) + " in " + sql);
        // Finalizing a null statement does nothing, so the failure path needs no test here.
        sqlite3_finalize(stmt);
        return;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW)
        f(stmt);
    sqlite3_finalize(stmt);
}

// Arguments go straight to snprintf, so a std::string must be passed as c_str(). Text beyond 511
// bytes is cut off.
std::string format(const char* fmt, auto... args)
{
    char buf[512];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

// Counts the bytes that do not continue a character, those not of the form 10xxxxxx. "猪a" is four
// bytes and gives 2.
int utf8Length(const std::string& s)
{
    int n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

// ---- boards ----

struct Board {
    std::string label;
    // Both limits are inclusive. A board of size 5 uses cells 1 to 5 of the same 7x7 arrays, so
    // coordinates are not shifted between sizes.
    int lo = 0, hi = 6;
    // Indexed by x first, then y. A cell holds one mark, while a fence is kept apart so that it
    // can share a cell with any of them.
    std::array<std::array<char, 7>, 7> cell{}; // '.', '#' hole, 'U' poop, 'C' cage, 'F' flu, 'O' countdown
    std::array<std::array<bool, 7>, 7> fence{};

    bool inside(int x, int y) const { return x >= lo && x <= hi && y >= lo && y <= hi; }
    // The bounds test comes first, so a neighbour off the board is rejected before the array is
    // read.
    bool playable(int x, int y) const { return inside(x, y) && cell[x][y] != '#'; }
    // Has no bounds test of its own: call it only after playable() or inside() has accepted the
    // cell.
    bool stuck(int x, int y) const { return cell[x][y] == 'U' || cell[x][y] == 'C'; }
};

using StageKey = std::tuple<int, int, int>;

std::map<StageKey, Board> loadBoards(sqlite3* db, CheckReport& report)
{
    std::map<StageKey, Board> boards;
    eachRow(db, "SELECT world_no, area_no, stage_no, no, stage_size FROM stage", report, [&](sqlite3_stmt* s) {
        Board b;
        b.label = format("stage %d (%d-%d-%d)", sqlite3_column_int(s, 3), sqlite3_column_int(s, 0),
                         sqlite3_column_int(s, 1), sqlite3_column_int(s, 2));
        if (sqlite3_column_int(s, 4) == 5) {
            b.lo = 1;
            b.hi = 5;
        }
        for (auto& column : b.cell)
            column.fill('.');
        boards[{sqlite3_column_int(s, 0), sqlite3_column_int(s, 1), sqlite3_column_int(s, 2)}] = b;
    });
    // Order matters where tables share a cell, as the later mark replaces the earlier one: a cell
    // in both unchi and ori ends up as 'C'. The fence mark '=' only selects the fence array and is
    // not stored in a cell.
    const std::pair<const char*, char> tables[] = {{"blankcell", '#'}, {"unchi", 'U'},  {"ori", 'C'},
                                                   {"infl", 'F'},      {"oldpig", 'O'}, {"fence", '='}};
    for (auto [table, mark] : tables) {
        // SQL cannot bind a table name as a parameter, so it is joined in from the fixed list
        // above.
        std::string sql = std::string("SELECT world_no, area_no, stage_no, x, y FROM ") + table;
        eachRow(db, sql.c_str(), report, [&](sqlite3_stmt* s) {
            auto it = boards.find({sqlite3_column_int(s, 0), sqlite3_column_int(s, 1), sqlite3_column_int(s, 2)});
            int x = sqlite3_column_int(s, 3), y = sqlite3_column_int(s, 4);
            // This must come before the writes below, since x and y come from the database and
            // index 7x7 arrays.
            if (it == boards.end() || !it->second.inside(x, y))
                return; // the SQL checks report these
            if (mark == '=')
                it->second.fence[x][y] = true;
            else
                it->second.cell[x][y] = mark;
        });
    }
    return boards;
}

// A line of three through (x, y) is possible when some window of three cells holding it lies on the board,
// off holes, with its other two cells free to move.
bool lineCanReach(const Board& b, int x, int y)
{
    for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
        // Three windows per direction hold the cell at their end, middle or start. For x = 1 on a
        // 7-wide board, start -2 covers -1..1 and fails at the edge, while start -1 covers 0..2
        // and may pass.
        for (int start = -2; start <= 0; ++start) {
            bool ok = true;
            for (int i = start; i < start + 3 && ok; ++i) {
                int cx = x + i * dx, cy = y + i * dy;
                // The cell itself (i == 0) may be stuck, otherwise no cage could ever pass. It
                // must still be playable, so a fence on a hole is reported.
                ok = b.playable(cx, cy) && (i == 0 || !b.stuck(cx, cy));
            }
            if (ok)
                return true;
        }
    }
    return false;
}

void checkBoard(const Board& b, CheckReport& report)
{
    for (int y = b.lo; y <= b.hi; ++y) {
        int open = 0;
        // playable() already excludes holes, so this counts the cells of the row that are neither
        // hole, poop nor cage. One such cell is enough for the row to pass.
        for (int x = b.lo; x <= b.hi; ++x)
            open += b.playable(x, y) && !b.stuck(x, y);
        if (open == 0)
            report.add(format("%s row y=%d: every cell is poop, a cage or a hole; nothing can fall past it",
                              b.label.c_str(), y));
    }
    for (int x = b.lo; x <= b.hi; ++x) {
        for (int y = b.lo; y <= b.hi; ++y) {
            if (b.cell[x][y] == 'C' && !lineCanReach(b, x, y))
                report.add(format("%s ori (%d,%d): no line of three can reach this cage", b.label.c_str(), x, y));
            if (b.fence[x][y] && !lineCanReach(b, x, y))
                report.add(format("%s fence (%d,%d): no line of three can reach this fence", b.label.c_str(), x, y));
            if (b.cell[x][y] == 'U') {
                bool reachable = false;
                for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
                    reachable = reachable || (b.playable(x + dx, y + dy) && b.cell[x + dx][y + dy] != 'U');
                if (!reachable)
                    report.add(format("%s unchi (%d,%d): walled in, no neighbouring line can clear it", b.label.c_str(),
                                      x, y));
            }
        }
    }
}

// ---- stories ----

const char* const kCharacterNames[20] = {"",         "噗噗",   "猪妈妈", "猪爸爸", "小白", "黑豆", "野猪大叔",
                                         "金猪爷爷", "农场主", "狐狸",   "大灰狼", "乌鸦", "熊猫", "大象",
                                         "老虎",     "骆驼",   "猴子",   "仙鹤",   "小鸡", "乌龟"};

// checkStories fills this by position, so the order of the fields must match the order of its
// initializer. The tag indexes kCharacterNames and has to be 1 to 19 before a line gets here.
struct StoryLine {
    int no, pos, marginX, moveType, tag, fukidashi;
    std::string name, message;
};

// Where a character stands while a script is played. Position and margin are kept after it leaves,
// but count only while it is shown.
struct OnStage {
    bool shown = false;
    int pos = 0, marginX = 0;
};

// Plays a script the way the story scene does and reports lines that act on a character in the wrong place.
void checkScript(const std::string& label, const std::vector<StoryLine>& lines, CheckReport& report)
{
    // Keyed by character tag and kept for the whole script. A map entry stays in place when others
    // are added, so the reference taken below remains valid.
    std::map<int, OnStage> cast;
    bool spoken = false;
    for (const StoryLine& line : lines) {
        std::string where = format("%s story %d (%s)", label.c_str(), line.no, kCharacterNames[line.tag]);
        auto found = cast.find(line.tag);
        if (found == cast.end()) {
            // The first line of a character places it: off screen for an entrance, at rest otherwise.
            found =
                cast.emplace(line.tag, OnStage{line.moveType != 1 && line.moveType != 2, line.pos, line.marginX}).first;
        }
        OnStage& who = found->second;
        if (line.moveType == 1 || line.moveType == 2) {
            if (who.shown)
                report.add(where + ": enters while already on screen");
            // An entrance sets the position anew. Later lines leave it alone, so their pos and
            // margin_x do not move the character in this check.
            who = OnStage{true, line.pos, line.marginX};
        } else if (line.moveType == 3 || line.moveType == 4) {
            if (!who.shown)
                report.add(where + ": leaves while off screen");
            who.shown = false;
        } else {
            if (!who.shown)
                report.add(where + ": speaks while off screen");
            // Only a line that is neither an entrance nor an exit counts as speech. A script whose
            // messages all stand on entrances and exits is reported as silent.
            spoken = spoken || !line.message.empty();
        }
        for (const auto& [tag, other] : cast) {
            // A pair is compared on the lines of the higher tag, which also keeps a character from
            // being compared with itself. At the same pos, margins 0 and 99 overlap and 0 and 100
            // do not.
            if (tag < line.tag && other.shown && who.shown && other.pos == who.pos &&
                std::abs(other.marginX - who.marginX) < 100)
                report.add(where + ": stands on top of " + kCharacterNames[tag]);
        }
        // Tests the margin written on the line, whatever its move type; -170 and 170 themselves
        // are allowed.
        if (line.marginX < -170 || line.marginX > 170)
            report.add(where + format(": margin_x %d puts the character off the screen", line.marginX));
    }
    if (!spoken)
        report.add(label + ": nobody says anything");
}

// ---- movies ----

struct MovieShape {
    int movie;
    size_t lines;
    // Zero-based indexes of the lines that must be empty; every other line must hold text.
    std::vector<size_t> blanks;
};

const MovieShape kMovies[] = {
    {1, 23, {8, 14, 16, 18, 20}}, {2, 25, {2, 10, 17, 18, 19, 22}}, {3, 26, {3, 10, 16, 19, 20, 24, 25}}};

} // namespace

void checkBoards(sqlite3* db, CheckReport& report)
{
    for (const auto& [key, board] : loadBoards(db, report))
        checkBoard(board, report);
}

void checkStories(sqlite3* db, CheckReport& report)
{
    // The fourth key part is isStart, which keeps the scripts before and after a stage apart. Rows
    // arrive ordered by no and are appended, so each vector is in playing order.
    std::map<std::tuple<int, int, int, int>, std::vector<StoryLine>> scripts;
    eachRow(db,
            "SELECT world_no, area_no, stage_no, isStart, no, pos, margin_x, move_type, tag, fukidashi, name, message"
            " FROM story ORDER BY no",
            report, [&](sqlite3_stmt* s) {
                int tag = sqlite3_column_int(s, 8);
                StoryLine line{sqlite3_column_int(s, 4),
                               sqlite3_column_int(s, 5),
                               sqlite3_column_int(s, 6),
                               sqlite3_column_int(s, 7),
                               tag,
                               sqlite3_column_int(s, 9),
                               text(s, 10),
                               text(s, 11)};
                // Has to stand before the first use of kCharacterNames[tag], which has entries 0
                // to 19.
                if (tag < 1 || tag > 19)
                    return; // the SQL checks report these
                if (line.name != kCharacterNames[tag])
                    report.add(format("story %d: character %d is called %s, not %s", line.no, tag, kCharacterNames[tag],
                                      line.name.c_str()));
                scripts[{sqlite3_column_int(s, 0), sqlite3_column_int(s, 1), sqlite3_column_int(s, 2),
                         sqlite3_column_int(s, 3)}]
                    .push_back(line);
            });
    for (const auto& [key, lines] : scripts) {
        auto [world, area, stage, start] = key;
        checkScript(format("%s-story (%d-%d-%d)", start ? "before" : "after", world, area, stage), lines, report);
    }
}

void checkMovies(const MovieTexts& movies, CheckReport& report)
{
    for (const MovieShape& shape : kMovies) {
        auto it = movies.find(shape.movie);
        if (it == movies.end()) {
            report.add(format("movie %d: no crawl text", shape.movie));
            continue;
        }
        const std::vector<std::string>& lines = it->second;
        if (lines.size() != shape.lines)
            report.add(format("movie %d: %zu lines, expected %zu", shape.movie, lines.size(), shape.lines));
        // Walks the lines that are there, not the expected number, so a short text gives one count
        // violation and no further ones for its missing lines.
        for (size_t i = 0; i < lines.size(); ++i) {
            bool blank = std::find(shape.blanks.begin(), shape.blanks.end(), i) != shape.blanks.end();
            // Reports both directions: text where a spacer belongs, and an empty line where text
            // belongs.
            if (blank != lines[i].empty())
                report.add(
                    format("movie %d line %zu: %s", shape.movie, i, blank ? "must be a blank spacer" : "is blank"));
            if (utf8Length(lines[i]) > 16)
                report.add(
                    format("movie %d line %zu: %d characters, at most 16", shape.movie, i, utf8Length(lines[i])));
        }
    }
    for (const auto& [movie, lines] : movies)
        if (movie < 1 || movie > 3)
            report.add(format("movie %d: there are only movies 1 to 3", movie));
}

// Each line is a sheet name, spaces or tabs, then a frame name, which may itself hold spaces:
// "charas.plist pig 1.png" files "pig 1.png" under "charas.plist". A line with no gap is filed
// under the empty sheet name. Blank lines are skipped.
Gallery parseGallery(const std::string& text)
{
    Gallery gallery;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? text.size() : end + 1;
        // Trimming the end first means that a gap found later is followed by some text, so the
        // search for the frame's first character succeeds.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        size_t gap = line.find_first_of(" \t");
        if (line.empty())
            continue;
        if (gap == std::string::npos)
            gallery[""].insert(line);
        else
            gallery[line.substr(0, gap)].insert(line.substr(line.find_first_not_of(" \t", gap)));
    }
    return gallery;
}

void checkPictures(sqlite3* db, const Gallery& gallery, CheckReport& report)
{
    // Frames of all sheets are pooled, so a picture is accepted when any listed sheet has it. The
    // sheet name only decides whether to check or to wait.
    std::set<std::string> frames;
    for (const auto& [sheet, names] : gallery)
        frames.insert(names.begin(), names.end());
    std::map<std::string, int> waiting;
    auto need = [&](const char* sheet, const std::string& frame, const std::string& user) {
        // An absent sheet is counted rather than reported name by name. Repeated uses of one
        // picture each add to that count.
        if (!gallery.count(sheet))
            ++waiting[sheet];
        else if (!frames.count(frame))
            report.add(user + ": picture " + frame + " is not in the generated sheets");
    };
    eachRow(db, "SELECT no, image_file, fukidashi, message FROM story", report, [&](sqlite3_stmt* s) {
        std::string user = format("story %d", sqlite3_column_int(s, 0));
        need("charas.plist", text(s, 1), user);
        // With fukidashi 1 the message is a picture name and must exist like the character's own
        // picture.
        if (sqlite3_column_int(s, 2) == 1)
            need("charas.plist", text(s, 3), user);
    });
    eachRow(db, "SELECT no, kind FROM clear_item", report, [&](sqlite3_stmt* s) {
        int no = sqlite3_column_int(s, 0);
        std::string user = format("clear_item %d", no);
        // Kind 1 needs one picture; any other kind needs two, numbered _1 and _2.
        if (sqlite3_column_int(s, 1) == 1) {
            need("clear_items.plist", format("clearitem_%d.png", no), user);
        } else {
            need("clear_items.plist", format("clearitem_pig%d_1.png", no), user);
            need("clear_items.plist", format("clearitem_pig%d_2.png", no), user);
        }
    });
    eachRow(db, "SELECT no FROM sp_item", report, [&](sqlite3_stmt* s) {
        int no = sqlite3_column_int(s, 0);
        // The number is padded to two digits: sp_item 3 needs lmt_pig03_1.png and lmt_pig03_2.png.
        need("sp_items.plist", format("lmt_pig%02d_1.png", no), format("sp_item %d", no));
        need("sp_items.plist", format("lmt_pig%02d_2.png", no), format("sp_item %d", no));
    });
    for (const auto& [sheet, count] : waiting)
        report.notes.push_back(format("%s is not generated yet: %d picture names wait for it", sheet.c_str(), count));
}
