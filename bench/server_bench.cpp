// Load on the ranking endpoint over a stage holding 100,000 scores, 64 keep-alive clients on loopback: the top 100,
// a deep page, the 50 around a player, and the top 100 while 200 slow sockets trickle headers.
// The server's threads run on two cores (GRUMBO_BENCH_SERVER_CORES, default the first two this process may use, so
// `taskset -c 4-7` confines the whole run); the clients use the other allowed cores.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "server/GameServer.h"
#include "server/Store.h"

namespace {

// Measures throughput and latency of an HTTP ranking server with clients that send the next
// request on a connection only after its last reply is complete. The smaller cases share one
// in-process server, built on first use. The scale cases fork server processes over SQLite or
// PostgreSQL and keep them while the database and process count stay the same. Both routes fill a
// store, let the servers load it, and end in measure(), which releases the client threads together
// and turns their latencies into counters.
constexpr int kScores = 100'000;
constexpr int kClients = 64;
constexpr int kClientThreads = 2;
constexpr int kServerThreads = 4;
constexpr int kSlowSockets = 200;
constexpr double kSeconds = 3.0;

std::vector<int> allowedCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(0, sizeof set, &set);
    std::vector<int> cores;
    for (int core = 0; core < CPU_SETSIZE; ++core) {
        if (CPU_ISSET(core, &set))
            cores.push_back(core);
    }
    return cores;
}

std::vector<int> serverCores()
{
    const char* text = std::getenv("GRUMBO_BENCH_SERVER_CORES");
    std::vector<int> cores;
    if (!text) {
        std::vector<int> allowed = allowedCores();
        cores.assign(allowed.begin(), allowed.begin() + std::min<size_t>(2, allowed.size()));
        return cores;
    }
    std::stringstream list(text);
    for (std::string item; std::getline(list, item, ',');)
        cores.push_back(std::atoi(item.c_str()));
    return cores;
}

void pinCurrentThread(const std::vector<int>& cores)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int core : cores)
        CPU_SET(core, &set);
    pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

std::vector<int> clientCores(const std::vector<int>& taken)
{
    std::vector<int> cores;
    for (int core : allowedCores()) {
        if (std::find(taken.begin(), taken.end(), core) == taken.end())
            cores.push_back(core);
    }
    return cores.empty() ? taken : cores;
}

