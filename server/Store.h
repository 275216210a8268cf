// The server's storage contract: players, best scores, gifts and their acknowledgements, switches; SQLite or
// PostgreSQL.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
    int64_t reached = 0; // microseconds since the epoch
};

// An upload's outcome with what it changed: the row it replaced and the version of the stage's lane after it.
struct ScoreWrite {
    Upload result = Upload::NoPlayer;
    std::optional<ScoreRow> before;
    ScoreRow after;
    int64_t version = 0;
    int lane = 0;
};

// One score upload as the game sends it.
struct ScoreUpload {
    int64_t uno = 0;
    StageKey stage;
    int64_t score = 0;
};

// A stage's version in each of its lanes. Writers that take different lanes raise different rows, so their
// transactions never wait on one another's; a change is known by its lane and its version there.
using LaneVersions = std::map<int, int64_t>;

// Every stored score of one stage, with the stage's versions they were read at.
struct StageRows {
    LaneVersions versions;
    std::vector<ScoreRow> rows;
};

// One of a player's best scores, for the operator.
struct PlayerScore {
    StageKey stage;
    int64_t score = 0;
    int64_t reached = 0;
};

// The version of one lane of a stage's scores: every change of a stage's scores, by any process, raises one lane.
struct StageVersion {
    StageKey stage;
    int64_t version = 0;
    int lane = 0;
};

// One change of a stage's scores, as every process applies it to its order: the row it replaced (none for a first
// score) and the row after it (none for a removal). `order` puts the changes of several lanes in the order they
// were made; for one player it is the order of commits.
struct ScoreChange {
    int64_t version = 0;
    std::optional<ScoreRow> before;
    std::optional<ScoreRow> after;
    int64_t order = 0;
};

// Counts for the operator.
struct Stats {
    int64_t players = 0;
    int64_t scores = 0;
    int64_t gifts = 0;
    int64_t acknowledgements = 0;
    bool maintenance = false;
};

// One connection to the database. Not shared between threads: each worker opens its own.
class Store {
public:
    virtual ~Store() = default;

    // Registers a device, or renames the player already registered from it; answers the user number.
    // Only a digest of the device identifier is stored. `renamed` tells whether a known player's name changed.
    // Every change of a name raises the names' version in the same transaction; `namesVersion` gets it.
    virtual int64_t registerDevice(const std::string& deviceId, const std::string& name, bool* renamed = nullptr,
                                   int64_t* namesVersion = nullptr) = 0;

    // Renames a player; false when there is no such player.
    virtual bool rename(int64_t uno, const std::string& name, int64_t* namesVersion = nullptr) = 0;

    // The names' version: raised by every registration and rename, by any process.
    virtual int64_t namesVersion() = 0;

    // The players whose names changed after names' version `after` up to `upTo`; nullopt when the store does not
    // keep them all (every cached name is then dropped).
    virtual std::optional<std::vector<int64_t>> renamedSince(int64_t after, int64_t upTo) = 0;

    // True when the user number belongs to a player.
    virtual bool playerExists(int64_t uno) = 0;

    // Keeps the score when it beats the player's best on that stage.
    Upload submitScore(int64_t uno, const StageKey& stage, int64_t score)
    {
        return writeScore(uno, stage, score).result;
    }

    // The same, answering what changed; a stored score raises the stage's version in the same transaction.
    virtual ScoreWrite writeScore(int64_t uno, const StageKey& stage, int64_t score) = 0;

    // Several uploads in one transaction, their outcomes in the same order; a stage's versions are given in the
    // order of the uploads to it.
    virtual std::vector<ScoreWrite> writeScores(const std::vector<ScoreUpload>& uploads);

    // Whether writeScores() commits a batch at the cost of one upload, so that uploads are worth gathering.
    virtual bool groupsUploads() const { return false; }

    // Every score of the stage and the version they belong to, read in one transaction.
    virtual StageRows stageRows(const StageKey& stage) = 0;

    // The version of every lane of every stage that has had a score, a stage's lanes together.
    virtual std::vector<StageVersion> stageVersions() = 0;

