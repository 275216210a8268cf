// The server's SQLite storage: one database file, WAL, a connection per worker thread.
#pragma once

#include "server/Store.h"

// Declared here instead of including sqlite3.h, so that files using the store do not need SQLite's
// header.
struct sqlite3;
struct sqlite3_stmt;

namespace server {

// One connection with its prepared statements. The methods share those statements, so the object
// belongs to one thread at a time, and a method must be done with a statement before calling
// another that uses it.
class SqliteStore final : public Store {
public:
    // Opens (and if needed creates) the database file; throws std::runtime_error when it cannot.
    explicit SqliteStore(const std::string& path);
    ~SqliteStore() override;
    // A copy would finalize the same statements and close the same connection a second time.
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // When the device is known under the same name, *renamed is false and *namesVersion is not
    // written. A new player counts as renamed.
    int64_t registerDevice(const std::string& deviceId, const std::string& name, bool* renamed = nullptr,
                           int64_t* namesVersion = nullptr) override;
    bool rename(int64_t uno, const std::string& name, int64_t* namesVersion = nullptr) override;
    int64_t namesVersion() override;
    bool playerExists(int64_t uno) override;
    ScoreWrite writeScore(int64_t uno, const StageKey& stage, int64_t score) override;
    StageRows stageRows(const StageKey& stage) override;
    std::vector<StageVersion> stageVersions() override;
    // The file keeps no change log: another process's change is followed by loading the stage again.
    bool logsChanges() const override { return false; }
    // nullopt says that the changes are not known; an empty list would claim that no name had
    // changed.
    std::optional<std::vector<int64_t>> renamedSince(int64_t, int64_t) override { return std::nullopt; }
    std::optional<std::vector<ScoreChange>> stageChanges(const StageKey&, int, int64_t, int64_t) override
    {
        return std::nullopt;
    }
    std::optional<ScoreRow> scoreOf(const StageKey& stage, int64_t uno) override;
    std::optional<std::string> nameOf(int64_t uno) override;
    std::vector<std::pair<int64_t, std::string>> namesOf(const std::vector<int64_t>& unos) override;
    std::vector<PlayerScore> playerScores(int64_t uno) override;
    int64_t removeScores(int64_t uno) override;
    bool setBanned(int64_t uno, bool banned) override;
    bool isBanned(int64_t uno) override;
    std::vector<Gift> ownGifts(int64_t uno) override;
    std::vector<Gift> giftsToAll(int64_t uno) override;
    bool acknowledgeOwnGift(int64_t uno, int64_t ono) override;
    bool acknowledgeGiftToAll(int64_t uno, int64_t ono) override;
    int64_t addGift(int64_t to, const std::string& title, const std::string& message, int64_t points) override;
    bool maintenance() override;
    void setMaintenance(bool on) override;
    Stats stats() override;

protected:
    std::vector<RankRow> orderedRows(const StageKey& stage, int64_t offset, int64_t limit) override;
    int64_t position(const StageKey& stage, int64_t uno) override;
    int64_t rankOfScore(const StageKey& stage, int64_t score) override;

private:
    // Nested so that they can reach private members: Transaction uses db_ and exec().
    class Statement;
    class Transaction;
    sqlite3_stmt* prepare(const char* sql);
    void exec(const char* sql);
    void createSchema();
    void upgradeSchema();
    // This and bumpNamesVersion() are called with a write transaction open, so a version does not
    // move without its change.
    int64_t bumpVersion(const StageKey& stage);
    int64_t bumpNamesVersion();
    std::vector<Gift> gifts(sqlite3_stmt* statement, int64_t uno);
    bool acknowledge(sqlite3_stmt* check, int64_t uno, int64_t ono);

    // Closed last, after the statements made on it.
    sqlite3* db_ = nullptr;
    // Owns each statement made by prepare(). The pointers below refer to the same ones, so nothing
    // else may finalize them.
    std::vector<sqlite3_stmt*> statements_;
    // This pointer and those after it are set once, in the constructor. A new one needs its
    // prepare() call there, after the schema is in place.
    sqlite3_stmt* registerDevice_ = nullptr;
    sqlite3_stmt* rename_ = nullptr;
    sqlite3_stmt* playerExists_ = nullptr;
    sqlite3_stmt* submitScore_ = nullptr;
    sqlite3_stmt* ranking_ = nullptr;
    sqlite3_stmt* position_ = nullptr;
    sqlite3_stmt* rankOfScore_ = nullptr;
    sqlite3_stmt* ownScore_ = nullptr;
    sqlite3_stmt* ownGifts_ = nullptr;
    sqlite3_stmt* giftsToAll_ = nullptr;
    sqlite3_stmt* checkOwnGift_ = nullptr;
    sqlite3_stmt* checkGiftToAll_ = nullptr;
    sqlite3_stmt* acknowledge_ = nullptr;
    sqlite3_stmt* addGift_ = nullptr;
    sqlite3_stmt* maintenance_ = nullptr;
    sqlite3_stmt* setMaintenance_ = nullptr;
    sqlite3_stmt* findDevice_ = nullptr;
    sqlite3_stmt* playerBanned_ = nullptr;
    sqlite3_stmt* bumpVersion_ = nullptr;
    sqlite3_stmt* stageVersion_ = nullptr;
    sqlite3_stmt* stageRows_ = nullptr;
    sqlite3_stmt* stageVersions_ = nullptr;
    sqlite3_stmt* nameOf_ = nullptr;
    sqlite3_stmt* namesOf_ = nullptr;
    sqlite3_stmt* playerScores_ = nullptr;
    sqlite3_stmt* removeScore_ = nullptr;
    sqlite3_stmt* setBanned_ = nullptr;
    sqlite3_stmt* bumpNames_ = nullptr;
    sqlite3_stmt* namesVersion_ = nullptr;
};

} // namespace server
