// The game server: the /api/ endpoints over HTTP, backed by one database connection (SQLite or PostgreSQL) per
// worker thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "server/HttpServer.h"

namespace server {

class Store;
class RankingCache;
class RankIndex;
class WriteRate;
class NameCache;
class Metrics;
class GroupCommit;
struct StageKey;
struct RankRow;
struct ScoreUpload;
struct ScoreWrite;

// The highest score the server keeps for one stage; uploads above it are refused.
struct ScoreCeiling {
    int world = 0;
    int area = 0;
    int stage = 0;
    int64_t ceiling = 0;
};

// Reads "world area stage ceiling" lines ('#' starts a comment); false with a message on the first bad line.
bool readScoreCeilings(const std::string& path, std::vector<ScoreCeiling>& ceilings, std::string& error);

struct ServerOptions {
    std::string dbPath;               // the database file or postgresql:// URI, shared with the operator commands
    int threads = 8;                  // worker threads, one database connection each
    std::FILE* accessLog = stderr;    // one line per request; nullptr for none
    int switchRefreshMs = 50;         // how old the maintenance switch may be before it is read again
    HttpLimits http = {};             // what one connection may cost
    int playerWritesPerMinute = 60;   // uploads, renames and gift acknowledgements per player; 0 for no limit
    int addressWritesPerMinute = 600; // the same per peer address
    std::vector<ScoreCeiling> scoreCeilings = {}; // stages without one take any valid score
    size_t nameCacheSize = 100'000;               // names held in memory, the least recently used let go
};

class GameServer {
public:
    // Prepares the endpoints and opens the database once to create its tables (throws when it cannot).
    explicit GameServer(ServerOptions options);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Binds to host:port (port 0 picks a free one); answers the bound port or -1.
    int bind(const std::string& host, int port);

    // Binds the operator's GET /metrics to an address of its own, never the players' port; answers the port or -1.
    int bindMetrics(const std::string& host, int port);

    // Serves until stop() is called; answers false when it could not serve.
    bool run();

    // Stops run() from any thread.
    void stop();

    // Open connections now.
    int openConnections() const;

    // Top lists built so far (the others were answered from the cache).
    int64_t topListBuilds() const { return topListBuilds_.load(); }

    // Stages loaded from the database so far.
    int64_t stageLoads() const;

private:
    // An endpoint: its one method and the handler that answers the reply body (and may set its type).
    struct Route {
        using Handler = std::function<std::string(const HttpRequest&, std::string& type)>;
        const char* method;
        Handler handler;
    };

    void routeEndpoints();
    HttpReply dispatch(const HttpRequest& request);
    HttpReply answer(const HttpRequest& request);
    Store& store();
    std::string topList(const StageKey& stage, int64_t from);
    std::vector<RankRow> page(const StageKey& stage, int64_t offset, int64_t limit);
    std::vector<RankRow> around(const StageKey& stage, int64_t uno);
    std::vector<RankRow> own(const StageKey& stage, int64_t uno);
    std::vector<RankRow> named(std::vector<RankRow> rows);
    void nameChanged(int64_t uno, const std::string& name, int64_t namesVersion);
    ScoreWrite writeScore(const ScoreUpload& upload);
    void batchCommitted(const std::vector<ScoreUpload>& uploads, const std::vector<ScoreWrite>& writes);
    void takeWrite(const HttpRequest& request, int64_t uno);
    int64_t ceilingOf(const StageKey& stage) const;
    bool maintenance();
    void replied(const HttpLogEntry& entry);
    void logAccess(const HttpLogEntry& entry);
    std::string metricsText();

    ServerOptions options_;
    std::unique_ptr<RankingCache> cache_;
    std::unique_ptr<RankIndex> index_;
    std::unique_ptr<NameCache> names_;
    std::unique_ptr<WriteRate> playerWrites_;
    std::unique_ptr<WriteRate> addressWrites_;
    std::map<std::string, Route> routes_;
    std::unique_ptr<Metrics> metrics_;
    std::unique_ptr<GroupCommit> uploads_; // where the store commits a batch at the cost of one upload
    std::unique_ptr<HttpServer> http_;
    std::unique_ptr<HttpServer> metricsHttp_; // bound only when asked for
    std::atomic<int64_t> switchReadAt_{INT64_MIN / 2};
    std::atomic<bool> maintenance_{false};
    std::atomic<int64_t> topListBuilds_{0};
};

} // namespace server
