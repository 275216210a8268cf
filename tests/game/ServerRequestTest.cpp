// Talking to the game server through the request helper: the real server, one that misbehaves, and none at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/ServerReply.h"
#include "Classes/ServerRequest.h"
#include "Classes/TimeChecker.h"
#include "engine/Clock.h"
#include "engine/HttpClient.h"
#include "engine/HttpResponse.h"
#include "engine/Log.h"
#include "tests/game/TestServers.h"

using testservers::FakeServer;
using testservers::pumpUntil;
using testservers::unusedPort;

namespace {

// One finished request as the callback saw it.
struct Seen {
    // Keeps its default when the callback never ran, which tells a lost reply apart from one that
    // arrived and reported a failure.
    bool done = false;
    bool succeeded = false;
    std::string tag;
    std::string body;
};

class Target : public engine::Ref { };

} // namespace

// Every test picks its own server through the static base address of ServerRequest: the real one
// held here, a FakeServer local to the test, or a port nobody listens on. Requests finish only
// while pumpUntil() turns the loop, so each send is followed by a wait.
class ServerRequestTest : public ::testing::Test {
protected:
    // Clock, timeout and base address are static settings that outlive the fixture. Left as they
    // are, a frozen clock or a one-unit timeout from one test would leak into the next.
    void TearDown() override
    {
        engine::Clock::useSystemTime();
        ServerRequest::setTimeout(0);
        ServerRequest::setBaseUrl(ServerRequest::kDefaultBaseUrl);
    }

    // Sends one request and waits for its callback.
    Seen exchange(const char* path, const ServerRequest::Fields& fields, const char* tag)
    {
        Seen seen;
        engine::RefPtr<Target> target(new Target());
        // The callback writes through a reference into this function's local, which is why the
        // wait happens in the same function as the send.
        ServerRequest::send(path, fields, tag, target, [&seen](engine::HttpClient*, engine::HttpResponse* r) {
            // The braces fill Seen in declaration order: done, succeeded, tag, body. Reordering
            // the fields of the struct means reordering this list too.
            seen = {true, ServerRequest::succeeded(r), r->getHttpRequest()->getTag(),
                    ServerReply::text(r->getResponseData())};
        });
        pumpUntil([&] { return seen.done; });
        return seen;
    }

    // Starts a real game server over a fresh database and points the helper at it.
    void startRealServer()
    {
        real_ = std::make_unique<testservers::RealServer>();
        // A failed ASSERT only leaves this helper, not the test, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_GT(real_->port, 0);
        // The address is passed with a trailing slash on purpose; setBaseUrl() has to cope with
        // it, because the request paths bring their own slash.
        ASSERT_TRUE(ServerRequest::setBaseUrl(real_->url() + "/"));
    }

    void stopRealServer() { real_.reset(); }

    // Owns the running server and stays null in tests that use a fake one. When an ASSERT ends a
    // test before stopRealServer(), the destruction of the fixture still releases it.
    std::unique_ptr<testservers::RealServer> real_;
};

TEST_F(ServerRequestTest, NicknameArrivesUnchangedAtTheRealServer)
{
    ASSERT_NO_FATAL_FAILURE(startRealServer());
    // Holds what form encoding must protect: a bare "+" would be decoded as a space, "=" separates
    // key and value, and the last two characters take several bytes each in UTF-8.
    const std::string name = "a+b=c d 小猪";
    Seen registered =
        exchange(ServerRequest::kCreateUser, ServerRequest::createUser(name, "device-1"), ServerRequest::kTagSendName);
    ASSERT_TRUE(registered.succeeded);
    EXPECT_EQ(registered.tag, "send name");
    // The registration reply is the bare user number, and 0 is how the parser reports a reply it
    // cannot use.
    int uno = ServerReply::parseUserNumber(registered.body);
    ASSERT_GT(uno, 0) << registered.body;
    EXPECT_EQ(exchange(ServerRequest::kScoreUpload, ServerRequest::scoreUpload(uno, 1, 3, 7, 1200, true),
                       ServerRequest::kTagSendName)
                  .body,
              "1");
    // Asks for the same world 1, area 3 and stage 7 the score was uploaded to, with the number the
    // server handed out. The name thus makes the full trip: encoded, stored, sent back as JSON and
    // parsed.
    Seen own =
        exchange(ServerRequest::kGetRanking, ServerRequest::rankingOwn(1, 3, 7, uno), ServerRequest::kTagGetRanking);
    auto rows = ServerReply::parseList(own.body);
    // The database is fresh, so the single uploaded score is the whole ranking and its rank must
    // be 1.
    ASSERT_EQ(rows.size(), 1u) << own.body;
    EXPECT_EQ(ServerReply::member(rows[0], "name"), name);
    EXPECT_EQ(ServerReply::memberInt(rows[0], "score"), 1200);
    EXPECT_EQ(ServerReply::memberInt(rows[0], "rank"), 1);
    stopRealServer();
}

