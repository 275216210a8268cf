// The generator's work list: independent jobs that write files under the asset directory.
#include "tools/assetgen/Jobs.h"

#include "tools/assetgen/Catalog.h"
#include "tools/assetgen/SheetWriter.h"
#include "tools/assetgen/Words.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

namespace assetgen {

// Turns the picture table into independent jobs, one for each sheet and each standalone picture at
// every language and scale, and runs job lists on a pool of threads. The jobs keep pointers into
// the catalog, so its rows must stay put until they have run. Job failures are gathered as
// messages and don't stop the remaining work.
std::string pictureFolder(const std::string& root, const std::string& language, int scale)
{
    std::string folder = scale == 1 ? "/SD" : "/HD";
    // The first language has no folder of its own: it gets root/SD, while another gets
    // root/<language>/SD.
    return language == pictureLanguages().front() ? root + folder : root + "/" + language + folder;
}

std::vector<Job> pictureJobs(const std::string& root)
{
    std::vector<Job> jobs;
    for (const std::string& language : pictureLanguages()) {
        for (int scale : {1, 2}) {
            std::string dir = pictureFolder(root, language, scale);
            for (const std::string& sheet : sheetNames()) {
                std::vector<const Picture*> members;
                for (const Picture& p : catalog().pictures())
                    if (p.sheet == sheet)
                        members.push_back(&p);
                // A sheet with no pictures yet is still written (empty), so the game finds every sheet it loads.
                jobs.push_back({sheet, [=] { writeSheet(dir, sheet, members, scale, language); }});
            }
            for (const Picture& p : catalog().pictures())
                if (p.sheet == kStandalone)
                    jobs.push_back({p.name, [dir, &p, scale, language] { writeStandalone(dir, p, scale, language); }});
        }
    }
    return jobs;
}

// Lists sheet frames in sheet order, then standalone files; within each group the catalog's order
// holds.
std::string galleryText()
{
    std::string out;
    for (const std::string& sheet : sheetNames())
        for (const Picture& p : catalog().pictures())
            if (p.sheet == sheet)
                out += sheet + " " + p.name + "\n";
    for (const Picture& p : catalog().pictures())
        if (p.sheet == kStandalone)
            out += "file " + p.name + "\n";
    return out;
}

// Needs at least one thread, since the calling thread only waits. Messages come in the order the
// failures happened, which can vary between runs.
std::vector<std::string> runJobs(const std::vector<Job>& jobs, int threads)
{
    std::atomic<size_t> next{0};
    std::mutex mutex;
    std::vector<std::string> failures;
    auto worker = [&] {
        // The atomic increment hands each index to exactly one worker, so jobs need no lock; only
        // the failure list does.
        for (size_t i; (i = next++) < jobs.size();) {
            try {
                jobs[i].run();
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> lock(mutex);
                failures.push_back(jobs[i].what + ": " + e.what());
            }
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back(worker);
    // Once all workers are joined, the list can be read without the mutex.
    for (std::thread& t : pool)
        t.join();
    return failures;
}

} // namespace assetgen
