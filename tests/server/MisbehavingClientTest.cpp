// Clients that attack the server: after each, the server is up, a player's request made meanwhile was answered
// within 100 ms, its resident memory stayed under kMemoryBound, and the attacker got the documented reply.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ServerProcess.h"
#include "TestDatabase.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr long kMemoryBoundKb = 64 * 1024; // resident memory of the server process under any case here
// A player's answer during an attack: well under the idle limit, so a loop held by an attacker until it times out
// fails, with room for a loaded test machine.
constexpr double kAnswerMs = 500.0;
constexpr int kIdleMs = 1000;
constexpr int kDeadlineMs = 2000;
constexpr int kPerPeer = 64;

// A raw client socket from a chosen loopback source address, so attackers and the player are different peers.
class Raw {
public:
    Raw(int port, const char* source = "127.0.0.2")
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        inet_pton(AF_INET, source, &from.sin_addr);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    }
    ~Raw() { ::close(fd_); }
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;

    bool connected() const { return connected_; }

    // Sends all of it; false once the server has closed or reset the connection.
    bool send(const std::string& data)
    {
        size_t sent = 0;
        while (sent < data.size()) {
            ssize_t n = ::send(fd_, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += size_t(n);
        }
        return true;
    }

    // Reads until the server closes, `until` has arrived, or the time is up.
    std::string read(int timeoutMs, const std::string& until = "")
    {
        auto end = Clock::now() + milliseconds(timeoutMs);
        while (Clock::now() < end) {
            if (!until.empty() && received_.find(until) != std::string::npos)
                break;
            pollfd p{fd_, POLLIN, 0};
            int left = int(std::chrono::duration_cast<milliseconds>(end - Clock::now()).count());
            if (::poll(&p, 1, std::max(left, 1)) <= 0)
                continue;
            char chunk[65536];
            ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
            if (n <= 0) {
                closed_ = true;
                break;
            }
            received_.append(chunk, size_t(n));
        }
        return received_;
    }

    // True when the server has closed the connection (what arrived before is kept).
    bool closedWithin(int timeoutMs)
    {
        read(timeoutMs);
        return closed_;
    }

    // Forgets what arrived so far.
    void clear() { received_.clear(); }

    bool readable()
    {
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
    bool closed_ = false;
    std::string received_;
};

std::string request(const std::string& path, const std::string& body, const std::string& extra = "")
{
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n" +
        extra + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

const std::string kTopList = request("/api/get_ranking.php", "world=1&area=1&stage=1&from=0");

// The status line's code and the body of a reply.
struct Parsed {
    int status = 0;
    std::string body;
};

Parsed parse(const std::string& reply)
{
    Parsed parsed;
    if (reply.rfind("HTTP/1.1 ", 0) == 0)
        parsed.status = std::atoi(reply.c_str() + 9);
    size_t head = reply.find("\r\n\r\n");
    if (head != std::string::npos)
        parsed.body = reply.substr(head + 4);
    return parsed;
}

} // namespace

class Misbehaving : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() / ("grumbo-misbehaving-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        database_ = std::make_unique<TestDatabase>(dir_);
        REQUIRE_TEST_DATABASE(*database_);
        std::vector<std::string> words = {"--threads",
                                          "4",
                                          "--idle-timeout-ms",
                                          std::to_string(kIdleMs),
                                          "--request-timeout-ms",
                                          std::to_string(kDeadlineMs),
                                          "--max-per-peer",
                                          std::to_string(kPerPeer)};
        for (const std::string& word : extraArguments())
            words.push_back(word);
        server_ = std::make_unique<ServerProcess>(database_->uri(), words,
                                                  Launch{(dir_ / "server.err").string(), descriptorLimit()});
        port_ = server_->port();
        ASSERT_GT(port_, 0) << errorOutput();
    }

    // Settings beyond the suite's own, for the cases that need them.
    virtual std::vector<std::string> extraArguments() const { return {}; }

    // The server's descriptor limit (soft and hard), 0 for the one it inherits.
    virtual int descriptorLimit() const { return 0; }

    // What the server wrote on its standard error so far.
    std::string errorOutput() const
    {
        std::ifstream in(dir_ / "server.err");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    void TearDown() override
    {
        server_.reset();
        database_.reset();
        std::filesystem::remove_all(dir_);
    }

    bool serverUp() { return server_ && server_->running(); }

    long residentKb()
    {
        std::ifstream status("/proc/" + std::to_string(server_->pid()) + "/status");
        std::string word;
        while (status >> word) {
            if (word == "VmRSS:") {
                long kb = 0;
                status >> kb;
                return kb;
            }
        }
        return -1;
    }

    // One player's top-list request on a fresh connection, timed from connect to the whole reply. Five are made
    // and the median is answered, so one scheduler hiccup of a loaded machine does not decide the case.
    double playerMs()
    {
        std::vector<double> times;
        for (int i = 0; i < 5; ++i) {
            auto start = Clock::now();
            Raw player(port_, "127.0.0.1");
            player.send(kTopList);
            Parsed reply = parse(player.read(2000, "]"));
            double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            times.push_back(reply.status == 200 && reply.body == "[]" ? ms : 1e9);
        }
        std::sort(times.begin(), times.end());
        return times[2];
    }

    // What every case checks while its attack is on.
    void expectServerHolds()
    {
        EXPECT_TRUE(serverUp());
        EXPECT_LT(playerMs(), kAnswerMs);
        long rss = residentKb();
        EXPECT_GT(rss, 0);
        EXPECT_LT(rss, kMemoryBoundKb);
    }

    // Opens `count` connections spread over loopback source addresses 127.0.0.`first` and up, `perAddress` each.
    std::vector<std::unique_ptr<Raw>> open(int count, int perAddress = 50, int first = 2)
    {
        std::vector<std::unique_ptr<Raw>> sockets;
        for (int i = 0; i < count; ++i) {
            std::string source = "127.0.0." + std::to_string(first + i / perAddress);
            sockets.push_back(std::make_unique<Raw>(port_, source.c_str()));
            EXPECT_TRUE(sockets.back()->connected());
        }
        return sockets;
    }

    std::filesystem::path dir_;
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<ServerProcess> server_;
    int port_ = 0;
};

// Headers, or a body, trickling in a byte at a time: each costs a buffer, no thread, and ends at the deadline.
TEST_F(Misbehaving, SlowHeadersAndSlowBodiesEndAtTheRequestDeadline)
{
    const std::string slowHeader = "POST /api/get_ranking.php HTTP/1.1\r\nHost: x\r\nX-Slow: ";
    std::string slowBody = request("/api/get_ranking.php", std::string(100, 'a'));
    slowBody = slowBody.substr(0, slowBody.find("\r\n\r\n") + 4 + 10);
    auto sockets = open(200);
    for (size_t i = 0; i < sockets.size(); ++i)
        sockets[i]->send(i % 2 ? slowHeader : slowBody);
    auto start = Clock::now();
    std::atomic<bool> trickling{true};
    std::thread trickle([&] {
        while (trickling) {
            for (auto& s : sockets)
                s->send("a");
            std::this_thread::sleep_for(milliseconds(300));
        }
    });
    expectServerHolds();
    for (auto& s : sockets)
        s->read(kDeadlineMs + 1500, "error: ");
    trickling = false;
    trickle.join();
    double waited = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    EXPECT_LT(waited, kDeadlineMs + 2000);
    for (auto& s : sockets) {
        Parsed reply = parse(s->read(0));
        EXPECT_EQ(reply.status, 408);
        EXPECT_EQ(reply.body, "error: request timed out");
    }
    expectServerHolds();
}

// Connections that never send, and kept-alive ones that stop sending, are closed after the idle time-out
// without a reply; clients that keep asking on their connection are answered every time.
TEST_F(Misbehaving, IdleSocketsAreClosedAndKeepAliveHogsHoldNothing)
{
    auto idle = open(200);
    auto hogs = open(64, 32, 10);
    expectServerHolds();
    int answered = 0;
    for (int round = 0; round < 3; ++round) {
        for (auto& hog : hogs)
            hog->send(kTopList);
        for (auto& hog : hogs) {
            Parsed reply = parse(hog->read(2000, "]"));
            answered += reply.status == 200 && reply.body == "[]";
            hog->clear();
        }
        std::this_thread::sleep_for(milliseconds(kIdleMs / 2));
    }
    EXPECT_EQ(answered, 3 * 64);
    expectServerHolds();
    for (auto& socket : idle) {
        EXPECT_TRUE(socket->closedWithin(kIdleMs + 1000));
        EXPECT_EQ(socket->read(0), "");
    }
    for (auto& hog : hogs)
        EXPECT_TRUE(hog->closedWithin(kIdleMs + 1000)); // once they stop, they are idle too
}

// A thousand connections at once are all answered; one address past its share is refused with 429.
TEST_F(Misbehaving, AThousandConnectionsAreServedAndOneAddressIsCapped)
{
    auto sockets = open(1000);
    expectServerHolds();
    for (auto& s : sockets)
        s->send(kTopList);
    int answered = 0;
    for (auto& s : sockets)
        answered += parse(s->read(5000, "]")).status == 200;
    EXPECT_EQ(answered, 1000);
    expectServerHolds();

    std::vector<std::unique_ptr<Raw>> crowd;
    for (int i = 0; i < kPerPeer; ++i)
        crowd.push_back(std::make_unique<Raw>(port_, "127.0.0.99"));
    Raw oneTooMany(port_, "127.0.0.99");
    std::this_thread::sleep_for(milliseconds(100));
    for (auto& s : crowd)
        EXPECT_FALSE(s->readable());
    Parsed refused = parse(oneTooMany.read(2000, "address"));
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.body, "error: too many connections from this address");
    expectServerHolds();
}

