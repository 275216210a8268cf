// Player progress: item stock, clear and special items, best scores, and the item catalogues.
#include "Classes/ClearItem.h"
#include "Classes/ScoreInfo.h"
#include "Classes/SqlDatabase.h"
#include "Classes/SqlStatement.h"
#include "Classes/StageInfo.h"
#include "Classes/Translation.h"
#include "Classes/Util.h"
#include "engine/Log.h"

#include <sqlite3.h>

namespace {

// An area never has more stages than this.
const int kMaxStagesPerArea = 29;

// A "/" in a catalogue detail marks a line break.
std::string detailWithLineBreaks(std::string detail)
{
    Util::strReplace(detail, "/", "\n");
    return detail;
}

// An item of the catalogue from its row: clear_item (no, world_no, area_no, stage_no, kind, name, detail) or, for a
// special item, sp_item (no, world_no, area_no, name, detail).
engine::RefPtr<ClearItem> itemFromRow(const SqlStatement& row, bool special)
{
    engine::RefPtr<ClearItem> item = ClearItem::create();
    item->setItemNo(row.columnInt(0));
    item->setWorldNo(row.columnInt(1));
    item->setAreaNo(row.columnInt(2));
    // The detail column directly follows the name in both tables, so this one index serves both: 3
    // and 4 for a special item, 5 and 6 for a clear item.
    int name = special ? 3 : 5;
    // A special item belongs to a whole area, and its table has no stage or kind column; column 3
    // holds its name there, so these two setters must not run for it.
    if (!special) {
        item->setStageNo(row.columnInt(3));
        item->setKind(row.columnInt(4));
    }
    item->setName(Translation::content(row.columnText(name)));
    // The translation is looked up with the text exactly as stored, and only then are slashes
    // turned into line breaks. Replacing them first would change the text the lookup goes by, and
    // slashes in a translation would stay visible.
    item->setDetail(detailWithLineBreaks(Translation::content(row.columnText(name + 1))));
    item->setSpecial(special);
    return item;
}

// Runs one write with integer parameters on the player database.
template <class... Ints> bool writeUserDb(const char* sql, Ints... values)
{
    // Declared before the statement, so it is destroyed after it: the statement is gone before its
    // connection closes.
    SqlDatabase db(Util::open_user_db);
    SqlStatement write(db, sql);
    // The fold below runs from left to right, so the values must be passed in the order of the
    // question marks in the SQL; the first one gets position 1.
    int pos = 0;
    (write.bind(++pos, values), ...);
    return write.stepWrite();
}

// Whether a query with integer parameters on the player database yields a row.
template <class... Ints> bool userDbHasRow(const char* sql, Ints... values)
{
    SqlDatabase db(Util::open_user_db);
    SqlStatement query(db, sql);
    int pos = 0;
    (query.bind(++pos, values), ...);
    // A query that could not be prepared answers false, which callers cannot tell from "no such
    // row".
    return query.isPrepared() && query.nextRow();
}

// The user_item row of an item: its key and stock (last row wins).
struct StockRow {
    // The table's own key, not the item number; setUserItem needs it to update exactly the row
    // that was read.
    int no = 0;
    // Stays 0 when no row matches, which getUserItemSum passes on as an empty stock.
    int sum = 0;
    bool found = false;
};

// Takes an open database so that setUserItem can read and write over one connection.
StockRow readStockRow(SqlDatabase& db, int itemNo)
{
    StockRow stock;
    SqlStatement query(db, "SELECT * FROM user_item WHERE item_no=? ");
    query.bind(1, itemNo);
    query.forEachRow([&](const SqlStatement& row) {
        stock.no = row.columnInt(0);
        stock.sum = row.columnInt(2);
        stock.found = true;
    });
    return stock;
}

// Every stage of an area, stopping at the first missing one.
std::vector<engine::RefPtr<StageInfo>> collectAreaStages(int world, int area)
{
    std::vector<engine::RefPtr<StageInfo>> stages;
    // Stage numbers start at 1 and are taken as gapless: with stages 1, 2 and 4 present, the list
    // ends after 2.
    for (int s = 1; s <= kMaxStagesPerArea; ++s) {
        engine::RefPtr<StageInfo> info = Util::getStageInfo(world, area, s);
        if (!info)
            break;
        stages.push_back(info);
    }
    return stages;
}

// An empty list answers true, so the caller has to know that the area has stages; checkGetSPItem
// looks up a real stage first.
bool allStagesAtTopScore(const std::vector<engine::RefPtr<StageInfo>>& stages)
{
    for (const engine::RefPtr<StageInfo>& stage : stages) {
        int score = Util::getUserScore(stage->getWorldNo(), stage->getAreaNo(), stage->getStageNo());
        // A score equal to the maximum counts: 3000 of 3000 passes, 2999 does not. The test for 0
        // keeps a stage that was never cleared from passing when its maximum is 0.
        if (score == 0 || score < stage->getMaxScore())
            return false;
    }
    return true;
}

} // namespace

