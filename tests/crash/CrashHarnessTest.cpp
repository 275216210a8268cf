// Every player action, killed as it enters each of its write points in turn and failed from each point on, leaves
// the whole player state (store keys, app.db rows) as it was before the action or as the action left it; damaged
// files are put right at the next start without resetting the player. The points are counted from an
// uninterrupted run, so a write added to an action is covered without touching this file.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/LifeClock.h"
#include "Classes/LoadingScene.h"
#include "Classes/Progress.h"
#include "Classes/StageClearRecord.h"
#include "Classes/StageInfo.h"
#include "Classes/Util.h"
#include "Classes/Wallet.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "tests/crash/FaultInjection.h"
#include "tests/game/StageRow.h"

namespace fs = std::filesystem;

namespace {

const int64_t kNow = 1800000000;
const char* const kUserTables[] = {"user_item", "user_clear_item", "user_score", "user_sp_item"};

// One player action, run through the function the game's scene calls for it.
struct Action {
    const char* name;
    std::function<bool()> run;
};

engine::RefPtr<StageInfo> stageTwo() { return heldStage(1, 1, 2, 40); }

const std::vector<Action>& actions()
{
    static const std::vector<Action> all = {
        {"first clear of stage 2", [] { return StageClearRecord::store(*stageTwo(), 2, 700).stored; }},
        {"new best of stage 1",
         [] {
             engine::RefPtr<StageInfo> one = stageTwo();
             one->setStageNo(1);
             return StageClearRecord::store(*one, 1, 900).stored;
         }},
        {"continue bought with points", [] { return Wallet::payForUse(4, 30); }},
        {"item used from stock", [] { return Wallet::payForUse(3, 30); }},
        {"lives bought on the map or in the puzzle", [] { return Wallet::buyLives(60) == Wallet::Purchase::Bought; }},
        {"item bought in the shop", [] { return Wallet::buy(6, 20) == Wallet::Purchase::Bought; }},
        {"daily prize in stock", [] { return Wallet::bookPigletPrize(7); }},
        {"daily prize of points", [] { return Wallet::bookPigletPrize(Wallet::kPointsItem); }},
        {"starter items", [] { return Wallet::giveStarterItems(); }},
        {"gift paid", [] { return LoadingScene::creditGift(LoadingScene::kCreditedOwnKey, 12, 300); }},
        {"registration's user number", [] { return LoadingScene::storeUserNumber(77); }},
        {"stage start takes a life", [] { return LifeClock::spendStartLife(); }},
        {"lives recovered on the map", [] { return LifeClock::runMapTick().lifeGained; }},
    };
    return all;
}

void execOn(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        ADD_FAILURE() << sql << ": " << message;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The game pointed at one data directory, at a fixed time, before it has looked at its files.
void pointGameAt(const std::string& dir)
{
    engine::Clock::set(kNow);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(dir + "/data");
    files->setAssetRoot(dir + "/assets");
    files->setSearchResolutionsOrder({});
    engine::UserDefault::setPath(dir + "/data/UserDefault.txt");
}

// What every start does to its files before the first scene: repairs, the first start's install, a change left
// half made.
bool prepareFiles()
{
    Util::repairFilesOnStart();
    bool installed = Util::initDbOnFirstStart();
    Progress::settle();
    return installed;
}

// The game pointed at one data directory, at a fixed time, as a start would set it up.
void startGameIn(const std::string& dir)
{
    pointGameAt(dir);
    prepareFiles();
}

// Store keys and app.db rows (without their row keys, which SQLite may number differently), one per line.
std::string playerState(bool withRows = true)
{
    std::string out;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    for (const std::string& key : store->keys())
        if (key != "pending_change")
            out += key + "=" + store->getStringForKey(key) + "\n";
    if (!withRows)
        return out;
    sqlite3* db = nullptr;
    Util::open_user_db(&db);
    for (const char* table : kUserTables) {
        std::string sql = std::string("SELECT * FROM ") + table;
        sqlite3_stmt* rows = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &rows, nullptr) != SQLITE_OK) {
            out += std::string(table) + " missing\n";
            continue;
        }
        std::vector<std::string> lines;
        while (sqlite3_step(rows) == SQLITE_ROW) {
            std::string line = table;
            for (int c = 1; c < sqlite3_column_count(rows); ++c)
                line += " " + std::to_string(sqlite3_column_int(rows, c));
            lines.push_back(line + "\n");
        }
        sqlite3_finalize(rows);
        std::sort(lines.begin(), lines.end());
        for (const std::string& line : lines)
            out += line;
    }
    sqlite3_close(db);
    return out;
}

