// The fixture's directories and the SQL it writes.
#include "tests/game/GameDataFixture.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>

#include "Classes/Util.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"

// Gives each test a private folder tree and points the engine's file lookup and saved settings at
// it, so tests share no files. The other methods run SQL on databases: they create the game's and
// the player's tables, add stages and read single numbers back. Set-up must come first, as it
// fixes the paths, which end in a slash so that file names can simply be appended. Tear-down then
// restores the system clock and deletes the whole tree.
void GameDataFixture::SetUp()
{
    // mkdtemp overwrites the six X's with a unique suffix, so the pattern must be a modifiable
    // array and not a pointer to a literal.
    char pattern[] = "/tmp/grumbo-game-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    writable = root + "/writable/";
    assets = root + "/assets/";
    std::filesystem::create_directories(assets);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    ASSERT_TRUE(files->setWritablePath(writable));
    files->setAssetRoot(assets);
    files->setSearchResolutionsOrder({});
    engine::UserDefault::setPath(writable + "UserDefault.txt");
    Util::setShowStoryMap(false);
}

void GameDataFixture::TearDown()
{
    // A test may have fixed the clock at a set moment, which would otherwise carry over into the
    // next one.
    engine::Clock::useSystemTime();
    engine::UserDefault::setPath("");
    std::filesystem::remove_all(root);
}

void GameDataFixture::execOn(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK) << path;
    char* error = nullptr;
    // Runs all the statements in the string in order and stops at the first that fails; those
    // before it keep their effect unless a transaction was opened.
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message is null on success and belongs to SQLite, so it is copied before being freed.
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    // Checked last because a failed ASSERT returns at once, which would skip the close above.
    ASSERT_EQ(rc, SQLITE_OK) << sql << ": " << message;
}

void GameDataFixture::createGameTables()
{
    // The literals join into one script. There is no IF NOT EXISTS, so a second call on the same
    // database fails. Here "no" is an ordinary column: it may repeat, and it is null when an
    // insert leaves it out.
    ASSERT_NO_FATAL_FAILURE(execData(
        "CREATE TABLE stage(no integer, name text, name_kana text, world_no integer, area_no integer, stage_no integer,"
        " stage_kind integer, stage_size integer, clear_method integer, block_kind integer, fence integer,"
        " unchi integer, ori integer, hard_block integer, infl integer, blank_cell integer, oldpig_count integer,"
        " oldpig_fall_limit integer, move_count integer, bonus_point integer, min_score integer,"
        " middle_score integer, max_score integer, time integer, pos_x integer, pos_y integer);"
        "CREATE TABLE ori(no integer, world_no integer, area_no integer, stage_no integer, x integer, y integer);"
        "CREATE TABLE unchi(no integer, world_no integer, area_no integer, stage_no integer, x integer, y integer);"
        "CREATE TABLE infl(no integer, world_no integer, area_no integer, stage_no integer, x integer, y integer);"
        "CREATE TABLE oldpig(no integer, world_no integer, area_no integer, stage_no integer, x integer, y integer);"
        "CREATE TABLE fence(no integer, world_no integer, area_no integer, stage_no integer, x integer, y integer);"
        "CREATE TABLE blankcell(no integer, world_no integer, area_no integer, stage_no integer, x integer, y integer);"
        "CREATE TABLE del_pig(no integer, world_no integer, area_no integer, stage_no integer, kind integer, num "
        "integer);"
        "CREATE TABLE pigpos(no integer, world_no integer, area_no integer, stage_no integer, x integer, y integer,"
        " kind integer);"
        "CREATE TABLE item(no integer, name text, price integer, detail text);"
        "CREATE TABLE clear_item(no integer, world_no integer, area_no integer, stage_no integer, kind integer,"
        " name text, detail text);"
        "CREATE TABLE sp_item(no integer, world_no integer, area_no integer, name text, detail text);"));
}

// A failed insert ends only the inner helper; callers that must stop should wrap this call in
// ASSERT_NO_FATAL_FAILURE.
void GameDataFixture::addStage(const StageRow& r) { execData(stageInsertSql(r)); }

void GameDataFixture::createUserTables()
{
    // Unlike in the game tables, "no" is an integer primary key, so SQLite numbers a row by itself
    // when an insert omits it, and rejects duplicates.
    ASSERT_NO_FATAL_FAILURE(
        execUser("CREATE TABLE user_item(no integer not null primary key,item_no integer, sum integer);"
                 "CREATE TABLE user_clear_item(no integer not null primary key,world_no integer,area_no integer,"
                 " stage_no integer);"
                 "CREATE TABLE user_score(no integer not null primary key,world_no integer, area_no integer,"
                 " stage_no integer, score integer, is_upload integer);"
                 "CREATE TABLE user_sp_item(no integer not null primary key,world_no integer,area_no integer);"));
}

int GameDataFixture::queryInt(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    // Stays -1 when the open or the query fails or no row comes back. An item without a row thus
    // reads -1, one with sum 0 reads 0, and a null column also reads 0.
    int value = -1;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            value = sqlite3_column_int(stmt, 0);
        // Must precede the close, which SQLite refuses while a statement is open; finalizing a
        // null statement does nothing.
        sqlite3_finalize(stmt);
    }
    // Also needed after a failed open, since SQLite usually hands out a handle even then.
    sqlite3_close(db);
    return value;
}
