// Uploads arriving together committed together: one transaction and one flush of the database's log for all the
// uploads that came while the one before was being committed, each answered only once its transaction committed.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "server/Store.h"

namespace server {

class GroupCommit {
public:
    // Writes a batch in one transaction, answering each upload's outcome in order; may throw.
    using Commit = std::function<std::vector<ScoreWrite>(const std::vector<ScoreUpload>&)>;
    // Called on the committing thread with a committed batch and its outcomes, before any of them is answered.
    using Committed = std::function<void(const std::vector<ScoreUpload>&, const std::vector<ScoreWrite>&)>;

    // Starts the committing thread; a batch holds at most `maxBatch` uploads.
    GroupCommit(Commit commit, Committed committed, size_t maxBatch = 512);
    ~GroupCommit();
    GroupCommit(const GroupCommit&) = delete;
    GroupCommit& operator=(const GroupCommit&) = delete;

    // Blocks until the upload's batch is committed and answers its outcome; throws what the commit threw.
    ScoreWrite write(const ScoreUpload& upload);
    // How many uploads wait for the next batch now.
    size_t waiting();

private:
    struct Waiting {
        ScoreUpload upload;
        std::promise<ScoreWrite> done;
    };
    void run();
    void commitBatch(std::vector<Waiting*>& batch);

    Commit commit_;
    Committed committed_;
    size_t maxBatch_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Waiting*> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace server