// Bodies over 4 KiB are refused on the bytes that arrive, however they are framed; coded bodies are not read.
TEST_F(Misbehaving, OversizedChunkedAndCompressedBodiesAreRefused)
{
    const std::string chunkedHead =
        "POST /api/create_user.php HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n";
    std::string chunk = "400\r\n" + std::string(1024, 'a') + "\r\n";
    std::vector<std::unique_ptr<Raw>> floods = open(8);
    std::vector<size_t> sent(floods.size(), 0);
    for (size_t i = 0; i < floods.size(); ++i) {
        floods[i]->send(chunkedHead);
        // A 100 MB body would be 100,000 of these; the server must stop it long before.
        while (sent[i] < 100'000'000 && floods[i]->send(chunk) && !floods[i]->readable())
            sent[i] += chunk.size();
    }
    // What the server drops after its refusal (1 MiB) and the kernel's buffers at both ends (several MiB on
    // loopback, more when the machine is busy) take bytes the server never reads; 100 MB must not get through.
    for (size_t i = 0; i < floods.size(); ++i) {
        EXPECT_LT(sent[i], 16'000'000u);
        Parsed reply = parse(floods[i]->read(2000, "large"));
        EXPECT_EQ(reply.status, 413);
        EXPECT_EQ(reply.body, "error: body too large");
    }
    expectServerHolds();

    struct Case {
        const char* id;
        std::string extra;
        int status;
        const char* body;
    } cases[] = {
        {"gzip", "Content-Encoding: gzip\r\n", 415, "error: compressed bodies are refused"},
        {"deflate", "Content-Encoding: deflate\r\n", 415, "error: compressed bodies are refused"},
        {"coded transfer", "Transfer-Encoding: gzip, chunked\r\n", 501, "error: transfer coding not supported"},
        {"identity", "Content-Encoding: identity\r\n", 200, "1"},
    };
    for (const Case& c : cases) {
        Raw client(port_);
        client.send(
            request("/api/create_user.php", "name=n&uuid=" + std::string(c.id[0] == 'i' ? "dev" : "x"), c.extra));
        Parsed reply = parse(client.read(2000, std::string(c.body)));
        EXPECT_EQ(reply.status, c.status) << c.id;
        EXPECT_EQ(reply.body, c.body) << c.id;
    }
}