TEST_F(ServerRequestTest, TimeCheckAgainstTheRealServerPasses)
{
    ASSERT_NO_FATAL_FAILURE(startRealServer());
    auto checker = TimeChecker::create();
    checker->getServerTime();
    // Read before the loop has turned, while the request is still under way; the count returns to
    // 0 once the reply has been handled.
    EXPECT_EQ(checker->getBusy(), 1);
    pumpUntil([&] { return checker->getBusy() == 0; });
    EXPECT_EQ(checker->getOutcome(), TimeChecker::Outcome::OK);
    // A slow answer can carry the difference over a minute mark, so 1 passes as well as 0.
    EXPECT_LE(checker->getPastMinutes(), 1);
    stopRealServer();
}

TEST_F(ServerRequestTest, OnlyTheTimeIsAskedWithGetAndValuesAreEncoded)
{
    FakeServer fake;
    ASSERT_TRUE(ServerRequest::setBaseUrl(fake.url()));
    // No fields are given, and the request for the time must go out as GET with an empty body; the
    // ones below go out as POST.
    exchange(ServerRequest::kGetTime, {}, ServerRequest::kTagCheckTime);
    EXPECT_EQ(fake.method, "GET");
    EXPECT_EQ(fake.body, "");
    exchange(ServerRequest::kChangeUser, ServerRequest::changeUser("x&y=1 %", "1f"), ServerRequest::kTagSendName);
    EXPECT_EQ(fake.method, "POST");
    // In the name "&" becomes %26, "=" becomes %3D, "%" becomes %25 and a space becomes "+".
    // Without this the "&" would split the value into two fields.
    EXPECT_EQ(fake.body, "name=x%26y%3D1+%25&uid=1f");
    exchange(ServerRequest::kGetRanking, ServerRequest::rankingAround(2, 9, 14, 5), ServerRequest::kTagGetRanking);
    // The four arguments appear as world, area, stage and uno in that order; my50=1 is added by
    // rankingAround() itself.
    EXPECT_EQ(fake.body, "world=2&area=9&stage=14&uno=5&my50=1");
}

TEST_F(ServerRequestTest, TargetIsHeldUntilTheCallbackRan)
{
    FakeServer fake;
    fake.answer("1");
    ASSERT_TRUE(ServerRequest::setBaseUrl(fake.url()));
    engine::RefPtr<Target> target(new Target());
    bool called = false;
    ServerRequest::send(ServerRequest::kRetOwabi, ServerRequest::retOwabi(3, 4), ServerRequest::kTagRetOwabi, target,
                        [&](engine::HttpClient*, engine::HttpResponse*) { called = true; });
    // One reference belongs to the local pointer, so at least one more must come from the pending
    // request. The exact number is left open because more than one layer may hold the target.
    EXPECT_GE(target->getReferenceCount(), 2u);
    pumpUntil([&] { return called; });
    EXPECT_TRUE(called);
    // Back to the local pointer alone: a count of 2 here would mean the finished request still
    // keeps its target alive.
    EXPECT_EQ(target->getReferenceCount(), 1u);
}

TEST_F(ServerRequestTest, MisbehavingRepliesReadAsFailures)
{
    FakeServer fake;
    ASSERT_TRUE(ServerRequest::setBaseUrl(fake.url()));
    struct Case {
        const char* reply;
        int uno;
    } registrations[] = {{" 123", 123}, {"12a3", 0}, {"0", 0}, {"<html>oops</html>", 0}};
    for (const Case& c : registrations) {
        fake.answer(c.reply);
        Seen seen =
            exchange(ServerRequest::kCreateUser, ServerRequest::createUser("bob", "d"), ServerRequest::kTagSendName);
        // The transfer itself worked in every one of these cases; only parsing the body reveals
        // the failure, so callers have to check both.
        ASSERT_TRUE(seen.succeeded);
        EXPECT_EQ(ServerReply::parseUserNumber(seen.body), c.uno) << c.reply;
    }
    fake.answer("[]");
    EXPECT_TRUE(ServerReply::parseList(exchange(ServerRequest::kGetRanking, ServerRequest::rankingTop(1, 1, 1, 0),
                                                ServerRequest::kTagGetRanking)
                                           .body)
                    .empty());
    // Text that is no JSON gives an empty list, just like the valid "[]" above, so a caller cannot
    // tell the two apart by the list.
    fake.answer("Fatal error on line 3");
    EXPECT_TRUE(ServerReply::parseList(
                    exchange(ServerRequest::kGetOwabi, ServerRequest::owabi(1), ServerRequest::kTagGetOwabi).body)
                    .empty());
    fake.answer(R"([{"rank":"1","uno":"2","name":"n","score":1500}])");
    auto rows = ServerReply::parseList(
        exchange(ServerRequest::kGetRanking, ServerRequest::rankingTop(1, 1, 1, 0), ServerRequest::kTagGetRanking)
            .body);
    ASSERT_EQ(rows.size(), 1u);
    // The score is a JSON number here while rank and uno are strings. memberInt() reads the
    // unquoted 1500 as 0, and the string member beside it stays readable.
    EXPECT_EQ(ServerReply::memberInt(rows[0], "score"), 0);
    EXPECT_EQ(ServerReply::member(rows[0], "name"), "n");
}

