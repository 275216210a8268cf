// The game server: the /api/ endpoints over HTTP, backed by one SQLite connection per worker thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace server {

class Store;
class RankingCache;
struct StageKey;

struct ServerOptions {
    std::string dbPath;             // the database file, shared with the operator commands
    int threads = 64;               // worker threads, one database connection each
    std::FILE* accessLog = stderr;  // one line per request; nullptr for none
    int switchRefreshMs = 50;       // how old the maintenance switch may be before it is read again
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

    // Serves until stop() is called; answers false when it could not serve.
    bool run();

    // Stops run() from any thread.
    void stop();

private:
    void routeEndpoints();
    Store& store();
    std::string topList(const StageKey& stage, int64_t from);
    bool maintenance();
    void logAccess(const httplib::Request& request, const httplib::Response& response);

    ServerOptions options_;
    std::unique_ptr<RankingCache> cache_;
    std::unique_ptr<httplib::Server> http_;
    int listenSocket_ = -1;
    std::atomic<int64_t> switchReadAt_{INT64_MIN / 2};
    std::atomic<bool> maintenance_{false};
};

}  // namespace server
