// Installing the game database on first start: the copy, the player tables, what survives a re-run and the
// start-up's held syncs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/Util.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "tests/game/GameDataFixture.h"

namespace {

// Runs the database installation against temporary folders and compares whole files byte by byte,
// so a copy counts as good only when it equals the asset exactly. The asset data.db is copied to a
// data.db in the writable folder, while the player's rows live beside it in app.db and must
// outlast every copy. A settings flag records a finished installation: initDbOnFirstStart() obeys
// it, whereas init_db() and repairFilesOnStart() are called directly to test their own work.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Starts with an asset that holds one stage row and with no installed copy; tests that need an
// earlier copy make it themselves through execData().
class Migration : public GameDataFixture {
protected:
    void SetUp() override
    {
        GameDataFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(
            execAsset("CREATE TABLE stage(no integer, name text); INSERT INTO stage VALUES(1, 'asset stage');"));
    }

    int userRows(const std::string& table) { return queryInt(writable + "app.db", "SELECT count(*) FROM " + table); }
    // A missing entry reads as false, so lost settings look the same as a first start.
    bool installedFlag() { return engine::UserDefault::getInstance()->getBoolForKey("isInit20140338", false); }
};

// The flag is stored and the lives stand at 5 only as part of this first start; the second-start
// test shows that they are not set again.
TEST_F(Migration, FirstStartCopiesTheAssetAndCreatesEmptyPlayerTables)
{
    EXPECT_TRUE(Util::initDbOnFirstStart());

    EXPECT_EQ(readFile(writable + "data.db"), readFile(assets + "data.db"));
    for (const char* table : {"user_item", "user_clear_item", "user_score", "user_sp_item"})
        EXPECT_EQ(userRows(table), 0) << table;
    EXPECT_TRUE(installedFlag());
    EXPECT_EQ(Util::getLife(), 5);
}

// Both copies of the settings lost: the next start installs again, and the stages the stored scores prove
// cleared stay open instead of sending the player back to stage 1.
TEST_F(Migration, LostSettingsReopenTheStagesTheScoresProveCleared)
{
    // The game tables are built in the writable folder and then copied over the asset, because the
    // asset from SetUp() lacks the columns that place a stage in its world and area.
    ASSERT_NO_FATAL_FAILURE(createGameTables());
    ASSERT_NO_FATAL_FAILURE(addStage(StageRow{.no = 1, .world = 1, .area = 1, .stage = 1}));
    ASSERT_NO_FATAL_FAILURE(addStage(StageRow{.no = 7, .world = 1, .area = 2, .stage = 1}));
    // overwrite_existing is needed, as SetUp() has already made the asset and copy_file would
    // throw on it.
    std::filesystem::copy_file(writable + "data.db", assets + "data.db",
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_NO_FATAL_FAILURE(createUserTables());
    ASSERT_TRUE(Util::setUserScore(1, 1, 1, 500));
    ASSERT_TRUE(Util::setUserScore(1, 2, 1, 300));

    EXPECT_TRUE(Util::initDbOnFirstStart());

    // Scores are stored by world, area and stage, not by stage number. The score at 1, 2, 1 has to
    // be looked up in the installed stage table, where it is number 7, the higher of the two that
    // have scores.
    EXPECT_EQ(Util::getClearStageNo(), 7);
    EXPECT_EQ(Util::getLife(), 5);
    EXPECT_EQ(Util::getUserScore(1, 2, 1), 300);
}

// The game never writes data.db: an installed copy that differs from the game's own is damaged or from an older
// release, and the next start copies it again; the player's rows stay.
TEST_F(Migration, InstalledGameDatabaseOtherThanTheGamesOwnIsCopiedAgain)
{
    ASSERT_TRUE(Util::initDbOnFirstStart());
    ASSERT_TRUE(Util::setUserItem(3, 2));
    ASSERT_NO_FATAL_FAILURE(execData("INSERT INTO stage VALUES(9, 'an older release');"));
    // Makes sure the two files really differ, or the check after the repair would prove nothing.
    ASSERT_NE(readFile(writable + "data.db"), readFile(assets + "data.db"));

    Util::repairFilesOnStart();

    EXPECT_EQ(readFile(writable + "data.db"), readFile(assets + "data.db"));
    // The stock is in app.db, which replacing data.db does not touch.
    EXPECT_EQ(Util::getUserItemSum(3), 2);
}

TEST_F(Migration, SecondStartMakesNoCopyAndKeepsPlayerRows)
{
    ASSERT_TRUE(Util::initDbOnFirstStart());
    Util::setUserItem(3, 2);
    Util::setLife(2);
    std::string installed = readFile(writable + "data.db");
    // The asset changes after the installation, so a second copy would show. The result is
    // compared with the bytes saved before, not with the asset; a start that finds the flag set
    // has nothing to do and still answers true.
    ASSERT_NO_FATAL_FAILURE(execAsset("INSERT INTO stage VALUES(2, 'a newer asset');"));

    EXPECT_TRUE(Util::initDbOnFirstStart());

    EXPECT_EQ(readFile(writable + "data.db"), installed);
    EXPECT_EQ(Util::getUserItemSum(3), 2);
    EXPECT_EQ(Util::getLife(), 2);
}

// The file is replaced as a whole and not merged: a table known only to the old copy must be gone.
TEST_F(Migration, StaleGameDatabaseIsReplaced)
{
    ASSERT_NO_FATAL_FAILURE(execData("CREATE TABLE stale(x integer);"));

    EXPECT_TRUE(Util::init_db());

    EXPECT_EQ(readFile(writable + "data.db"), readFile(assets + "data.db"));
    EXPECT_EQ(queryInt(writable + "data.db", "SELECT count(*) FROM sqlite_master WHERE name='stale'"), 0);
}

TEST_F(Migration, GameTablesLeaveThePlayerDatabaseWhileUserRowsStay)
{
    ASSERT_NO_FATAL_FAILURE(createUserTables());
    ASSERT_NO_FATAL_FAILURE(
        execUser("INSERT INTO user_item(item_no,sum) VALUES(5, 4);"
                 "INSERT INTO user_clear_item(world_no,area_no,stage_no) VALUES(1, 1, 3);"
                 "INSERT INTO user_score(world_no,area_no,stage_no,score,is_upload) VALUES(1, 1, 3, 900, 1);"
                 "INSERT INTO user_sp_item(world_no,area_no) VALUES(1, 2);"));
    // Plants each game table in the player database, as if both kinds of data still shared one
    // file. The names come from Util, so this test follows the list, and the next one pins its
    // contents.
    for (const std::string& table : Util::migrationTables())
        ASSERT_NO_FATAL_FAILURE(
            execUser("CREATE TABLE " + table + "(no integer); INSERT INTO " + table + " VALUES(7);"));

    EXPECT_TRUE(Util::init_db());

    // sqlite_master is asked because the tables themselves must be gone, not just emptied.
    for (const std::string& table : Util::migrationTables())
        EXPECT_EQ(queryInt(writable + "app.db", "SELECT count(*) FROM sqlite_master WHERE name='" + table + "'"), 0)
            << table;
    for (const char* table : {"user_item", "user_clear_item", "user_score", "user_sp_item"})
        EXPECT_EQ(userRows(table), 1) << table;
    EXPECT_EQ(Util::getUserScore(1, 1, 3), 900);
}

// Compares names and order. A name dropped from the list would pass the test above unnoticed,
// since that one plants and checks only what the list holds.
TEST_F(Migration, MigrationTableListHasFifteenNamesInOrder)
{
    std::vector<std::string> expected = {"stage",        "ori",     "infl",      "unchi",      "hard_block",
                                         "create_block", "del_pig", "item",      "clear_item", "sp_item",
                                         "story",        "fence",   "blankcell", "oldpig",     "pigpos"};
    EXPECT_EQ(Util::migrationTables(), expected);
}

TEST_F(Migration, MissingAssetKeepsThePreviousCopyAndIsTriedAgainNextStart)
{
    ASSERT_NO_FATAL_FAILURE(execData("CREATE TABLE previous(x integer);"));
    std::string previous = readFile(writable + "data.db");
    // Moved out of the asset folder rather than deleted, so that the second half can put it back.
    std::filesystem::rename(assets + "data.db", root + "/held-back.db");

    engine::LogCapture log;
    EXPECT_FALSE(Util::initDbOnFirstStart());

    EXPECT_TRUE(log.contains("copy data.db failed"));
    EXPECT_EQ(readFile(writable + "data.db"), previous);
    // The flag must stay unset after a failed copy, for it is what lets the next start try again.
    EXPECT_FALSE(installedFlag());
    EXPECT_EQ(userRows("user_score"), 0) << "player tables are still created";

    std::filesystem::rename(root + "/held-back.db", assets + "data.db");
    EXPECT_TRUE(Util::initDbOnFirstStart());
    EXPECT_EQ(readFile(writable + "data.db"), readFile(assets + "data.db"));
    EXPECT_TRUE(installedFlag());
}

TEST_F(Migration, UnwritableDestinationIsLoggedAndNotInstalled)
{
    // A directory where the copy should go makes every write of it fail.
    std::filesystem::create_directories(writable + "data.db/blocker");

    engine::LogCapture log;
    EXPECT_FALSE(Util::initDbOnFirstStart());

    EXPECT_TRUE(log.contains("copy data.db failed"));
    // The directory is not empty, so a plain remove or rename cannot put a file in its place. The
    // attempt has to leave it as it was.
    EXPECT_TRUE(std::filesystem::exists(writable + "data.db/blocker"));
    EXPECT_FALSE(installedFlag());
}

TEST_F(Migration, UnopenablePlayerDatabaseInstallsNothing)
{
    // SQLite cannot open a directory as a database. That data.db is then absent shows the order:
    // the player database has to open before the copy is made.
    std::filesystem::create_directories(writable + "app.db");

    EXPECT_FALSE(Util::init_db());

    EXPECT_FALSE(std::filesystem::exists(writable + "data.db"));
}

} // namespace

// While the start-up holds its syncs the player database is written without waiting for the disk and synced at
// the release; otherwise SQLite waits for every commit as it always did.
TEST_F(Migration, PlayerDatabaseWaitsForTheDiskOnlyOutsideTheStartUpsHold)
{
    auto synchronous = [] {
        sqlite3* db = nullptr;
        Util::open_user_db(&db);
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA synchronous", -1, &query, nullptr);
        int mode = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int(query, 0) : -1;
        sqlite3_finalize(query);
        sqlite3_close(db);
        return mode;
    };
    // The hook captures nothing, so the list it writes to must be static. It is emptied here
    // because a static would keep the entries of a repeated run.
    static std::vector<std::string> synced;
    synced.clear();
    engine::FileUtils::setWriteHook([](const char* step, const std::string& path) {
        if (std::string(step) == "sync")
            synced.push_back(path);
        return true;
    });
    // Read before the hold begins, to be compared with the mode after the release.
    int outside = synchronous();
    engine::FileUtils::holdSyncs();
    EXPECT_TRUE(Util::initDbOnFirstStart());
    EXPECT_EQ(synchronous(), 0);
    EXPECT_EQ(userRows("user_item"), 0) << "the tables are there before the release";
    // Nothing may be synced during the hold, although the copy and the new tables are already
    // written. Both files have to turn up in the list once releaseSyncs() has run.
    EXPECT_TRUE(synced.empty());
    EXPECT_TRUE(engine::FileUtils::releaseSyncs());
    // Removed before the checks, so that a failing one cannot leave the hook in place for later
    // tests.
    engine::FileUtils::setWriteHook(nullptr);
    EXPECT_NE(std::find(synced.begin(), synced.end(), writable + "app.db"), synced.end());
    EXPECT_NE(std::find(synced.begin(), synced.end(), writable + "data.db"), synced.end());
    EXPECT_GE(outside, 1);
    EXPECT_EQ(synchronous(), outside);
}