// Fills one stage with players and scores in a single transaction; ties are frequent, as in real play.
void fillStage(const std::string& path, int count)
{
    server::openStore(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* player = nullptr;
    sqlite3_stmt* score = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO players(uno, device, name, created) VALUES(?1, 'bench-' || ?1, 'p' || ?1, 0)",
                       -1, &player, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO scores(world, area, stage, uno, score, reached) VALUES(1, 1, 1, ?1, ?2, ?1)",
                       -1, &score, nullptr);
    for (int uno = 1; uno <= count; ++uno) {
        sqlite3_bind_int(player, 1, uno);
        sqlite3_step(player);
        sqlite3_reset(player);
        sqlite3_bind_int(score, 1, uno);
        sqlite3_bind_int(score, 2, (uno * 7919) % 50'000);
        sqlite3_step(score);
        sqlite3_reset(score);
    }
    sqlite3_finalize(player);
    sqlite3_finalize(score);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Keep-alive connections driven from one thread with epoll, as load generators do, so the figures are the
// server's and not the scheduling of 64 client threads.
struct Request {
    std::string path;
    std::string body;
};

class LoadClient {
public:
    using Body = std::function<Request()>;
    // Connection i goes to ports[i % ports.size()], as a balancer would spread them.
    LoadClient(std::vector<int> ports, int connections, Body body)
        : ports_(std::move(ports)), epoll_(epoll_create1(0)), body_(std::move(body))
    {
        connections_.resize(connections);
        for (uint32_t i = 0; i < connections_.size(); ++i)
            open(i);
    }
    ~LoadClient()
    {
        for (Connection& c : connections_)
            ::close(c.fd);
        ::close(epoll_);
    }

    // Sends, reads and resends on every connection until the deadline; one latency per finished reply.
    void run(std::chrono::steady_clock::time_point deadline, std::vector<double>& latencies, long& failures)
    {
        for (Connection& c : connections_)
            send(c);
        std::vector<epoll_event> events(connections_.size());
        while (std::chrono::steady_clock::now() < deadline) {
            int ready = epoll_wait(epoll_, events.data(), int(events.size()), 10);
            for (int i = 0; i < ready; ++i) {
                uint32_t index = events[i].data.u32;
                Connection& c = connections_[index];
                if (!receive(c)) {
                    // The server ends a kept-alive connection after many requests; a reply cut short fails.
                    if (!c.buffer.empty())
                        ++failures;
                    reopen(index);
                    continue;
                }
                if (!c.complete)
                    continue;
                auto now = std::chrono::steady_clock::now();
                latencies.push_back(std::chrono::duration<double, std::milli>(now - c.sent).count());
                if (!c.ok)
                    ++failures;
                send(c);
            }
        }
    }

private:
    struct Connection {
        int fd = -1;
        std::string buffer;
        std::chrono::steady_clock::time_point sent;
        bool complete = false;
        bool ok = false;
    };

    void reopen(uint32_t index)
    {
        epoll_ctl(epoll_, EPOLL_CTL_DEL, connections_[index].fd, nullptr);
        ::close(connections_[index].fd);
        open(index);
        send(connections_[index]);
    }

    void open(uint32_t index)
    {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(ports_[index % ports_.size()]));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u32 = index;
        epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event);
        connections_[index] = {fd, {}, {}, false, false};
    }

    void send(Connection& c)
    {
        Request made = body_();
        std::string request = "POST " + made.path +
            " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
            "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
            std::to_string(made.body.size()) + "\r\n\r\n" + made.body;
        c.buffer.clear();
        c.complete = false;
        c.sent = std::chrono::steady_clock::now();
        ::send(c.fd, request.data(), request.size(), MSG_NOSIGNAL);
    }

    // Reads what arrived; false when the connection broke.
    bool receive(Connection& c)
    {
        char chunk[16384];
        ssize_t n = ::recv(c.fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n <= 0)
            return n < 0 && errno == EAGAIN;
        c.buffer.append(chunk, size_t(n));
        size_t head = c.buffer.find("\r\n\r\n");
        if (head == std::string::npos)
            return true;
        size_t length = c.buffer.find("Content-Length: ");
        if (length == std::string::npos || length > head)
            return false;
        size_t size = std::stoul(c.buffer.substr(length + 16));
        if (c.buffer.size() < head + 4 + size)
            return true;
        c.complete = true;
        // An empty list, an unknown player or maintenance is no answer the bench asked for.
        std::string body = c.buffer.substr(head + 4, size);
        c.ok = c.buffer.compare(0, 12, "HTTP/1.1 200") == 0 && body != "[]" && body != "0" && body != "-999";
        return true;
    }

    std::vector<int> ports_;
    int epoll_;
    Body body_;
    std::vector<Connection> connections_;
};

// Sockets from other loopback addresses that send a request line and then a header byte now and then.
class SlowSockets {
public:
    SlowSockets(int port, int count)
    {
        for (int i = 0; i < count; ++i) {
            int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in from{};
            from.sin_family = AF_INET;
            from.sin_addr.s_addr = htonl(INADDR_LOOPBACK + 2 + uint32_t(i / 50));
            ::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from);
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_port = htons(static_cast<uint16_t>(port));
            to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
            const char line[] = "POST /api/get_ranking.php HTTP/1.1\r\nX-Slow: ";
            ::send(fd, line, sizeof line - 1, MSG_NOSIGNAL);
            fds_.push_back(fd);
        }
        trickle_ = std::thread([this] {
            while (!stop_) {
                for (int fd : fds_)
                    ::send(fd, "a", 1, MSG_NOSIGNAL);
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            }
        });
    }
    ~SlowSockets()
    {
        stop_ = true;
        trickle_.join();
        for (int fd : fds_)
            ::close(fd);
    }

private:
    std::vector<int> fds_;
    std::atomic<bool> stop_{false};
    std::thread trickle_;
};

