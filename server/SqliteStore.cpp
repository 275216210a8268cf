// SQLite storage for the game server: every statement is prepared once per connection and bound, never pasted.
#include "server/SqliteStore.h"

#include <chrono>
#include <thread>

#include "server/Sha256.h"

#include <sqlite3.h>

#include <stdexcept>

namespace server {

// Binds parameters to a prepared statement and resets it when the scope ends, so the next call starts clean.
class SqliteStore::Statement {
public:
    // Borrows a statement owned by statements_. Two of these must not be alive on one
    // sqlite3_stmt: the end of the inner one would reset the outer one's rows.
    explicit Statement(sqlite3_stmt* statement) : statement_(statement) { }
    ~Statement()
    {
        // Resetting ends the statement's read or write but keeps the bound values, so they are
        // cleared apart; a parameter left unbound next time is then NULL, not the last call's
        // value.
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    Statement& bind(int index, int64_t value)
    {
        sqlite3_bind_int64(statement_, index, value);
        return *this;
    }
    Statement& bind(int index, const std::string& value)
    {
        // SQLITE_TRANSIENT makes SQLite copy the bytes before the call returns, so a temporary
        // string may be bound.
        sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // Steps once; true while a row is there.
    bool step()
    {
        int rc = sqlite3_step(statement_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(statement_)));
    }
    int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
    std::string text(int column) const
    {
        // The text is fetched first, so that the length counts that same UTF-8 form. A NULL column
        // becomes an empty string.
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return bytes ? std::string(bytes, sqlite3_column_bytes(statement_, column)) : std::string();
    }

private:
    sqlite3_stmt* statement_;
};

// BEGIN on construction, ROLLBACK unless commit() was called; IMMEDIATE takes the write lock at once.
class SqliteStore::Transaction {
public:
    // If BEGIN fails, exec() throws here and the destructor does not run. SQLite does not nest
    // BEGIN, so a method that opens a Transaction must not be called inside another one.
    Transaction(SqliteStore& store, bool immediate) : store_(store)
    {
        store_.exec(immediate ? "BEGIN IMMEDIATE" : "BEGIN");
    }
    ~Transaction()
    {
        // Calls SQLite directly because exec() throws and a destructor must not. Early returns and
        // exceptions inside a transaction end here.
        if (!done_)
            sqlite3_exec(store_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void commit()
    {
        // done_ is set only after COMMIT has succeeded, so a COMMIT that throws is still followed
        // by the ROLLBACK.
        store_.exec("COMMIT");
        done_ = true;
    }

private:
    SqliteStore& store_;
    bool done_ = false;
};

namespace {

// The schema's version (PRAGMA user_version): 0 is the first one, without bans, the score index by player and
// the stage versions; 2 gives gifts to all by user numbers, 3 by the order of registration.
constexpr int kSchemaVersion = 3;

// The tables as version 0 had them; IF NOT EXISTS leaves those of an existing file alone. New
// columns belong in a step of upgradeSchema(), not here: a new file runs those steps too, and ADD
// COLUMN fails on a column that exists. In gifts, to_uno 0 means all players.
constexpr const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS players(
  uno INTEGER PRIMARY KEY AUTOINCREMENT,
  device TEXT NOT NULL UNIQUE,  -- SHA-256 of the device identifier
  name TEXT NOT NULL,
  created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS scores(
  world INTEGER NOT NULL, area INTEGER NOT NULL, stage INTEGER NOT NULL,
  uno INTEGER NOT NULL,
  score INTEGER NOT NULL,
  reached INTEGER NOT NULL,
  PRIMARY KEY(world, area, stage, uno)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS scores_order ON scores(world, area, stage, score DESC, reached, uno);
CREATE TABLE IF NOT EXISTS gifts(
  ono INTEGER PRIMARY KEY AUTOINCREMENT,
  to_uno INTEGER NOT NULL,
  last_uno INTEGER NOT NULL,
  title TEXT NOT NULL,
  message TEXT NOT NULL,
  points INTEGER NOT NULL,
  created INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS gifts_to ON gifts(to_uno, ono);
CREATE TABLE IF NOT EXISTS acks(
  ono INTEGER NOT NULL, uno INTEGER NOT NULL,
  PRIMARY KEY(uno, ono)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS switches(
  name TEXT PRIMARY KEY,
  value INTEGER NOT NULL);
)SQL";

int64_t nowSeconds() { return nowMicros() / 1'000'000; }

} // namespace

SqliteStore::SqliteStore(const std::string& path)
{
    // NOMUTEX leaves out SQLite's own lock on the connection, so only one thread at a time may use
    // this object.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and has to be
        // closed afterwards.
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("cannot open " + path + ": " + message);
    }
    // SQLite may open a write-protected file read-only in spite of READWRITE, and the failure
    // would then show only at a later write.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("cannot open " + path + ": the file is not writable");
    }
    // A locked database is retried for up to 5 seconds before a call gives up, which is how BEGIN
    // IMMEDIATE waits for another writer.
    sqlite3_busy_timeout(db_, 5000);
    // Switching a new file to WAL needs it to itself for a moment: servers starting together take turns.
    for (int attempt = 0;; ++attempt) {
        if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) == SQLITE_OK)
            break;
        // After 100 sleeps of 20 ms, about 2 seconds, the statement goes through exec(), so that a
        // lasting failure is thrown with its message.
        if (attempt == 100)
            exec("PRAGMA journal_mode=WAL");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // In WAL mode this syncs at checkpoints instead of at each commit: a power cut can lose the
    // last commits but does not corrupt the file.
    exec("PRAGMA synchronous=NORMAL");
    // Both must come before the statements below, because preparing one fails when a table or
    // column it names, such as banned or joined, does not exist yet.
    createSchema();
    upgradeSchema();

    // A known device keeps its uno, created and joined; only the name is replaced. The first
    // player of an empty table gets joined 1.
    registerDevice_ = prepare("INSERT INTO players(device, name, created, joined) "
                              "VALUES(?1, ?2, ?3, (SELECT IFNULL(MAX(joined), 0) + 1 FROM players)) "
                              "ON CONFLICT(device) DO UPDATE SET name = excluded.name RETURNING uno");
    findDevice_ = prepare("SELECT uno, name FROM players WHERE device = ?1");
    playerBanned_ = prepare("SELECT banned FROM players WHERE uno = ?1");
    bumpVersion_ = prepare("INSERT INTO stage_versions(world, area, stage, version) VALUES(?1, ?2, ?3, 1) "
                           "ON CONFLICT(world, area, stage) DO UPDATE SET version = version + 1 RETURNING version");
    stageVersion_ = prepare("SELECT version FROM stage_versions WHERE world = ?1 AND area = ?2 AND stage = ?3");
    stageRows_ = prepare("SELECT uno, score, reached FROM scores WHERE world = ?1 AND area = ?2 AND stage = ?3");
    stageVersions_ = prepare("SELECT world, area, stage, version FROM stage_versions");
    nameOf_ = prepare("SELECT name FROM players WHERE uno = ?1");
    namesOf_ = prepare("SELECT uno, name FROM players WHERE uno IN (SELECT value FROM json_each(?1))");
    playerScores_ =
        prepare("SELECT world, area, stage, score, reached FROM scores WHERE uno = ?1 ORDER BY world, area, stage");
    removeScore_ = prepare("DELETE FROM scores WHERE world = ?1 AND area = ?2 AND stage = ?3 AND uno = ?4");
    setBanned_ = prepare("UPDATE players SET banned = ?2 WHERE uno = ?1");
    bumpNames_ = prepare("INSERT INTO switches(name, value) VALUES('names', 1) "
                         "ON CONFLICT(name) DO UPDATE SET value = value + 1 RETURNING value");
    namesVersion_ = prepare("SELECT value FROM switches WHERE name = 'names'");
    rename_ = prepare("UPDATE players SET name = ?2 WHERE uno = ?1");
    playerExists_ = prepare("SELECT 1 FROM players WHERE uno = ?1");
    // The WHERE on the update makes an equal or lower score change nothing. An equal score
    // therefore keeps its earlier reached, and with it its place among ties.
    submitScore_ =
        prepare("INSERT INTO scores(world, area, stage, uno, score, reached) VALUES(?1, ?2, ?3, ?4, ?5, ?6) "
                "ON CONFLICT(world, area, stage, uno) DO UPDATE SET score = excluded.score, reached = excluded.reached "
                "WHERE excluded.score > scores.score");
    // The offset is ?4 and the limit ?5. The sort follows the index scores_order, and position_
    // must compare by the same three keys.
    ranking_ = prepare("SELECT s.uno, p.name, s.score FROM scores s JOIN players p ON p.uno = s.uno "
                       "WHERE s.world = ?1 AND s.area = ?2 AND s.stage = ?3 "
                       "ORDER BY s.score DESC, s.reached, s.uno LIMIT ?5 OFFSET ?4");
    ownScore_ = prepare("SELECT s.score, s.reached, p.name FROM scores s JOIN players p ON p.uno = s.uno "
                        "WHERE s.world = ?1 AND s.area = ?2 AND s.stage = ?3 AND s.uno = ?4");
    // Counts the rows that sort before the given one. With uno 1 (score 50, reached 10), uno 2
    // (50, 20) and uno 3 (40, 5), the positions are 0, 1 and 2.
    position_ = prepare("SELECT COUNT(*) FROM scores WHERE world = ?1 AND area = ?2 AND stage = ?3 AND "
                        "(score > ?4 OR (score = ?4 AND (reached < ?5 OR (reached = ?5 AND uno < ?6))))");
    rankOfScore_ =
        prepare("SELECT COUNT(*) + 1 FROM scores WHERE world = ?1 AND area = ?2 AND stage = ?3 AND score > ?4");
    ownGifts_ = prepare("SELECT ono, title, message, points FROM gifts g WHERE to_uno = ?1 "
                        "AND NOT EXISTS (SELECT 1 FROM acks a WHERE a.uno = ?1 AND a.ono = g.ono) ORDER BY ono");
    // last_joined is the highest joined when the gift was added. A gift stored with 10 reaches
    // players with joined 1 to 10 and not the next to register, who gets 11. For an unknown player
    // the subquery is NULL, so no gift matches.
    giftsToAll_ = prepare("SELECT ono, title, message, points FROM gifts g WHERE to_uno = 0 "
                          "AND last_joined >= (SELECT joined FROM players WHERE uno = ?1) "
                          "AND NOT EXISTS (SELECT 1 FROM acks a WHERE a.uno = ?1 AND a.ono = g.ono) ORDER BY ono");
    // Both checks take the player as ?1 and the gift as ?2, so acknowledge() can bind either.
    // Their conditions repeat those of the two lists above and must change with them.
    checkOwnGift_ = prepare("SELECT 1 FROM gifts WHERE ono = ?2 AND to_uno = ?1");
    checkGiftToAll_ = prepare("SELECT 1 FROM gifts WHERE ono = ?2 AND to_uno = 0 "
                              "AND last_joined >= (SELECT joined FROM players WHERE uno = ?1)");
    acknowledge_ = prepare("INSERT OR IGNORE INTO acks(uno, ono) VALUES(?1, ?2)");
    addGift_ = prepare("INSERT INTO gifts(to_uno, last_uno, last_joined, title, message, points, created) "
                       "VALUES(?1, (SELECT IFNULL(MAX(uno), 0) FROM players), "
                       "(SELECT IFNULL(MAX(joined), 0) FROM players), ?2, ?3, ?4, ?5) RETURNING ono");
    maintenance_ = prepare("SELECT value FROM switches WHERE name = 'maintenance'");
    setMaintenance_ = prepare("INSERT INTO switches(name, value) VALUES('maintenance', ?1) "
                              "ON CONFLICT(name) DO UPDATE SET value = excluded.value");
}

SqliteStore::~SqliteStore()
{
    // Statements go first: sqlite3_close refuses a connection that still has unfinalized ones.
    for (sqlite3_stmt* statement : statements_)
        sqlite3_finalize(statement);
    sqlite3_close(db_);
}

sqlite3_stmt* SqliteStore::prepare(const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        throw std::runtime_error(std::string("cannot prepare statement: ") + sqlite3_errmsg(db_));
    }
    // From here on the destructor finalizes it; the member the caller assigns is only a second
    // pointer to it.
    statements_.push_back(statement);
    return statement;
}

void SqliteStore::exec(const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("database error: " + message);
    }
}

// Under the write lock from the start: in a plain statement, reading the schema and then writing it can be refused
// at once (no waiting) when another server writes it meanwhile.
void SqliteStore::createSchema()
{
    Transaction create(*this, true);
    exec(kSchema);
    create.commit();
}

// Each step runs once, under the write lock, so servers starting together on one file upgrade it once.
void SqliteStore::upgradeSchema()
{
    auto version = [this] {
        sqlite3_stmt* raw = nullptr;
        sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &raw, nullptr);
        int64_t value = raw && sqlite3_step(raw) == SQLITE_ROW ? sqlite3_column_int64(raw, 0) : 0;
        sqlite3_finalize(raw);
        return value;
    };
    if (version() >= kSchemaVersion)
        return;
    Transaction upgrade(*this, true);
    // The version is read again under the lock, since another server may have upgraded the file
    // while this one waited; both steps are then skipped.
    if (version() < 2) {
        exec("ALTER TABLE players ADD COLUMN banned INTEGER NOT NULL DEFAULT 0");
        exec("CREATE INDEX IF NOT EXISTS scores_uno ON scores(uno)");
        exec("CREATE TABLE IF NOT EXISTS stage_versions("
             "world INTEGER NOT NULL, area INTEGER NOT NULL, stage INTEGER NOT NULL, version INTEGER NOT NULL, "
             "PRIMARY KEY(world, area, stage)) WITHOUT ROWID");
    }
    // User numbers say nothing of when a player came once a restored or merged file holds some above those given
    // since; gifts to all go by the order of registration. Players and gifts so far keep their order.
    if (version() < 3) {
        exec("ALTER TABLE players ADD COLUMN joined INTEGER NOT NULL DEFAULT 0");
        // With joined equal to uno and last_joined equal to last_uno, an old gift with last_uno 7
        // still reaches the players numbered 1 to 7.
        exec("UPDATE players SET joined = uno");
        exec("CREATE INDEX IF NOT EXISTS players_joined ON players(joined)");
        exec("ALTER TABLE gifts ADD COLUMN last_joined INTEGER NOT NULL DEFAULT 0");
        exec("UPDATE gifts SET last_joined = last_uno");
    }
    exec(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
    upgrade.commit();
}

// Callers hold a write transaction, so the new version and the change of scores it stands for are
// committed or rolled back together.
int64_t SqliteStore::bumpVersion(const StageKey& stage)
{
    Statement s(bumpVersion_);
    s.bind(1, stage.world).bind(2, stage.area).bind(3, stage.stage);
    if (!s.step())
        throw std::runtime_error("stage version was not raised");
    int64_t version = s.integer(0);
    // Runs the RETURNING statement to its end, so an error there is thrown by step(); the
    // destructor ignores what the reset reports.
    while (s.step()) { }
    return version;
}

int64_t SqliteStore::registerDevice(const std::string& deviceId, const std::string& name, bool* renamed,
                                    int64_t* namesVersion)
{
    std::string digest = sha256Hex(deviceId);
    if (renamed)
        *renamed = false;
    {
        Statement known(findDevice_);
        known.bind(1, digest);
        // The name is unchanged: the write lock is not taken, the names' version stays, and
        // *namesVersion is left as the caller set it.
        if (known.step() && known.text(1) == name)
            return known.integer(0);
    }
    Transaction transaction(*this, true);
    int64_t uno = 0;
    {
        // A scope of its own resets the statement before COMMIT, which SQLite refuses while a
        // write statement is still running.
        Statement s(registerDevice_);
        s.bind(1, digest).bind(2, name).bind(3, nowSeconds());
        if (!s.step())
            throw std::runtime_error("registration returned no user number");
        uno = s.integer(0);
        while (s.step()) { }
    }
    int64_t version = bumpNamesVersion();
    transaction.commit();
    // A new player has no scores; a known one (or one registered by a racing request) may have.
    if (renamed)
        *renamed = true;
    if (namesVersion)
        *namesVersion = version;
    return uno;
}

bool SqliteStore::rename(int64_t uno, const std::string& name, int64_t* namesVersion)
{
    Transaction transaction(*this, true);
    {
        Statement s(rename_);
        s.bind(1, uno).bind(2, name);
        s.step();
    }
    // No row changed means there is no such player; the return rolls back. Setting the same name
    // again still counts as a change.
    if (sqlite3_changes(db_) == 0)
        return false;
    int64_t version = bumpNamesVersion();
    transaction.commit();
    if (namesVersion)
        *namesVersion = version;
    return true;
}

int64_t SqliteStore::bumpNamesVersion()
{
    Statement s(bumpNames_);
    if (!s.step())
        throw std::runtime_error("names version was not raised");
    int64_t version = s.integer(0);
    while (s.step()) { }
    return version;
}

int64_t SqliteStore::namesVersion()
{
    Statement s(namesVersion_);
    return s.step() ? s.integer(0) : 0;
}

bool SqliteStore::playerExists(int64_t uno)
{
    Statement s(playerExists_);
    s.bind(1, uno);
    return s.step();
}

// Reads the old row and writes the new one under one write lock, so `before` is exactly the row
// replaced. Only a stored score reaches commit(); the other outcomes roll back.
ScoreWrite SqliteStore::writeScore(int64_t uno, const StageKey& stage, int64_t score)
{
    ScoreWrite write;
    Transaction transaction(*this, true);
    {
        Statement player(playerBanned_);
        player.bind(1, uno);
        if (!player.step())
            return write;
        if (player.integer(0) != 0) {
            write.result = Upload::Banned;
            return write;
        }
    }
    write.before = scoreOf(stage, uno);
    write.after = {uno, score, nowMicros()};
    {
        Statement s(submitScore_);
        s.bind(1, stage.world).bind(2, stage.area).bind(3, stage.stage).bind(4, uno).bind(5, score);
        s.bind(6, write.after.reached);
        s.step();
    }
    // The held score is equal or higher. `before` is then the row that stays, `after` the upload
    // that was not kept, and version remains 0.
    if (sqlite3_changes(db_) == 0) {
        write.result = Upload::AlreadyHeld;
        return write;
    }
    write.version = bumpVersion(stage);
    transaction.commit();
    write.result = Upload::Stored;
    return write;
}

StageRows SqliteStore::stageRows(const StageKey& stage)
{
    StageRows out;
    // A deferred BEGIN fixes the snapshot at the first read, so the version and the rows belong
    // together even if another process commits in between; in WAL mode writers are not held up.
    Transaction snapshot(*this, false);
    {
        Statement v(stageVersion_);
        v.bind(1, stage.world).bind(2, stage.area).bind(3, stage.stage);
        // This store uses lane 0 alone. A stage without a version row leaves the map empty.
        if (v.step())
            out.versions[0] = v.integer(0);
    }
    {
        Statement s(stageRows_);
        s.bind(1, stage.world).bind(2, stage.area).bind(3, stage.stage);
        while (s.step())
            out.rows.push_back({s.integer(0), s.integer(1), s.integer(2)});
    }
    snapshot.commit();
    return out;
}

std::vector<StageVersion> SqliteStore::stageVersions()
{
    std::vector<StageVersion> out;
    Statement s(stageVersions_);
    while (s.step()) {
        out.push_back({{int(s.integer(0)), int(s.integer(1)), int(s.integer(2))}, s.integer(3)});
    }
    return out;
}

std::optional<ScoreRow> SqliteStore::scoreOf(const StageKey& stage, int64_t uno)
{
    Statement own(ownScore_);
    own.bind(1, stage.world).bind(2, stage.area).bind(3, stage.stage).bind(4, uno);
    if (!own.step())
        return std::nullopt;
    return ScoreRow{uno, own.integer(0), own.integer(1)};
}

std::vector<std::pair<int64_t, std::string>> SqliteStore::namesOf(const std::vector<int64_t>& unos)
{
    std::string list = "[";
    // Builds, for example, "[7,12]". An empty input gives "[]" and so no rows, and a number given
    // twice yields its name once.
    for (int64_t uno : unos)
        list += (list.size() > 1 ? "," : "") + std::to_string(uno);
    list += "]";
    Statement s(namesOf_);
    s.bind(1, list);
    std::vector<std::pair<int64_t, std::string>> names;
    while (s.step())
        names.emplace_back(s.integer(0), s.text(1));
    return names;
}

std::optional<std::string> SqliteStore::nameOf(int64_t uno)
{
    Statement s(nameOf_);
    s.bind(1, uno);
    if (!s.step())
        return std::nullopt;
    return s.text(0);
}

std::vector<PlayerScore> SqliteStore::playerScores(int64_t uno)
{
    std::vector<PlayerScore> out;
    Statement s(playerScores_);
    s.bind(1, uno);
    while (s.step()) {
        out.push_back({{int(s.integer(0)), int(s.integer(1)), int(s.integer(2))}, s.integer(3), s.integer(4)});
    }
    return out;
}

int64_t SqliteStore::removeScores(int64_t uno)
{
    Transaction transaction(*this, true);
    // Read completely before the first DELETE, so no query runs over the rows being removed. The
    // key allows one row per player and stage, so each stage is raised once.
    std::vector<PlayerScore> scores = playerScores(uno);
    for (const PlayerScore& row : scores) {
        Statement s(removeScore_);
        s.bind(1, row.stage.world).bind(2, row.stage.area).bind(3, row.stage.stage).bind(4, uno);
        s.step();
        bumpVersion(row.stage);
    }
    transaction.commit();
    return int64_t(scores.size());
}

bool SqliteStore::setBanned(int64_t uno, bool banned)
{
    Statement s(setBanned_);
    s.bind(1, uno).bind(2, banned ? 1 : 0);
    s.step();
    // SQLite counts rows matched, not values altered, so banning a banned player again still
    // answers true.
    return sqlite3_changes(db_) > 0;
}

bool SqliteStore::isBanned(int64_t uno)
{
    Statement s(playerBanned_);
    s.bind(1, uno);
    return s.step() && s.integer(0) != 0;
}

int64_t SqliteStore::rankOfScore(const StageKey& stage, int64_t score)
{
    Statement s(rankOfScore_);
    s.bind(1, stage.world).bind(2, stage.area).bind(3, stage.stage).bind(4, score);
    // COUNT gives one row even for a stage without scores, so step() needs no check; the rank is
    // then 1.
    s.step();
    return s.integer(0);
}

std::vector<RankRow> SqliteStore::orderedRows(const StageKey& stage, int64_t offset, int64_t limit)
{
    std::vector<RankRow> rows;
    Statement s(ranking_);
    s.bind(1, stage.world).bind(2, stage.area).bind(3, stage.stage).bind(4, offset).bind(5, limit);
    while (s.step())
        rows.push_back({0, s.integer(0), s.text(1), s.integer(2)});
    return rows;
}

int64_t SqliteStore::position(const StageKey& stage, int64_t uno)
{
    int64_t score = 0;
    int64_t reached = 0;
    {
        Statement own(ownScore_);
        own.bind(1, stage.world).bind(2, stage.area).bind(3, stage.stage).bind(4, uno);
        if (!own.step())
            return -1;
        score = own.integer(0);
        reached = own.integer(1);
    }
    Statement s(position_);
    s.bind(1, stage.world).bind(2, stage.area).bind(3, stage.stage).bind(4, score).bind(5, reached).bind(6, uno);
    s.step();
    return s.integer(0);
}

std::vector<Gift> SqliteStore::gifts(sqlite3_stmt* statement, int64_t uno)
{
    std::vector<Gift> list;
    Statement s(statement);
    s.bind(1, uno);
    while (s.step())
        list.push_back({s.integer(0), s.text(1), s.text(2), s.integer(3)});
    return list;
}

std::vector<Gift> SqliteStore::ownGifts(int64_t uno) { return gifts(ownGifts_, uno); }

std::vector<Gift> SqliteStore::giftsToAll(int64_t uno) { return gifts(giftsToAll_, uno); }

// Answers true also for a gift already acknowledged. False means the gift does not exist, is
// addressed otherwise or, for a gift to all, was added before the player registered.
bool SqliteStore::acknowledge(sqlite3_stmt* check, int64_t uno, int64_t ono)
{
    {
        Statement s(check);
        s.bind(1, uno).bind(2, ono);
        if (!s.step())
            return false;
    }
    Statement s(acknowledge_);
    s.bind(1, uno).bind(2, ono);
    s.step();
    return true;
}

bool SqliteStore::acknowledgeOwnGift(int64_t uno, int64_t ono) { return acknowledge(checkOwnGift_, uno, ono); }

bool SqliteStore::acknowledgeGiftToAll(int64_t uno, int64_t ono) { return acknowledge(checkGiftToAll_, uno, ono); }

int64_t SqliteStore::addGift(int64_t to, const std::string& title, const std::string& message, int64_t points)
{
    Statement s(addGift_);
    s.bind(1, to).bind(2, title).bind(3, message).bind(4, points).bind(5, nowSeconds());
    if (!s.step())
        throw std::runtime_error("gift was not stored");
    int64_t ono = s.integer(0);
    while (s.step()) { }
    return ono;
}

bool SqliteStore::maintenance()
{
    Statement s(maintenance_);
    // No row means the switch was never set and counts as off.
    return s.step() && s.integer(0) != 0;
}

void SqliteStore::setMaintenance(bool on)
{
    Statement s(setMaintenance_);
    s.bind(1, on ? 1 : 0);
    s.step();
}

Stats SqliteStore::stats()
{
    auto count = [this](const char* sql) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &raw, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        int64_t value = sqlite3_step(raw) == SQLITE_ROW ? sqlite3_column_int64(raw, 0) : 0;
        sqlite3_finalize(raw);
        return value;
    };
    Stats stats;
    stats.players = count("SELECT COUNT(*) FROM players");
    stats.scores = count("SELECT COUNT(*) FROM scores");
    stats.gifts = count("SELECT COUNT(*) FROM gifts");
    stats.acknowledgements = count("SELECT COUNT(*) FROM acks");
    stats.maintenance = maintenance();
    return stats;
}

} // namespace server
