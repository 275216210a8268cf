// The HTTP client against real servers on 127.0.0.1: replies and their bytes, failures, a server that never
// answers, callbacks only on the dispatching thread, targets kept alive, and a shutdown that does not hang.
#include "engine/HttpClient.h"

#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;

// Drives the shared HTTP client against a small httplib server that runs on its own thread, and
// against raw sockets that refuse or never answer. Each test sends requests whose callbacks fill a
// Reply, then plays the game loop through runFrames, because a callback runs only when responses
// are dispatched. Replies are captured by reference, so they must stay in place until their
// callback has run or a shutdown has dropped it. The body holds a zero byte, hence the explicit
// length of 10.
const std::string kBinaryBody("pig\0boar\xff\n", 10);

// A socket bound to an ephemeral port on 127.0.0.1; listening but never accepting models a hung server,
// closing it leaves a port that refuses connections.
struct RawPort {
    // The port in the address stays 0, which lets the system choose a free one; getsockname then
    // reads back which it was.
    RawPort()
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
    }
    ~RawPort() { close(); }
    // The system completes connections into the backlog by itself, so a client connects, sends its
    // request and then waits for an answer.
    void listen() { ::listen(fd, 16); }
    // Resetting fd makes a second call harmless, so a test may close the port early and the
    // destructor will not close that descriptor number again.
    void close()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    int fd = -1;
    int port = 0;
};

// Counts its own destruction in an int owned by the test, which must outlive every reference to
// this object.
struct Tracked : engine::Ref {
    explicit Tracked(int* deaths) : deaths_(deaths) { }
    ~Tracked() override { ++*deaths_; }
    int* deaths_;
};

// What a callback saw. The code starts at -1 so that the 0 of a failed transfer differs from a
// callback that never ran.
struct Reply {
    bool done = false;
    bool succeed = false;
    long code = -1;
    std::string error;
    std::string body;
    std::string tag;
    std::vector<std::string> headers;
    std::thread::id thread;
    // Position among the callbacks that ran in this test, counted from 1; 0 means it has not run.
    int order = 0;
};