TEST_F(ServerRequestTest, TimeCheckAtTheToleranceEdgeInBothDirections)
{
    FakeServer fake;
    ASSERT_TRUE(ServerRequest::setBaseUrl(fake.url()));
    fake.answer("2024-02-29 23:59:58");
    // The same moment as the text above, read as UTC: two seconds before 1 March 2024 begins at
    // 1709251200. The leap day also makes the date conversion prove itself.
    const int64_t server = 1709251198;
    struct Case {
        int64_t offset;
        TimeChecker::Outcome outcome;
        const char* log;
    } cases[] = {
        {659, TimeChecker::Outcome::OK, "Time OK!! past min 10"},
        {-659, TimeChecker::Outcome::OK, "Time OK!! past min 10"},
        {660, TimeChecker::Outcome::ClockWrong, "Time ERROR!! past min 11"},
        {-660, TimeChecker::Outcome::ClockWrong, "Time ERROR!! past min 11"},
    };
    for (const Case& c : cases) {
        engine::Clock::set(server + c.offset); // game time stands still while no Director ticks
        auto checker = TimeChecker::create();
        checker->getServerTime();
        pumpUntil([&] { return checker->getBusy() == 0; });
        EXPECT_EQ(checker->getOutcome(), c.outcome) << c.offset;
        // Captures only from here on, so the line must come from checkTime() and not from the
        // handling of the reply.
        engine::LogCapture capture;
        checker->checkTime();
        EXPECT_TRUE(capture.contains(c.log)) << c.offset;
    }
    // A reply that is no date must end as Unavailable, although the clock still stands 660 seconds
    // off from the last case.
    fake.answer("-1");
    auto checker = TimeChecker::create();
    checker->getServerTime();
    pumpUntil([&] { return checker->getBusy() == 0; });
    EXPECT_EQ(checker->getOutcome(), TimeChecker::Outcome::Unavailable);
}

TEST_F(ServerRequestTest, NoServerIsUnavailable)
{
    int closedPort = unusedPort();
    ASSERT_TRUE(ServerRequest::setBaseUrl("http://127.0.0.1:" + std::to_string(closedPort)));
    // Must exist before the request starts, because the error line is logged while the failed
    // transfer is handled.
    engine::LogCapture capture;
    auto checker = TimeChecker::create();
    checker->getServerTime();
    pumpUntil([&] { return checker->getBusy() == 0; });
    // The wait can also end by giving up, so the counter is checked again before the outcome is
    // trusted.
    EXPECT_EQ(checker->getBusy(), 0);
    EXPECT_EQ(checker->getOutcome(), TimeChecker::Outcome::Unavailable);
    EXPECT_TRUE(capture.contains("error buffer : "));
}

TEST_F(ServerRequestTest, SilentServerTimesOutWhileTheLoopRuns)
{
    FakeServer fake;
    // The body is a well-formed time, so Unavailable can only come from the wait running out and
    // not from a bad reply.
    fake.answer("2024-02-29 23:59:58", 30);
    ASSERT_TRUE(ServerRequest::setBaseUrl(fake.url()));
    ServerRequest::setTimeout(1);
    auto checker = TimeChecker::create();
    checker->getServerTime();
    // Returns how many turns the loop made. A transfer that blocked the loop would leave this
    // number very small.
    int turns = pumpUntil([&] { return checker->getBusy() == 0; }, 10);
    EXPECT_EQ(checker->getBusy(), 0);
    EXPECT_EQ(checker->getOutcome(), TimeChecker::Outcome::Unavailable);
    EXPECT_GT(turns, 20); // the main loop kept turning while the transfer waited
}

