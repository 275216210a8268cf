// Opening the two databases and installing them on a first start.
#include <cstdio>
#include <sqlite3.h>

#include "Classes/SqlDatabase.h"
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

int openInWritableDir(const char* name, sqlite3** db)
{
    std::string path = engine::FileUtils::getInstance()->getWritablePath() + name;
    return sqlite3_open(path.c_str(), db);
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
    for (const UserTable& table : kUserTables) {
        int rc = db.exec(table.create);
        if (rc != SQLITE_OK)
            engine::log(table.failure, rc, db.errorMessage().c_str());
    }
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

} // namespace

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
    store->setBoolForKey(kInstalledKey, true);
    store->flush();
    setLife(5);
    return true;
}
