// Group commit: uploads that come while a batch commits share the next one, each is answered with its own outcome
// and only after its batch committed, and a failed commit fails every upload of its batch and no other.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "server/GroupCommit.h"

namespace {

// A database that takes its time over a commit (or, held, waits inside it until let go), remembers each batch and
// fails the batches it is told to.
struct SlowDatabase {
    std::mutex mutex;
    std::vector<size_t> batches;
    std::vector<int64_t> committedScores;
    std::atomic<bool> failNext{false};
    std::mutex gateMutex;
    std::condition_variable gate;
    bool held = false, inside = false;

    void hold()
    {
        std::lock_guard lock(gateMutex);
        held = true;
    }
    void waitInside()
    {
        std::unique_lock lock(gateMutex);
        gate.wait(lock, [this] { return inside; });
    }
    void letGo()
    {
        {
            std::lock_guard lock(gateMutex);
            held = false;
        }
        gate.notify_all();
    }

    std::vector<server::ScoreWrite> commit(const std::vector<server::ScoreUpload>& uploads)
    {
        {
            std::unique_lock lock(gateMutex);
            inside = true;
            gate.notify_all();
            gate.wait(lock, [this] { return !held; });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (failNext.exchange(false))
            throw std::runtime_error("commit failed");
        std::lock_guard lock(mutex);
        batches.push_back(uploads.size());
        std::vector<server::ScoreWrite> writes;
        for (const server::ScoreUpload& u : uploads) {
            committedScores.push_back(u.score);
            server::ScoreWrite w;
            w.result = u.uno > 0 ? server::Upload::Stored : server::Upload::NoPlayer;
            w.after = {u.uno, u.score, 0};
            writes.push_back(w);
        }
        return writes;
    }
};

} // namespace

TEST(GroupCommit, UploadsWaitingTogetherShareOneCommitAndGetTheirOwnOutcome)
{
    SlowDatabase db;
    std::atomic<int> applied{0};
    server::GroupCommit group([&](const std::vector<server::ScoreUpload>& u) { return db.commit(u); },
                              [&](const std::vector<server::ScoreUpload>& u, const std::vector<server::ScoreWrite>&) {
                                  applied += int(u.size());
                              });
    // A lone upload is committed at once, alone.
    server::ScoreWrite alone = group.write({5, {1, 1, 1}, 77});
    EXPECT_EQ(alone.result, server::Upload::Stored);
    EXPECT_EQ(alone.after.score, 77);
    // Twenty uploads: the first is held inside its commit while the other nineteen queue, so they share the next.
    std::vector<std::thread> writers;
    std::vector<server::ScoreWrite> outcomes(20);
    std::vector<bool> committedBefore(20, false);
    auto writer = [&](int i) {
        outcomes[size_t(i)] = group.write({i % 2 ? i : 0, {1, 1, 1}, 100 + i});
        std::lock_guard lock(db.mutex);
        committedBefore[size_t(i)] = std::count(db.committedScores.begin(), db.committedScores.end(), 100 + i) == 1;
    };
    db.inside = false;
    db.hold();
    writers.emplace_back(writer, 0);
    db.waitInside();
    for (int i = 1; i < 20; ++i)
        writers.emplace_back(writer, i);
    for (auto waited = std::chrono::steady_clock::now();
         group.waiting() < 19 && std::chrono::steady_clock::now() - waited < std::chrono::seconds(30);)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(group.waiting(), 19u);
    db.letGo();
    for (auto& t : writers)
        t.join();
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(outcomes[size_t(i)].result, i % 2 ? server::Upload::Stored : server::Upload::NoPlayer) << i;
        EXPECT_EQ(outcomes[size_t(i)].after.score, 100 + i) << i;
        EXPECT_TRUE(committedBefore[size_t(i)]) << i; // answered only after its commit
    }
    EXPECT_EQ(applied.load(), 21);
    EXPECT_EQ(db.batches, (std::vector<size_t>{1, 1, 19})); // the lone one, the held one, then all the others
}

TEST(GroupCommit, AFailedCommitFailsItsBatchOnly)
{
    SlowDatabase db;
    server::GroupCommit group([&](const std::vector<server::ScoreUpload>& u) { return db.commit(u); },
                              [](const std::vector<server::ScoreUpload>&, const std::vector<server::ScoreWrite>&) {});
    db.failNext = true;
    EXPECT_THROW(group.write({1, {1, 1, 1}, 10}), std::runtime_error);
    EXPECT_EQ(group.write({1, {1, 1, 1}, 11}).result, server::Upload::Stored);
    EXPECT_EQ(db.committedScores, std::vector<int64_t>{11});
}