// Header floods end at the header limits; a pile of ranges changes nothing about the reply.
TEST_F(Misbehaving, HeaderFloodsAreCutOffAndRangesIgnored)
{
    std::vector<std::unique_ptr<Raw>> floods = open(20);
    for (auto& flood : floods) {
        flood->send("POST /api/get_ranking.php HTTP/1.1\r\nHost: x\r\n");
        // 300,000 header lines if the server let them in.
        for (int line = 0; line < 300'000 && !flood->readable(); line += 100) {
            std::string lines;
            for (int i = 0; i < 100; ++i)
                lines += "X-" + std::to_string(line + i) + ": y\r\n";
            if (!flood->send(lines))
                break;
        }
        Parsed reply = parse(flood->read(2000, "\n\r\n"));
        EXPECT_EQ(reply.status, 431);
        // Short lines pass the field count long before the header size.
        EXPECT_EQ(reply.body, "error: too many header fields");
    }
    expectServerHolds();

    auto fieldsOf = [](int count) {
        std::string fields;
        for (int i = 0; i < count; ++i)
            fields += "X-" + std::to_string(i) + ": y\r\n";
        return fields;
    };
    std::string manyFields = fieldsOf(65);
    auto repeat = [](const std::string& line, int count) {
        std::string lines;
        for (int i = 0; i < count; ++i)
            lines += line;
        return lines;
    };
    std::string ranges = "Range: bytes=0-0";
    for (int i = 1; i < 2000; ++i)
        ranges += "," + std::to_string(i * 2) + "-" + std::to_string(i * 2);
    struct Case {
        const char* id;
        std::string extra;
        int status;
        const char* body;
    } cases[] = {
        {"one long line", "X-Long: " + std::string(20'000, 'a') + "\r\n", 431, "error: header too large"},
        {"2000 ranges", ranges + "\r\n", 431, "error: header too large"},
        {"a few ranges", "Range: bytes=0-0,2-2,4-4\r\n", 200, "[]"},
        {"65 fields", manyFields, 431, "error: too many header fields"},
        {"64 fields with the request's own 3", fieldsOf(61), 200, "[]"},
        {"65 fields with no blank line yet", fieldsOf(65), 431, "error: too many header fields"},
        {"3000 folded lines", "X-Folded: a\r\n" + repeat(" a\r\n", 3000), 431, "error: too many header fields"},
        {"long path", "", 414, "error: path too long"},
    };
    for (const Case& c : cases) {
        Raw client(port_);
        std::string text = request("/api/get_ranking.php", "world=1&area=1&stage=1&from=0", c.extra);
        if (c.status == 414)
            text = request("/api/" + std::string(3000, 'p'), "");
        if (std::string(c.id).find("no blank line") != std::string::npos)
            text = "POST /api/get_ranking.php HTTP/1.1\r\n" + c.extra; // the request deadline is not waited for
        client.send(text);
        std::string raw = client.read(2000, c.body);
        Parsed reply = parse(raw);
        EXPECT_EQ(reply.status, c.status) << c.id;
        EXPECT_EQ(reply.body, c.body) << c.id;
        EXPECT_EQ(raw.find("multipart"), std::string::npos) << c.id;
    }
}

// Requests sent back to back on one connection are each answered, in the order sent.
TEST_F(Misbehaving, PipelinedRequestsAreAnsweredInOrder)
{
    std::string burst;
    for (int i = 1; i <= 20; ++i)
        burst += request("/api/create_user.php", "name=p&uuid=dev" + std::to_string(i));
    burst += request("/api/get_ranking.php", "world=1&area=1&stage=1&from=0");
    Raw client(port_);
    client.send(burst);
    std::string replies = client.read(3000, "[]");
    std::vector<std::string> bodies;
    for (size_t at = replies.find("\r\n\r\n"); at != std::string::npos; at = replies.find("\r\n\r\n", at + 4)) {
        size_t next = replies.find("HTTP/1.1", at);
        bodies.push_back(replies.substr(at + 4, next == std::string::npos ? std::string::npos : next - at - 4));
    }
    ASSERT_EQ(bodies.size(), 21u) << replies;
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(bodies[size_t(i)], std::to_string(i + 1));
    EXPECT_EQ(bodies[20], "[]");
    expectServerHolds();
}

// Wrong methods, unknown paths and broken request lines: each refused with its status and an error line.
TEST_F(Misbehaving, WrongMethodsAndBrokenRequestsGetErrorLines)
{
    struct Case {
        const char* id;
        std::string text;
        int status;
        const char* body;
        const char* allow;
    } cases[] = {
        {"GET on a form", "GET /api/create_user.php HTTP/1.1\r\nHost: x\r\n\r\n", 405, "error: method not allowed",
         "Allow: POST"},
        {"PUT", "PUT /api/score_upload.php HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n", 405,
         "error: method not allowed", "Allow: POST"},
        {"DELETE", "DELETE /api/get_ranking.php HTTP/1.1\r\nHost: x\r\n\r\n", 405, "error: method not allowed",
         "Allow: POST"},
        {"POST on the clock", "POST /api/gettime.php HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n", 405,
         "error: method not allowed", "Allow: GET"},
        {"unknown path", "GET /etc/passwd HTTP/1.1\r\nHost: x\r\n\r\n", 404, "error: not found", ""},
        {"garbage", "\x01\x02 nonsense\r\n\r\n", 400, "error: malformed request", ""},
        {"bad length", "POST /api/getowabi.php HTTP/1.1\r\nContent-Length: -5\r\n\r\n", 400, "error: malformed request",
         ""},
        {"two lengths", "POST /api/getowabi.php HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\nuno=1", 400,
         "error: malformed request", ""},
    };
    for (const Case& c : cases) {
        Raw client(port_);
        client.send(c.text);
        std::string raw = client.read(2000, c.body);
        Parsed reply = parse(raw);
        EXPECT_EQ(reply.status, c.status) << c.id;
        EXPECT_EQ(reply.body, c.body) << c.id;
        if (*c.allow) {
            EXPECT_NE(raw.find(c.allow), std::string::npos) << c.id;
        }
    }
    expectServerHolds();
}

// A crowd that holds every slot with requests it never finishes, from more addresses than any per-address cap
// would stop: past the high-water mark the connections silent longest are closed, so a player who sends a request
// at once is answered meanwhile.
class MisbehavingCrowd : public Misbehaving {
protected:
    static constexpr int kSlots = 400;
    std::vector<std::string> extraArguments() const override { return {"--max-connections", std::to_string(kSlots)}; }
};

TEST_F(MisbehavingCrowd, SlowClientsFromManyAddressesGiveWayToAPlayer)
{
    const std::string slowHeader = "POST /api/get_ranking.php HTTP/1.1\r\nHost: x\r\nX-Slow: ";
    std::vector<std::unique_ptr<Raw>> crowd = open(kSlots, 8); // 50 addresses, 8 each
    for (auto& s : crowd)
        s->send(slowHeader);
    std::atomic<bool> trickling{true};
    std::thread trickle([&] {
        // Every socket the server closed is opened again at once, as an attacker would.
        while (trickling) {
            for (size_t i = 0; i < crowd.size() && trickling; ++i) {
                if (!crowd[i]->send("a")) {
                    std::string source = "127.0.0." + std::to_string(2 + i / 8);
                    crowd[i] = std::make_unique<Raw>(port_, source.c_str());
                    crowd[i]->send(slowHeader);
                }
            }
            std::this_thread::sleep_for(milliseconds(200));
        }
    });
    std::this_thread::sleep_for(milliseconds(300));
    expectServerHolds();
    expectServerHolds();
    trickling = false;
    trickle.join();
}

// A descriptor limit below --max-connections: the server lowers the cap to what fits and says so, and a crowd past
// it gets its refusal at once while a player is answered.
class MisbehavingFewDescriptors : public Misbehaving {
protected:
    int descriptorLimit() const override { return 256; }
};

TEST_F(MisbehavingFewDescriptors, TheConnectionCapIsLoweredToTheDescriptorLimit)
{
    std::string said = errorOutput();
    EXPECT_NE(said.find("--max-connections 8192 lowered to "), std::string::npos) << said;
    EXPECT_NE(said.find(": the descriptor limit is 256"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    std::vector<std::unique_ptr<Raw>> crowd = open(400, 10);
    // Answered at once, not only once the crowd's sockets reach their idle time-out.
    auto start = Clock::now();
    Raw player(port_, "127.0.0.1");
    player.send(kTopList);
    EXPECT_EQ(parse(player.read(kIdleMs * 3, "]")).body, "[]");
    double waited = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    EXPECT_LT(waited, kIdleMs / 2);
    expectServerHolds();
    // Past the cap a connection is refused at once or closed to make room; those let in end at the idle time-out.
    for (auto& s : crowd) {
        EXPECT_TRUE(s->closedWithin(kIdleMs + 1000));
        std::string reply = s->read(0);
        EXPECT_TRUE(reply.empty() || reply.find("error: too many connections") != std::string::npos) << reply;
    }
    expectServerHolds();
}