// One server over the filled stage for the whole run; each case loads it with its own request.
struct BenchServer {
    BenchServer()
    {
        dir = std::filesystem::temp_directory_path() / ("grumbo-server-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::string path = (dir / "bench.db").string();
        fillStage(path, kScores);
        server::ServerOptions options{path, kServerThreads, nullptr};
        gameServer = std::make_unique<server::GameServer>(options);
        port = gameServer->bind("127.0.0.1", 0);
        std::vector<int> cores = serverCores();
        serving = std::thread([this, cores] {
            pinCurrentThread(cores); // the worker threads are made on this thread and inherit the mask
            gameServer->run();
        });
    }
    ~BenchServer()
    {
        gameServer->stop();
        serving.join();
        std::filesystem::remove_all(dir);
    }
    static BenchServer& get()
    {
        static BenchServer server;
        return server;
    }

    std::filesystem::path dir;
    std::unique_ptr<server::GameServer> gameServer;
    int port = 0;
    std::thread serving;
};

// kClients keep-alive connections spread over `ports`, driven by `threads` client threads on `cores` for kSeconds.
void measure(benchmark::State& state, const std::vector<int>& ports, const LoadClient::Body& body,
             const std::vector<int>& cores, int threads)
{
    for (auto _ : state) {
        std::vector<std::vector<double>> latencies(static_cast<size_t>(threads));
        std::vector<long> failures(size_t(threads), 0);
        std::atomic<int> connected{0};
        std::atomic<bool> go{false};
        std::chrono::steady_clock::time_point deadline;
        std::vector<std::thread> clients;
        for (int t = 0; t < threads; ++t) {
            clients.emplace_back([&, t] {
                pinCurrentThread(cores);
                LoadClient client(ports, kClients / threads, body);
                ++connected;
                while (!go)
                    std::this_thread::yield();
                client.run(deadline, latencies[size_t(t)], failures[size_t(t)]);
            });
        }
        while (connected < threads)
            std::this_thread::yield();
        auto start = std::chrono::steady_clock::now();
        deadline = start + std::chrono::milliseconds(int(kSeconds * 1000));
        go = true;
        for (auto& client : clients)
            client.join();
        double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);

        std::vector<double> all;
        long failed = 0;
        for (int t = 0; t < threads; ++t) {
            all.insert(all.end(), latencies[size_t(t)].begin(), latencies[size_t(t)].end());
            failed += failures[size_t(t)];
        }
        std::sort(all.begin(), all.end());
        auto at = [&](double q) { return all.empty() ? 0.0 : all[std::min(all.size() - 1, size_t(q * all.size()))]; };
        state.counters["requests_per_s"] = double(all.size()) / elapsed;
        state.counters["p50_ms"] = at(0.50);
        state.counters["p99_ms"] = at(0.99);
        state.counters["failures"] = double(failed);
    }
}

LoadClient::Body rankingRequest(std::function<std::string()> body)
{
    return [body] { return Request{"/api/get_ranking.php", body()}; };
}

void runLoad(benchmark::State& state, const std::function<std::string()>& form, int slowSockets)
{
    BenchServer& bench = BenchServer::get();
    std::vector<int> others = clientCores(serverCores());
    LoadClient::Body body = rankingRequest(form);
    {
        // The stage's order is loaded on its first request and names are read once; that is not what is measured.
        LoadClient warm({bench.port}, 8, body);
        std::vector<double> ignored;
        long failed = 0;
        warm.run(std::chrono::steady_clock::now() + std::chrono::milliseconds(1500), ignored, failed);
    }
    std::unique_ptr<SlowSockets> slow = slowSockets ? std::make_unique<SlowSockets>(bench.port, slowSockets) : nullptr;
    measure(state, {bench.port}, body, others, kClientThreads);
}

std::string topList() { return "world=1&area=1&stage=1&from=0"; }

void BM_TopRankingUnderLoad(benchmark::State& state) { runLoad(state, topList, 0); }

void BM_DeepPageUnderLoad(benchmark::State& state)
{
    runLoad(
        state, [] { return std::string("world=1&area=1&stage=1&from=99900"); }, 0);
}

void BM_AroundPlayerUnderLoad(benchmark::State& state)
{
    runLoad(
        state,
        [] {
            thread_local uint32_t seed = 12345;
            seed = seed * 1103515245u + 12345u;
            return "world=1&area=1&stage=1&uno=" + std::to_string(1 + (seed >> 8) % kScores) + "&my50=1";
        },
        0);
}

void BM_TopRankingWhileSlowSocketsOpen(benchmark::State& state) { runLoad(state, topList, kSlowSockets); }

