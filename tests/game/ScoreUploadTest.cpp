// Best-score uploads: at once against the real server, the waiting queue, and the answers that must not mark a
// score uploaded (a failure, a late "1" for an older best, a second send of the same score).
#include <gtest/gtest.h>

#include "Classes/ScoreUpload.h"
#include "Classes/ServerRequest.h"
#include "Classes/Util.h"
#include "engine/UserDefault.h"
#include "server/SqliteStore.h"
#include "tests/game/GameDataFixture.h"
#include "tests/game/TestServers.h"

using testservers::FakeServer;
using testservers::pumpUntil;
using testservers::RealServer;

namespace {

// Stores bests through Util, sends them with ScoreUpload either directly or from the waiting
// queue, and then reads is_upload in app.db to see whether the answer counted. Sending is
// asynchronous, so a test pumps until isSending() is false before it checks a mark. A real server
// proves the whole path; a fake one scripts refusals, delays and odd bodies. The user number
// "uno", the base URL and the sending state are shared, so they are set up or settled around each
// test.
class ScoreUploadTest : public GameDataFixture {
protected:
    void SetUp() override
    {
        GameDataFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(createUserTables());
        // A non-zero number lets uploads go out; the fake-server tests expect it as uno=7 in the
        // request body.
        engine::UserDefault::getInstance()->setIntegerForKey("uno", 7);
    }
    void TearDown() override
    {
        // Sending state is static, so a request still under way has to finish before the URL
        // changes and the data fixture is taken down; otherwise it could run on into the next
        // test.
        pumpUntil([] { return !ScoreUpload::isSending(); });
        ServerRequest::setBaseUrl(ServerRequest::kDefaultBaseUrl);
        GameDataFixture::TearDown();
    }
    // is_upload of a stage's stored best, -1 when there is none.
    int uploadMark(int world, int area, int stage)
    {
        // Reads the database file itself: 0 is a best still waiting, 1 an accepted one.
        return queryInt(writable + "app.db",
                        "SELECT is_upload FROM user_score WHERE world_no=" + std::to_string(world) +
                            " AND area_no=" + std::to_string(area) + " AND stage_no=" + std::to_string(stage));
    }
    void waitUntilIdle(double seconds = 5)
    {
        // The result of the wait is ignored, so a timeout shows up as a failure in the checks that
        // follow.
        pumpUntil([] { return !ScoreUpload::isSending(); }, seconds);
    }
};

} // namespace

TEST_F(ScoreUploadTest, NewBestReachesTheRealServerAndIsMarked)
{
    RealServer real;
    ASSERT_TRUE(ServerRequest::setBaseUrl(real.url()));
    // Registers straight in the server's database and then replaces the fixture's 7, so the upload
    // carries a number this server knows.
    int uno = static_cast<int>(server::SqliteStore(real.dbPath).registerDevice("device", "alice"));
    engine::UserDefault::getInstance()->setIntegerForKey("uno", uno);
    // The best has to be stored before it is sent, because acceptance is recorded on the stored
    // row.
    ASSERT_TRUE(Util::setUserScore(1, 2, 3, 4500));
    ScoreUpload::sendBestScore(1, 2, 3, 4500);
    waitUntilIdle();
    EXPECT_EQ(uploadMark(1, 2, 3), 1);
    auto own = server::SqliteStore(real.dbPath).ownRank({1, 2, 3}, uno);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->score, 4500);
    EXPECT_NE(real.accessLog().find("/api/score_upload.php"), std::string::npos);
}

TEST_F(ScoreUploadTest, WithoutAUserNumberNothingIsSent)
{
    FakeServer fake;
    // The server would accept, so a request that slipped out would show both in seen() and as a
    // mark of 1.
    fake.answer("1");
    ASSERT_TRUE(ServerRequest::setBaseUrl(fake.url()));
    engine::UserDefault::getInstance()->setIntegerForKey("uno", 0);
    ASSERT_TRUE(Util::setUserScore(1, 1, 1, 100));
    // Both ways of sending are tried, since each must hold back while the number is 0.
    ScoreUpload::sendBestScore(1, 1, 1, 100);
    ScoreUpload::uploadWaitScores();
    waitUntilIdle();
    EXPECT_TRUE(fake.seen().empty());
    EXPECT_EQ(uploadMark(1, 1, 1), 0);
}

TEST_F(ScoreUploadTest, FailedUploadWaitsAndTheQueueSendsItLater)
{
    // Nothing listens on this port, so the upload fails without any HTTP answer.
    ASSERT_TRUE(ServerRequest::setBaseUrl("http://127.0.0.1:" + std::to_string(testservers::unusedPort())));
    ASSERT_TRUE(Util::setUserScore(1, 1, 4, 800));
    ScoreUpload::sendBestScore(1, 1, 4, 800);
    waitUntilIdle();
    EXPECT_EQ(uploadMark(1, 1, 4), 0);

    RealServer real;
    ASSERT_TRUE(ServerRequest::setBaseUrl(real.url()));
    int uno = static_cast<int>(server::SqliteStore(real.dbPath).registerDevice("device", "bob"));
    engine::UserDefault::getInstance()->setIntegerForKey("uno", uno);
    // Takes no score: the 800 comes from the row the failed upload left at 0.
    ScoreUpload::uploadWaitScores();
    waitUntilIdle();
    EXPECT_EQ(uploadMark(1, 1, 4), 1);
    auto own = server::SqliteStore(real.dbPath).ownRank({1, 1, 4}, uno);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->score, 800);
}