// The lines of a state dump that are store keys (rows == false) or app.db rows (rows == true).
std::string partOf(const std::string& state, bool rows)
{
    std::string out;
    std::istringstream lines(state);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("user_") == rows)
            out += line + "\n";
    return out;
}

// Runs body in a child process; answers how it ended (a wait status).
int inChild(const std::function<void()>& body)
{
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        body();
        std::fflush(nullptr);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

class CrashHarness : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/grumbo-crash-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        ASSERT_NO_FATAL_FAILURE(makeTemplate(root + "/template"));
    }
    void TearDown() override { fs::remove_all(root); }

    // A player some way into the game: points, lives on the mend, stage 1 cleared, items in stock, registered.
    void makeTemplate(const std::string& dir)
    {
        fs::create_directories(dir + "/assets");
        fs::create_directories(dir + "/data");
        ASSERT_NO_FATAL_FAILURE(execOn(
            dir + "/assets/data.db",
            "CREATE TABLE clear_item(no integer, world_no integer, area_no integer, stage_no integer, kind integer,"
            " name text, detail text); INSERT INTO clear_item VALUES(4, 1, 1, 2, 1, 'bell', 'a/bell');"));
        int status = inChild([dir] {
            startGameIn(dir);
            engine::UserDefault* store = engine::UserDefault::getInstance();
            store->setIntegersForKeys(
                {{"point", 100}, {"life", 2}, {"last_update_time", int(kNow - 4000)}, {"clear_stage", 1}, {"uno", 5}});
            store->setStringForKey("name", "kobo");
            Util::setUserItem(3, 2);
            Util::setUserItem(4, 0);
            Util::setUserScore(1, 1, 1, 500);
            Util::setUserScoreUpload(1, 1, 1, true);
            // The last save: the previous copy of the store holds everything above.
            store->setBoolForKey("sound", true);
        });
        ASSERT_EQ(status, 0);
    }

    std::string freshCopy(const std::string& name)
    {
        std::string dir = root + "/" + name;
        fs::remove_all(dir);
        fs::copy(root + "/template", dir, fs::copy_options::recursive);
        return dir;
    }

    // Starts the game again in dir and answers the whole player state it finds.
    std::string restartState(const std::string& dir)
    {
        int status = inChild([dir] {
            startGameIn(dir);
            writeFile(dir + "/state.txt", playerState());
        });
        EXPECT_EQ(status, 0) << "the restart in " << dir << " crashed";
        return readFile(dir + "/state.txt");
    }

    // Runs the action in dir under the faults; answers how the child ended. The child leaves what the action
    // answered and the store it then showed in result.txt and session.txt.
    int runAction(const Action& action, const std::string& dir, faults::Mode mode, int at, bool syncsHeld = false,
                  bool started = true)
    {
        return inChild([&action, dir, mode, at, syncsHeld, started] {
            if (started)
                startGameIn(dir);
            else
                pointGameAt(dir);
            faults::install(mode, at);
            // As in the game's start-up: the writes go out unsynced, the syncs come once the first frame is up.
            if (syncsHeld)
                engine::FileUtils::holdSyncs();
            bool stored = action.run();
            if (syncsHeld)
                engine::FileUtils::releaseSyncs();
            faults::uninstall();
            writeFile(dir + "/result.txt", (stored ? "stored " : "refused ") + std::to_string(faults::count()));
            writeFile(dir + "/session.txt", playerState(false));
        });
    }

    std::string root;
};

