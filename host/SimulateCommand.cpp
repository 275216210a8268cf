// Several stages run in worker processes (this binary again, one stage each, --jobs at a time) so a crash or a
// leak in one stage's plays cannot touch another's figures; a single stage runs in this process.
#include "host/SimulateCommand.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <thread>

#include "Classes/StageInfo.h"
#include "Classes/Util.h"

// Plays the requested stages and turns the results into a table, an optional CSV and an exit code.
// The launch callback must come first, because listing and checking stages reads the game
// database. One stage, or a limit of one job, is played directly through Simulator; otherwise the
// stages are spread over spawned copies of this program. A worker goes through the same entry
// point with one stage and leaves a CSV, plus a side file if plays were unfinished, which the
// parent reads back. Both ways fill one list of reports for the output steps.
extern char** environ;

namespace {

std::vector<int> stagesOf(const std::string& which)
{
    std::vector<int> stages;
    // A single number is not looked up here; runSimulate checks it before playing.
    if (which != "all") {
        stages.push_back(std::stoi(which));
        return stages;
    }
    // Counting ends at the first number without a stage, so stages must be numbered from 1 without
    // gaps: with 1, 2 and 4 present, the list is 1 and 2.
    for (int no = 1;; no++) {
        auto info = Util::getStageInfo(no);
        if (!info || info->getNo() == 0) {
            break;
        }
        stages.push_back(no);
    }
    return stages;
}

// The arguments of the worker that plays one stage into `csv`.
std::vector<std::string> workerArguments(const SimulateRequest& r, int stage, const std::string& csv)
{
    // One stage and one job make the worker play in its own process instead of spawning further.
    // Its data directory, CSV, play log and trace carry the stage number, so workers running side
    // by side do not write to the same files.
    std::vector<std::string> args = {
        "/proc/self/exe", "--headless",
        "--simulate",     std::to_string(stage),
        "--plays",        std::to_string(r.settings.plays),
        "--seed",         std::to_string(r.settings.seed),
        "--player",       r.playerName,
        "--jobs",         "1",
        "--out",          csv,
        "--data-dir",     r.dataDir + "/stage" + std::to_string(stage),
        "--window",       std::to_string(r.settings.windowWidth) + "x" + std::to_string(r.settings.windowHeight)};
    if (!r.assets.empty()) {
        args.insert(args.end(), {"--assets", r.assets});
    }
    if (!r.content.empty()) {
        args.insert(args.end(), {"--content", r.content});
    }
    if (!r.settings.playLog.empty()) {
        args.insert(args.end(), {"--play-log", r.settings.playLog + ".stage" + std::to_string(stage)});
    }
    if (!r.settings.trace.empty()) {
        args.insert(args.end(), {"--trace", r.settings.trace + ".stage" + std::to_string(stage)});
    }
    return args;
}

// Starts a worker with its output going to `log`; -1 when it cannot be started.
pid_t spawnWorker(const std::vector<std::string>& args, const std::string& log)
{
    std::vector<char*> argv;
    for (const std::string& a : args) {
        // The pointers lead into the strings of args, which must therefore stay alive and
        // unchanged until posix_spawn returns.
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The actions run in the order they were added: stdout must already point at the log when
    // stderr is made a copy of it.
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, "/proc/self/exe", &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return rc == 0 ? pid : -1;
}

// The CSV has no column for plays that never ended; a worker hands their count over beside it.
std::string unfinishedFileOf(const std::string& csv) { return csv + ".unfinished"; }

std::optional<StageReport> readWorkerReport(const std::string& csv)
{
    std::ifstream in(csv);
    std::string header, row;
    // The header must match exactly before the row is parsed. One row is enough, as a worker plays
    // one stage.
    if (!std::getline(in, header) || header != StageReport::csvHeader() || !std::getline(in, row)) {
        return std::nullopt;
    }
    std::optional<StageReport> report = StageReport::parseCsvRow(row);
    std::ifstream unfinished(unfinishedFileOf(csv));
    // runSimulate writes this file when the count is above zero, so a failed read counts as zero.
    if (report && !(unfinished >> report->unfinished)) {
        report->unfinished = 0;
    }
    return report;
}

// Plays every stage in workers, `jobs` at a time; false when a worker failed (its stage is then missing).
bool playInWorkers(const SimulateRequest& r, const std::vector<int>& stages, int jobs, std::vector<StageReport>& out)
{
    std::map<pid_t, int> running;
    size_t next = 0;
    bool ok = true;
    auto csvOf = [&](int stage) { return r.dataDir + "/stage" + std::to_string(stage) + ".csv"; };
    // Workers finish in any order; the map sorts their reports by stage number for the table and
    // the CSV.
    std::map<int, StageReport> done;
    while (next < stages.size() || !running.empty()) {
        while (next < stages.size() && static_cast<int>(running.size()) < jobs) {
            int stage = stages[next++];
            pid_t pid = spawnWorker(workerArguments(r, stage, csvOf(stage)),
                                    r.dataDir + "/stage" + std::to_string(stage) + ".log");
            if (pid < 0) {
                std::fprintf(stderr, "grumbo: cannot start the worker for stage %d\n", stage);
                ok = false;
                // The stage is given up, and the free slot goes to the next one.
                continue;
            }
            running[pid] = stage;
        }
        // Reached when the last starts failed and there is no worker left to wait for.
        if (running.empty()) {
            break;
        }
        int status = 0;
        pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) {
            break;
        }
        auto it = running.find(pid);
        if (it == running.end()) {
            continue;
        }
        int stage = it->second;
        running.erase(it);
        // A worker killed by a signal or ending with a nonzero code yields no report, even if it
        // left a CSV behind.
        std::optional<StageReport> report =
            WIFEXITED(status) && WEXITSTATUS(status) == 0 ? readWorkerReport(csvOf(stage)) : std::nullopt;
        if (!report) {
            std::fprintf(stderr, "grumbo: stage %d failed (see %s/stage%d.log)\n", stage, r.dataDir.c_str(), stage);
            ok = false;
            continue;
        }
        std::fprintf(stderr, "stage %d: %d of %d cleared\n", stage, report->clears, report->plays);
        done[stage] = *report;
    }
    for (auto& [stage, report] : done) {
        out.push_back(report);
    }
    return ok;
}

} // namespace

