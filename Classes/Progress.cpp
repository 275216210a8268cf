// The all-or-nothing path of every change of the player's state: store keys with a pending record, then the
// player database in one transaction, then the record dropped; settle() finishes what a stop interrupted.
#include "Classes/Progress.h"

#include <cstdio>
#include <sqlite3.h>
#include <sstream>

#include "Classes/SaveNotice.h"
#include "Classes/SqlDatabase.h"
#include "Classes/SqlStatement.h"
#include "Classes/Util.h"
#include "engine/Log.h"

namespace {

// A Progress object gathers store values in m_keys and database targets in m_rows, and nothing is
// written before commit(). That call encodes the rows as text under one pending key, stores it
// together with the values, then applies the rows through reachRows(). settle() decodes the same
// text and runs the same reachRows(), so encode() and decode() must agree on the format. There is
// one pending key, so a commit with rows settles the old record before it writes its own.
const char* const kPendingKey = "pending_change";
// The single stock record of earlier releases' purchases: a stock to reach at least.
const char* const kLegacyItem = "pending_stock_item";
const char* const kLegacySum = "pending_stock_sum";

engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

// A stock of 40 for item 3 becomes "s 3 40 0 0;". Fields a kind does not use are written as zero,
// so each item has the five fields decode() insists on.
std::string encode(const std::vector<Progress::Row>& rows)
{
    std::string out;
    for (const Progress::Row& row : rows) {
        // With 32-bit ints the longest item is 50 characters: the letter, four numbers of 11, four
        // spaces and the semicolon.
        char text[80];
        std::snprintf(text, sizeof text, "%c %d %d %d %d;", row.kind, row.a, row.b, row.c, row.d);
        out += text;
    }
    return out;
}

// The rows of a pending record; false when the record is not one we wrote.
bool decode(const std::string& text, std::vector<Progress::Row>& rows)
{
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ';')) {
        Progress::Row row;
        char extra = 0;
        // The last %c catches leftovers: a well-formed item gives 5, one with text after the fifth
        // field gives 6, a short one less than 5.
        if (std::sscanf(item.c_str(), " %c %d %d %d %d %c", &row.kind, &row.a, &row.b, &row.c, &row.d, &extra) != 5)
            return false;
        if (row.kind != 's' && row.kind != 'b' && row.kind != 'c' && row.kind != 'p')
            return false;
        rows.push_back(row);
    }
    return true;
}

// A query that could not be prepared answers false, just like one without a row; reachRow() then
// tries its insert, and that result decides.
template <class... Ints> bool hasRow(SqlDatabase& db, const char* sql, Ints... values)
{
    SqlStatement query(db, sql);
    int pos = 0;
    (query.bind(++pos, values), ...);
    return query.isPrepared() && query.nextRow();
}

template <class... Ints> bool write(SqlDatabase& db, const char* sql, Ints... values)
{
    SqlStatement statement(db, sql);
    // The comma fold runs left to right, so the first value goes to placeholder 1, the next to 2.
    int pos = 0;
    (statement.bind(++pos, values), ...);
    return statement.stepWrite();
}

// The stock becomes exactly sum; atLeast keeps a larger one (the record of earlier releases).
bool reachStock(SqlDatabase& db, int itemNo, int sum, bool atLeast)
{
    SqlStatement query(db, "SELECT * FROM user_item WHERE item_no=? ");
    if (!query.isPrepared())
        return false;
    query.bind(1, itemNo);
    int no = 0, current = 0;
    bool found = false;
    // The columns are read by position, so this depends on the table's column order. If several
    // rows match, the last one read counts.
    query.forEachRow([&](const SqlStatement& row) {
        no = row.columnInt(0);
        current = row.columnInt(2);
        found = true;
    });
    // With 12 in stock and a target of 10, atLeast stops here and keeps 12; without it the update
    // below lowers the stock to 10.
    if (found && (current == sum || (atLeast && current > sum)))
        return true;
    if (found)
        return write(db, "UPDATE user_item SET sum=? WHERE item_no=? AND no=?", sum, itemNo, no);
    return write(db, "INSERT INTO user_item (item_no,sum) VALUES(?,?)", itemNo, sum);
}

bool reachBestScore(SqlDatabase& db, int world, int area, int stage, int score)
{
    SqlStatement query(db, "SELECT * FROM user_score WHERE world_no=? AND area_no=? AND stage_no=?");
    if (!query.isPrepared())
        return false;
    query.bind(1, world).bind(2, area).bind(3, stage);
    // A stage without a row counts as a best of 0, so a score of 0 writes no row.
    int best = 0;
    query.forEachRow([&](const SqlStatement& row) { best = row.columnInt(4); });
    if (best >= score)
        return true;
    // Replacing the row also sets is_upload back to 0. If the insert fails, the rollback in
    // reachRows() brings the deleted row back.
    return write(db, "DELETE FROM user_score WHERE world_no=? AND area_no=? AND stage_no=?", world, area, stage) &&
        write(db, "INSERT INTO user_score (world_no,area_no,stage_no,score,is_upload) VALUES(?,?,?,?,0)", world, area,
              stage, score);
}