// All three pointers are written without a check once a row matches, so each must point to a real
// variable.
void Util::getItemInfo(int no, std::string* name, int* price, std::string* detail)
{
    SqlDatabase db(open_data_db);
    SqlStatement query(db, "SELECT * FROM item WHERE no=?");
    query.bind(1, no);
    query.forEachRow([&](const SqlStatement& row) {
        *name = Translation::content(row.columnText(1));
        *price = row.columnInt(2);
        *detail = Translation::content(row.columnText(3));
    });
}

int Util::getUserItemSum(int itemNo)
{
    SqlDatabase db(open_user_db);
    if (!db.isOpen())
        return 0;
    return readStockRow(db, itemNo).sum;
}

// With 3 in stock, a delta of -1 stores 2. Without a row the delta itself becomes the stock, so -1
// is stored as -1.
bool Util::setUserItem(int itemNo, int delta)
{
    SqlDatabase db(open_user_db);
    if (!db.isOpen())
        return false;
    StockRow stock = readStockRow(db, itemNo);
    if (stock.found) {
        // The key limits the change to the row just read. Should an item have several rows, the
        // others keep their sums.
        SqlStatement update(db, "UPDATE user_item SET sum=? WHERE item_no=? AND no=?");
        update.bind(1, stock.sum + delta).bind(2, itemNo).bind(3, stock.no);
        return update.stepWrite();
    }
    // The key is left out because SQLite assigns an integer primary key itself.
    SqlStatement insert(db, "INSERT INTO user_item (item_no,sum) VALUES(?,?)");
    insert.bind(1, itemNo).bind(2, delta);
    return insert.stepWrite();
}

bool Util::isUserClearItem(int world, int area, int stage)
{
    return userDbHasRow("SELECT * FROM user_clear_item WHERE  world_no=? AND area_no=? AND stage_no=?", world, area,
                        stage);
}

// The table does not forbid duplicates, so storing an owned item again adds another row. Ownership
// only asks for at least one, and forgetting deletes every matching row.
bool Util::setUserClearItem(int world, int area, int stage, bool owned)
{
    if (owned)
        return writeUserDb("INSERT INTO user_clear_item (world_no,area_no,stage_no) VALUES(?,?,?)", world, area, stage);
    return writeUserDb("DELETE FROM user_clear_item WHERE world_no=? AND area_no=? AND stage_no=?", world, area, stage);
}

bool Util::isUserSPItem(int world, int area)
{
    return userDbHasRow("SELECT * FROM user_sp_item WHERE world_no=? AND area_no=? ", world, area);
}

bool Util::setUserSPItem(int world, int area, bool owned)
{
    if (owned)
        return writeUserDb("INSERT INTO user_sp_item (world_no,area_no) VALUES(?,?)", world, area);
    return writeUserDb("DELETE FROM user_sp_item WHERE world_no=? AND area_no=?", world, area);
}

int Util::checkGetSPItem(int stageNo)
{
    // A blank record is a missing stage: awarding it would store an area 0 item.
    engine::RefPtr<StageInfo> stage = getStageInfo(stageNo);
    if (!stage || stage->getNo() == 0)
        return 0;
    int world = stage->getWorldNo();
    int area = stage->getAreaNo();
    // Checked before the scores: an area already rewarded answers 0, so its award is reported
    // once, and the lookups of up to 29 stages are saved.
    if (isUserSPItem(world, area))
        return 0;
    if (!allStagesAtTopScore(collectAreaStages(world, area)))
        return 0;
    // Told only once stored: an item that did not reach the database is awarded on the next check.
    return setUserSPItem(world, area, true) ? area : 0;
}

engine::RefPtr<ClearItem> Util::getClearItemInfoByItemNo(int itemNo)
{
    engine::RefPtr<ClearItem> item;
    SqlDatabase db(open_data_db);
    SqlStatement query(db, "SELECT * FROM clear_item WHERE no=?");
    query.bind(1, itemNo);
    query.forEachRow([&](const SqlStatement& row) { item = itemFromRow(row, false); });
    return item;
}

// Null when no row matches; if several do, the last one read is kept.
engine::RefPtr<ClearItem> Util::getClearItemInfoByStageNo(int world, int area, int stage)
{
    engine::RefPtr<ClearItem> item;
    SqlDatabase db(open_data_db);
    SqlStatement query(db, "SELECT * FROM clear_item WHERE world_no=? AND area_no=? AND stage_no=?");
    query.bind(1, world).bind(2, area).bind(3, stage);
    query.forEachRow([&](const SqlStatement& row) { item = itemFromRow(row, false); });
    return item;
}

