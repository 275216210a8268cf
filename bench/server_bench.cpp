// Load on the ranking endpoint: top 100 of a stage holding 100,000 scores, 64 keep-alive clients on loopback.
// The server's threads run on two cores (GRUMBO_BENCH_SERVER_CORES, default "0,1"); the clients use the rest.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <pthread.h>
#include <sched.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "server/GameServer.h"
#include "server/Store.h"

namespace {

constexpr int kScores = 100'000;
constexpr int kClients = 64;
constexpr int kClientThreads = 2;
constexpr double kSeconds = 3.0;

std::vector<int> serverCores() {
    const char* text = std::getenv("GRUMBO_BENCH_SERVER_CORES");
    std::stringstream list(text ? text : "0,1");
    std::vector<int> cores;
    for (std::string item; std::getline(list, item, ',');) cores.push_back(std::atoi(item.c_str()));
    return cores;
}

void pinCurrentThread(const std::vector<int>& cores) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int core : cores) CPU_SET(core, &set);
    pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

std::vector<int> clientCores(const std::vector<int>& taken) {
    std::vector<int> cores;
    int count = static_cast<int>(std::thread::hardware_concurrency());
    for (int core = 0; core < count; ++core) {
        if (std::find(taken.begin(), taken.end(), core) == taken.end()) cores.push_back(core);
    }
    return cores.empty() ? taken : cores;
}

// Fills one stage with players and scores in a single transaction; ties are frequent, as in real play.
void fillStage(const std::string& path) {
    server::Store schema(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* player = nullptr;
    sqlite3_stmt* score = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO players(uno, device, name, created) VALUES(?1, 'bench-' || ?1, 'p' || ?1, 0)",
                       -1, &player, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO scores(world, area, stage, uno, score, reached) VALUES(1, 1, 1, ?1, ?2, ?1)",
                       -1, &score, nullptr);
    for (int uno = 1; uno <= kScores; ++uno) {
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
class LoadClient {
public:
    LoadClient(int port, int connections) : port_(port), epoll_(epoll_create1(0)) {
        connections_.resize(connections);
        for (uint32_t i = 0; i < connections_.size(); ++i) open(i);
    }
    ~LoadClient() {
        for (Connection& c : connections_) ::close(c.fd);
        ::close(epoll_);
    }

    // Sends, reads and resends on every connection until the deadline; one latency per finished reply.
    void run(std::chrono::steady_clock::time_point deadline, std::vector<double>& latencies, long& failures) {
        for (Connection& c : connections_) send(c);
        std::vector<epoll_event> events(connections_.size());
        while (std::chrono::steady_clock::now() < deadline) {
            int ready = epoll_wait(epoll_, events.data(), int(events.size()), 10);
            for (int i = 0; i < ready; ++i) {
                uint32_t index = events[i].data.u32;
                Connection& c = connections_[index];
                if (!receive(c)) {
                    // The server ends a kept-alive connection after many requests; a reply cut short fails.
                    if (!c.buffer.empty()) ++failures;
                    reopen(index);
                    continue;
                }
                if (!c.complete) continue;
                auto now = std::chrono::steady_clock::now();
                latencies.push_back(std::chrono::duration<double, std::milli>(now - c.sent).count());
                if (!c.ok) ++failures;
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

    void reopen(uint32_t index) {
        epoll_ctl(epoll_, EPOLL_CTL_DEL, connections_[index].fd, nullptr);
        ::close(connections_[index].fd);
        open(index);
        send(connections_[index]);
    }

    void open(uint32_t index) {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port_));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u32 = index;
        epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event);
        connections_[index] = {fd, {}, {}, false, false};
    }

    void send(Connection& c) {
        static const std::string body = "world=1&area=1&stage=1&from=0";
        static const std::string request = "POST /api/get_ranking.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                                           std::to_string(body.size()) + "\r\n\r\n" + body;
        c.buffer.clear();
        c.complete = false;
        c.sent = std::chrono::steady_clock::now();
        ::send(c.fd, request.data(), request.size(), MSG_NOSIGNAL);
    }

    // Reads what arrived; false when the connection broke.
    bool receive(Connection& c) {
        char chunk[16384];
        ssize_t n = ::recv(c.fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n <= 0) return n < 0 && errno == EAGAIN;
        c.buffer.append(chunk, size_t(n));
        size_t head = c.buffer.find("\r\n\r\n");
        if (head == std::string::npos) return true;
        size_t length = c.buffer.find("Content-Length: ");
        if (length == std::string::npos || length > head) return false;
        size_t size = std::stoul(c.buffer.substr(length + 16));
        if (c.buffer.size() < head + 4 + size) return true;
        c.complete = true;
        c.ok = c.buffer.compare(0, 12, "HTTP/1.1 200") == 0 && size > 1000;
        return true;
    }

    int port_;
    int epoll_;
    std::vector<Connection> connections_;
};

void BM_TopRankingUnderLoad(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / ("grumbo-server-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "bench.db").string();
    fillStage(path);

    std::vector<int> cores = serverCores();
    server::GameServer gameServer({path, kClients, nullptr});
    int port = gameServer.bind("127.0.0.1", 0);
    std::thread serving([&] {
        pinCurrentThread(cores);  // the worker pool is made on this thread and inherits the mask
        gameServer.run();
    });
    std::vector<int> others = clientCores(cores);

    for (auto _ : state) {
        std::vector<std::vector<double>> latencies(kClientThreads);
        std::vector<long> failures(kClientThreads, 0);
        std::atomic<int> connected{0};
        std::atomic<bool> go{false};
        std::chrono::steady_clock::time_point deadline;
        std::vector<std::thread> clients;
        for (int t = 0; t < kClientThreads; ++t) {
            clients.emplace_back([&, t] {
                pinCurrentThread(others);
                LoadClient client(port, kClients / kClientThreads);
                ++connected;
                while (!go) std::this_thread::yield();
                client.run(deadline, latencies[t], failures[t]);
            });
        }
        while (connected < kClientThreads) std::this_thread::yield();
        auto start = std::chrono::steady_clock::now();
        deadline = start + std::chrono::milliseconds(int(kSeconds * 1000));
        go = true;
        for (auto& client : clients) client.join();
        double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);

        std::vector<double> all;
        long failed = 0;
        for (int t = 0; t < kClientThreads; ++t) {
            all.insert(all.end(), latencies[t].begin(), latencies[t].end());
            failed += failures[t];
        }
        std::sort(all.begin(), all.end());
        auto at = [&](double q) { return all.empty() ? 0.0 : all[std::min(all.size() - 1, size_t(q * all.size()))]; };
        state.counters["requests_per_s"] = double(all.size()) / elapsed;
        state.counters["p50_ms"] = at(0.50);
        state.counters["p99_ms"] = at(0.99);
        state.counters["failures"] = double(failed);
    }

    gameServer.stop();
    serving.join();
    std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_TopRankingUnderLoad)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
