// grumbo-server: serves the game's /api/ requests, or runs one operator command on the database.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <pthread.h>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

#include "server/Commands.h"
#include "server/GameServer.h"

namespace {

constexpr const char* kUsage =
    "usage: grumbo-server [--listen HOST:PORT] [--db FILE|URI] [--threads N] [--access-log FILE|-|none]\n"
    "                     [--max-connections N] [--max-per-peer N] [--idle-timeout-ms MS] [--request-timeout-ms MS]\n"
    "                     [--player-writes-per-minute N] [--address-writes-per-minute N] [--score-ceilings FILE]\n"
    "                     [--metrics-listen HOST:PORT] [--name-cache N]\n"
    "       grumbo-server [--db FILE|URI] gift add --to UNO|all --title T --message M --points N\n"
    "       grumbo-server [--db FILE|URI] maintenance on|off\n"
    "       grumbo-server [--db FILE|URI] stats\n"
    "       grumbo-server [--db FILE|URI] player scores|remove-scores|ban|unban UNO\n"
    "The server listens on 127.0.0.1:8470 by default; the database defaults to grumbo-server.db here.\n"
    "--db postgresql://... keeps the data in PostgreSQL instead, shared by every server process given that URI.\n";

struct Arguments {
    // Empty means not given: parseArguments fills in the default only when there is no command, so
    // an explicit --listen beside a command can still be told apart.
    std::string listen;
    std::string db = "grumbo-server.db";
    std::string accessLog = "-";
    int threads = 8;
    server::HttpLimits limits;
    int playerWrites = 60;
    int addressWrites = 600;
    std::string ceilings;
    std::string metricsListen;
    int nameCache = 100'000;
    std::vector<std::string> command;
};

// A whole number in [lo, hi], or false.
bool readNumber(const char* text, int lo, int hi, int& value)
{
    char* end = nullptr;
    long number = std::strtol(text, &end, 10);
    // Rejects text without digits, trailing characters such as "8x", and values out of range; a
    // number too long for strtol comes back clamped to the limits of long and fails the range
    // check. `value` is written only on success, so a default survives a refusal.
    if (end == text || *end != '\0' || number < lo || number > hi)
        return false;
    value = static_cast<int>(number);
    return true;
}

bool parseArguments(int argc, char** argv, Arguments& args)
{
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        // An option given as the last word has no value, so it matches none of the branches that
        // need one and, with no command begun, is refused as unknown further down.
        bool hasValue = i + 1 < argc;
        if (word == "--listen" && hasValue) {
            args.listen = argv[++i];
        } else if (word == "--db" && hasValue) {
            args.db = argv[++i];
        } else if (word == "--access-log" && hasValue) {
            args.accessLog = argv[++i];
        } else if (word == "--threads" && hasValue) {
            if (!readNumber(argv[++i], 1, 1024, args.threads))
                return false;
        } else if (word == "--max-connections" && hasValue) {
            if (!readNumber(argv[++i], 1, 1'000'000, args.limits.maxConnections))
                return false;
        } else if (word == "--max-per-peer" && hasValue) {
            if (!readNumber(argv[++i], 1, 1'000'000, args.limits.maxConnectionsPerPeer))
                return false;
        } else if (word == "--idle-timeout-ms" && hasValue) {
            if (!readNumber(argv[++i], 10, 3'600'000, args.limits.idleTimeoutMs))
                return false;
        } else if (word == "--request-timeout-ms" && hasValue) {
            if (!readNumber(argv[++i], 10, 3'600'000, args.limits.requestDeadlineMs))
                return false;
        } else if (word == "--player-writes-per-minute" && hasValue) {
            if (!readNumber(argv[++i], 0, 1'000'000, args.playerWrites))
                return false;
        } else if (word == "--address-writes-per-minute" && hasValue) {
            if (!readNumber(argv[++i], 0, 1'000'000, args.addressWrites))
                return false;
        } else if (word == "--score-ceilings" && hasValue) {
            args.ceilings = argv[++i];
        } else if (word == "--name-cache" && hasValue) {
            if (!readNumber(argv[++i], 0, 100'000'000, args.nameCache))
                return false;
        } else if (word == "--metrics-listen" && hasValue) {
            args.metricsListen = argv[++i];
        } else if (word == "--help") {
            // Help takes the same way out as a bad option: main prints the usage to stderr and
            // exits with 2.
            return false;
        } else if (word.rfind("--", 0) == 0 && args.command.empty()) {
            // Only before the command begins is an unknown option an error. After it, words such
            // as --to and --title belong to the command and are passed on in order, while the
            // server's own options are still picked out wherever they stand.
            return false;
        } else {
            args.command.push_back(word);
        }
    }
    if (args.command.empty() && args.listen.empty())
        args.listen = "127.0.0.1:8470";
    return args.listen.empty() != args.command.empty();
}

