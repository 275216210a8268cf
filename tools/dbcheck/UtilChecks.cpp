// Reads the built database through the game's own Util readers, from a scratch copy in a temporary
// writable directory, and compares what the game would see with the table columns by name.
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "Classes/ClearItem.h"
#include "Classes/StageInfo.h"
#include "Classes/Util.h"
#include "engine/FileUtils.h"
#include "tools/dbcheck/Checks.h"

namespace {

// One stage row by column name, read independently of Util's positional reads.
using NamedRow = std::map<std::string, long long>;

// Holds the stage, layout and catalogue readers of Util against direct SQL on the same data. The
// database is copied to a fresh directory and the writable path is pointed there, then stages 1 to
// 99 are read both ways and compared field by field. Layout tables are compared by row count.
// Items, clear items and special pigs are only checked for reading back with the expected content.
// Copying and setting the path must come before the first Util call, and the directory is removed
// at the end.
std::map<int, NamedRow> stageRowsByName(sqlite3* db)
{
    std::map<int, NamedRow> rows;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT * FROM stage", -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            NamedRow row;
            // Every column is read as an integer, so text without leading digits becomes 0, as
            // does NULL. That is why the stage name is not compared through this map.
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                row[sqlite3_column_name(stmt, c)] = sqlite3_column_int64(stmt, c);
            rows[static_cast<int>(row["no"])] = row;
        }
    }
    sqlite3_finalize(stmt);
    return rows;
}

int countRows(sqlite3* db, const std::string& table, const StageInfo& info)
{
    // The table name cannot be a bound parameter, so it is joined into the text; callers here pass
    // literals. The three stage numbers are bound in the order of the question marks.
    std::string sql = "SELECT count(*) FROM " + table + " WHERE world_no=? AND area_no=? AND stage_no=?";
    sqlite3_stmt* stmt = nullptr;
    // Stays -1 when the query cannot run. No container has that size, so the caller reports a
    // difference instead of passing quietly.
    int n = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_int(stmt, 1, info.getWorldNo());
        sqlite3_bind_int(stmt, 2, info.getAreaNo());
        sqlite3_bind_int(stmt, 3, info.getStageNo());
        if (sqlite3_step(stmt) == SQLITE_ROW)
            n = sqlite3_column_int(stmt, 0);
    }
    sqlite3_finalize(stmt);
    return n;
}

std::string label(int no) { return "stage " + std::to_string(no) + " through Util"; }

// The row is not const because operator[] on a map may insert. A stage with no row arrives here as
// an empty map and is reported once per listed column.
void compareRecord(const StageInfo& info, NamedRow& row, CheckReport& report)
{
    const std::pair<const char*, long long> fields[] = {{"world_no", info.getWorldNo()},
                                                        {"area_no", info.getAreaNo()},
                                                        {"stage_no", info.getStageNo()},
                                                        {"stage_kind", info.getStageKind()},
                                                        {"stage_size", info.getStageSize()},
                                                        {"clear_method", info.getClearMethod()},
                                                        {"block_kind", info.getBlockKind()},
                                                        {"fence", info.getFence()},
                                                        {"unchi", info.getUnchi()},
                                                        {"ori", info.getOri()},
                                                        {"hard_block", info.getHardBlock()},
                                                        {"infl", info.getInfl()},
                                                        {"blank_cell", info.getBlankCell()},
                                                        {"oldpig_count", info.getOldpigCount()},
                                                        {"oldpig_fall_limit", info.getOldpigFallLimit()},
                                                        {"move_count", info.getMoveCount()},
                                                        {"bonus_point", info.getBonusPoint()},
                                                        {"min_score", info.getMinScore()},
                                                        {"middle_score", info.getMiddleScore()},
                                                        {"max_score", info.getMaxScore()},
                                                        {"time", info.getTime()},
                                                        {"pos_x", info.getPosX()},
                                                        {"pos_y", info.getPosY()}};
    for (auto [column, value] : fields) {
        // Must come before row[column], which would otherwise create the missing column with value
        // 0 and hide its absence.
        if (!row.count(column))
            report.add(label(info.getNo()) + ": the stage table has no column " + column);
        else if (row[column] != value)
            report.add(label(info.getNo()) + ": reads " + column + " as " + std::to_string(value) +
                       ", the table holds " + std::to_string(row[column]));
    }
    // Only emptiness is checked, because the map of the row holds integers.
    if (info.getName().empty())
        report.add(label(info.getNo()) + ": reads an empty name");
}

