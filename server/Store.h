// The server's SQLite storage: players, best scores, gifts and their acknowledgements, switches.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

// A stage as the game addresses it.
struct StageKey {
    int world = 0;
    int area = 0;
    int stage = 0;
};

// One ranking row: rank is shared by equal scores (1, 2, 2, 4).
struct RankRow {
    int64_t rank = 0;
    int64_t uno = 0;
    std::string name;
    int64_t score = 0;
};

// One gift waiting for a player.
struct Gift {
    int64_t ono = 0;
    std::string title;
    std::string message;
    int64_t points = 0;
};

// What became of an uploaded score.
enum class Upload { NoPlayer, Stored, AlreadyHeld, Banned };

// A stored best score as the ranking orders it: higher score first, then who reached it first, then uno.
struct ScoreRow {
    int64_t uno = 0;
    int64_t score = 0;
    int64_t reached = 0;  // microseconds since the epoch
};

// An upload's outcome with what it changed: the row it replaced and the stage's version after it.
struct ScoreWrite {
    Upload result = Upload::NoPlayer;
    std::optional<ScoreRow> before;
    ScoreRow after;
    int64_t version = 0;
};

// Every stored score of one stage, with the stage's version they were read at.
struct StageRows {
    int64_t version = 0;
    std::vector<ScoreRow> rows;
};

// One of a player's best scores, for the operator.
struct PlayerScore {
    StageKey stage;
    int64_t score = 0;
    int64_t reached = 0;
};

// The version of each stage's scores: every change of a stage's scores, by any process, raises it.
struct StageVersion {
    StageKey stage;
    int64_t version = 0;
};

// Counts for the operator.
struct Stats {
    int64_t players = 0;
    int64_t scores = 0;
    int64_t gifts = 0;
    int64_t acknowledgements = 0;
    bool maintenance = false;
};

// One connection to the database file. Not shared between threads: each worker opens its own.
class Store {
public:
    // Opens (and if needed creates) the database; throws std::runtime_error when it cannot.
    explicit Store(const std::string& path);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Registers a device, or renames the player already registered from it; answers the user number.
    // Only a digest of the device identifier is stored. `renamed` tells whether a known player's name changed.
    // Every change of a name raises the names' version in the same transaction; `namesVersion` gets it.
    int64_t registerDevice(const std::string& deviceId, const std::string& name, bool* renamed = nullptr,
                           int64_t* namesVersion = nullptr);

    // Renames a player; false when there is no such player.
    bool rename(int64_t uno, const std::string& name, int64_t* namesVersion = nullptr);

    // The names' version: raised by every registration and rename, by any process.
    int64_t namesVersion();

    // True when the user number belongs to a player.
    bool playerExists(int64_t uno);

    // Keeps the score when it beats the player's best on that stage.
    Upload submitScore(int64_t uno, const StageKey& stage, int64_t score);

    // The same, answering what changed; a stored score raises the stage's version in the same transaction.
    ScoreWrite writeScore(int64_t uno, const StageKey& stage, int64_t score);

    // Every score of the stage and the version they belong to, read in one transaction.
    StageRows stageRows(const StageKey& stage);

    // The version of every stage that has had a score.
    std::vector<StageVersion> stageVersions();

    // The player's stored row on the stage.
    std::optional<ScoreRow> scoreOf(const StageKey& stage, int64_t uno);

    // The player's nickname, or nullopt when there is no such player.
    std::optional<std::string> nameOf(int64_t uno);

    // The player's best scores, stage by stage.
    std::vector<PlayerScore> playerScores(int64_t uno);

    // Removes every score of the player (raising each stage's version); answers how many.
    int64_t removeScores(int64_t uno);

    // Bans or lets back a player: a banned player's uploads and renames are refused. False when no such player.
    bool setBanned(int64_t uno, bool banned);
    bool isBanned(int64_t uno);

    // Up to `limit` rows of the stage's ranking starting at position `offset` (0 = the top).
    std::vector<RankRow> ranking(const StageKey& stage, int64_t offset, int64_t limit);

    // The rows around the player (the player among them), or none when the player has no score there.
    std::vector<RankRow> rankingAround(const StageKey& stage, int64_t uno, int64_t count);

    // The player's own row, or nullopt when the player has no score there.
    std::optional<RankRow> ownRank(const StageKey& stage, int64_t uno);

    // Gifts addressed to this player, not yet acknowledged, oldest first.
    std::vector<Gift> ownGifts(int64_t uno);

    // Gifts to every player that this player has not acknowledged, oldest first.
    std::vector<Gift> giftsToAll(int64_t uno);

    // Marks a gift as received; false when the gift is not this player's to take.
    bool acknowledgeOwnGift(int64_t uno, int64_t ono);
    bool acknowledgeGiftToAll(int64_t uno, int64_t ono);

    // Adds a gift for one player (to > 0) or for all players registered so far (to == 0); answers its number.
    int64_t addGift(int64_t to, const std::string& title, const std::string& message, int64_t points);

    // The maintenance switch, read fresh on each call so an operator's change shows at once.
    bool maintenance();
    void setMaintenance(bool on);

    // Counts for the operator.
    Stats stats();

private:
    class Statement;
    class Transaction;
    sqlite3_stmt* prepare(const char* sql);
    void exec(const char* sql);
    void createSchema();
    void upgradeSchema();
    int64_t bumpVersion(const StageKey& stage);
    int64_t bumpNamesVersion();
    int64_t position(const StageKey& stage, int64_t uno);
    int64_t rankOfScore(const StageKey& stage, int64_t score);
    std::vector<Gift> gifts(sqlite3_stmt* statement, int64_t uno);
    bool acknowledge(sqlite3_stmt* check, int64_t uno, int64_t ono);

    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> statements_;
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
    sqlite3_stmt* playerScores_ = nullptr;
    sqlite3_stmt* removeScore_ = nullptr;
    sqlite3_stmt* setBanned_ = nullptr;
    sqlite3_stmt* bumpNames_ = nullptr;
    sqlite3_stmt* namesVersion_ = nullptr;
};

}  // namespace server