struct HttpClientTest : ::testing::Test {
    // Binding comes before the thread starts, so the port is known here and can be put into URLs.
    void SetUp() override
    {
        server.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kBinaryBody, "application/octet-stream");
        });
        server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("X-Got-Type", req.get_header_value("Content-Type"));
            res.set_header("X-Got-Custom", req.get_header_value("X-Custom"));
            res.set_content(req.body, "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        serverThread = std::thread([this] { server.listen_after_bind(); });
        // The listening thread needs a moment to start; without this wait a short test could reach
        // stop() before the server runs.
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The client goes first: the test body's Reply objects are already gone, so callbacks still
    // pending must be dropped, not run. The server thread has to be joined before its std::thread
    // member is destroyed, or the program terminates.
    void TearDown() override
    {
        client->shutdown();
        server.stop();
        serverThread.join();
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    // Sends a request whose callback fills `reply`.
    engine::RefPtr<HttpRequest> send(const std::string& address, Reply& reply, double timeout = 5,
                                     engine::Ref* target = nullptr)
    {
        auto request = HttpRequest::create();
        request->setUrl(address);
        request->setTag(address);
        request->setTimeout(timeout);
        // The callback keeps a reference to the caller's reply, not a copy, and goes through the
        // client's dispatch with `target` held for it.
        request->setResponseCallback(target, [this, &reply](HttpClient* c, HttpResponse* r) {
            EXPECT_EQ(c, client);
            reply.done = true;
            reply.succeed = r->isSucceed();
            reply.code = r->getResponseCode();
            reply.error = r->getErrorBuffer();
            reply.body = r->getResponseDataString();
            reply.tag = r->getHttpRequest()->getTag();
            reply.headers = r->getResponseHeaders();
            reply.thread = std::this_thread::get_id();
            reply.order = ++finished;
        });
        client->send(request);
        return request;
    }

    // Plays the game loop: one dispatch per frame until `done` holds or `limit` of wall time passed.
    template <class Done> int runFrames(Done done, std::chrono::milliseconds limit = std::chrono::milliseconds(8000))
    {
        // Running out of time ends the loop just as success does, so callers must check their
        // condition afterwards. The count is the number of dispatches made.
        int frames = 0;
        auto end = Clock::now() + limit;
        while (!done() && Clock::now() < end) {
            client->dispatchResponses();
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return frames;
    }

    // Matches a whole "Name: value" line exactly, so the case, the single space and the absence of
    // a line ending all count.
    static bool hasHeader(const Reply& reply, const std::string& line)
    {
        return std::find(reply.headers.begin(), reply.headers.end(), line) != reply.headers.end();
    }

    httplib::Server server;
    std::thread serverThread;
    int port = 0;
    int finished = 0;
    // One client shared by all tests; it can be used again after the shutdown in TearDown because
    // a later send starts a new worker.
    HttpClient* client = HttpClient::getInstance();
};

TEST_F(HttpClientTest, GetDeliversTheBodyBytesOnTheDispatchingThread)
{
    Reply reply;
    send(url("/bytes"), reply);
    // Leaves a local transfer ample time to finish, so a reply that is still not done shows that
    // delivery waits for the dispatch.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(reply.done) << "callbacks wait for dispatchResponses";
    runFrames([&] { return reply.done; });
    ASSERT_TRUE(reply.done);
    EXPECT_TRUE(reply.succeed);
    EXPECT_EQ(reply.code, 200);
    // Comparing whole strings covers the bytes after the zero, which a C string comparison would
    // miss.
    EXPECT_EQ(reply.body, kBinaryBody);
    EXPECT_EQ(reply.error, "");
    EXPECT_EQ(reply.tag, url("/bytes"));
    EXPECT_EQ(reply.thread, std::this_thread::get_id());
    EXPECT_EQ(client->pendingCount(), 0u);
}

TEST_F(HttpClientTest, PostSendsBodyAndHeaders)
{
    Reply reply;
    auto request = HttpRequest::create();
    request->setUrl(url("/echo"));
    request->setRequestType(HttpRequest::Type::POST);
    const std::string body("uno=12&name=%E7%8C%AA\0tail", 25);
    // The size travels with the pointer, so the zero byte inside the body does not end it.
    request->setRequestData(body.data(), body.size());
    request->setHeaders({"Content-Type: application/x-www-form-urlencoded", "X-Custom: oink"});
    // No target is needed here; this callback does not go through send(), so `finished` stays at
    // 0.
    request->setResponseCallback(nullptr, [&](HttpClient*, HttpResponse* r) {
        reply.done = true;
        reply.body = r->getResponseDataString();
        reply.headers = r->getResponseHeaders();
    });
    client->send(request);
    runFrames([&] { return reply.done; });
    ASSERT_TRUE(reply.done);
    EXPECT_EQ(reply.body, body);
    EXPECT_TRUE(hasHeader(reply, "X-Got-Type: application/x-www-form-urlencoded"));
    EXPECT_TRUE(hasHeader(reply, "X-Got-Custom: oink"));
}

TEST_F(HttpClientTest, OutcomesOfTransfersThatEndBadly)
{
    RawPort refused;
    // The port number is kept after closing, so the URL points at a port where nobody listens and
    // the connection is refused.
    refused.close();
    // An HTTP error status still counts as success, since a reply arrived: 404 comes with its body
    // and no error text. A transfer without any reply gives failure, code 0 and an error message.
    struct Case {
        std::string address;
        bool succeed;
        long code;
        bool hasError;
    } cases[] = {
        {url("/missing"), true, 404, false},
        {refused.url("/api/gettime.php"), false, 0, true},
        {"ftp://127.0.0.1:" + std::to_string(port) + "/", false, 0, true},
        {"not a url at all", false, 0, true},
    };
    // Sized before the first send: growing the vector later would move the replies that callbacks
    // refer to.
    std::vector<Reply> replies(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        send(cases[i].address, replies[i]);
    // Transfers may finish in any order, so the loop waits for the number of callbacks and the
    // checks go by index.
    runFrames([&] { return finished == static_cast<int>(std::size(cases)); });
    for (size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_TRUE(replies[i].done) << cases[i].address;
        EXPECT_EQ(replies[i].succeed, cases[i].succeed) << cases[i].address;
        EXPECT_EQ(replies[i].code, cases[i].code) << cases[i].address;
        EXPECT_EQ(!replies[i].error.empty(), cases[i].hasError) << cases[i].address;
    }
    EXPECT_EQ(replies[0].body, "not here");
}

TEST_F(HttpClientTest, ServerThatNeverAnswersTimesOutWhileTheLoopRunsAndOthersFinish)
{
    RawPort hung;
    hung.listen();
    Reply stuck, quick;
    auto start = Clock::now();
    // Sent first and given half a second, so the quick request has a stuck one ahead of it.
    send(hung.url("/api/gettime.php"), stuck, 0.5);
    send(url("/bytes"), quick);
    int frames = runFrames([&] { return stuck.done; });
    double waited = std::chrono::duration<double>(Clock::now() - start).count();
    ASSERT_TRUE(stuck.done);
    EXPECT_FALSE(stuck.succeed);
    EXPECT_EQ(stuck.code, 0);
    EXPECT_FALSE(stuck.error.empty());
    // Slightly under the 0.5 s timeout, to leave room for timer rounding.
    EXPECT_GE(waited, 0.45);
    // Each frame sleeps at least 1 ms, so half a second holds up to about 500 frames; a dispatch
    // that blocked on the transfer would leave only a few.
    EXPECT_GT(frames, 100) << "the loop kept ticking while the transfer hung";
    ASSERT_TRUE(quick.done);
    EXPECT_EQ(quick.order, 1) << "a hung transfer does not hold up the others";
}

TEST_F(HttpClientTest, TargetLivesUntilItsCallbackHasRun)
{
    int deaths = 0;
    Reply reply;
    {
        auto target = engine::makeRef<Tracked>(&deaths);
        send(url("/bytes"), reply, 5, target.get());
        // One reference is the local one, the other is held for the pending callback.
        EXPECT_EQ(target->getReferenceCount(), 2u);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The local reference is gone, so only the undelivered callback keeps the target alive, even
    // if the transfer itself has finished.
    EXPECT_EQ(deaths, 0);
    runFrames([&] { return reply.done; });
    ASSERT_TRUE(reply.done);
    // Delivering the response releases the last reference.
    EXPECT_EQ(deaths, 1);
}

TEST_F(HttpClientTest, ShutdownDoesNotWaitForAStuckTransferAndDropsItsCallback)
{
    RawPort hung;
    hung.listen();
    int deaths = 0;
    Reply stuck;
    {
        auto target = engine::makeRef<Tracked>(&deaths);
        // The timeout of 15 s is far above the 3 s allowed for the shutdown below, so waiting for
        // the transfer to time out would fail the test.
        send(hung.url("/"), stuck, 15, target.get());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(client->pendingCount(), 1u);
    auto start = Clock::now();
    client->shutdown();
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 3.0);
    EXPECT_EQ(deaths, 1) << "the dropped callback let go of its target";
    EXPECT_EQ(client->pendingCount(), 0u);
    // Nothing may be left in the queue: a dispatch after the shutdown must not run the dropped
    // callback.
    client->dispatchResponses();
    EXPECT_FALSE(stuck.done);

    Reply after;
    send(url("/bytes"), after);
    runFrames([&] { return after.done; });
    EXPECT_TRUE(after.succeed) << "a send after shutdown starts a new worker";
}

} // namespace