void compareLayouts(sqlite3* db, const StageInfo& info, CheckReport& report)
{
    int w = info.getWorldNo(), a = info.getAreaNo(), s = info.getStageNo();
    // The same name goes to the reader and to the count, so both look at one table. Sizes alone
    // are compared: equal counts with different cells would pass.
    for (const char* table : {"ori", "unchi", "infl", "oldpig"})
        if (static_cast<int>(Util::getEnemyTag(w, a, s, table).size()) != countRows(db, table, info))
            report.add(label(info.getNo()) + ": " + table + " rows read differently");
    if (static_cast<int>(Util::getFenceInfo(w, a, s).size()) != countRows(db, "fence", info))
        report.add(label(info.getNo()) + ": fence rows read differently");
    if (static_cast<int>(Util::getBlankCellTag(w, a, s).size()) != countRows(db, "blankcell", info))
        report.add(label(info.getNo()) + ": blankcell rows read differently");
    // A result smaller than the row count means that rows were merged on reading, as with two rows
    // for the same kind.
    if (static_cast<int>(Util::getDelPigTag(w, a, s).size()) != countRows(db, "del_pig", info))
        report.add(label(info.getNo()) + ": del_pig kinds collapse into one another when read");
    if (static_cast<int>(Util::getSpecicPigPosTag(w, a, s).size()) != countRows(db, "pigpos", info))
        report.add(label(info.getNo()) + ": pigpos rows read differently");
    bool pink = info.getStageKind() == 2;
    // Works both ways: stage_kind 2 must have a clear item, and any other kind must have none.
    if (pink != (Util::getClearItemInfoByStageNo(w, a, s) != nullptr))
        report.add(label(info.getNo()) +
                   (pink ? ": pink node, but no clear item reads back" : ": a clear item reads back on a plain node"));
}

void checkCatalogues(CheckReport& report)
{
    for (int no = 1; no <= 9; ++no) {
        std::string name;
        // Starts at a value the check below rejects, so a reader that leaves it untouched is
        // reported. A price of 0 is accepted.
        int price = -1;
        std::string detail;
        Util::getItemInfo(no, &name, &price, &detail);
        if (name.empty() || price < 0)
            report.add("item " + std::to_string(no) + " through Util: does not read");
    }
    for (int no = 1; no <= 41; ++no) {
        engine::RefPtr<ClearItem> item = Util::getClearItemInfoByItemNo(no);
        // The detail must hold a real newline character; the two characters backslash and n would
        // not pass.
        if (!item || item->getName().empty() || item->getDetail().find('\n') == std::string::npos)
            report.add("clear_item " + std::to_string(no) + " through Util: no name or no line break in the detail");
    }
    for (int world = 1; world <= 2; ++world) {
        // World 1 has nine areas and world 2 has five, so 14 special items are expected. Each of
        // these areas must also have a stage 1.
        for (int area = 1; area <= (world == 1 ? 9 : 5); ++area) {
            engine::RefPtr<ClearItem> item = Util::getSpecialItemInfo(world, area);
            if (!item || item->getName().empty())
                report.add("sp_item of world " + std::to_string(world) + " area " + std::to_string(area) +
                           " through Util: does not read");
            if (!Util::getStageInfo(world, area, 1))
                report.add("world " + std::to_string(world) + " area " + std::to_string(area) +
                           " through Util: no stage 1");
        }
    }
}

} // namespace

void checkThroughUtil(const std::string& dataDbPath, CheckReport& report)
{
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/grumbo-dbcheck-XXXXXX";
    if (!mkdtemp(pattern)) {
        report.add("Util checks: cannot make a temporary directory");
        return;
    }
    std::filesystem::path dir = pattern;
    std::error_code ec;
    // With an error code passed in, a failed copy does not throw and is tested together with the
    // writable path below.
    std::filesystem::copy_file(dataDbPath, dir / "data.db", ec);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (ec || !files->setWritablePath(dir.string())) {
        report.add("Util checks: cannot copy " + dataDbPath);
        // From here on ec only keeps the removal from throwing; its result is not read.
        std::filesystem::remove_all(dir, ec);
        return;
    }
    sqlite3* db = nullptr;
    // Opens the scratch copy and not the original path, so the direct queries see the same bytes
    // that were put in the writable directory.
    if (sqlite3_open_v2((dir / "data.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        std::map<int, NamedRow> rows = stageRowsByName(db);
        for (int no = 1; no <= 99; ++no) {
            engine::RefPtr<StageInfo> info = Util::getStageInfo(no);
            // A record with the wrong number counts as missing. Skipping on also keeps the null
            // pointer from being used below.
            if (!info || info->getNo() != no) {
                report.add(label(no) + ": no record");
                continue;
            }
            // Round trip: the number leads to world, area and stage, and those three must lead
            // back to the same number. Two stages sharing a position would fail for at least one
            // of them.
            engine::RefPtr<StageInfo> again =
                Util::getStageInfo(info->getWorldNo(), info->getAreaNo(), info->getStageNo());
            if (!again || again->getNo() != no)
                report.add(label(no) + ": its world, area and stage numbers lead to another stage");
            // rows[no] makes an empty row when the table has none for this number, which
            // compareRecord then reports.
            compareRecord(*info, rows[no], report);
            compareLayouts(db, *info, report);
        }
        checkCatalogues(report);
    } else {
        report.add("Util checks: cannot open the copy");
    }
    // SQLite can hand out a connection even when opening fails, so it is closed on both paths, and
    // before its directory is removed.
    sqlite3_close(db);
    std::filesystem::remove_all(dir, ec);
}
