// Endpoint handlers: decode the form, check every field, answer in the game's reply forms.
#include "server/GameServer.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <tuple>

#include "server/Form.h"
#include "server/GroupCommit.h"
#include "server/Json.h"
#include "server/Metrics.h"
#include "server/NameCache.h"
#include "server/RankIndex.h"
#include "server/RankingCache.h"
#include "server/Rules.h"
#include "server/Store.h"
#include "server/WriteRate.h"

namespace server {

namespace {

// Serves the game's HTTP endpoints from rankings, names and finished top lists held in memory,
// with the database behind them. dispatch times a request, and answer finds its route, runs the
// handler and turns exceptions into error replies. Handlers check the form first, then reach the
// store through the connection of their own thread. Stored scores enter index_ and then drop the
// stage's cached list, either on the request's thread or after a batch commits. Changes made by
// other processes come in through maintenance(), which the list endpoints call before reading.
constexpr int64_t kTopListSize = 100;
constexpr int64_t kAroundListSize = 50;
constexpr int64_t kMaxRankOffset = 1'000'000;
constexpr const char* kMaintenance = "-999";
constexpr const char* kText = "text/plain; charset=utf-8";
constexpr const char* kJson = "application/json; charset=utf-8";

// A request the server refuses; the message goes back as the body, with the status (400 unless told).
struct Rejection : std::runtime_error {
    explicit Rejection(const std::string& message, int statusCode = 400)
        : std::runtime_error(message), status(statusCode)
    {
    }
    int status;
};

Form readForm(const HttpRequest& request)
{
    auto form = Form::parse(request.body);
    if (!form)
        throw Rejection("malformed form");
    return *form;
}

// Turns the readers' nullopt, whatever its cause, into a 400 whose body names the field, such as
// "bad score".
int64_t require(std::optional<int64_t> value, const char* field)
{
    if (!value)
        throw Rejection(std::string("bad ") + field);
    return *value;
}

StageKey readStage(const Form& form)
{
    StageKey key;
    key.world = static_cast<int>(require(form.integer("world", 1, kMaxWorld), "world"));
    key.area = static_cast<int>(require(form.integer("area", 1, kMaxArea), "area"));
    key.stage = static_cast<int>(require(form.integer("stage", 1, kMaxStage), "stage"));
    return key;
}

// The field name is a parameter because gift numbers are read with the same range, under "ono".
int64_t readUno(const Form& form, const char* field = "uno") { return require(form.integer(field, 1, kMaxId), field); }

// The game asks for rankings around itself before it has a number; 0 is no one and finds no rows.
int64_t readRankingUno(const Form& form) { return require(form.integer("uno", 0, kMaxId), "uno"); }

std::string readNickname(const Form& form)
{
    auto name = form.get("name");
    if (!name || !isValidNickname(*name))
        throw Rejection("bad name");
    return *name;
}

std::string serverTime()
{
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    if (now == std::time_t(-1) || !gmtime_r(&now, &utc))
        return "-1";
    // tm_year counts from 1900 and tm_mon from 0, so 125 and 0 print as 2025-01.
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

std::string rankingJson(const std::vector<RankRow>& rows)
{
    std::vector<JsonObject> objects;
    objects.reserve(rows.size());
    for (const RankRow& row : rows) {
        objects.push_back({{"rank", std::to_string(row.rank)},
                           {"uno", std::to_string(row.uno)},
                           {"name", row.name},
                           {"score", std::to_string(row.score)}});
    }
    return jsonList(objects);
}

std::string giftJson(const std::vector<Gift>& gifts)
{
    std::vector<JsonObject> objects;
    objects.reserve(gifts.size());
    for (const Gift& gift : gifts) {
        objects.push_back({{"owabi_no", std::to_string(gift.ono)},
                           {"title", gift.title},
                           {"message", gift.message},
                           {"addpoint", std::to_string(gift.points)}});
    }
    return jsonList(objects);
}

// A decoded path can hold line breaks, quotes and blanks; percent-escaping them (and '%' itself, so the escape
// reads back) keeps one request per line and one whitespace-free field per column.
std::string escaped(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // char may be signed. Without the cast, a byte from 0x80 up would be negative and its
        // shifted value would index outside kHex. A line feed, 0x0A, becomes "%0A".
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F || c == '"' || c == '%') {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

// Each worker thread keeps its own connection: neither storage's connections are shared between threads.
struct ThreadStore {
    // Tells which server opened the connection, so a thread that turns to another GameServer
    // object opens a new one instead of using the wrong database.
    const GameServer* owner = nullptr;
    std::unique_ptr<Store> store;
};
thread_local ThreadStore threadStore;

} // namespace

// Appends one entry per line of four numbers. It stops at the first bad line, and the entries read
// before it stay in the vector, so a caller must look at the result before using them.
bool readScoreCeilings(const std::string& path, std::vector<ScoreCeiling>& ceilings, std::string& error)
{
    std::ifstream file(path);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        // Cuts off a comment. Without '#', find answers npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        ScoreCeiling c;
        std::string rest;
        // Reading the first number fails both on a blank line and on a word that is no number; the
        // search for other characters tells them apart. Reading `rest` must fail, so a fifth word
        // makes the line an error. '\r' counts as blank for files with Windows line ends.
        if (!(words >> c.world)) {
            if (line.find_first_not_of(" \t\r") == std::string::npos)
                continue;
        } else if (words >> c.area >> c.stage >> c.ceiling && !(words >> rest) && c.world >= 1 &&
                   c.world <= kMaxWorld && c.area >= 1 && c.area <= kMaxArea && c.stage >= 1 && c.stage <= kMaxStage &&
                   c.ceiling >= 0 && c.ceiling <= kMaxScore) {
            ceilings.push_back(c);
            continue;
        }
        error = path + ":" + std::to_string(number) + ": want \"world area stage ceiling\"";
        return false;
    }
    return true;
}

// The initialisers read options_ and not the parameter, which has already been moved from.
GameServer::GameServer(ServerOptions options)
    : options_(std::move(options)),
      cache_(std::make_unique<RankingCache>()),
      names_(std::make_unique<NameCache>(options_.nameCacheSize)),
      playerWrites_(std::make_unique<WriteRate>(options_.playerWritesPerMinute)),
      addressWrites_(std::make_unique<WriteRate>(options_.addressWritesPerMinute))
{
    // This connection serves to ask what kind of storage is in use and closes when the constructor
    // ends. Later work opens connections through store().
    std::unique_ptr<Store> first = openStore(options_.dbPath);
    bool logged = first->logsChanges();
    // uploads_ stays null for a storage that does not group uploads, and writeScore chooses its
    // path by that.
    if (first->groupsUploads()) {
        uploads_ = std::make_unique<GroupCommit>(
            [this](const std::vector<ScoreUpload>& batch) { return store().writeScores(batch); },
            [this](const std::vector<ScoreUpload>& batch, const std::vector<ScoreWrite>& writes) {
                batchCommitted(batch, writes);
            });
    }
    // The callbacks load a stage's rows, read the changes between two versions and read the
    // current versions. Each calls store() when it runs, so it uses the connection of the thread
    // it runs on, not one captured here.
    index_ = std::make_unique<RankIndex>([this](const StageKey& stage) { return store().stageRows(stage); },
                                         [this](const StageKey& stage, int lane, int64_t after, int64_t upTo) {
                                             return store().stageChanges(stage, lane, after, upTo);
                                         },
                                         logged, [this] { return store().stageVersions(); });
    // Routes must be filled before their paths are copied for the metrics; a route added later
    // would be missing from that list.
    routeEndpoints();
    std::vector<std::string> endpoints;
    for (const auto& route : routes_)
        endpoints.push_back(route.first);
    metrics_ = std::make_unique<Metrics>(std::move(endpoints));
    // Built last, because its callbacks use the routes, the index and the metrics set up above.
    http_ = std::make_unique<HttpServer>(
        options_.http, options_.threads, [this](const HttpRequest& request) { return dispatch(request); },
        [this](const HttpLogEntry& entry) { replied(entry); });
}

GameServer::~GameServer() = default;

int GameServer::bind(const std::string& host, int port) { return http_->bind(host, port); }

// One thread is plenty for a scraper; the metrics never wait on the database.
int GameServer::bindMetrics(const std::string& host, int port)
{
    // Passing no log callback keeps scrapes out of the access log and the refusal counts. Call
    // this before run(), which starts the metrics thread only if this server exists.
    metricsHttp_ = std::make_unique<HttpServer>(
        HttpLimits{}, 1,
        [this](const HttpRequest& request) {
            if (request.path != "/metrics")
                return errorReply(404, "not found");
            if (request.method != "GET") {
                HttpReply reply = errorReply(405, "method not allowed");
                reply.allow = "GET";
                return reply;
            }
            return HttpReply{200, "text/plain; version=0.0.4; charset=utf-8", metricsText(), ""};
        },
        nullptr);
    int bound = metricsHttp_->bind(host, port);
    // After a failed bind the server is dropped, so run() and stop() pass over it.
    if (bound < 0)
        metricsHttp_.reset();
    return bound;
}

// Blocks while the players' server runs, with the metrics server on a side thread. That thread has
// to be stopped and joined before returning: destroying a std::thread that is still joinable ends
// the process.
bool GameServer::run()
{
    std::thread metrics;
    if (metricsHttp_)
        metrics = std::thread([this] { metricsHttp_->run(); });
    bool served = http_->run();
    if (metrics.joinable()) {
        metricsHttp_->stop();
        metrics.join();
    }
    return served;
}

void GameServer::stop()
{
    http_->stop();
    if (metricsHttp_)
        metricsHttp_->stop();
}

int GameServer::openConnections() const { return http_->openConnections(); }

int64_t GameServer::stageLoads() const { return index_->loads(); }

Store& GameServer::store()
{
    // Opens the connection at a thread's first use. If openStore throws, neither field has changed
    // and the next call tries again. The reference is for the calling thread and must not be
    // handed to another.
    if (threadStore.owner != this || !threadStore.store) {
        threadStore.store = openStore(options_.dbPath);
        threadStore.owner = this;
    }
    return *threadStore.store;
}

// The switch and the stages' versions live in the database so operator commands reach a running server; they
// are read again at most every switchRefreshMs, by one request, so the list endpoints do not each read them.
// A stage whose scores another process changed is dropped from memory and loaded again when next asked for.
bool GameServer::maintenance()
{
    using namespace std::chrono;
    // The steady clock does not jump when the system time is set, so the interval holds.
    int64_t now = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    int64_t readAt = switchReadAt_.load();
    // Several threads may find the value old, but the exchange succeeds for one; the others go on
    // with the last known switch. With an interval of 1000 and a last read at 5000, a call at 5999
    // reads nothing and one at 6000 does. The time is claimed before the queries, so after a
    // failed query the next attempt waits for the next interval.
    if (now - readAt >= options_.switchRefreshMs && switchReadAt_.compare_exchange_strong(readAt, now)) {
        maintenance_ = store().maintenance();
        NameCache::Followed renamed = names_->follow(
            store().namesVersion(), [this](int64_t after, int64_t upTo) { return store().renamedSince(after, upTo); });
        // Without a list of the renamed players, any cached list may show an old name, so all are
        // dropped. Otherwise it is enough to drop the stages that place a renamed player within
        // the cached length.
        if (renamed.all)
            cache_->allChanged();
        for (const StageKey& stage : index_->stagesPlacing(renamed.renamed, kTopListSize))
            cache_->stageChanged(stage);
        // Dropping rows from the index is not enough: the finished list of such a stage is cached
        // separately and would still show the old scores.
        for (const StageKey& stage : index_->follow(store().stageVersions()))
            cache_->stageChanged(stage);
    }
    return maintenance_;
}

// The names not held are read in one query, whatever the number of rows.
std::vector<RankRow> GameServer::named(std::vector<RankRow> rows)
{
    // Numbers go out in row order and the names are matched back by position, so both vectors must
    // keep the same order and length.
    std::vector<int64_t> unos;
    unos.reserve(rows.size());
    for (const RankRow& row : rows)
        unos.push_back(row.uno);
    std::vector<std::string> names =
        names_->namesOf(unos, [this](const std::vector<int64_t>& missing) { return store().namesOf(missing); });
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].name = std::move(names[i]);
    return rows;
}

std::vector<RankRow> GameServer::page(const StageKey& stage, int64_t offset, int64_t limit)
{
    std::vector<RankRow> rows;
    // Rows are copied out here and named after read() has returned, so a query for names does not
    // run inside the index's callback.
    index_->read(stage, [&](const StageOrder& order) { rows = order.rows(offset, limit); });
    return named(std::move(rows));
}

// The window holds the player with as many rows above as fit; near the bottom it slides up to stay full.
std::vector<RankRow> GameServer::around(const StageKey& stage, int64_t uno)
{
    std::vector<RankRow> rows;
    index_->read(stage, [&](const StageOrder& order) {
        auto own = order.find(uno);
        // A player without a score in the stage gets an empty list, not an error.
        if (!own)
            return;
        int64_t place = order.placeOf(*own);
        // With 50 rows, (50 - 1) / 2 puts 24 above the player. Place 30, counted from 0, gives
        // offset 6; places up to 24 start at the top.
        int64_t above = (kAroundListSize - 1) / 2;
        int64_t offset = place > above ? place - above : 0;
        rows = order.rows(offset, kAroundListSize);
        if (int64_t(rows.size()) < kAroundListSize && offset > 0) {
            // In a stage of 60 rows, place 55 gives offset 31 and 29 rows; 21 are missing, so the
            // window moves to offset 10 and holds 50. Taking the smaller of the two keeps the
            // offset from going below 0 in a stage with fewer than 50 rows.
            int64_t shift = std::min<int64_t>(offset, kAroundListSize - int64_t(rows.size()));
            rows = order.rows(offset - shift, kAroundListSize);
        }
    });
    return named(std::move(rows));
}

std::vector<RankRow> GameServer::own(const StageKey& stage, int64_t uno)
{
    std::vector<RankRow> rows;
    index_->read(stage, [&](const StageOrder& order) {
        auto own = order.find(uno);
        if (own)
            rows.push_back({order.countAbove(own->score) + 1, uno, "", own->score});
    });
    return named(std::move(rows));
}

// The top of a stage is what nearly every player asks for; it is built once per change.
std::string GameServer::topList(const StageKey& stage, int64_t from)
{
    // Only the first page is cached; pages further down are built for each request.
    if (from != 0)
        return rankingJson(page(stage, from, kTopListSize));
    return cache_->get(stage, [&] {
        ++topListBuilds_;
        return rankingJson(page(stage, 0, kTopListSize));
    });
}

// Uploads, renames and acknowledgements take one write from the address and one from the player.
void GameServer::takeWrite(const HttpRequest& request, int64_t uno)
{
    // The address is asked first, and when it is refused the player's allowance is left untouched.
    // Handlers call this after checking the form, so a malformed request uses up neither.
    if (!addressWrites_->take(request.peer) || !playerWrites_->take(std::to_string(uno))) {
        throw Rejection("too many writes", 429);
    }
}

int64_t GameServer::ceilingOf(const StageKey& stage) const
{
    // The first matching entry wins if a stage is listed twice. A stage without an entry is held
    // to the general maximum.
    for (const ScoreCeiling& c : options_.scoreCeilings) {
        if (c.world == stage.world && c.area == stage.area && c.stage == stage.stage)
            return c.ceiling;
    }
    return kMaxScore;
}

// A new name shows only on the top lists that hold the player.
void GameServer::nameChanged(int64_t uno, const std::string& name, int64_t namesVersion)
{
    // The name cache is updated before any list is dropped; otherwise a list rebuilt in between
    // could pick up the old name and keep it.
    names_->changed(uno, name, namesVersion);
    for (const PlayerScore& held : store().playerScores(uno)) {
        // Stays true when peek does not run the callback. The place is then unknown, and a
        // needless rebuild is better than a list with an old name.
        bool inTop = true;
        index_->peek(held.stage, [&](const StageOrder& order) {
            inTop = order.placeOf({uno, held.score, held.reached}) < kTopListSize;
        });
        if (inTop)
            cache_->stageChanged(held.stage);
    }
}

void GameServer::replied(const HttpLogEntry& entry)
{
    // Refusals are counted even when the access log is turned off, since logAccess returns early
    // in that case.
    if (!entry.refusal.empty())
        metrics_->refusal(entry.refusal);
    logAccess(entry);
}

// Gauges are read at the scrape; the counters are kept as requests go.
std::string GameServer::metricsText()
{
    std::string gauges = "# HELP grumbo_open_connections Connections open on the players' port.\n"
                         "# TYPE grumbo_open_connections gauge\n"
                         "grumbo_open_connections " +
        std::to_string(http_->openConnections()) +
        "\n"
        "# HELP grumbo_connections_closed_under_pressure_total Silent connections closed to make room.\n"
        "# TYPE grumbo_connections_closed_under_pressure_total counter\n"
        "grumbo_connections_closed_under_pressure_total " +
        std::to_string(http_->closedUnderPressure()) +
        "\n"
        "# HELP grumbo_database_reconnects_total Lost database connections opened again.\n"
        "# TYPE grumbo_database_reconnects_total counter\n"
        "grumbo_database_reconnects_total " +
        std::to_string(databaseReconnects()) +
        "\n"
        "# HELP grumbo_stage_loads_total Stages loaded whole from the database.\n"
        "# TYPE grumbo_stage_loads_total counter\n"
        "grumbo_stage_loads_total " +
        std::to_string(index_->loads()) +
        "\n"
        "# HELP grumbo_name_cache_names Nicknames held in memory.\n"
        "# TYPE grumbo_name_cache_names gauge\n"
        "grumbo_name_cache_names " +
        std::to_string(names_->size()) +
        "\n"
        "# HELP grumbo_name_reads_total Queries that read the nicknames of a list not held in memory.\n"
        "# TYPE grumbo_name_reads_total counter\n"
        "grumbo_name_reads_total " +
        std::to_string(names_->loads()) +
        "\n"
        "# HELP grumbo_rank_index_rows Scores held in memory, by loaded stage.\n"
        "# TYPE grumbo_rank_index_rows gauge\n";
    // One sample for each loaded stage, told apart by labels, under the single HELP and TYPE pair
    // written just above.
    for (const auto& [stage, rows] : index_->sizes()) {
        gauges += "grumbo_rank_index_rows{world=\"" + std::to_string(stage.world) + "\",area=\"" +
            std::to_string(stage.area) + "\",stage=\"" + std::to_string(stage.stage) + "\"} " + std::to_string(rows) +
            "\n";
    }
    return metrics_->text(gauges);
}

// Where uploads are gathered the committing thread applies each batch; otherwise the upload is a transaction of
// its own, applied here.
ScoreWrite GameServer::writeScore(const ScoreUpload& upload)
{
    // Returns here because batchCommitted does the counting, the index update and the cache drop
    // for gathered uploads; going on would do them twice.
    if (uploads_)
        return uploads_->write(upload);
    // The database write runs inside index_->write, which receives its result, version included,
    // and can bring the order in memory up to date.
    ScoreWrite write =
        index_->write(upload.stage, [&] { return store().writeScore(upload.uno, upload.stage, upload.score); });
    metrics_->batch(1);
    // Other results leave the ranking as it was, so the cached list stays valid.
    if (write.result == Upload::Stored)
        cache_->stageChanged(upload.stage);
    return write;
}

// A stage's changes are applied in the order of their versions, so the order follows them without reading the log.
void GameServer::batchCommitted(const std::vector<ScoreUpload>& uploads, const std::vector<ScoreWrite>& writes)
{
    metrics_->batch(int64_t(uploads.size()));
    // Holds positions, not copies: writes[i] is the outcome of uploads[i], and both are needed
    // below.
    std::vector<size_t> stored;
    for (size_t i = 0; i < writes.size(); ++i) {
        if (writes[i].result == Upload::Stored)
            stored.push_back(i);
    }
    // Sorts by stage, then by version: if one stage has versions 7 and 5 in the batch, 5 is
    // applied before 7.
    auto order = [&](size_t i) {
        const StageKey& s = uploads[i].stage;
        return std::tuple(s.world, s.area, s.stage, writes[i].version);
    };
    std::sort(stored.begin(), stored.end(), [&](size_t a, size_t b) { return order(a) < order(b); });
    for (size_t i : stored) {
        // The batch is already committed, so the callback hands over the known result and writes
        // nothing to the database.
        index_->write(uploads[i].stage, [&] { return writes[i]; });
        cache_->stageChanged(uploads[i].stage);
    }
}

// The log names the request and its outcome only: bodies carry nicknames and device identifiers.
void GameServer::logAccess(const HttpLogEntry& entry)
{
    if (!options_.accessLog)
        return;
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::string line = std::string(stamp) + " " + entry.peer + " " + escaped(entry.method) + " \"" +
        escaped(entry.path) + "\" " + std::to_string(entry.status) + " " + std::to_string(entry.bodyBytes) + "\n";
    // The line is built whole and written in one call, so lines from several worker threads do not
    // mix. The flush makes it visible at once.
    std::fputs(line.c_str(), options_.accessLog);
    std::fflush(options_.accessLog);
}

HttpReply GameServer::dispatch(const HttpRequest& request)
{
    auto start = std::chrono::steady_clock::now();
    HttpReply reply = answer(request);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // answer() has already turned failures into replies, so errors are counted and timed like
    // successes.
    metrics_->request(metrics_->endpointOf(request.path), reply.status, seconds);
    return reply;
}

// A path the server does not know is 404; a known one asked with another method is 405.
HttpReply GameServer::answer(const HttpRequest& request)
{
    auto route = routes_.find(request.path);
    if (route == routes_.end())
        return errorReply(404, "not found");
    if (request.method != route->second.method) {
        HttpReply reply = errorReply(405, "method not allowed");
        reply.allow = route->second.method;
        return reply;
    }
    // Plain text unless the handler changes it. List handlers do so just before building JSON, so
    // the maintenance reply stays text.
    std::string type = kText;
    try {
        // The handler must finish before the reply is put together, because it may change `type`.
        std::string body = route->second.handler(request, type);
        return {200, type, std::move(body), ""};
    } catch (const Rejection& rejection) {
        // Rejection derives from std::exception, so it has to be caught first or each refusal
        // would become a 500. Other exceptions are counted as database errors, and the client sees
        // a fixed word instead of their message.
        return errorReply(rejection.status, rejection.what());
    } catch (const std::exception&) {
        metrics_->databaseError();
        return errorReply(500, "server");
    }
}

void GameServer::routeEndpoints()
{
    auto get = [this](const char* path, Route::Handler handler) { routes_[path] = {"GET", std::move(handler)}; };
    auto post = [this](const char* path, Route::Handler handler) { routes_[path] = {"POST", std::move(handler)}; };

    get("/api/gettime.php", [](const HttpRequest&, std::string&) { return serverTime(); });

    // For a load balancer: "ok" while this process answers and reaches its database.
    get("/health", [this](const HttpRequest&, std::string&) {
        // Asks the store directly, as the server's own maintenance() may answer from memory
        // without touching the database. The error is counted here because answer() does not count
        // a Rejection.
        try {
            store().maintenance();
        } catch (const std::exception&) {
            metrics_->databaseError();
            throw Rejection("database unavailable", 503);
        }
        return std::string("ok");
    });

    post("/api/create_user.php", [this](const HttpRequest& request, std::string&) {
        Form form = readForm(request);
        if (!form.hasExactly({"name", "uuid"}))
            throw Rejection("fields");
        std::string name = readNickname(form);
        // hasExactly has shown that the field exists, so the optional can be read without a check.
        std::string device = *form.get("uuid");
        if (!isValidDeviceId(device))
            throw Rejection("bad uuid");
        bool renamed = false;
        int64_t version = 0;
        int64_t uno = store().registerDevice(device, name, &renamed, &version);
        if (renamed)
            nameChanged(uno, name, version);
        return std::to_string(uno);
    });

    post("/api/change_user.php", [this](const HttpRequest& request, std::string&) {
        Form form = readForm(request);
        if (!form.hasExactly({"name", "uid"}))
            throw Rejection("fields");
        std::string name = readNickname(form);
        // This endpoint takes the player's number in hexadecimal: "1f" is player 31, where the
        // others expect "31".
        int64_t uno = require(form.hexInteger("uid", 1, kMaxId), "uid");
        // Comes before the ban lookup, so requests over the limit are refused without a query and
        // those of banned players count too.
        takeWrite(request, uno);
        if (store().isBanned(uno))
            throw Rejection("banned", 403);
        int64_t version = 0;
        if (!store().rename(uno, name, &version))
            return std::string("0");
        nameChanged(uno, name, version);
        return std::string("1");
    });

    post("/api/score_upload.php", [this](const HttpRequest& request, std::string&) {
        Form form = readForm(request);
        // "appver" may be left out. When sent, it must be a number in range, but it has no effect
        // on the upload.
        bool withVersion = form.hasExactly({"uno", "world", "area", "stage", "score", "appver"});
        if (!withVersion && !form.hasExactly({"uno", "world", "area", "stage", "score"}))
            throw Rejection("fields");
        if (withVersion)
            require(form.integer("appver", 0, 1'000'000), "appver");
        int64_t uno = readUno(form);
        StageKey stage = readStage(form);
        int64_t score = require(form.integer("score", 0, kMaxScore), "score");
        if (score > ceilingOf(stage))
            throw Rejection("score above the stage ceiling");
        takeWrite(request, uno);
        ScoreWrite write = writeScore({uno, stage, score});
        if (write.result == Upload::Banned)
            throw Rejection("banned", 403);
        // An upload that stored nothing still answers "1", unless the player is unknown or banned.
        return std::string(write.result == Upload::NoPlayer ? "0" : "1");
    });

    post("/api/get_ranking.php", [this](const HttpRequest& request, std::string& type) {
        Form form = readForm(request);
        StageKey stage;
        // Holds the chosen read until the maintenance switch has been checked, so no ranking is
        // read while it is on.
        std::function<std::vector<RankRow>()> rows;
        if (form.hasExactly({"world", "area", "stage", "from"})) {
            stage = readStage(form);
            int64_t from = require(form.integer("from", 0, kMaxRankOffset), "from");
            if (maintenance())
                return std::string(kMaintenance);
            type = kJson;
            return topList(stage, from);
        } else if (form.hasExactly({"world", "area", "stage", "uno", "my50"})) {
            stage = readStage(form);
            int64_t uno = readRankingUno(form);
            require(form.integer("my50", 1, 1), "my50");
            // `uno` is copied because it is gone when the branch ends, before rows() runs; `stage`
            // lives as long as the handler and can be held by reference.
            rows = [&, uno] { return around(stage, uno); };
        } else if (form.hasExactly({"world", "area", "stage", "uno"})) {
            stage = readStage(form);
            int64_t uno = readRankingUno(form);
            rows = [&, uno] { return own(stage, uno); };
        } else {
            throw Rejection("fields");
        }
        if (maintenance())
            return std::string(kMaintenance);
        type = kJson;
        return rankingJson(rows());
    });

    // Both gift lists share this handler and differ in the Store method called. The method pointer
    // is captured by value, as the parameter no longer exists when a request arrives.
    auto giftList = [this, post](const char* path, std::vector<Gift> (Store::*list)(int64_t)) {
        post(path, [this, list](const HttpRequest& request, std::string& type) {
            Form form = readForm(request);
            if (!form.hasExactly({"uno"}))
                throw Rejection("fields");
            int64_t uno = readUno(form);
            if (maintenance())
                return std::string(kMaintenance);
            type = kJson;
            return giftJson((store().*list)(uno));
        });
    };
    giftList("/api/getowabi.php", &Store::ownGifts);
    giftList("/api/get_all_owabi.php", &Store::giftsToAll);

    auto giftAck = [this, post](const char* path, bool (Store::*acknowledge)(int64_t, int64_t)) {
        post(path, [this, acknowledge](const HttpRequest& request, std::string&) {
            Form form = readForm(request);
            if (!form.hasExactly({"uno", "ono"}))
                throw Rejection("fields");
            int64_t uno = readUno(form);
            // Uses the player number's range, and a bad value is reported as "bad ono".
            int64_t ono = readUno(form, "ono");
            takeWrite(request, uno);
            return std::string((store().*acknowledge)(uno, ono) ? "1" : "0");
        });
    };
    giftAck("/api/retowabi.php", &Store::acknowledgeOwnGift);
    giftAck("/api/ret_all_owabi.php", &Store::acknowledgeGiftToAll);
}

} // namespace server
