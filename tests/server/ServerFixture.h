// A real grumbo-server on 127.0.0.1 and an ephemeral port, over a fresh database: an SQLite file in a fresh
// directory, or a fresh schema on the PostgreSQL test cluster (see TestDatabase.h).
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "TestDatabase.h"
#include "server/GameServer.h"
#include "server/Store.h"

class ServerFixture : public ::testing::Test {
protected:
    struct Reply {
        int status = 0;
        std::string body;
    };

    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() /
            ("grumbo-server-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(dir_);
        database_ = std::make_unique<TestDatabase>(dir_);
        REQUIRE_TEST_DATABASE(*database_);
        dbUri_ = database_->uri();
        server::ServerOptions options{dbUri_, 8, accessLog()};
        configure(options);
        server_ = std::make_unique<server::GameServer>(options);
        port_ = server_->bind("127.0.0.1", 0);
        ASSERT_GT(port_, 0);
        ASSERT_NO_FATAL_FAILURE(beforeRun(*server_));
        thread_ = std::thread([this] { server_->run(); });
        client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
        client_->set_read_timeout(5, 0);
    }

    // Settings of the server under test beyond the defaults.
    virtual void configure(server::ServerOptions&) { }

    // Called once the server is bound, before it serves.
    virtual void beforeRun(server::GameServer&) { }

    // Where the server under test writes its access log; none unless a test wants to read it.
    virtual std::FILE* accessLog() { return nullptr; }

    void TearDown() override
    {
        stopServer();
        database_.reset();
        std::filesystem::remove_all(dir_);
    }

    // Stops the server and waits until every request it took is finished, its log line included.
    void stopServer()
    {
        client_.reset();
        if (server_)
            server_->stop();
        if (thread_.joinable())
            thread_.join();
        server_.reset();
    }

    // POSTs a form body exactly as given.
    Reply post(const std::string& path, const std::string& body)
    {
        auto result = client_->Post(path.c_str(), body, "application/x-www-form-urlencoded");
        if (!result)
            return {-1, ""};
        return {result->status, result->body};
    }

    Reply get(const std::string& path)
    {
        auto result = client_->Get(path.c_str());
        if (!result)
            return {-1, ""};
        return {result->status, result->body};
    }

    // POSTs until the reply body is `expected` or two seconds pass: operator switches reach the server
    // within its refresh interval, not on the very next request.
    Reply postUntil(const std::string& path, const std::string& body, const std::string& expected)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        Reply reply = post(path, body);
        while (reply.body != expected && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            reply = post(path, body);
        }
        return reply;
    }

    // Registers a device and answers its user number.
    int registerPlayer(const std::string& device, const std::string& name)
    {
        Reply reply = post("/api/create_user.php", "name=" + name + "&uuid=" + device);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return std::atoi(reply.body.c_str());
    }

    Reply upload(int uno, int world, int area, int stage, long score)
    {
        return post("/api/score_upload.php",
                    "uno=" + std::to_string(uno) + "&world=" + std::to_string(world) + "&area=" + std::to_string(area) +
                        "&stage=" + std::to_string(stage) + "&score=" + std::to_string(score));
    }

    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

    server::GameServer& gameServer() { return *server_; }

    std::filesystem::path dir_;
    // Another connection to the server's database, as an operator command or another process has.
    std::unique_ptr<server::Store> openStore() { return server::openStore(dbUri_); }

    std::unique_ptr<TestDatabase> database_;
    std::string dbUri_;
    int port_ = 0;

private:
    static int& counter()
    {
        static int value = 0;
        return value;
    }

    std::unique_ptr<server::GameServer> server_;
    std::thread thread_;
    std::unique_ptr<httplib::Client> client_;
};
