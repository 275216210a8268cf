// A grumbo-server process of its own on 127.0.0.1 and an ephemeral port, for tests of several processes on one
// database; stopped by its PID when the object goes. And the binary run once as an operator command.
#pragma once

#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// What an operator command printed (stdout and stderr) and its exit code (-1 when it did not exit).
struct Outcome {
    int code = -1;
    std::string output;
};

// Runs grumbo-server with the arguments (each already shell-quoted) and collects stdout and stderr.
inline Outcome runServerCommand(const std::string& arguments)
{
    std::string command = std::string("'") + GRUMBO_SERVER_BIN + "' " + arguments + " 2>&1";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return outcome;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe))
        outcome.output += buffer;
    int status = pclose(pipe);
    outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// How a server process starts beyond its arguments.
struct Launch {
    std::string errors;      // the file that takes its standard error; empty: the test's own
    int descriptorLimit = 0; // its open-file limit, soft and hard; 0: the one it inherits
};

class ServerProcess {
public:
    // Starts the binary with --listen 127.0.0.1:0 --db `db` and the extra arguments; port() is 0 when it failed.
    ServerProcess(const std::string& db, const std::vector<std::string>& extra, const Launch& launch = {})
    {
        std::vector<std::string> words = {GRUMBO_SERVER_BIN, "--listen", "127.0.0.1:0", "--db", db,
                                          "--access-log",    "none"};
        words.insert(words.end(), extra.begin(), extra.end());
        int out[2];
        if (pipe(out) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            ::close(out[0]);
            if (!launch.errors.empty())
                dup2(::open(launch.errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
            if (launch.descriptorLimit > 0) {
                rlimit limit{rlim_t(launch.descriptorLimit), rlim_t(launch.descriptorLimit)};
                setrlimit(RLIMIT_NOFILE, &limit);
            }
            std::vector<char*> argv;
            for (std::string& word : words)
                argv.push_back(word.data());
            argv.push_back(nullptr);
            execv(GRUMBO_SERVER_BIN, argv.data());
            _exit(127);
        }
        ::close(out[1]);
        if (pid_ < 0) {
            ::close(out[0]);
            return;
        }
        // "metrics on HOST:PORT" comes first when asked for; "listening on HOST:PORT" says the server is ready.
        FILE* lines = fdopen(out[0], "r");
        char line[256] = {};
        while (fgets(line, sizeof line, lines)) {
            const char* colon = std::strrchr(line, ':');
            int port = colon ? std::atoi(colon + 1) : 0;
            if (std::strstr(line, "metrics on ")) {
                metricsPort_ = port;
                continue;
            }
            port_ = port;
            break;
        }
        fclose(lines);
    }

    ~ServerProcess()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return port_; }
    pid_t pid() const { return pid_; }

    // Whether the process is still running (not exited, not killed).
    bool running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

    // The port of GET /metrics, 0 unless --metrics-listen was given.
    int metricsPort() const { return metricsPort_; }

    // One sample of the process's metrics, as "name{labels}" reads in the scrape; -1 when it is not there.
    double metric(const std::string& sample) const
    {
        httplib::Client c("127.0.0.1", metricsPort_);
        auto reply = c.Get("/metrics");
        if (!reply)
            return -1;
        size_t at = reply->body.find("\n" + sample + " ");
        return at == std::string::npos ? -1 : std::atof(reply->body.c_str() + at + sample.size() + 2);
    }

    // Ends the process at once, as a crash or a power cut of its machine would.
    void killHard()
    {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    // A keep-alive client of this process.
    std::unique_ptr<httplib::Client> client() const
    {
        auto c = std::make_unique<httplib::Client>("127.0.0.1", port_);
        c->set_read_timeout(5, 0);
        c->set_connection_timeout(2, 0);
        return c;
    }

private:
    pid_t pid_ = -1;
    int port_ = 0;
    int metricsPort_ = 0;
};
