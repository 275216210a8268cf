// The game servers the server-talk tests run against: the real one in-process over a fresh database, and a small
// misbehaving one that answers what a test tells it (any status, body, stall) and notes every request.
#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/HttpClient.h"
#include "server/GameServer.h"

namespace testservers {

// Runs the main-thread side of the HTTP client until `done` or `seconds` pass; answers how many loop turns ran.
inline int pumpUntil(const std::function<bool()>& done, double seconds = 5)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int turns = 0;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        engine::HttpClient::getInstance()->dispatchResponses();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ++turns;
    }
    engine::HttpClient::getInstance()->dispatchResponses();
    return turns;
}

// A loopback port nobody listens on: bound once to learn a free number, then closed.
inline int unusedPort()
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// A server that answers every /api/ path with a set reply (per path, else the default), after an optional stall.
class FakeServer {
public:
    struct Answer {
        std::string body;
        int status = 200;
        double stall = 0;
        std::string contentType = "text/plain";
    };
    struct Seen {
        std::string method, path, body;
    };

    FakeServer()
    {
        http_.set_tcp_nodelay(true);
        auto answer = [this](const httplib::Request& request, httplib::Response& response) {
            std::unique_lock lock(mutex_);
            method = request.method;
            body = request.body;
            seen_.push_back({request.method, request.path, request.body});
            Answer reply = defaultAnswer_;
            auto perPath = answers_.find(request.path);
            if (perPath != answers_.end() && !perPath->second.empty()) {
                reply = perPath->second.front();
                if (perPath->second.size() > 1)
                    perPath->second.erase(perPath->second.begin());
            }
            wake_.wait_for(lock, std::chrono::duration<double>(reply.stall), [this] { return stopping_; });
            response.status = reply.status;
            response.set_content(reply.body, reply.contentType);
        };
        http_.Get(R"(/api/.*)", answer);
        http_.Post(R"(/api/.*)", answer);
        port = http_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
        // stop() does nothing until the listener runs: a server dropped at once would never be joined.
        while (!http_.is_running())
            std::this_thread::yield();
    }
    ~FakeServer()
    {
        engine::HttpClient::getInstance()->shutdown();
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        http_.stop();
        thread_.join();
    }
    // Every path answers this from now on (unless it has its own answers).
    void answer(const std::string& text, double stallSeconds = 0) { answer(Answer{text, 200, stallSeconds}); }
    void answer(const Answer& reply)
    {
        std::lock_guard lock(mutex_);
        defaultAnswer_ = reply;
    }
    // The path answers these in turn, the last one from then on.
    void answerPath(const std::string& path, std::vector<Answer> replies)
    {
        std::lock_guard lock(mutex_);
        answers_[path] = std::move(replies);
    }
    // The requests seen so far.
    std::vector<Seen> seen()
    {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    // How many requests came for a path.
    int count(const std::string& path)
    {
        int n = 0;
        for (const Seen& s : seen())
            n += s.path == path;
        return n;
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port); }

    int port = 0;
    std::string method, body;

private:
    Answer defaultAnswer_;
    std::map<std::string, std::vector<Answer>> answers_;
    std::vector<Seen> seen_;
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
    httplib::Server http_;
    std::thread thread_;
};

// The real game server on 127.0.0.1 and an ephemeral port, its database and access log in a fresh directory.
class RealServer {
public:
    RealServer()
    {
        static int counter = 0;
        dir_ = std::filesystem::temp_directory_path() /
            ("grumbo-real-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dir_);
        dbPath = (dir_ / "server.db").string();
        logPath_ = (dir_ / "access.log").string();
        log_ = std::fopen(logPath_.c_str(), "w");
        std::setvbuf(log_, nullptr, _IOLBF, 0);
        server_ = std::make_unique<server::GameServer>(server::ServerOptions{dbPath, 4, log_});
        port = server_->bind("127.0.0.1", 0);
        thread_ = std::thread([this] { server_->run(); });
    }
    ~RealServer()
    {
        engine::HttpClient::getInstance()->shutdown(); // closes the kept-alive connections the server waits on
        server_->stop();
        thread_.join();
        server_.reset();
        std::fclose(log_);
        std::filesystem::remove_all(dir_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port); }
    // The access log so far.
    std::string accessLog() const
    {
        std::FILE* in = std::fopen(logPath_.c_str(), "r");
        std::string text;
        char buffer[4096];
        for (size_t n; in && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
            text.append(buffer, n);
        if (in)
            std::fclose(in);
        return text;
    }

    // Posts a form straight to the server (set-up of a test, not the game's path).
    std::string post(const char* path, const std::string& body)
    {
        httplib::Client client("127.0.0.1", port);
        auto reply = client.Post(path, body, "application/x-www-form-urlencoded");
        return reply ? reply->body : "";
    }

    int port = 0;
    std::string dbPath;

private:
    std::filesystem::path dir_;
    std::string logPath_;
    std::FILE* log_ = nullptr;
    std::unique_ptr<server::GameServer> server_;
    std::thread thread_;
};

} // namespace testservers