bool splitAddress(const std::string& address, std::string& host, int& port)
{
    // The last colon splits the address, so a host may contain colons itself: "::1:8470" gives
    // host "::1" and port 8470. An empty host is refused; port 0 is accepted.
    size_t colon = address.rfind(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    host = address.substr(0, colon);
    char* end = nullptr;
    long value = std::strtol(address.c_str() + colon + 1, &end, 10);
    if (*end != '\0' || end == address.c_str() + colon + 1 || value < 0 || value > 65535)
        return false;
    port = static_cast<int>(value);
    return true;
}

// A null result means either that no log is wanted or that the file could not be opened; serve()
// tells the two apart by looking at the setting again. Files are opened for appending, so a
// restart keeps the earlier lines.
std::FILE* openAccessLog(const std::string& where)
{
    if (where == "none")
        return nullptr;
    if (where == "-")
        return stderr;
    return std::fopen(where.c_str(), "a");
}

// Each connection is a descriptor; the soft limit is often far below what the connection cap allows. Past the
// limit a client would get no reply at all, so the cap is lowered to what fits, with room for the database
// connections, the log and the listeners.
void fitDescriptorLimit(Arguments& args)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return;
    if (limit.rlim_cur < limit.rlim_max) {
        // A process may raise its soft limit up to the hard one without privileges. The limit is
        // read back afterwards, so the sum below uses what is in force even if the raise was
        // refused.
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    // On Linux this is the largest unsigned value; in the signed arithmetic below it would turn
    // negative and cut the cap to 1.
    if (limit.rlim_cur == RLIM_INFINITY)
        return;
    // With 8 threads 2 * 8 + 64 = 80 descriptors are set aside, so a limit of 1024 leaves room for
    // 944 connections. The floor of 1 keeps the cap positive under a very small limit.
    int64_t reserved = 2 * int64_t(args.threads) + 64;
    int64_t fits = std::max<int64_t>(1, int64_t(limit.rlim_cur) - reserved);
    if (args.limits.maxConnections > fits) {
        std::cerr << "grumbo-server: --max-connections " << args.limits.maxConnections << " lowered to " << fits
                  << ": the descriptor limit is " << limit.rlim_cur << "\n";
        args.limits.maxConnections = int(fits);
    }
}

// Runs the server until it is stopped and returns the exit code: 0 after a clean run, 2 for a bad
// listen address or ceilings file, 1 when a log, a listener or the run itself fails.
int serve(Arguments& args)
{
    std::string host;
    int port = 0;
    if (!splitAddress(args.listen, host, port)) {
        std::cerr << "grumbo-server: bad --listen address: " << args.listen << "\n";
        return 2;
    }
    std::FILE* log = openAccessLog(args.accessLog);
    if (args.accessLog != "none" && !log) {
        std::cerr << "grumbo-server: cannot open access log " << args.accessLog << "\n";
        return 1;
    }
    // SIGINT and SIGTERM are taken by one waiting thread, so the workers never see them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Threads inherit the mask of the thread that creates them, so this comes before the server is
    // constructed. A signal that arrives during the set-up stays pending until the stopper waits
    // for it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Must come before the limits are copied into the options, or the lowered cap would not reach
    // the server.
    fitDescriptorLimit(args);
    try {
        server::ServerOptions options{args.db, args.threads, log};
        options.http = args.limits;
        options.playerWritesPerMinute = args.playerWrites;
        options.addressWritesPerMinute = args.addressWrites;
        // The option's lower bound of 0 keeps this cast from wrapping to a huge size.
        options.nameCacheSize = size_t(args.nameCache);
        std::string error;
        if (!args.ceilings.empty() && !server::readScoreCeilings(args.ceilings, options.scoreCeilings, error)) {
            std::cerr << "grumbo-server: " << error << "\n";
            return 2;
        }
        server::GameServer gameServer(options);
        int bound = gameServer.bind(host, port);
        if (bound < 0) {
            std::cerr << "grumbo-server: cannot listen on " << args.listen << "\n";
            return 1;
        }
        if (!args.metricsListen.empty()) {
            std::string metricsHost;
            int metricsPort = 0;
            // Stays -1 when the address cannot be split, so a malformed address and a failed bind
            // end in the same message.
            int metricsBound = -1;
            if (splitAddress(args.metricsListen, metricsHost, metricsPort))
                metricsBound = gameServer.bindMetrics(metricsHost, metricsPort);
            if (metricsBound < 0) {
                std::cerr << "grumbo-server: cannot listen on " << args.metricsListen << " for metrics\n";
                return 1;
            }
            // Before the line below, which is the sign that the server is ready.
            std::printf("grumbo-server metrics on %s:%d\n", metricsHost.c_str(), metricsBound);
        }
        std::printf("grumbo-server listening on %s:%d\n", host.c_str(), bound);
        // Stdout is buffered in full when it goes to a pipe or a file, and run() blocks next;
        // without the flush, a process waiting for the ready line might not see it.
        std::fflush(stdout);
        // Started only after the last early return, because destroying a thread that was not
        // joined ends the program. It holds the server by reference, so it must be joined before
        // the server goes out of scope.
        std::thread stopper([&gameServer, stopSignals] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            gameServer.stop();
        });
        bool served = gameServer.run();
        // run() can also return without a signal, which leaves the stopper in sigwait and the join
        // below waiting forever. This SIGTERM goes to that thread alone and wakes it; it then
        // calls stop() on a server whose run has already ended.
        pthread_kill(stopper.native_handle(), SIGTERM);
        stopper.join();
        return served ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "grumbo-server: " << error.what() << "\n";
        return 1;
    }
}

} // namespace

int main(int argc, char** argv)
{
    Arguments args;
    if (!parseArguments(argc, argv, args)) {
        std::cerr << kUsage;
        return 2;
    }
    // A command runs without the signal mask, the descriptor limit or the listeners, which are set
    // up in serve() alone; its result becomes the exit code.
    if (!args.command.empty())
        return server::runCommand(args.command, args.db, std::cout, std::cerr);
    return serve(args);
}
