// Servers for the extra screens' tests: the real game server on an ephemeral loopback port, one that answers a
// fixed text after an optional stall, and a port where nobody listens.
#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/HttpClient.h"
#include "server/GameServer.h"

namespace extrastest {

class RealServer {
public:
    explicit RealServer(const std::string& dir)
    {
        server_ = std::make_unique<server::GameServer>(server::ServerOptions{dir + "/server.db", 2, nullptr});
        port = server_->bind("127.0.0.1", 0);
        thread_ = std::thread([this] { server_->run(); });
    }
    ~RealServer()
    {
        engine::HttpClient::getInstance()->shutdown();
        server_->stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port); }
    // Posts a form straight to the server (set-up of a test, not the game's path).
    std::string post(const char* path, const std::string& body)
    {
        httplib::Client client("127.0.0.1", port);
        auto reply = client.Post(path, body, "application/x-www-form-urlencoded");
        return reply ? reply->body : "";
    }

    int port = 0;

private:
    std::unique_ptr<server::GameServer> server_;
    std::thread thread_;
};

// Answers every /api/ request with a set text, after stalling for a while when asked to.
class FixedServer {
public:
    FixedServer(std::string reply, double stallSeconds = 0) : reply_(std::move(reply)), stall_(stallSeconds)
    {
        auto answer = [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(mutex_);
            wake_.wait_for(lock, std::chrono::duration<double>(stall_), [this] { return stopping_; });
            response.set_content(reply_, "text/plain");
        };
        http_.Get(R"(/api/.*)", answer);
        http_.Post(R"(/api/.*)", answer);
        port = http_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
        // stop() does nothing until the listener runs: a server dropped at once would never be joined.
        while (!http_.is_running())
            std::this_thread::yield();
    }
    ~FixedServer()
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
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port); }

    int port = 0;

private:
    std::string reply_;
    double stall_;
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
    httplib::Server http_;
    std::thread thread_;
};

// A loopback address nobody listens on: a port bound once to learn a free number, then closed.
inline std::string downServerUrl()
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

} // namespace extrastest
