// The stage catalogue: stage records, board layout tables, stage ranges and place names.
#include <set>
#include <string>

#include "Classes/SqlDatabase.h"
#include "Classes/SqlStatement.h"
#include "Classes/StageInfo.h"
#include "Classes/Translation.h"
#include "Classes/Util.h"
#include "engine/Log.h"

namespace {

// The table name has to be put into the text, because SQL parameters can stand for values but not
// for tables; the three numbers are bound.
const char* const kLayoutQuery = "SELECT * FROM %s WHERE world_no=? AND area_no=? AND stage_no=?";

// Only the stored value 1 sets a stage flag.
bool flagColumn(const SqlStatement& row, int col) { return row.columnInt(col) == 1; }

// Reads the columns by position, so the column order of the stage table is part of the contract: a
// column inserted in the middle would shift every field after it. The statement must already stand
// on a row.
void fillStageInfo(StageInfo& info, const SqlStatement& row)
{
    info.setNo(row.columnInt(0));
    info.setName(Translation::content(row.columnText(1)));
    info.setNameKana(Translation::content(row.columnText(2)));
    info.setWorldNo(row.columnInt(3));
    info.setAreaNo(row.columnInt(4));
    info.setStageNo(row.columnInt(5));
    info.setStageKind(row.columnInt(6));
    info.setStageSize(row.columnInt(7));
    info.setClearMethod(StageInfo::clearMethodFromColumn(row.columnInt(8)));
    info.setBlockKind(row.columnInt(9));
    info.setFence(flagColumn(row, 10));
    info.setUnchi(flagColumn(row, 11));
    info.setOri(flagColumn(row, 12));
    info.setHardBlock(flagColumn(row, 13));
    info.setInfl(flagColumn(row, 14));
    info.setBlankCell(flagColumn(row, 15));
    info.setOldpigCount(row.columnInt(16));
    info.setOldpigFallLimit(row.columnInt(17));
    info.setMoveCount(row.columnInt(18));
    info.setBonusPoint(row.columnInt(19));
    info.setMinScore(row.columnInt(20));
    info.setMiddleScore(row.columnInt(21));
    info.setMaxScore(row.columnInt(22));
    info.setTime(row.columnInt(23));
    info.setPosX(row.columnInt(24));
    info.setPosY(row.columnInt(25));
}

// Runs f on every row of a stage's layout table; the table name is one of our own constants.
template <class F> void forEachLayoutRow(const char* table, int world, int area, int stage, F&& f)
{
    // When the database does not open, f is never called, and the functions built on this return
    // an empty container, the same as for a stage without rows.
    SqlDatabase db(Util::open_data_db);
    if (!db.isOpen())
        return;
    std::string sql = kLayoutQuery;
    // The query must keep its %s: without it find gives npos and replace throws.
    sql.replace(sql.find("%s"), 2, table);
    SqlStatement rows(db, sql.c_str());
    rows.bind(1, world).bind(2, area).bind(3, stage);
    rows.forEachRow(f);
}

} // namespace

// Null comes back only for a number below 1. If the database does not open or no row matches, the
// caller gets a record that was created but never filled, so a non-null result does not prove that
// the stage exists.
engine::RefPtr<StageInfo> Util::getStageInfo(int no)
{
    if (no < 1)
        return nullptr;
    engine::RefPtr<StageInfo> info = StageInfo::create();
    SqlDatabase db(open_data_db);
    if (!db.isOpen()) {
        engine::log("db_open_failed");
        return info;
    }
    SqlStatement row(db, "SELECT * FROM stage WHERE no=?");
    row.bind(1, no);
    // The order of the tests matters: columns can be read only once nextRow has reached a row. A
    // stage number of 0 counts as no stage.
    if (row.isPrepared() && row.nextRow() && row.columnInt(0) != 0)
        fillStageInfo(*info, row);
    return info;
}

// Unlike the lookup by number, this gives null whenever no stage was read, so a non-null result is
// a filled record. isFirstAreaClear relies on that to tell a missing area from a real one.
engine::RefPtr<StageInfo> Util::getStageInfo(int world, int area, int stage)
{
    if (area < 1 || stage < 1)
        return nullptr;
    SqlDatabase db(open_data_db);
    if (!db.isOpen())
        return nullptr;
    SqlStatement row(db, "SELECT * FROM stage WHERE world_no=? AND area_no=? AND stage_no = ?");
    row.bind(1, world).bind(2, area).bind(3, stage);
    if (!row.isPrepared() || !row.nextRow() || row.columnInt(0) == 0)
        return nullptr;
    engine::RefPtr<StageInfo> info = StageInfo::create();
    fillStageInfo(*info, row);
    return info;
}

