// The editor's difficulty figures: simulated plays of a stage as edited, run by the game binary's --simulate in
// worker processes a few plays each, as many at once as there are cores. Play i starts from seed + i, so the figures
// are the ones --simulate gives for the same seeds.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/StageReport.h"

class DifficultyRun {
public:
    struct Request {
        std::string binary;     // the game binary
        std::string contentDir; // content files of the stage as edited
        std::string assets;
        std::string workDir; // the workers' data directories and play logs go here
        int stage = 0;
        int plays = 200;
        int64_t seed = 1700000000;
        int jobs = 0; // workers at once; 0 = one per core
        int minScore = 0, middleScore = 0, maxScore = 0;
    };

    DifficultyRun() = default;
    DifficultyRun(const DifficultyRun&) = delete;
    DifficultyRun& operator=(const DifficultyRun&) = delete;
    ~DifficultyRun();

    // Starts the workers of a new run (ending any run under way); false and `error` when none could start.
    bool start(const Request& request, std::string& error);
    // Collects the workers that ended and starts the waiting ones, without waiting; answers whether the run is over.
    bool poll();
    // Polls until the run is over.
    void wait();
    // Ends the workers still running; the plays they had not reported are missing.
    void cancel();

    bool running() const { return started_ && !over_; }
    bool over() const { return over_; }
    // Plays reported so far, and the plays asked for.
    int playsDone() const { return static_cast<int>(results_.size()); }
    int playsAsked() const { return request_.plays; }
    // Why a worker failed ("" while none did).
    const std::string& failure() const { return failure_; }
    // The plays reported so far, in seed order.
    std::vector<PlayResult> results() const;
    // The figures of the plays reported so far against the request's thresholds.
    StageReport report() const;
    // Final scores counted into `bins` equal bins from 0 to the highest of the scores and the max threshold.
    std::vector<int> histogram(int bins) const;

    // One play-log row read back; false for the header or a line that is not a row.
    static bool parsePlayLogRow(const std::string& line, PlayResult& out);

private:
    struct Chunk {
        int64_t seed = 0;
        int plays = 0;
        pid_t pid = -1;
        bool done = false;
    };
    bool launch(Chunk& chunk, size_t index);
    void collect(size_t index, int status);
    std::string chunkPath(size_t index, const char* suffix) const;

    Request request_;
    std::vector<Chunk> chunks_;
    size_t next_ = 0;
    int jobs_ = 1;
    std::vector<PlayResult> results_;
    std::string failure_;
    bool started_ = false;
    bool over_ = false;
};
