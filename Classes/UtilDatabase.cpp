// Opening the two databases and installing them on a first start.
#include <algorithm>
#include <array>
#include <cstdio>
#include <sqlite3.h>
#include <unistd.h>
#include <vector>

#include "Classes/Progress.h"
#include "Classes/SqlDatabase.h"
#include "Classes/SqlStatement.h"
#include "Classes/StageInfo.h"
#include "Classes/Util.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

namespace {

const char* const kUserDb = "app.db";
const char* const kDataDb = "data.db";
const char* const kInstalledKey = "isInit20140338";

// The player tables; they are created once and their rows are never dropped.
struct UserTable {
    const char* create;
    const char* failure;
};
const UserTable kUserTables[] = {
    {"CREATE TABLE IF NOT EXISTS user_item(no integer not null primary key,item_no integer, sum integer)",
     "create create user item table %d => %s\n"},
    {"CREATE TABLE IF NOT EXISTS user_clear_item(no integer not null primary key,world_no integer,area_no integer, "
     "stage_no integer)",
     "create create user clear item table %d => %s\n"},
    {"CREATE TABLE IF NOT EXISTS user_score(no integer not null primary key,world_no integer, area_no integer, "
     "stage_no integer, score integer, is_upload integer)",
     "create create user score table %d => %s\n"},
    {"CREATE TABLE IF NOT EXISTS user_sp_item(no integer not null primary key,world_no integer,area_no integer)",
     "create create user sp item table %d => %s\n"},
};

std::string writablePath(const std::string& name) { return engine::FileUtils::getInstance()->getWritablePath() + name; }

int openInWritableDir(const char* name, sqlite3** db)
{
    std::string path = writablePath(name);
    int rc = sqlite3_open(path.c_str(), db);
    // While the start-up holds its syncs, SQLite writes in order without waiting for the disk; the file is synced
    // with the rest once the first frame is up.
    if (rc == SQLITE_OK && engine::FileUtils::syncsHeld()) {
        sqlite3_exec(*db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        engine::FileUtils::syncLater(path);
    }
    return rc;
}

// Earlier releases kept the game tables inside the player database.
void dropGameTables(SqlDatabase& db)
{
    for (const std::string& table : Util::migrationTables())
        db.exec("DROP TABLE " + table);
}

// The copy goes to a temporary file first, so a crash mid-copy never leaves a truncated game database
// and a failed copy keeps the previous one.
bool copyDataDb()
{
    engine::log("copy data.db");
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string source = files->fullPathForFilename(kDataDb);
    std::string bytes = source.empty() ? std::string() : files->getFileData(source);
    if (bytes.empty() || !files->writeFileAtomically(files->getWritablePath() + kDataDb, bytes)) {
        engine::log("copy data.db failed");
        return false;
    }
    return true;
}

void createUserTables(SqlDatabase& db)
{
    // One transaction for the four (a savepoint nests inside a caller's): a first start syncs the file once, not
    // four times, and never keeps half of the tables.
    db.exec("SAVEPOINT user_tables");
    for (const UserTable& table : kUserTables) {
        int rc = db.exec(table.create);
        if (rc != SQLITE_OK)
            engine::log(table.failure, rc, db.errorMessage().c_str());
    }
    db.exec("RELEASE user_tables");
}

// Empties any game table whose drop failed.
void emptyGameTables(SqlDatabase& db)
{
    for (const std::string& table : Util::migrationTables()) {
        std::string sql = "DELETE FROM " + table;
        int rc = db.exec(sql);
        if (rc != SQLITE_OK)
            engine::log("%s is %d => %s", sql.c_str(), rc, db.errorMessage().c_str());
    }
}

// Whether SQLite reads the whole file as a sound database; a missing file is sound (it is made on first use).
bool passesIntegrityCheck(const std::string& path)
{
    if (!engine::FileUtils::getInstance()->isFileExist(path))
        return true;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    std::string verdict;
    if (rc == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(raw, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(check, 0);
            verdict = text ? reinterpret_cast<const char*>(text) : "";
        }
        sqlite3_finalize(check);
    }
    sqlite3_close(raw);
    return verdict == "ok";
}

const char* const kUserTableNames[] = {"user_item", "user_clear_item", "user_score", "user_sp_item"};

// The rows of one player table that can still be read, in order, up to the first damaged page.
using Rows = std::vector<std::vector<sqlite3_int64>>;
Rows readableRows(sqlite3* damaged, const char* table)
{
    Rows rows;
    std::string select = std::string("SELECT * FROM ") + table;
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(damaged, select.c_str(), -1, &query, nullptr) == SQLITE_OK) {
        while (sqlite3_step(query) == SQLITE_ROW) {
            std::vector<sqlite3_int64> row;
            for (int c = 0; c < sqlite3_column_count(query); ++c)
                row.push_back(sqlite3_column_int64(query, c));
            rows.push_back(row);
        }
    }
    sqlite3_finalize(query);
    return rows;
}

void insertRows(SqlDatabase& db, const char* table, const Rows& rows)
{
    for (const std::vector<sqlite3_int64>& row : rows) {
        std::string insert = std::string("INSERT OR IGNORE INTO ") + table + " VALUES(";
        for (size_t c = 0; c < row.size(); ++c)
            insert += (c ? ",?" : "?");
        insert += ")";
        sqlite3_stmt* put = nullptr;
        if (sqlite3_prepare_v2(db.handle(), insert.c_str(), -1, &put, nullptr) == SQLITE_OK) {
            for (size_t c = 0; c < row.size(); ++c)
                sqlite3_bind_int64(put, static_cast<int>(c) + 1, row[c]);
            sqlite3_step(put);
        }
        sqlite3_finalize(put);
    }
}

// A player database that fails its check is rebuilt beside it from the rows that can still be read, and only
// then put in its place; the damaged file is kept with the suffix ".damaged". A stop before the swap leaves the
// damaged file, which the next start rebuilds again.
bool rebuildUserDb()
{
    std::string path = writablePath(kUserDb);
    std::string rebuilt = path + ".rebuild";
    std::string aside = path + ".damaged";
    std::vector<Rows> kept;
    sqlite3* damaged = nullptr;
    sqlite3_open_v2(path.c_str(), &damaged, SQLITE_OPEN_READONLY, nullptr);
    for (const char* table : kUserTableNames) {
        kept.push_back(readableRows(damaged, table));
        engine::log("app.db rebuilt: %d rows of %s kept", static_cast<int>(kept.back().size()), table);
    }
    sqlite3_close(damaged);
    ::unlink(rebuilt.c_str());
    ::unlink((rebuilt + "-journal").c_str());
    {
        SqlDatabase db([](sqlite3** raw) { return sqlite3_open(writablePath("app.db.rebuild").c_str(), raw); });
        if (!db.isOpen() || db.exec("BEGIN") != SQLITE_OK)
            return false;
        createUserTables(db);
        for (size_t t = 0; t < kept.size(); ++t)
            insertRows(db, kUserTableNames[t], kept[t]);
        if (db.exec("COMMIT") != SQLITE_OK)
            return false;
    }
    ::unlink(aside.c_str());
    if (::link(path.c_str(), aside.c_str()) != 0)
        engine::log("the damaged app.db could not be kept aside");
    // A journal left beside the damaged file would be played into the new one.
    std::rename((path + "-journal").c_str(), (aside + "-journal").c_str());
    if (!engine::FileUtils::passWritePoint("rename", path) || std::rename(rebuilt.c_str(), path.c_str()) != 0) {
        ::unlink(rebuilt.c_str());
        return false;
    }
    return true;
}

// The installed game database must be the asset's, byte for byte: the game never writes it, so any difference is
// damage or a copy from an older release.
bool dataDbMatchesAsset()
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string source = files->fullPathForFilename(kDataDb);
    if (source.empty())
        return true;
    std::string installed;
    return files->getFileData(writablePath(kDataDb), installed) && installed == files->getFileData(source);
}

