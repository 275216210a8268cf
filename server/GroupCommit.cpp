// No timer gathers a batch: the uploads that queue while one transaction commits make the next, so a lone upload
// waits for nothing and a crowd of them shares each flush.
#include "server/GroupCommit.h"

#include <algorithm>
#include <stdexcept>

namespace server {

// Hands uploads from many caller threads to one thread that commits them in batches. write()
// queues a pointer to an entry on its own stack and blocks on a future; run() takes up to
// maxBatch_ entries in arrival order and commitBatch() settles each promise. The mutex guards the
// queue and the stop flag and is let go during a commit, so new uploads can queue meanwhile.
GroupCommit::GroupCommit(Commit commit, Committed committed, size_t maxBatch)
    : commit_(std::move(commit)), committed_(std::move(committed)), maxBatch_(std::max<size_t>(1, maxBatch))
{
    thread_ = std::thread([this] { run(); });
}

GroupCommit::~GroupCommit()
{
    {
        // run() looks at the queue before it honours the flag, so uploads already queued are still
        // committed before join() returns.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

ScoreWrite GroupCommit::write(const ScoreUpload& upload)
{
    Waiting waiting{upload, {}};
    std::future<ScoreWrite> done = waiting.done.get_future();
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(&waiting);
    }
    wake_.notify_one();
    return done.get();
}

size_t GroupCommit::waiting()
{
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void GroupCommit::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty())
            return; // stopping, and every waiting upload answered
        // With 600 waiting and a limit of 512, this batch takes 512 and the next pass the other 88
        // without sleeping.
        size_t take = std::min(queue_.size(), maxBatch_);
        std::vector<Waiting*> batch(queue_.begin(), queue_.begin() + long(take));
        queue_.erase(queue_.begin(), queue_.begin() + long(take));
        lock.unlock();
        commitBatch(batch);
        lock.lock();
    }
}

void GroupCommit::commitBatch(std::vector<Waiting*>& batch)
{
    std::vector<ScoreUpload> uploads;
    uploads.reserve(batch.size());
    for (Waiting* waiting : batch)
        uploads.push_back(waiting->upload);
    std::vector<ScoreWrite> outcomes;
    try {
        outcomes = commit_(uploads);
        if (outcomes.size() != uploads.size())
            throw std::runtime_error("a batch of uploads was answered in part");
        committed_(uploads, outcomes);
    } catch (...) {
        for (Waiting* waiting : batch)
            waiting->done.set_exception(std::current_exception());
        return;
    }
    for (size_t i = 0; i < batch.size(); ++i)
        batch[i]->done.set_value(outcomes[i]);
}

} // namespace server