// ---- At scale: a stage of 1,000,000 scores, on SQLite and on PostgreSQL, served by 1 or 4 server processes.
// The allowed cores are split: the first four for the server processes (one each), the next four for PostgreSQL,
// the rest (up to four) for the clients.

constexpr int kLargeScores = 1'000'000;
constexpr int kScaleClientThreads = 4;

struct ScaleCores {
    std::vector<int> servers, database, clients;
    bool enough() const { return servers.size() == 4 && database.size() == 4 && clients.size() >= 2; }
};

ScaleCores scaleCores()
{
    std::vector<int> allowed = allowedCores();
    ScaleCores cores;
    for (size_t i = 0; i < allowed.size(); ++i) {
        if (i < 4) {
            cores.servers.push_back(allowed[i]);
        } else if (i < 8) {
            cores.database.push_back(allowed[i]);
        } else if (cores.clients.size() < kScaleClientThreads) {
            cores.clients.push_back(allowed[i]);
        }
    }
    return cores;
}

std::string coreList(const std::vector<int>& cores)
{
    std::string list;
    for (int core : cores)
        list += (list.empty() ? "" : ",") + std::to_string(core);
    return list;
}

// Sends one request and waits for its whole reply (the first request to a process waits for the stage to load).
std::string askOnce(int port, const Request& made)
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        std::string request = "POST " + made.path +
            " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
            "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
            std::to_string(made.body.size()) + "\r\n\r\n" + made.body;
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        char chunk[16384];
        for (ssize_t n; (n = ::recv(fd, chunk, sizeof chunk, 0)) > 0;)
            reply.append(chunk, size_t(n));
    }
    ::close(fd);
    return reply;
}

