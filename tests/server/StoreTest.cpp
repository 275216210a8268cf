// What the storage keeps on disk: device identifiers only as SHA-256 digests.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "server/Sha256.h"
#include "server/Store.h"

TEST(Sha256, KnownDigests) {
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
    for (const Case& c : cases) EXPECT_EQ(server::sha256Hex(c.input), c.digest) << c.input.substr(0, 10);
}

TEST(Store, DeviceIdentifierIsStoredOnlyAsDigest) {
    auto dir = std::filesystem::temp_directory_path() / ("grumbo-store-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "s.db").string();
    {
        server::Store store(path);
        EXPECT_EQ(store.registerDevice("raw-device-id", "n"), 1);
        EXPECT_EQ(store.registerDevice("raw-device-id", "m"), 1);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT device FROM players", -1, &statement, nullptr);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), server::sha256Hex("raw-device-id"));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    std::filesystem::remove_all(dir);
}