TEST_F(ScoreUploadTest, QueueStopsAtTheFirstRefusal)
{
    FakeServer fake;
    ASSERT_TRUE(ServerRequest::setBaseUrl(fake.url()));
    // Answers are used in order, one per request. The last "1" would mark stage 3 if the queue
    // went on after the refusal.
    fake.answerPath("/api/score_upload.php", {{"1"}, {"0"}, {"1"}});
    ASSERT_TRUE(Util::setUserScore(1, 1, 1, 100));
    ASSERT_TRUE(Util::setUserScore(1, 1, 2, 200));
    ASSERT_TRUE(Util::setUserScore(1, 1, 3, 300));
    ScoreUpload::uploadWaitScores();
    waitUntilIdle();
    // Stage 1 is accepted, stage 2 refused and stage 3 not tried, which makes two requests for
    // three waiting scores.
    ASSERT_EQ(fake.count("/api/score_upload.php"), 2);
    EXPECT_EQ(fake.seen()[0].body, "uno=7&world=1&area=1&stage=1&score=100"); // a waiting score goes without appver
    EXPECT_EQ(uploadMark(1, 1, 1), 1);
    EXPECT_EQ(uploadMark(1, 1, 2), 0);
    EXPECT_EQ(uploadMark(1, 1, 3), 0);
}

TEST_F(ScoreUploadTest, FailuresOfEveryKindLeaveTheScoreWaiting)
{
    FakeServer fake;
    ASSERT_TRUE(ServerRequest::setBaseUrl(fake.url()));
    ASSERT_TRUE(Util::setUserScore(2, 1, 1, 900));
    // Only a body of exactly "1" with a good status counts: a "1" under status 500, with a line
    // break or inside HTML leaves the score waiting.
    const FakeServer::Answer failures[] = {{"0"}, {"1", 500}, {"1\n"}, {"<html>1</html>"}, {""}, {"-999"}};
    for (const FakeServer::Answer& failure : failures) {
        fake.answer(failure);
        // The same score can be sent again in each round because a failed send does not keep it
        // blocked.
        ScoreUpload::sendBestScore(2, 1, 1, 900);
        waitUntilIdle();
        EXPECT_EQ(uploadMark(2, 1, 1), 0) << failure.body << " " << failure.status;
    }
    // A direct send adds appver, unlike one from the queue.
    EXPECT_EQ(fake.seen().back().body, "uno=7&world=2&area=1&stage=1&score=900&appver=2");
}

TEST_F(ScoreUploadTest, LateAcceptanceOfAnOlderBestKeepsTheNewerOneWaiting)
{
    FakeServer fake;
    ASSERT_TRUE(ServerRequest::setBaseUrl(fake.url()));
    // The delay keeps the first request open long enough to store a newer best meanwhile.
    fake.answer("1", 0.3);
    ASSERT_TRUE(Util::setUserScore(1, 3, 1, 1000));
    ScoreUpload::uploadWaitScores();
    // Waits until the server has the request for 1000, so that the 1500 stored next cannot be the
    // score that was sent.
    pumpUntil([&] { return fake.count("/api/score_upload.php") == 1; });
    ASSERT_TRUE(Util::setUserScore(1, 3, 1, 1500)); // a new best while the older one is on its way
    waitUntilIdle();
    EXPECT_EQ(Util::getUserScore(1, 3, 1), 1500);
    // The "1" was for 1000 but the row now holds 1500, so the mark stays 0 and the newer best can
    // still go out.
    EXPECT_EQ(uploadMark(1, 3, 1), 0);

    // An answer for a lower score than the stored best never marks that best.
    fake.answer("1");
    ScoreUpload::sendBestScore(1, 3, 1, 900);
    waitUntilIdle();
    EXPECT_EQ(uploadMark(1, 3, 1), 0);
}

TEST_F(ScoreUploadTest, ScoreOnItsWayIsNotSentASecondTime)
{
    FakeServer fake;
    ASSERT_TRUE(ServerRequest::setBaseUrl(fake.url()));
    // Slow enough that stage 5 is still on its way when both queue calls come.
    fake.answer("1", 0.2);
    ASSERT_TRUE(Util::setUserScore(1, 1, 5, 700));
    ASSERT_TRUE(Util::setUserScore(1, 1, 6, 600));
    ScoreUpload::sendBestScore(1, 1, 5, 700);
    ScoreUpload::uploadWaitScores();
    ScoreUpload::uploadWaitScores(); // the map built again while the queue is still going
    waitUntilIdle();
    // One request for each score. If every call sent all it found waiting, there would be 1 + 2 +
    // 2 = 5.
    EXPECT_EQ(fake.count("/api/score_upload.php"), 2);
    EXPECT_EQ(uploadMark(1, 1, 5), 1);
    EXPECT_EQ(uploadMark(1, 1, 6), 1);
    ScoreUpload::uploadWaitScores(); // both accepted: nothing is left to send
    waitUntilIdle();
    EXPECT_EQ(fake.count("/api/score_upload.php"), 2);
}
