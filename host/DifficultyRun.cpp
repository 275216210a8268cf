// Chunks are small so the progress bar moves and every core stays busy to the end; each worker writes its plays as a
// play log, read back when it exits.
#include "host/DifficultyRun.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

// Splits a number of simulated plays into chunks, runs each chunk as a child process of the game
// binary and gathers the play logs into one list of results. start() plans the chunks and polls
// once; after that poll() moves the run on, first reaping children that have exited and then
// filling the free slots, so the caller must keep calling it or use wait(). A chunk's pid is above
// zero only while its child is unreaped. The first failure ends the whole run through cancel().
// Results arrive in the order the children finish and are sorted when read.
extern char** environ;

namespace {

constexpr int kChunksPerJob = 4;

// A name that is none of these becomes None, without an error.
PlayResult::Over overNamed(const std::string& name)
{
    if (name == "no_move")
        return PlayResult::Over::NoMove;
    if (name == "time_up")
        return PlayResult::Over::TimeUp;
    if (name == "no_possible_move")
        return PlayResult::Over::NoPossibleMove;
    if (name == "unfinished")
        return PlayResult::Over::Unfinished;
    return PlayResult::Over::None;
}

} // namespace

DifficultyRun::~DifficultyRun() { cancel(); }

bool DifficultyRun::parsePlayLogRow(const std::string& line, PlayResult& out)
{
    std::vector<std::string> f;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, ',');)
        f.push_back(field);
    // A row has exactly eight fields. getline gives no field after a trailing comma, so a row
    // whose last value is empty counts seven and is refused.
    if (f.size() != 8 || f[0] == "stage")
        return false;
    try {
        out.clock = std::stoll(f[1]);
        out.cleared = f[2] == "1";
        out.score = std::stoi(f[3]);
        out.movesUsed = std::stoi(f[4]);
        out.shuffles = std::stoi(f[5]);
        out.over = overNamed(f[6]);
        out.seconds = std::stod(f[7]);
    } catch (const std::exception&) {
        // The number parsers throw on text that is no number or does not fit. `out` may be partly
        // filled by then, so use it only when the answer is true.
        return false;
    }
    return true;
}

std::string DifficultyRun::chunkPath(size_t index, const char* suffix) const
{
    return request_.workDir + "/chunk" + std::to_string(index) + suffix;
}

bool DifficultyRun::start(const Request& request, std::string& error)
{
    // The old children are reaped while chunks_ still holds their pids; clearing it first would
    // leave them running with nothing to wait for them.
    cancel();
    request_ = request;
    chunks_.clear();
    results_.clear();
    failure_.clear();
    next_ = 0;
    over_ = false;
    std::error_code ec;
    std::filesystem::create_directories(request.workDir, ec);
    if (ec) {
        error = "cannot make " + request.workDir;
        return false;
    }
    int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    jobs_ = request.jobs > 0 ? request.jobs : cores;
    // Example: 200 plays on 8 jobs make 32 chunks; 200 = 32 * 6 + 8, so the first 8 chunks take 7
    // plays and the rest 6.
    int chunkCount = std::max(1, std::min(request.plays, jobs_ * kChunksPerJob));
    for (int i = 0, first = 0; i < chunkCount; i++) {
        int plays = request.plays / chunkCount + (i < request.plays % chunkCount ? 1 : 0);
        // Seeds run on from chunk to chunk without gap or overlap (seed, seed + 7, seed + 14 in
        // that example), so the number of jobs does not change which seeds are played.
        chunks_.push_back({request.seed + first, plays, -1, false});
        first += plays;
    }
    started_ = true;
    poll();
    if (!failure_.empty()) {
        error = failure_;
        return false;
    }
    return true;
}