TEST_F(CrashHarness, EveryActionKilledOrFailedAtAnyWriteIsAllOrNothing)
{
    for (const Action& action : actions()) {
        SCOPED_TRACE(action.name);
        std::string before = restartState(freshCopy("before"));

        std::string whole = freshCopy("whole");
        ASSERT_EQ(runAction(action, whole, faults::Mode::Count, 0), 0);
        std::istringstream result(readFile(whole + "/result.txt"));
        std::string verdict;
        int points = 0;
        result >> verdict >> points;
        ASSERT_EQ(verdict, "stored") << "the uninterrupted action must succeed";
        ASSERT_GT(points, 0) << "an action that writes nothing tests nothing";
        std::string after = restartState(whole);
        ASSERT_NE(before, after) << "the action changed nothing";

        for (int at = 1; at <= points; ++at) {
            std::string dir = freshCopy("kill");
            int status = runAction(action, dir, faults::Mode::Kill, at);
            ASSERT_TRUE(WIFSIGNALED(status)) << "not killed at point " << at << " of " << points;
            std::string state = restartState(dir);
            EXPECT_TRUE(state == before || state == after)
                << "killed at point " << at << " of " << points << ", the state is a mix:\n"
                << state << "\nbefore:\n"
                << before << "\nafter:\n"
                << after;
        }

        for (int at = 1; at <= points; ++at) {
            std::string dir = freshCopy("fail");
            ASSERT_EQ(runAction(action, dir, faults::Mode::Fail, at), 0);
            bool stored = readFile(dir + "/result.txt").starts_with("stored");
            std::string session = readFile(dir + "/session.txt");
            std::string state = restartState(dir);
            EXPECT_TRUE(state == before || state == after)
                << "writes failing from point " << at << " of " << points << " leave a mix:\n"
                << state;
            if (stored) {
                EXPECT_EQ(state, after) << "answered stored, but a restart lost it (failing from " << at << ")";
            }
            if (at == 1) {
                // Nothing could be written at all: a read-only directory or a full disk from the start.
                EXPECT_FALSE(stored);
                EXPECT_EQ(state, before);
            }
            // What the player was shown is what the next start has: no progress that vanishes.
            std::string storedKeys = partOf(state, false);
            EXPECT_EQ(session, storedKeys) << "failing from point " << at << ", the session showed\n"
                                           << session << "\nbut the restart has\n"
                                           << storedKeys;
        }
    }
}

// The start-up writes without waiting for the disk until its first frame: a kill anywhere in that, the first
// start's install included, still leaves the state before or after.
TEST_F(CrashHarness, KilledWhileTheStartUpHoldsItsSyncsIsAllOrNothing)
{
    std::vector<Action> held = actions();
    held.push_back({"first start", prepareFiles});
    for (const Action& action : held) {
        SCOPED_TRACE(action.name);
        bool install = &action == &held.back();
        auto start = [&](const std::string& name) {
            std::string dir = freshCopy(name);
            if (install) {
                fs::remove_all(dir + "/data");
                fs::create_directories(dir + "/data");
            }
            return dir;
        };
        std::string before = install ? std::string() : restartState(start("before"));
        std::string whole = start("whole");
        ASSERT_EQ(runAction(action, whole, faults::Mode::Count, 0, true, !install), 0);
        std::istringstream result(readFile(whole + "/result.txt"));
        std::string verdict;
        int points = 0;
        result >> verdict >> points;
        ASSERT_EQ(verdict, "stored");
        ASSERT_GT(points, 0);
        std::string after = restartState(whole);
        for (int at = 1; at <= points; ++at) {
            std::string dir = start("kill");
            int status = runAction(action, dir, faults::Mode::Kill, at, true, !install);
            ASSERT_TRUE(WIFSIGNALED(status)) << "not killed at point " << at << " of " << points;
            std::string state = restartState(dir);
            EXPECT_TRUE(state == before || state == after)
                << "killed at point " << at << " of " << points << " with the syncs held, the state is a mix:\n"
                << state << "\nbefore:\n"
                << before << "\nafter:\n"
                << after;
        }
    }
}