TEST_F(ServerRequestTest, BaseAddressMustBeHttpWithAHost)
{
    // Relies on the default address, which TearDown() puts back after every test; a base address
    // left over from another test would show up here.
    EXPECT_EQ(ServerRequest::urlFor(ServerRequest::kGetTime), "http://127.0.0.1:8470/api/gettime.php");
    // In order: a foreign scheme, no scheme, no host, a path where the host belongs, and nothing
    // at all.
    for (const char* bad : {"ftp://x", "127.0.0.1:8470", "http://", "https:///api", ""}) {
        EXPECT_FALSE(ServerRequest::setBaseUrl(bad)) << bad;
    }
    EXPECT_TRUE(ServerRequest::setBaseUrl("https://games.example/"));
    // The slash at the end of the base address is dropped, so the joined address has no double
    // slash before "api".
    EXPECT_EQ(ServerRequest::urlFor(ServerRequest::kGetRanking), "https://games.example/api/get_ranking.php");
}

TEST_F(ServerRequestTest, CommonLogLinesOfACallback)
{
    FakeServer fake;
    fake.answer("1");
    ASSERT_TRUE(ServerRequest::setBaseUrl(fake.url()));
    std::vector<std::string> lines;
    bool done = false;
    engine::RefPtr<Target> target(new Target());
    ServerRequest::send(ServerRequest::kScoreUpload, ServerRequest::scoreUpload(1, 2, 3, 4, 5, false),
                        ServerRequest::kTagSendName, target, [&](engine::HttpClient*, engine::HttpResponse* response) {
                            // Opened inside the callback so that it holds the lines of
                            // logResponse() alone. The lines are copied out because the capture
                            // ends with the callback.
                            engine::LogCapture capture;
                            EXPECT_EQ(ServerRequest::logResponse(response), "1");
                            lines = capture.lines();
                            done = true;
                        });
    pumpUntil([&] { return done; });
    EXPECT_EQ(fake.body, "uno=1&world=2&area=3&stage=4&score=5");
    std::vector<std::string> expected = {
        "http request completed", "url     :" + fake.url() + "/api/score_upload.php",
        "tag     :send name",     "status  :200",
        "ret message => 1",
    };
    // Compares the complete list, so an extra line or a changed order fails as much as a missing
    // one.
    EXPECT_EQ(lines, expected);
}

TEST_F(ServerRequestTest, AnyStatusOutside2xxIsATransportFailure)
{
    FakeServer fake;
    ASSERT_TRUE(ServerRequest::setBaseUrl(fake.url()));
    struct Case {
        int status;
        bool succeeded;
    } cases[] = {{200, true}, {204, true}, {302, false}, {404, false}, {500, false}, {503, false}};
    for (const Case& c : cases) {
        fake.answer(FakeServer::Answer{"1", c.status});
        Seen seen = exchange(ServerRequest::kScoreUpload, ServerRequest::scoreUpload(1, 1, 1, 1, 5, true),
                             ServerRequest::kTagSendName);
        // A reply that never came would also leave succeeded at false and pass for the 302 to 503
        // cases, so arrival is checked first.
        ASSERT_TRUE(seen.done) << c.status;
        EXPECT_EQ(seen.succeeded, c.succeeded) << c.status;
    }
}

TEST_F(ServerRequestTest, CaptivePortalPageIsNoTimeAndNoClockError)
{
    FakeServer fake;
    ASSERT_TRUE(ServerRequest::setBaseUrl(fake.url()));
    const std::string portal = "<html><body>Please log in to the hotel Wi-Fi</body></html>";
    for (int status : {200, 302, 511}) {
        // The 302 carries a perfectly readable time, so only its status can disqualify it. The 200
        // is the reverse: the status is fine and the HTML body gives it away.
        fake.answer(
            FakeServer::Answer{status == 302 ? std::string("2024-02-29 23:59:58") : portal, status, 0, "text/html"});
        auto checker = TimeChecker::create();
        checker->getServerTime();
        pumpUntil([&] { return checker->getBusy() == 0; });
        EXPECT_EQ(checker->getOutcome(), TimeChecker::Outcome::Unavailable) << status;
        engine::LogCapture capture;
        checker->checkTime();
        // Having no server time is not treated as a wrong clock: checkTime() reports OK with 0
        // minutes, so a player behind such a page is not accused of changing the clock.
        EXPECT_TRUE(capture.contains("Time OK!! past min 0")) << status;
    }
}