// The global number of the furthest stage with a stored score; a score is stored only by a clear.
int highestScoredStage()
{
    std::vector<std::array<int, 3>> scored;
    {
        SqlDatabase db(Util::open_user_db);
        SqlStatement query(db, "SELECT * FROM user_score WHERE score>0");
        query.forEachRow([&](const SqlStatement& row) {
            scored.push_back({row.columnInt(1), row.columnInt(2), row.columnInt(3)});
        });
    }
    int highest = 0;
    for (const auto& [world, area, stage] : scored)
        if (engine::RefPtr<StageInfo> info = Util::getStageInfo(world, area, stage))
            highest = std::max(highest, info->getNo());
    return highest;
}

} // namespace

void Util::repairFilesOnStart()
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->removeLeftoverTemporaries(writablePath(kDataDb));
    std::string userDb = writablePath(kUserDb);
    // Half a rebuild that a stop cut short; the damaged file it came from is still in place.
    ::unlink((userDb + ".rebuild").c_str());
    ::unlink((userDb + ".rebuild-journal").c_str());
    if (!passesIntegrityCheck(userDb)) {
        engine::log("app.db is damaged; rebuilding it from what can be read");
        if (!rebuildUserDb())
            engine::log("app.db could not be rebuilt");
    }
    if (files->isFileExist(userDb)) {
        SqlDatabase db(open_user_db);
        if (db.isOpen())
            createUserTables(db);
    }
    if (engine::UserDefault::getInstance()->getBoolForKey(kInstalledKey, false) && !dataDbMatchesAsset()) {
        engine::log("data.db is damaged or older than the game's");
        copyDataDb();
    }
}

int Util::open_user_db(sqlite3** db) { return openInWritableDir(kUserDb, db); }

int Util::open_data_db(sqlite3** db) { return openInWritableDir(kDataDb, db); }

std::vector<std::string> Util::migrationTables()
{
    return {"stage",      "ori",     "infl",  "unchi", "hard_block", "create_block", "del_pig", "item",
            "clear_item", "sp_item", "story", "fence", "blankcell",  "oldpig",       "pigpos"};
}

bool Util::init_db()
{
    SqlDatabase db(open_user_db);
    if (!db.isOpen())
        return false;
    dropGameTables(db);
    bool installed = copyDataDb();
    createUserTables(db);
    emptyGameTables(db);
    return installed;
}

bool Util::initDbOnFirstStart()
{
    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (store->getBoolForKey(kInstalledKey, false))
        return true;
    // The flag is set only after a good install, so a failed one is tried again on the next start.
    if (!init_db())
        return false;
    // The flag and the first lives in one change: a stop between them would start a new player with none.
    Progress change;
    change.setBool(kInstalledKey, true).setInt("life", 5);
    // A store lost with both its copies while app.db kept the scores: the cleared stages open again.
    if (int cleared = highestScoredStage(); cleared > getClearStageNo()) {
        engine::log("the settings were lost; stages up to %d are open again from the stored scores", cleared);
        change.setInt("clear_stage", cleared);
    }
    return change.commit();
}