std::vector<int> Util::getEnemyTag(int world, int area, int stage, const char* table)
{
    std::vector<int> tags;
    // The name becomes part of the SQL text, so only the four cell tables are accepted.
    static const std::set<std::string> kEnemyTables = {"ori", "unchi", "infl", "oldpig"};
    // Null is tested first, because the set lookup would build a std::string from the pointer.
    if (!table || !kEnemyTables.count(table)) {
        engine::log("unknown layout table %s", table ? table : "(null)");
        return tags;
    }
    // Columns 4 and 5 are x and y: a row holding 3 and 7 adds the tag 10307.
    forEachLayoutRow(table, world, area, stage,
                     [&](const SqlStatement& row) { tags.push_back(getBlockTag(row.columnInt(4), row.columnInt(5))); });
    return tags;
}

// Reads x and y from the same columns as the cell tables but numbers them with getFenceTag, so a
// fence at 3, 7 gives 1307 and not the cell's 10307.
std::vector<int> Util::getFenceInfo(int world, int area, int stage)
{
    std::vector<int> tags;
    forEachLayoutRow("fence", world, area, stage, [&](const SqlStatement& row) {
        int x = row.columnInt(4);
        int y = row.columnInt(5);
        engine::log("fence => x:%d, y:%d", x, y);
        tags.push_back(getFenceTag(x, y));
    });
    return tags;
}

std::vector<int> Util::getBlankCellTag(int world, int area, int stage)
{
    std::vector<int> tags;
    forEachLayoutRow("blankcell", world, area, stage,
                     [&](const SqlStatement& row) { tags.push_back(getBlockTag(row.columnInt(4), row.columnInt(5))); });
    return tags;
}

// Each row assigns its number and does not add to it, so of two rows with the same kind only the
// one read last counts. An empty map means that no row was read.
std::map<kBlock, int> Util::getDelPigTag(int world, int area, int stage)
{
    std::map<kBlock, int> counts;
    forEachLayoutRow("del_pig", world, area, stage, [&](const SqlStatement& row) {
        int kind = row.columnInt(4);
        int num = row.columnInt(5);
        engine::log("del_pig stage:%d => kind:%d, num:%d", stage, kind, num);
        counts[blockFromStoredKind(kind)] = num;
    });
    return counts;
}

// Keyed by cell tag, so a cell holds one kind; the last row read for it wins.
std::map<int, kBlock> Util::getSpecicPigPosTag(int world, int area, int stage)
{
    std::map<int, kBlock> kinds;
    forEachLayoutRow("pigpos", world, area, stage, [&](const SqlStatement& row) {
        kinds[getBlockTag(row.columnInt(4), row.columnInt(5))] = blockFromStoredKind(row.columnInt(6));
    });
    return kinds;
}

// Any kind outside 2 to 7, 1 included, becomes kBlockPig1. A stored 5 becomes the block with value
// 4.
kBlock Util::blockFromStoredKind(int kind)
{
    // Layout tables name pigs by picture number: "pig2.png" to "pig7.png" are kinds 1 to 6.
    if (kind >= 2 && kind <= 7)
        return static_cast<kBlock>(kind - 1);
    return kBlockPig1;
}

// Tags stay unique while y is 0 to 99: (3, 7) gives 10307, but (3, 100) would give 10400, the tag
// of (4, 0).
int Util::getBlockTag(int x, int y) { return 10000 + 100 * x + y; }

// Fence tags stay below the block tags for x up to 89 and y up to 99, which gives 9999; x = 90
// with y = 0 would reach 10000, the block tag of (0, 0).
int Util::getFenceTag(int x, int y) { return 1000 + 100 * x + y; }

// The two worlds share one running stage number, 1 to 58 and then 59 to 99, so this and
// getLastStageNo must change together. Any world other than 2 gets the range of world 1.
int Util::getFirstStageNo(int world) { return world == 2 ? 59 : 1; }

int Util::getLastStageNo(int world) { return world == 2 ? 99 : 58; }

const char* Util::getWorldName(int world) { return world == 2 ? tr("亚洲") : tr("日本"); }

const char* Util::getCountoryName(int country)
{
    switch (country) {
    case 2:
        return tr("亚洲");
    case 3:
        return tr("欧洲");
    default:
        return tr("日本");
    }
}

// Areas count from 1, so area 3 of world 1 reads entry 2. An area out of range gets the world's
// first name, and an unknown world gets an empty string. The tables are built once, but tr runs on
// the chosen entry at each call.
const char* Util::getAreaName(int world, int area)
{
    static const char* const kWorld1[] = {trMark("北海道"), trMark("东北"), trMark("关东"),
                                          trMark("中部"),   trMark("关西"), trMark("中国"),
                                          trMark("四国"),   trMark("九州"), trMark("冲绳")};
    static const char* const kWorld2[] = {trMark("华北・东北"), trMark("华中・华南"), trMark("西北・西南"),
                                          trMark("南亚"), trMark("东南亚")};
    if (world == 1)
        return tr(area >= 2 && area <= 9 ? kWorld1[area - 1] : kWorld1[0]);
    if (world == 2)
        return tr(area >= 2 && area <= 5 ? kWorld2[area - 1] : kWorld2[0]);
    return "";
}