bool reachRow(SqlDatabase& db, const Progress::Row& row)
{
    switch (row.kind) {
    case 's':
        return reachStock(db, row.a, row.b, false);
    case 'b':
        return reachBestScore(db, row.a, row.b, row.c, row.d);
    case 'c':
        // Looking first keeps a record that is carried over twice from adding a second row.
        return hasRow(db, "SELECT * FROM user_clear_item WHERE  world_no=? AND area_no=? AND stage_no=?", row.a, row.b,
                      row.c) ||
            write(db, "INSERT INTO user_clear_item (world_no,area_no,stage_no) VALUES(?,?,?)", row.a, row.b, row.c);
    case 'p':
        return hasRow(db, "SELECT * FROM user_sp_item WHERE world_no=? AND area_no=? ", row.a, row.b) ||
            write(db, "INSERT INTO user_sp_item (world_no,area_no) VALUES(?,?)", row.a, row.b);
    }
    // An unknown kind counts as a failure, which rolls back the whole change.
    return false;
}

// Every row in one transaction: the database holds all of them or none.
bool reachRows(const std::vector<Progress::Row>& rows, bool legacyAtLeast = false)
{
    SqlDatabase db(Util::open_user_db);
    // BEGIN IMMEDIATE takes the write lock now, so a database locked by another writer fails here
    // and not halfway through the rows.
    if (!db.isOpen() || db.exec("BEGIN IMMEDIATE") != SQLITE_OK) {
        engine::log("cannot change app.db: %s", db.errorMessage().c_str());
        return false;
    }
    for (const Progress::Row& row : rows) {
        bool reached = row.kind == 's' && legacyAtLeast ? reachStock(db, row.a, row.b, true) : reachRow(db, row);
        if (!reached) {
            engine::log("cannot change app.db: %s", db.errorMessage().c_str());
            db.exec("ROLLBACK");
            return false;
        }
    }
    if (db.exec("COMMIT") != SQLITE_OK) {
        engine::log("cannot commit app.db: %s", db.errorMessage().c_str());
        // A COMMIT refused because the database is busy leaves the transaction open, so it has to
        // be ended here.
        db.exec("ROLLBACK");
        return false;
    }
    return true;
}

// The two keys go after the stock has been reached. If dropping them fails, the next run finds the
// stock high enough and just tries the drop again.
bool settleLegacyStock()
{
    if (!store()->hasKey(kLegacyItem))
        return true;
    Progress::Row row{'s', store()->getIntegerForKey(kLegacyItem), store()->getIntegerForKey(kLegacySum)};
    return reachRows({row}, true) && store()->commit({{kLegacyItem, std::nullopt}, {kLegacySum, std::nullopt}});
}

} // namespace

Progress& Progress::setInt(const std::string& key, int value)
{
    m_keys.emplace_back(key, engine::UserDefault::textOf(value));
    return *this;
}

Progress& Progress::setBool(const std::string& key, bool value)
{
    m_keys.emplace_back(key, engine::UserDefault::textOf(value));
    return *this;
}

Progress& Progress::setString(const std::string& key, const std::string& value)
{
    m_keys.emplace_back(key, value);
    return *this;
}

Progress& Progress::remove(const std::string& key)
{
    // A key without a value stands for a removal.
    m_keys.emplace_back(key, std::nullopt);
    return *this;
}

Progress& Progress::setStock(int itemNo, int sum)
{
    m_rows.push_back({'s', itemNo, sum});
    return *this;
}

Progress& Progress::addBestScore(int world, int area, int stage, int score)
{
    m_rows.push_back({'b', world, area, stage, score});
    return *this;
}

Progress& Progress::addClearItem(int world, int area, int stage)
{
    m_rows.push_back({'c', world, area, stage});
    return *this;
}

Progress& Progress::addSPItem(int world, int area)
{
    m_rows.push_back({'p', world, area});
    return *this;
}

bool Progress::commit()
{
    // A change computed from the database must not be stored over one that has not reached it yet.
    if (!m_rows.empty() && !settle()) {
        SaveNotice::tell();
        return false;
    }
    // The old values must be read before the store commit replaces them. A key that was absent
    // gets no value, so undoing removes it again.
    std::vector<engine::UserDefault::Change> undo;
    for (const auto& [key, value] : m_keys) {
        if (store()->hasKey(key))
            undo.emplace_back(key, store()->getStringForKey(key));
        else
            undo.emplace_back(key, std::nullopt);
    }
    std::vector<engine::UserDefault::Change> changes = m_keys;
    if (!m_rows.empty())
        changes.emplace_back(kPendingKey, encode(m_rows));
    if (!store()->commit(changes)) {
        SaveNotice::tell();
        return false;
    }
    if (m_rows.empty() || reachRows(m_rows)) {
        // Dropping the record may fail too; it is then carried over once more, which changes nothing.
        if (!m_rows.empty())
            store()->commit({{kPendingKey, std::nullopt}});
        SaveNotice::clear();
        return true;
    }
    // The record must go in the same commit that restores the keys, or settle() would later apply
    // rows of a change reported as failed.
    undo.emplace_back(kPendingKey, std::nullopt);
    if (!store()->commit(undo))
        engine::log("app.db refused a change the store kept; it is finished at the next start");
    SaveNotice::tell();
    return false;
}

bool Progress::settle()
{
    // The older record goes first: it can only raise a stock, while a pending 's' row sets it
    // exactly and so has the last word.
    if (!settleLegacyStock())
        return false;
    if (!store()->hasKey(kPendingKey))
        return true;
    std::vector<Row> rows;
    if (!decode(store()->getStringForKey(kPendingKey), rows)) {
        engine::log("dropping an unreadable pending change");
        return store()->commit({{kPendingKey, std::nullopt}});
    }
    // On failure the record stays in the store for the next call.
    if (!reachRows(rows))
        return false;
    engine::log("finished a change a stop had cut short");
    return store()->commit({{kPendingKey, std::nullopt}});
}
