// The server's PostgreSQL storage: one connection per worker thread, every statement prepared, several server
// processes on one database.
#pragma once

#include <string>
#include <vector>

#include "server/Store.h"

struct pg_conn;
struct pg_result;

namespace server {

class PgStore final : public Store {
public:
    // Connects with the URI and creates or upgrades the schema (once, under a lock, however many processes start
    // together); throws std::runtime_error when it cannot.
    explicit PgStore(const std::string& uri);
    ~PgStore() override;
    PgStore(const PgStore&) = delete;
    PgStore& operator=(const PgStore&) = delete;

    int64_t registerDevice(const std::string& deviceId, const std::string& name, bool* renamed = nullptr,
                           int64_t* namesVersion = nullptr) override;
    bool rename(int64_t uno, const std::string& name, int64_t* namesVersion = nullptr) override;
    int64_t namesVersion() override;
    bool playerExists(int64_t uno) override;
    ScoreWrite writeScore(int64_t uno, const StageKey& stage, int64_t score) override;
    std::vector<ScoreWrite> writeScores(const std::vector<ScoreUpload>& uploads) override;
    bool groupsUploads() const override { return true; }
    StageRows stageRows(const StageKey& stage) override;
    std::vector<StageVersion> stageVersions() override;
    bool logsChanges() const override { return true; }
    std::optional<std::vector<int64_t>> renamedSince(int64_t after, int64_t upTo) override;
    std::optional<std::vector<ScoreChange>> stageChanges(const StageKey& stage, int lane, int64_t after,
                                                         int64_t upTo) override;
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

    // How many of the latest changes of each lane of a stage the database keeps for other processes to follow.
    static constexpr int64_t kKeptChanges = 100'000;

    // Lanes of a stage's version that batches of uploads take, one for each connection that writes them.
    static constexpr int kLanes = 64;

protected:
    std::vector<RankRow> orderedRows(const StageKey& stage, int64_t offset, int64_t limit) override;
    int64_t position(const StageKey& stage, int64_t uno) override;
    int64_t rankOfScore(const StageKey& stage, int64_t score) override;

private:
    class Result;
    class Transaction;
    Result run(int statement, const std::vector<std::string>& parameters);
    void exec(const char* sql);
    void connect();
    void reopenIfLost();
    void configureSession();
    void prepareSchema();
    void prepareStatements();
    std::vector<Gift> gifts(int statement, int64_t uno);
    bool acknowledge(int check, int64_t uno, int64_t ono);
    int uploadLane();

    std::string uri_;
    pg_conn* conn_ = nullptr;
    int lane_ = 0;
};

} // namespace server