// The databases of the scale cases, filled once per run: an SQLite file, and a throwaway PostgreSQL cluster
// (durable settings: fsync and synchronous commits on) whose processes run on the database cores.
struct ScaleDatabases {
    ScaleDatabases()
    {
        dir = std::filesystem::temp_directory_path() / ("grumbo-scale-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        sqlitePath = (dir / "scale.db").string();
        fillStage(sqlitePath, kLargeScores);
        std::string start = "GRUMBO_PG_DURABLE=1 taskset -c " + coreList(scaleCores().database) + " '" +
            GRUMBO_PG_CLUSTER + "' start '" + (dir / "pg").string() + "' >&2";
        if (std::system(start.c_str()) != 0)
            return;
        std::ifstream uriFile(dir / "pg" / "uri");
        std::getline(uriFile, pgUri);
        if (pgUri.rfind("postgresql://", 0) != 0) {
            pgUri.clear();
            return;
        }
        server::openStore(pgUri);
        PGconn* conn = PQconnectdb(pgUri.c_str());
        const char* fill[] = {
            "INSERT INTO players(uno, device, name, created) "
            "SELECT i, 'bench-' || i, 'p' || i, 0 FROM generate_series(1, 1000000) i",
            "INSERT INTO scores(world, area, stage, uno, score, reached) "
            "SELECT 1, 1, 1, i, (i::bigint * 7919) % 50000, i FROM generate_series(1, 1000000) i",
            "SELECT setval(pg_get_serial_sequence('players', 'uno'), 1000000)",
            "VACUUM ANALYZE",
            // GRUMBO_BENCH_PG_SYNC=off: commits that survive a crash of any server process but not of the database's
            // machine, the guarantee of the SQLite file (WAL, synchronous=NORMAL).
            std::getenv("GRUMBO_BENCH_PG_SYNC") && std::string(std::getenv("GRUMBO_BENCH_PG_SYNC")) == "off"
                ? "ALTER DATABASE postgres SET synchronous_commit = off"
                : "SELECT 1",
        };
        for (const char* sql : fill)
            PQclear(PQexec(conn, sql));
        PQfinish(conn);
    }
    ~ScaleDatabases()
    {
        std::string stop = std::string("'") + GRUMBO_PG_CLUSTER + "' stop '" + (dir / "pg").string() + "'";
        if (std::system(stop.c_str()) != 0)
            std::fprintf(stderr, "could not stop the bench's cluster\n");
        std::filesystem::remove_all(dir);
    }
    static ScaleDatabases& get()
    {
        static ScaleDatabases databases;
        return databases;
    }

    std::filesystem::path dir;
    std::string sqlitePath;
    std::string pgUri;
};

// grumbo-server processes, each pinned to one server core with its default 8 threads (they wait on the database
// more than they compute; GRUMBO_BENCH_SERVER_THREADS sets another number); kept while the cases of one set-up run.
class ServerProcesses {
public:
    ServerProcesses(const std::string& db, int count, const std::vector<int>& cores)
    {
        for (int i = 0; i < count; ++i) {
            int out[2];
            if (pipe(out) != 0)
                return;
            pid_t pid = fork();
            if (pid == 0) {
                cpu_set_t set;
                CPU_ZERO(&set);
                CPU_SET(cores[size_t(i) % cores.size()], &set);
                sched_setaffinity(0, sizeof set, &set);
                dup2(out[1], 1);
                ::close(out[0]);
                const char* threads = std::getenv("GRUMBO_BENCH_SERVER_THREADS");
                execl(GRUMBO_SERVER_BIN, GRUMBO_SERVER_BIN, "--listen", "127.0.0.1:0", "--db", db.c_str(), "--threads",
                      threads ? threads : "8", "--access-log", "none", "--player-writes-per-minute", "0",
                      "--address-writes-per-minute", "0", static_cast<char*>(nullptr));
                _exit(127);
            }
            ::close(out[1]);
            pids_.push_back(pid);
            FILE* lines = fdopen(out[0], "r");
            char line[256] = {};
            const char* colon = fgets(line, sizeof line, lines) ? std::strrchr(line, ':') : nullptr;
            ports_.push_back(colon ? std::atoi(colon + 1) : 0);
            fclose(lines);
        }
    }
    ~ServerProcesses()
    {
        for (pid_t pid : pids_)
            kill(pid, SIGTERM);
        for (pid_t pid : pids_)
            waitpid(pid, nullptr, 0);
    }
    const std::vector<int>& ports() const { return ports_; }

private:
    std::vector<pid_t> pids_;
    std::vector<int> ports_;
};

enum class Workload { Top, OwnRank, Mixed, Uploads };

// Mixed: of ten requests, five own ranks, three top lists and two uploads that each beat the player's best.
// Uploads: every request an upload to the one stage that beats the player's best, so each is stored.
LoadClient::Body workload(Workload kind)
{
    return [kind]() -> Request {
        // Each client thread its own players: with one seed for all, the threads upload for the same players at
        // the same moments, and their batches wait on each other's player rows.
        static std::atomic<uint32_t> threads{0};
        thread_local uint32_t seed = 2463534242u + 0x9E3779B9u * threads++;
        thread_local uint32_t turn = 0;
        static std::atomic<long> better{50'000};
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        std::string uno = std::to_string(1 + seed % kLargeScores);
        uint32_t slot = turn++ % 10;
        if (kind == Workload::Top || (kind == Workload::Mixed && slot >= 5 && slot < 8)) {
            return {"/api/get_ranking.php", "world=1&area=1&stage=1&from=0"};
        }
        if (kind == Workload::Uploads || (kind == Workload::Mixed && slot >= 8)) {
            return {"/api/score_upload.php",
                    "uno=" + uno + "&world=1&area=1&stage=1&score=" + std::to_string(better++ % 99'999'999)};
        }
        return {"/api/get_ranking.php", "world=1&area=1&stage=1&uno=" + uno};
    };
}

void BM_Scale(benchmark::State& state, bool postgres, int processes, Workload kind)
{
    ScaleCores cores = scaleCores();
    if (!cores.enough()) {
        state.SkipWithError("needs 10 allowed cores: 4 server processes, 4 for PostgreSQL, 2 clients");
        return;
    }
    ScaleDatabases& databases = ScaleDatabases::get();
    std::string db = postgres ? databases.pgUri : databases.sqlitePath;
    if (db.empty()) {
        state.SkipWithError("PostgreSQL did not start");
        return;
    }
    static std::unique_ptr<ServerProcesses> running;
    static std::string runningFor;
    std::string setUp = db + " x" + std::to_string(processes);
    if (runningFor != setUp) {
        running.reset();
        running = std::make_unique<ServerProcesses>(db, processes, cores.servers);
        runningFor = setUp;
        auto start = std::chrono::steady_clock::now();
        for (int port : running->ports())
            askOnce(port, {"/api/get_ranking.php", "world=1&area=1&stage=1&uno=1"});
        state.counters["load_s"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    measure(state, running->ports(), workload(kind), cores.clients, int(cores.clients.size()));
    if (kind == Workload::Mixed)
        state.counters["uploads_per_s"] = state.counters["requests_per_s"] * 0.2;
    if (kind == Workload::Uploads)
        state.counters["uploads_per_s"] = state.counters["requests_per_s"];
}

BENCHMARK_CAPTURE(BM_Scale, sqlite_1_process_top100, false, 1, Workload::Top);
BENCHMARK_CAPTURE(BM_Scale, sqlite_1_process_own_rank, false, 1, Workload::OwnRank);
BENCHMARK_CAPTURE(BM_Scale, sqlite_1_process_mixed, false, 1, Workload::Mixed);
BENCHMARK_CAPTURE(BM_Scale, sqlite_4_processes_top100, false, 4, Workload::Top);
BENCHMARK_CAPTURE(BM_Scale, sqlite_4_processes_own_rank, false, 4, Workload::OwnRank);
BENCHMARK_CAPTURE(BM_Scale, postgres_1_process_top100, true, 1, Workload::Top);
BENCHMARK_CAPTURE(BM_Scale, postgres_1_process_own_rank, true, 1, Workload::OwnRank);
BENCHMARK_CAPTURE(BM_Scale, postgres_1_process_mixed, true, 1, Workload::Mixed);
BENCHMARK_CAPTURE(BM_Scale, postgres_4_processes_top100, true, 4, Workload::Top);
BENCHMARK_CAPTURE(BM_Scale, postgres_4_processes_own_rank, true, 4, Workload::OwnRank);
BENCHMARK_CAPTURE(BM_Scale, postgres_4_processes_mixed, true, 4, Workload::Mixed);
BENCHMARK_CAPTURE(BM_Scale, postgres_1_process_uploads, true, 1, Workload::Uploads);
BENCHMARK_CAPTURE(BM_Scale, postgres_4_processes_uploads, true, 4, Workload::Uploads);

// How long a score uploaded through one process takes to reach another's top list: uploads of rising scores to an
// empty stage through the first of two processes, each followed by asking the second until the score is on top.
void BM_ScalePropagation(benchmark::State& state)
{
    ScaleCores cores = scaleCores();
    if (!cores.enough()) {
        state.SkipWithError("needs 10 allowed cores: 4 server processes, 4 for PostgreSQL, 2 clients");
        return;
    }
    std::string db = ScaleDatabases::get().pgUri;
    if (db.empty()) {
        state.SkipWithError("PostgreSQL did not start");
        return;
    }
    pinCurrentThread(cores.clients);
    ServerProcesses processes(db, 2, cores.servers);
    const Request top{"/api/get_ranking.php", "world=2&area=9&stage=14&from=0"};
    askOnce(processes.ports()[1], top);
    std::vector<double> delays;
    for (auto _ : state) {
        uint32_t seed = 88172645u;
        for (int i = 1; i <= 300; ++i) {
            // At a random moment of the other process's refresh, as a player's upload would come.
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            std::this_thread::sleep_for(std::chrono::microseconds(seed % 50'000));
            std::string score = std::to_string(1000 + i);
            askOnce(processes.ports()[0],
                    {"/api/score_upload.php",
                     "uno=" + std::to_string(i % 1000 + 1) + "&world=2&area=9&stage=14&score=" + score});
            auto start = std::chrono::steady_clock::now();
            while (askOnce(processes.ports()[1], top).find("\"score\":\"" + score + "\"") == std::string::npos &&
                   std::chrono::steady_clock::now() - start < std::chrono::seconds(2)) { }
            delays.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    std::sort(delays.begin(), delays.end());
    state.counters["p50_ms"] = delays[delays.size() / 2];
    state.counters["p99_ms"] = delays[delays.size() * 99 / 100];
    state.counters["max_ms"] = delays.back();
}
BENCHMARK(BM_ScalePropagation)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

// One iteration is a whole timed window, so one is enough; manual time makes the library report
// the elapsed time set in measure() and leave out the fill and warm-up.
BENCHMARK(BM_TopRankingUnderLoad)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_DeepPageUnderLoad)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_AroundPlayerUnderLoad)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_TopRankingWhileSlowSocketsOpen)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