bool DifficultyRun::launch(Chunk& chunk, size_t index)
{
    std::vector<std::string> args = {request_.binary, "--headless",
                                     "--simulate",    std::to_string(request_.stage),
                                     "--plays",       std::to_string(chunk.plays),
                                     "--seed",        std::to_string(chunk.seed),
                                     "--jobs",        "1",
                                     "--content",     request_.contentDir,
                                     "--data-dir",    chunkPath(index, ""),
                                     "--play-log",    chunkPath(index, ".csv")};
    if (!request_.assets.empty())
        args.insert(args.end(), {"--assets", request_.assets});
    // argv points into the strings of args, so args must be complete before this loop; a later
    // insert could move them.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string log = chunkPath(index, ".log");
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Comes after the open above, so that stderr joins stdout in the chunk's log.
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    int rc = posix_spawn(&chunk.pid, request_.binary.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) {
        chunk.pid = -1;
        failure_ = "cannot start " + request_.binary;
        return false;
    }
    return true;
}

void DifficultyRun::collect(size_t index, int status)
{
    Chunk& chunk = chunks_[index];
    chunk.pid = -1;
    chunk.done = true;
    int before = playsDone();
    std::ifstream in(chunkPath(index, ".csv"));
    for (std::string line; std::getline(in, line);) {
        PlayResult play;
        if (parsePlayLogRow(line, play))
            results_.push_back(play);
    }
    // A clean exit is not enough: the rows read must also number the plays asked for. Rows of a
    // failed chunk stay in the results.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || playsDone() - before != chunk.plays)
        failure_ = "simulated plays failed (see " + chunkPath(index, ".log") + ")";
}

bool DifficultyRun::poll()
{
    if (!started_ || over_)
        return over_;
    for (size_t i = 0; i < chunks_.size(); i++) {
        Chunk& chunk = chunks_[i];
        if (chunk.pid <= 0)
            continue;
        int status = 0;
        if (waitpid(chunk.pid, &status, WNOHANG) == chunk.pid)
            collect(i, status);
    }
    auto running = [&] {
        return std::count_if(chunks_.begin(), chunks_.end(), [](const Chunk& c) { return c.pid > 0; });
    };
    while (failure_.empty() && next_ < chunks_.size() && running() < jobs_) {
        size_t index = next_++;
        launch(chunks_[index], index);
    }
    // Also reached when a launch just failed. cancel() clears the pids, so running() is 0 below
    // and the run is over in this same call.
    if (!failure_.empty())
        cancel();
    over_ = running() == 0 && (next_ >= chunks_.size() || !failure_.empty());
    return over_;
}

// Call only after start() returned true: without a run, poll() keeps answering false.
void DifficultyRun::wait()
{
    while (!poll())
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

void DifficultyRun::cancel()
{
    for (Chunk& chunk : chunks_) {
        // This guard matters: kill() with -1 would signal every process the user may signal, and
        // waitpid() with -1 would reap any child.
        if (chunk.pid <= 0)
            continue;
        kill(chunk.pid, SIGTERM);
        int status = 0;
        waitpid(chunk.pid, &status, 0);
        chunk.pid = -1;
    }
    if (started_)
        over_ = true;
}

std::vector<PlayResult> DifficultyRun::results() const
{
    std::vector<PlayResult> sorted = results_;
    std::sort(sorted.begin(), sorted.end(), [](const PlayResult& a, const PlayResult& b) { return a.clock < b.clock; });
    return sorted;
}

StageReport DifficultyRun::report() const
{
    return StageReport::of(request_.stage, results(), request_.minScore, request_.middleScore, request_.maxScore);
}

std::vector<int> DifficultyRun::histogram(int bins) const
{
    std::vector<int> counts(static_cast<size_t>(std::max(bins, 1)), 0);
    int top = request_.maxScore;
    for (const PlayResult& p : results_)
        top = std::max(top, p.score);
    if (top <= 0)
        return counts;
    for (const PlayResult& p : results_) {
        size_t bin = static_cast<size_t>(double(std::max(p.score, 0)) / top * bins);
        // With a top of 1000 and 10 bins, 250 falls in bin 2; 1000 itself gives 10 and is pulled
        // back into the last bin, 9.
        counts[std::min(bin, counts.size() - 1)]++;
    }
    return counts;
}