engine::RefPtr<ClearItem> Util::getSpecialItemInfoByItemNo(int itemNo)
{
    engine::RefPtr<ClearItem> item;
    SqlDatabase db(open_data_db);
    SqlStatement query(db, "SELECT * FROM sp_item WHERE  no=? ");
    query.bind(1, itemNo);
    query.forEachRow([&](const SqlStatement& row) { item = itemFromRow(row, true); });
    return item;
}

engine::RefPtr<ClearItem> Util::getSpecialItemInfo(int world, int area)
{
    engine::log("sp item target world:%d  area:%d", world, area);
    SqlDatabase db(open_data_db);
    // Both failures below are logged but answered with null, just like an area without a special
    // item.
    if (!db.isOpen()) {
        engine::log("db open failed");
        return nullptr;
    }
    SqlStatement query(db, "SELECT * FROM sp_item WHERE  world_no=? AND area_no=? ");
    if (!query.isPrepared()) {
        engine::log("qery prepara failed");
        return nullptr;
    }
    query.bind(1, world).bind(2, area);
    engine::RefPtr<ClearItem> item;
    while (query.nextRow()) {
        // A row numbered 0 counts as no match and is skipped, so it cannot replace an item found
        // earlier.
        if (query.columnInt(0) == 0) {
            engine::log("no match data");
            continue;
        }
        item = itemFromRow(query, true);
        engine::log("clear item No.%d name:%s", item->getItemNo(), item->getName().c_str());
    }
    return item;
}

int Util::getUserScore(int world, int area, int stage)
{
    int score = 0;
    SqlDatabase db(open_user_db);
    SqlStatement query(db, "SELECT * FROM user_score WHERE world_no=? AND area_no=? AND stage_no=?");
    query.bind(1, world).bind(2, area).bind(3, stage);
    // Column 4 is the score, after the key, world, area and stage.
    query.forEachRow([&](const SqlStatement& row) { score = row.columnInt(4); });
    return score;
}

bool Util::setUserScore(int world, int area, int stage, int score)
{
    int current = getUserScore(world, area, stage);
    engine::log("current score => %d", current);
    engine::log("now score => %d", score);
    // A tie is not a new best: with 500 stored, 500 answers false and leaves the upload mark
    // alone, while 501 replaces it. A score of 0 is never stored.
    if (score <= current)
        return false;
    SqlDatabase db(open_user_db);
    if (!db.isOpen())
        return false;
    // Delete and insert commit together: a crash or a failed insert keeps the old best, and says so.
    if (db.exec("BEGIN IMMEDIATE") != SQLITE_OK)
        return false;
    // Deleting instead of updating lets a first score and a better one take the same path, and
    // leaves a single row for the stage.
    SqlStatement remove(db, "DELETE FROM user_score WHERE world_no=? AND area_no=? AND stage_no=?");
    remove.bind(1, world).bind(2, area).bind(3, stage);
    bool removed = remove.stepWrite();
    // The literal 0 marks the new best as not uploaded, even if the old one had been accepted, so
    // getWaitUploadScoreInfo lists it again.
    SqlStatement insert(db, "INSERT INTO user_score (world_no,area_no,stage_no,score,is_upload) VALUES(?,?,?,?,0)");
    insert.bind(1, world).bind(2, area).bind(3, stage).bind(4, score);
    // The steps run in this order and stop at the first failure, which leads to the rollback
    // below.
    if (removed && insert.stepWrite() && db.exec("COMMIT") == SQLITE_OK) {
        engine::log("insert area->%d,stage->%d,score=>%d", area, stage, score);
        return true;
    }
    db.exec("ROLLBACK");
    return false;
}

// Only changes an existing score row; a stage without one does not gain a row here.
bool Util::setUserScoreUpload(int world, int area, int stage, bool uploaded)
{
    return writeUserDb("UPDATE user_score SET is_upload=? WHERE world_no=? AND area_no=? AND stage_no=?",
                       uploaded ? 1 : 0, world, area, stage);
}

std::vector<engine::RefPtr<ScoreInfo>> Util::getWaitUploadScoreInfo()
{
    std::vector<engine::RefPtr<ScoreInfo>> scores;
    SqlDatabase db(open_user_db);
    // A score stays in this list until setUserScoreUpload marks it as accepted.
    SqlStatement query(db, "SELECT * FROM user_score WHERE is_upload=0");
    query.forEachRow([&](const SqlStatement& row) {
        engine::RefPtr<ScoreInfo> info = ScoreInfo::create();
        info->setNo(row.columnInt(0));
        info->setWorldNo(row.columnInt(1));
        info->setAreaNo(row.columnInt(2));
        info->setStageNo(row.columnInt(3));
        info->setScore(row.columnInt(4));
        scores.push_back(info);
    });
    return scores;
}
