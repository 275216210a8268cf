// What the storage keeps: device identifiers only as SHA-256 digests, in the SQLite file and in PostgreSQL alike.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "TestDatabase.h"
#include "server/Sha256.h"
#include "server/Store.h"

// Tests the storage behind server::openStore against a real database, and the SHA-256 digests that
// identifiers are stored as. Each storage test makes a directory named after itself and the
// process id, then opens a TestDatabase in an inner scope, so that the stores and the database are
// destroyed before the directory is removed. Results are checked through the store's own calls
// and, in places, by direct SQL. The upgrade tests write data with the current schema, take the
// tables back to an older layout by SQL with no store open, and open the database again.
TEST(Sha256, KnownDigests)
{
    // The inputs cover the padding cases of 64-byte blocks. The third is 56 bytes long, so the end
    // mark and the 8-byte length no longer fit (56 + 1 + 8 = 65) and a second block is needed. A
    // million bytes fill exactly 15625 blocks, which leaves the padding a block of its own.
    struct Case {
        std::string input;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    // The failure message shows ten characters at most, because one input is a million long.
    for (const Case& c : cases)
        EXPECT_EQ(server::sha256Hex(c.input), c.digest) << c.input.substr(0, 10);
}

namespace {

// Every stored device, read past the storage's own code.
std::vector<std::string> storedDevices(const TestDatabase& database)
{
    // Both branches order by uno, so the caller can compare the list with one in registration
    // order. A query that fails gives no rows and so an empty list, which the comparison then
    // reports.
    std::vector<std::string> devices;
    if (database.postgres()) {
        PGconn* conn = PQconnectdb(database.uri().c_str());
        PGresult* result = PQexec(conn, "SELECT device FROM players ORDER BY uno");
        for (int i = 0; i < PQntuples(result); ++i)
            devices.push_back(PQgetvalue(result, i, 0));
        PQclear(result);
        PQfinish(conn);
        return devices;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(database.uri().c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT device FROM players ORDER BY uno", -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            // SQLite owns the text and may reuse it at the next step, so it is copied into a
            // string here.
            devices.push_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        }
        // The statement has to go before the connection: sqlite3_close refuses to close while one
        // is still open.
        sqlite3_finalize(statement);
    }
    // Called after a failed open as well, since SQLite can hand out a handle that needs closing
    // even then.
    sqlite3_close(db);
    return devices;
}

} // namespace

TEST(Store, DeviceIdentifierIsStoredOnlyAsDigest)
{
    auto dir = std::filesystem::temp_directory_path() / ("grumbo-store-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        TestDatabase database(dir);
        REQUIRE_TEST_DATABASE(database);
        {
            // This scope closes the store before the table is read directly.
            auto store = server::openStore(database.uri());
            EXPECT_EQ(store->registerDevice("raw-device-id", "n"), 1);
            // The same device under another name keeps number 1, so the device and not the name
            // decides who the player is. Number 2 is the one spent here, which is why the next
            // device gets 3.
            EXPECT_EQ(store->registerDevice("raw-device-id", "m"), 1);
            // A re-registration that renames spends a number, on either storage, as it always did.
            EXPECT_EQ(store->registerDevice("other-device", "o"), 3);
        }
        // The whole list is compared, so a raw identifier, an extra row or a missing one would
        // each fail.
        EXPECT_EQ(storedDevices(database),
                  (std::vector<std::string>{server::sha256Hex("raw-device-id"), server::sha256Hex("other-device")}));
    }
    std::filesystem::remove_all(dir);
}

namespace {

// One value read past the storage's own code.
// Takes a PostgreSQL database of the current schema back to the layout of schema 6, its stages' versions and change
// log in one lane, so that the upgrade runs on it again.
constexpr const char* kBackToSchema6 =
    "DROP FUNCTION grumbo_write_scores(BIGINT[], INTEGER[], INTEGER[], INTEGER[], BIGINT[], BIGINT, INTEGER); "
    "ALTER TABLE stage_versions DROP COLUMN lane; ALTER TABLE stage_versions ADD PRIMARY KEY(world, area, stage); "
    "ALTER TABLE score_changes DROP COLUMN lane; ALTER TABLE score_changes DROP COLUMN ord; "
    "ALTER TABLE score_changes ADD PRIMARY KEY(world, area, stage, version); DROP SEQUENCE grumbo_change_order; ";

// Answers the first column of the first row as text, or an empty string when there is no row,
// which includes a failed query. PQexec also accepts several statements in one string and returns
// the last one's result, so this can run a script too; its answer is then empty if the script ends
// in an UPDATE.
std::string readOne(const TestDatabase& database, const char* sql)
{
    PGconn* conn = PQconnectdb(database.uri().c_str());
    PGresult* result = PQexec(conn, sql);
    std::string value = PQntuples(result) > 0 ? PQgetvalue(result, 0, 0) : "";
    PQclear(result);
    PQfinish(conn);
    return value;
}

} // namespace

// Servers starting together on a new database create its schema once and all start.
TEST(Store, ServersStartingTogetherCreateTheSchemaOnce)
{
    auto dir = std::filesystem::temp_directory_path() / ("grumbo-store-together-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        TestDatabase database(dir);
        REQUIRE_TEST_DATABASE(database);
        std::vector<std::thread> starts;
        // Atomic because six threads may raise it at once. They take it and the database by
        // reference, so they must be joined before this scope ends.
        std::atomic<int> started{0};
        for (int i = 0; i < 6; ++i) {
            starts.emplace_back([&] {
                // An exception that left the thread's function would end the whole test process,
                // so it is turned into a failure of this test.
                try {
                    server::openStore(database.uri());
                    ++started;
                } catch (const std::exception& error) {
                    ADD_FAILURE() << error.what();
                }
            });
        }
        for (auto& t : starts)
            t.join();
        // A start that threw has not been counted, so anything under 6 means a server that did not
        // come up.
        EXPECT_EQ(started.load(), 6);
        // Number 1 shows that the starts left a working schema with no player number spent.
        EXPECT_EQ(server::openStore(database.uri())->registerDevice("d", "n"), 1);
        if (database.postgres()) {
            // One row holding version 7: a schema recorded twice would read "2 7" here.
            EXPECT_EQ(readOne(database, "SELECT COUNT(*) || ' ' || MAX(version) FROM grumbo_schema"), "1 7");
        }
    }
    std::filesystem::remove_all(dir);
}

// A database of the first PostgreSQL schema is brought to the current one at start, its data kept.
TEST(Store, AnOlderPostgresSchemaIsUpgraded)
{
    auto dir = std::filesystem::temp_directory_path() / ("grumbo-store-upgrade-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        TestDatabase database(dir);
        REQUIRE_TEST_DATABASE(database);
        if (!database.postgres())
            GTEST_SKIP() << "the PostgreSQL schema only";
        // The store is a temporary and closes at the end of this statement, so no connection of
        // its own is left when the tables are changed.
        EXPECT_EQ(server::openStore(database.uri())->registerDevice("d", "before"), 1);
        // The steps back to schema 6 come first and end in a separator, so the older steps can be
        // appended. The version is set last, to 1, and the next openStore has to bring it to 7.
        std::string back = std::string(kBackToSchema6) +
            "DROP TABLE name_changes; ALTER TABLE players DROP COLUMN joined; "
            "ALTER TABLE gifts DROP COLUMN last_joined; DROP SEQUENCE grumbo_joined; "
            "UPDATE grumbo_schema SET version = 1";
        // Used for its effect only. The script's outcome is not looked at here, so a change to
        // these statements should be tried on its own first.
        readOne(database, back.c_str());
        auto store = server::openStore(database.uri());
        EXPECT_EQ(readOne(database, "SELECT version FROM grumbo_schema"), "7");
        int64_t version = 0;
        // Succeeds only if player 1 came through the upgrade. The name_changes table was dropped
        // above, so the rename also needs it to be back.
        ASSERT_TRUE(store->rename(1, "after", &version));
        // The range leaves out its lower end and includes its upper one: from version - 1 to
        // version lies just this rename, so player 1 is the one answer.
        EXPECT_EQ(store->renamedSince(version - 1, version), std::vector<int64_t>{1});
        EXPECT_EQ(store->nameOf(1), "after");
    }
    std::filesystem::remove_all(dir);
}

// After the database dropped the connection, a call that opens a transaction first (loading a stage) reconnects
// as every other call does: at most the call that found the connection lost fails.
TEST(Store, AStageLoadAfterALostConnectionReconnects)
{
    auto dir = std::filesystem::temp_directory_path() / ("grumbo-store-reconnect-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        TestDatabase database(dir);
        REQUIRE_TEST_DATABASE(database);
        if (!database.postgres())
            GTEST_SKIP() << "PostgreSQL connections only";
        auto store = server::openStore(database.uri());
        int64_t uno = store->registerDevice("d", "n");
        // Stored before the connection is cut, so that the later load has a row to find.
        ASSERT_EQ(store->submitScore(uno, {1, 1, 1}, 42), server::Upload::Stored);
        // Connections are picked by their application name, which the test's URI sets to its
        // schema name, so other tests on the cluster keep theirs. An empty answer means that the
        // statement ran without an error.
        ASSERT_EQ(database.dropConnections(), "");
        // Either outcome is accepted for this one call: it may throw or may already have
        // reconnected. An exception other than a runtime_error still fails the test.
        try {
            store->stageRows({1, 1, 1});
        } catch (const std::runtime_error&) {
            // the call that finds the connection lost may fail
        }
        // Outside the try block on purpose: by the second call the connection must be back, and a
        // throw here fails the test.
        server::StageRows rows = store->stageRows({1, 1, 1});
        ASSERT_EQ(rows.rows.size(), 1u);
        EXPECT_EQ(rows.rows[0].score, 42);
    }
    std::filesystem::remove_all(dir);
}

namespace {

// Keeps the order of the gifts, so the comparisons below check the order as well as the
// membership.
std::vector<int64_t> giftNumbers(const std::vector<server::Gift>& gifts)
{
    std::vector<int64_t> numbers;
    for (const server::Gift& gift : gifts)
        numbers.push_back(gift.ono);
    return numbers;
}

} // namespace

// A database whose gifts to all went by user numbers keeps who gets each of them; players registered after the
// upgrade get none of the older gifts.
TEST(Store, GiftsToAllKeepTheirPlayersAcrossTheUpgrade)
{
    auto dir = std::filesystem::temp_directory_path() / ("grumbo-store-gifts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        TestDatabase database(dir);
        REQUIRE_TEST_DATABASE(database);
        int64_t alice = 0, bob = 0, first = 0, second = 0;
        {
            auto store = server::openStore(database.uri());
            // The order of these four calls is what the test is about. Alice exists before both
            // gifts and gets both; bob joins between them and gets only the second.
            alice = store->registerDevice("da", "alice");
            first = store->addGift(0, "first", "m", 1);
            bob = store->registerDevice("db", "bob");
            second = store->addGift(0, "second", "m", 2);
        }
        if (database.postgres()) {
            // An ASSERT inside exec only leaves exec itself, so this wrapper is needed to stop the
            // test when the change of layout fails.
            ASSERT_NO_FATAL_FAILURE(
                database.exec(std::string(kBackToSchema6) +
                              "ALTER TABLE players DROP COLUMN joined; ALTER TABLE gifts DROP COLUMN last_joined; "
                              "DROP SEQUENCE grumbo_joined; UPDATE grumbo_schema SET version = 3"));
        } else {
            // The index goes first, because SQLite will not drop a column that an index still
            // uses.
            ASSERT_NO_FATAL_FAILURE(
                database.exec("DROP INDEX players_joined; ALTER TABLE players DROP COLUMN joined; "
                              "ALTER TABLE gifts DROP COLUMN last_joined; PRAGMA user_version = 2"));
        }
        // Opening runs the upgrade, which has to work out from the older layout which players each
        // gift was for.
        auto store = server::openStore(database.uri());
        // Carol and dave repeat the pattern after the upgrade: carol joins after the second gift
        // and before the third, so she gets the third alone, and dave joins after all three and
        // gets none.
        int64_t carol = store->registerDevice("dc", "carol");
        int64_t third = store->addGift(0, "third", "m", 3);
        int64_t dave = store->registerDevice("dd", "dave");
        EXPECT_EQ(giftNumbers(store->giftsToAll(alice)), (std::vector<int64_t>{first, second, third}));
        EXPECT_EQ(giftNumbers(store->giftsToAll(bob)), (std::vector<int64_t>{second, third}));
        EXPECT_EQ(giftNumbers(store->giftsToAll(carol)), (std::vector<int64_t>{third}));
        EXPECT_EQ(giftNumbers(store->giftsToAll(dave)), (std::vector<int64_t>{}));
        // A gift from before her time cannot be acknowledged by carol, while the third, which she
        // was given, can.
        EXPECT_FALSE(store->acknowledgeGiftToAll(carol, second));
        EXPECT_TRUE(store->acknowledgeGiftToAll(carol, third));
    }
    std::filesystem::remove_all(dir);
}

// The names of a list come in one query: those of players that exist, each once.
TEST(Store, NamesOfAListAreReadTogether)
{
    auto dir = std::filesystem::temp_directory_path() / ("grumbo-store-names-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        TestDatabase database(dir);
        REQUIRE_TEST_DATABASE(database);
        auto store = server::openStore(database.uri());
        int64_t ann = store->registerDevice("da", "ann");
        int64_t bob = store->registerDevice("db", "bob \xE3\x81\x82");
        using Names = std::vector<std::pair<int64_t, std::string>>;
        // The cases are a list in reverse order, one with an unknown number and a repeat, one with
        // only an unknown number, and an empty one. In the second, {bob, 999, bob} must give bob
        // once and nothing for 999.
        struct Case {
            std::vector<int64_t> unos;
            Names expected;
        } cases[] = {
            {{bob, ann}, {{ann, "ann"}, {bob, "bob \xE3\x81\x82"}}},
            {{bob, 999, bob}, {{bob, "bob \xE3\x81\x82"}}},
            {{999}, {}},
            {{}, {}},
        };
        for (const Case& c : cases) {
            Names found = store->namesOf(c.unos);
            // Sorted so that the test does not depend on the order of the answer. Ann registered
            // first and has the lower number, so she leads in the expected list.
            std::sort(found.begin(), found.end());
            EXPECT_EQ(found, c.expected) << c.unos.size();
        }
    }
    std::filesystem::remove_all(dir);
}

// A stage's versions and change log from before lanes stay lane 0 across the upgrade, in their order, and batches
// written after it take a lane of their own, ordered after them.
TEST(Store, AStagesChangeLogIsKeptAcrossTheUpgradeToLanes)
{
    auto dir = std::filesystem::temp_directory_path() / ("grumbo-store-lanes-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        TestDatabase database(dir);
        REQUIRE_TEST_DATABASE(database);
        if (!database.postgres())
            GTEST_SKIP() << "the PostgreSQL schema only";
        const server::StageKey one{1, 1, 1};
        // Declared outside the scope below because the numbers are used again after the store that
        // gave them is closed.
        int64_t ann = 0, bob = 0;
        {
            auto store = server::openStore(database.uri());
            ann = store->registerDevice("da", "ann");
            bob = store->registerDevice("db", "bob");
            // Three stored uploads give the stage versions 1 to 3: ann 10, bob 5, then ann's rise
            // from 10 to 20.
            for (auto [uno, score] : {std::pair{ann, 10}, {bob, 5}, {ann, 20}})
                ASSERT_EQ(store->submitScore(uno, one, score), server::Upload::Stored);
        }
        // Only the lane layout is undone, so the version goes back to 6 and the upgrade has a
        // single step to make.
        ASSERT_NO_FATAL_FAILURE(database.exec(std::string(kBackToSchema6) + "UPDATE grumbo_schema SET version = 6"));
        auto store = server::openStore(database.uri());
        EXPECT_EQ(readOne(database, "SELECT version FROM grumbo_schema"), "7");
        // The three earlier versions must show up as lane 0 at version 3, with no other lane yet.
        EXPECT_EQ(store->stageRows(one).versions, (server::LaneVersions{{0, 3}}));
        // Asks for lane 0 after version 0 up to version 3, which are all the old changes. The
        // answer is optional, so it is checked before it is used.
        auto old = store->stageChanges(one, 0, 0, 3);
        ASSERT_TRUE(old.has_value());
        ASSERT_EQ(old->size(), 3u);
        EXPECT_LT((*old)[0].order, (*old)[1].order);
        EXPECT_LT((*old)[1].order, (*old)[2].order);
        // The last old change is ann's second upload, which replaced her 10.
        EXPECT_EQ((*old)[2].before->score, 10);

        std::vector<server::ScoreWrite> writes = store->writeScores({{bob, one, 30}});
        ASSERT_EQ(writes[0].result, server::Upload::Stored);
        // The new lane's number is not fixed, so it is taken from the result and only has to
        // differ from 0. Its versions start from 1 again, whatever lane 0 has reached.
        EXPECT_NE(writes[0].lane, 0);
        EXPECT_EQ(writes[0].version, 1);
        EXPECT_EQ(store->stageRows(one).versions, (server::LaneVersions{{0, 3}, {writes[0].lane, 1}}));
        auto added = store->stageChanges(one, writes[0].lane, 0, 1);
        ASSERT_TRUE(added.has_value());
        ASSERT_EQ(added->size(), 1u);
        // Versions can't be compared across lanes, as this change is version 1 and the one before
        // it version 3. The order value runs through all lanes and puts it later.
        EXPECT_GT((*added)[0].order, (*old)[2].order);
        EXPECT_EQ((*added)[0].before->score, 5);
        EXPECT_EQ((*added)[0].after->score, 30);
        // A single upload still writes to lane 0, which goes from version 3 to 4, while a batch
        // uses the lane of its connection.
        EXPECT_EQ(store->submitScore(ann, one, 40), server::Upload::Stored);
        EXPECT_EQ(store->stageRows(one).versions.at(0), 4);
    }
    std::filesystem::remove_all(dir);
}

// Two connections writing batches take different lanes, so neither raises the other's version row.
TEST(Store, ConnectionsWritingBatchesTakeLanesOfTheirOwn)
{
    auto dir = std::filesystem::temp_directory_path() / ("grumbo-store-own-lanes-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        TestDatabase database(dir);
        REQUIRE_TEST_DATABASE(database);
        if (!database.postgres())
            GTEST_SKIP() << "PostgreSQL lanes only";
        // Two stores on one database stand for two servers, each with its own connection.
        auto first = server::openStore(database.uri());
        auto second = server::openStore(database.uri());
        const server::StageKey one{1, 1, 1};
        int64_t ann = first->registerDevice("da", "ann");
        int64_t bob = first->registerDevice("db", "bob");
        auto a = first->writeScores({{ann, one, 10}});
        auto b = second->writeScores({{bob, one, 20}});
        // The first store writes again after the second one has, to show that it returns to the
        // lane it already had.
        auto again = first->writeScores({{ann, one, 30}});
        EXPECT_NE(a[0].lane, b[0].lane);
        EXPECT_EQ(again[0].lane, a[0].lane);
        // Two batches from the first store bring its lane to 2, and one from the second leaves its
        // lane at 1. A shared lane would show a single entry at 3.
        EXPECT_EQ(first->stageRows(one).versions, (server::LaneVersions{{a[0].lane, 2}, {b[0].lane, 1}}));
    }
    std::filesystem::remove_all(dir);
}

// A batch of uploads in one call: each gets the outcome it would get alone, in order, and a stage's versions and
// its change log follow the order of the uploads to it.
TEST(Store, ABatchOfUploadsIsWrittenInItsOrder)
{
    auto dir = std::filesystem::temp_directory_path() / ("grumbo-store-batch-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        TestDatabase database(dir);
        REQUIRE_TEST_DATABASE(database);
        auto store = server::openStore(database.uri());
        int64_t ann = store->registerDevice("da", "ann");
        int64_t bob = store->registerDevice("db", "bob");
        int64_t cy = store->registerDevice("dc", "cy");
        // Banned before the batch is written, so that cy's upload in it is refused.
        ASSERT_TRUE(store->setBanned(cy, true));
        const server::StageKey one{1, 1, 1}, two{1, 1, 2};
        using server::Upload;
        // The expected result of each upload, in batch order. The third must see the first: ann's
        // 20 replaces the 10 written earlier in the same batch. The last is bob's 4, under the 5
        // he already holds, so it changes nothing but still reports 5 as the score before. A
        // version of 0 marks an upload that was not stored and is not compared.
        struct Case {
            server::ScoreUpload upload;
            Upload result;
            int64_t version;
            std::optional<int64_t> before;
        } cases[] = {
            {{ann, one, 10}, Upload::Stored, 1, std::nullopt}, {{bob, one, 5}, Upload::Stored, 2, std::nullopt},
            {{ann, one, 20}, Upload::Stored, 3, 10},           {{999, one, 1}, Upload::NoPlayer, 0, std::nullopt},
            {{cy, one, 9}, Upload::Banned, 0, std::nullopt},   {{ann, two, 3}, Upload::Stored, 1, std::nullopt},
            {{bob, one, 4}, Upload::AlreadyHeld, 0, 5},
        };
        std::vector<server::ScoreUpload> batch;
        for (const Case& c : cases)
            batch.push_back(c.upload);
        std::vector<server::ScoreWrite> writes = store->writeScores(batch);
        // Stops here on a mismatch, because the loop below indexes both lists by the same
        // position.
        ASSERT_EQ(writes.size(), batch.size());
        for (size_t i = 0; i < batch.size(); ++i) {
            EXPECT_EQ(writes[i].result, cases[i].result) << i;
            if (cases[i].result == Upload::Stored) {
                EXPECT_EQ(writes[i].version, cases[i].version) << i;
            }
            EXPECT_EQ(writes[i].before.has_value(), cases[i].before.has_value()) << i;
            // The check above does not stop the test, so both sides are tested again before either
            // is read.
            if (writes[i].before && cases[i].before) {
                EXPECT_EQ(writes[i].before->score, *cases[i].before) << i;
            }
        }
        EXPECT_EQ(store->scoreOf(one, ann)->score, 20);
        EXPECT_EQ(store->scoreOf(one, bob)->score, 5);
        EXPECT_FALSE(store->scoreOf(one, cy).has_value());
        // A storage may keep no change log, and then only the scores and versions are compared.
        if (store->logsChanges()) {
            // The whole batch is in one lane, so the first result's lane serves for both stages.
            auto changes = store->stageChanges(one, writes[0].lane, 0, 3);
            ASSERT_TRUE(changes.has_value());
            ASSERT_EQ(changes->size(), 3u);
            EXPECT_EQ((*changes)[2].before->score, 10);
            EXPECT_EQ((*changes)[2].after->score, 20);
            EXPECT_EQ((*changes)[1].after->uno, bob);
        }
        // Six uploads went to this stage and three were stored, so the version is 3: refused ones
        // don't raise it. The other stage counts for itself and stands at 1.
        EXPECT_EQ(store->stageRows(one).versions.at(writes[0].lane), 3);
        EXPECT_EQ(store->stageRows(two).versions.at(writes[0].lane), 1);
    }
    std::filesystem::remove_all(dir);
}