    // Whether the store keeps a log of each stage's latest changes for stageChanges().
    virtual bool logsChanges() const = 0;

    // The changes of the stage's lane after version `after` up to `upTo`, oldest first; nullopt when the store does
    // not keep them all (the stage is then loaded again).
    virtual std::optional<std::vector<ScoreChange>> stageChanges(const StageKey& stage, int lane, int64_t after,
                                                                 int64_t upTo) = 0;

    // The player's stored row on the stage.
    virtual std::optional<ScoreRow> scoreOf(const StageKey& stage, int64_t uno) = 0;

    // The player's nickname, or nullopt when there is no such player.
    virtual std::optional<std::string> nameOf(int64_t uno) = 0;

    // The nicknames of those of the players that exist, read in one query, in no set order.
    virtual std::vector<std::pair<int64_t, std::string>> namesOf(const std::vector<int64_t>& unos) = 0;

    // The player's best scores, stage by stage.
    virtual std::vector<PlayerScore> playerScores(int64_t uno) = 0;

    // Removes every score of the player (raising each stage's version); answers how many.
    virtual int64_t removeScores(int64_t uno) = 0;

    // Bans or lets back a player: a banned player's uploads and renames are refused. False when no such player.
    virtual bool setBanned(int64_t uno, bool banned) = 0;
    virtual bool isBanned(int64_t uno) = 0;

    // Up to `limit` rows of the stage's ranking starting at position `offset` (0 = the top), counted in SQL: the
    // reference the in-memory order is checked against.
    std::vector<RankRow> ranking(const StageKey& stage, int64_t offset, int64_t limit);

    // The rows around the player (the player among them), or none when the player has no score there.
    std::vector<RankRow> rankingAround(const StageKey& stage, int64_t uno, int64_t count);

    // The player's own row, or nullopt when the player has no score there.
    std::optional<RankRow> ownRank(const StageKey& stage, int64_t uno);

    // Gifts addressed to this player, not yet acknowledged, oldest first.
    virtual std::vector<Gift> ownGifts(int64_t uno) = 0;

    // Gifts to every player that this player has not acknowledged, oldest first.
    virtual std::vector<Gift> giftsToAll(int64_t uno) = 0;

    // Marks a gift as received; false when the gift is not this player's to take.
    virtual bool acknowledgeOwnGift(int64_t uno, int64_t ono) = 0;
    virtual bool acknowledgeGiftToAll(int64_t uno, int64_t ono) = 0;

    // Adds a gift for one player (to > 0) or for all players registered so far (to == 0); answers its number.
    virtual int64_t addGift(int64_t to, const std::string& title, const std::string& message, int64_t points) = 0;

    // The maintenance switch, read fresh on each call so an operator's change shows at once.
    virtual bool maintenance() = 0;
    virtual void setMaintenance(bool on) = 0;

    // Counts for the operator.
    virtual Stats stats() = 0;

protected:
    // Rows of the ranking order from `offset` (rank left 0).
    virtual std::vector<RankRow> orderedRows(const StageKey& stage, int64_t offset, int64_t limit) = 0;
    // Zero-based place of the player's score in ranking order, or -1 when there is none.
    virtual int64_t position(const StageKey& stage, int64_t uno) = 0;
    // One more than the scores above `score`.
    virtual int64_t rankOfScore(const StageKey& stage, int64_t score) = 0;
};

// True when `where` names a PostgreSQL database (a postgresql:// or postgres:// connection URI).
bool isPostgresUri(const std::string& where);

// Opens a connection to the database `where` names, a PostgreSQL URI or an SQLite file, creating or upgrading its
// schema when needed; throws std::runtime_error when it cannot.
std::unique_ptr<Store> openStore(const std::string& where);

// Who reached a score first decides between equal scores; microseconds keep that order.
int64_t nowMicros();

// Lost database connections opened again so far, by every connection of this process.
int64_t databaseReconnects();

// Counts one such reopening.
void noteDatabaseReconnect();

} // namespace server
