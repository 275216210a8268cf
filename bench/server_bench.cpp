// Load on the ranking endpoint: top 100 of a stage holding 100,000 scores, 64 keep-alive clients on loopback.
// The server's threads run on two cores (GRUMBO_BENCH_SERVER_CORES, default "0,1"); the clients use the rest.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <pthread.h>
#include <sched.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "server/GameServer.h"
#include "server/Store.h"

namespace {

constexpr int kScores = 100'000;
constexpr int kClients = 64;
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
        std::vector<std::vector<double>> latencies(kClients);
        std::atomic<long> failures{0};
        std::atomic<int> connected{0};
        std::atomic<bool> go{false};
        std::chrono::steady_clock::time_point deadline;
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c) {
            clients.emplace_back([&, c] {
                pinCurrentThread(others);
                httplib::Client client("127.0.0.1", port);
                client.set_keep_alive(true);
                client.set_tcp_nodelay(true);
                // Every client connects first: the figures are for 64 open connections, not for connecting.
                client.Get("/api/gettime.php");
                ++connected;
                while (!go) std::this_thread::yield();
                while (std::chrono::steady_clock::now() < deadline) {
                    auto sent = std::chrono::steady_clock::now();
                    auto reply = client.Post("/api/get_ranking.php", "world=1&area=1&stage=1&from=0",
                                             "application/x-www-form-urlencoded");
                    auto done = std::chrono::steady_clock::now();
                    if (!reply || reply->status != 200 || reply->body.size() < 1000) ++failures;
                    latencies[c].push_back(std::chrono::duration<double, std::milli>(done - sent).count());
                }
            });
        }
        while (connected < kClients) std::this_thread::yield();
        auto start = std::chrono::steady_clock::now();
        deadline = start + std::chrono::milliseconds(int(kSeconds * 1000));
        go = true;
        for (auto& client : clients) client.join();
        double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);

        std::vector<double> all;
        for (auto& list : latencies) all.insert(all.end(), list.begin(), list.end());
        std::sort(all.begin(), all.end());
        auto at = [&](double q) { return all.empty() ? 0.0 : all[std::min(all.size() - 1, size_t(q * all.size()))]; };
        state.counters["requests_per_s"] = double(all.size()) / elapsed;
        state.counters["p50_ms"] = at(0.50);
        state.counters["p99_ms"] = at(0.99);
        state.counters["failures"] = double(failures.load());
    }

    gameServer.stop();
    serving.join();
    std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_TopRankingUnderLoad)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