int runSimulate(const SimulateRequest& request, const std::function<void()>& launch)
{
    launch();
    std::vector<int> stages = stagesOf(request.stages);
    if (stages.empty()) {
        std::fprintf(stderr, "grumbo: no stages in the game database\n");
        return 1;
    }
    // hardware_concurrency may return 0 when the number is unknown; at least one job is needed.
    int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    int jobs = request.jobs > 0 ? request.jobs : cores;
    std::vector<StageReport> reports;
    bool ok = true;
    if (stages.size() == 1 || jobs == 1) {
        for (int stage : stages) {
            auto info = Util::getStageInfo(stage);
            if (!info || info->getNo() == 0) {
                std::fprintf(stderr, "grumbo: no stage %d in the game database\n", stage);
                return 1;
            }
            reports.push_back(Simulator::playStage(stage, request.settings));
        }
    } else {
        // More jobs than stages would stay idle: 8 jobs for 3 stages become 3. The finished stages
        // are still printed and written when another one failed, and the exit code then tells of
        // the failure.
        ok = playInWorkers(request, stages, std::min<int>(jobs, static_cast<int>(stages.size())), reports);
    }
    StageReport::printTable(stdout, reports);
    std::fflush(stdout);
    if (!request.out.empty() && !StageReport::writeCsv(request.out, reports)) {
        std::fprintf(stderr, "grumbo: cannot write %s\n", request.out.c_str());
        return 1;
    }
    // The side file belongs to a CSV with a single row, the form in which a worker hands over its
    // result.
    if (!request.out.empty() && reports.size() == 1 && reports[0].unfinished > 0) {
        std::ofstream(unfinishedFileOf(request.out)) << reports[0].unfinished << "\n";
    }
    return ok ? 0 : 1;
}