// Each file of the data directory emptied, cut short or overwritten with noise: the next start keeps the player.
TEST_F(CrashHarness, DamagedFilesAreSetRightAtTheNextStart)
{
    enum Damage { Empty, Truncated, Random };
    const char* files[] = {"UserDefault.txt", "app.db", "data.db"};
    std::string before = restartState(freshCopy("before"));
    std::string asset = readFile(root + "/template/assets/data.db");
    for (const char* file : files) {
        for (Damage damage : {Empty, Truncated, Random}) {
            SCOPED_TRACE(std::string(file) + " damage " + std::to_string(damage));
            std::string dir = freshCopy("damaged");
            std::string path = dir + "/data/" + file;
            std::string bytes = readFile(path);
            ASSERT_FALSE(bytes.empty());
            if (damage == Empty)
                bytes.clear();
            else if (damage == Truncated)
                bytes.resize(bytes.size() / 2 + 7);
            else
                for (size_t i = 0; i < bytes.size(); ++i)
                    bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
            writeFile(path, bytes);

            std::string state = restartState(dir);
            std::string keys = partOf(state, false);
            std::string keysBefore = partOf(before, false);
            if (std::string(file) == "UserDefault.txt") {
                // The previous copy is one save behind: all but the last key.
                EXPECT_NE(keys.find("point=100\n"), std::string::npos) << state;
                EXPECT_NE(keys.find("clear_stage=1\n"), std::string::npos) << state;
                EXPECT_NE(keys.find("uno=5\n"), std::string::npos) << state;
                EXPECT_EQ(partOf(state, true), partOf(before, true));
            } else {
                EXPECT_EQ(keys, keysBefore) << "the store is untouched by a damaged database";
            }
            if (std::string(file) == "app.db") {
                EXPECT_EQ(state.find("missing"), std::string::npos) << "every player table is there again";
                EXPECT_TRUE(fs::exists(path + ".damaged") || damage == Empty) << "the damaged file is kept aside";
                // Rows that survive are the player's own; nothing is invented.
                std::istringstream lines(partOf(state, true));
                for (std::string line; std::getline(lines, line);) {
                    EXPECT_NE(before.find(line + "\n"), std::string::npos) << line;
                }
            }
            if (std::string(file) == "data.db") {
                EXPECT_EQ(readFile(path), asset) << "copied again from the game's own";
            }
            // The player can go on: the next action is stored.
            int status = inChild([dir] {
                startGameIn(dir);
                std::_Exit(StageClearRecord::store(*stageTwo(), 2, 700).stored ? 0 : 3);
            });
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the next clear was not stored";
        }
    }
}

TEST_F(CrashHarness, LeftoverTemporariesOfInterruptedSavesAreRemovedAtStart)
{
    std::string dir = freshCopy("leftovers");
    const char* leftovers[] = {"UserDefault.txt.Ab12Cd", "data.db.Zx98Yw", "app.db.rebuild"};
    for (const char* name : leftovers)
        writeFile(dir + "/data/" + name, "half a save");
    std::string before = restartState(freshCopy("before"));
    EXPECT_EQ(restartState(dir), before);
    EXPECT_FALSE(fs::exists(dir + "/data/UserDefault.txt.Ab12Cd"));
    EXPECT_FALSE(fs::exists(dir + "/data/data.db.Zx98Yw"));
    EXPECT_FALSE(fs::exists(dir + "/data/app.db.rebuild"));
}

} // namespace
