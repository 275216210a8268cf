// assetgen: draws every picture, sprite sheet, particle file and sound of the game into an asset directory.
#include "tools/assetgen/Catalog.h"
#include "tools/assetgen/Icon.h"
#include "tools/assetgen/Jobs.h"
#include "tools/assetgen/StagePositions.h"
#include "tools/assetgen/Words.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

// Returns the exit code as well, so main can leave with it directly; 2 means a bad command line, 1
// a failed run.
int usage()
{
    std::fprintf(stderr, "usage: assetgen --out DIR --stages STAGES.sql [--jobs N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string out, stages;
    int threads = static_cast<int>(std::thread::hardware_concurrency());
    for (int i = 1; i < argc; ++i) {
        // An option given last without its value fails the i + 1 test and falls through to the
        // usage text.
        if (!std::strcmp(argv[i], "--out") && i + 1 < argc)
            out = argv[++i];
        else if (!std::strcmp(argv[i], "--stages") && i + 1 < argc)
            stages = argv[++i];
        else if (!std::strcmp(argv[i], "--jobs") && i + 1 < argc)
            threads = std::atoi(argv[++i]);
        else
            return usage();
    }
    // atoi gives 0 for text that is not a number, so such a --jobs value is turned away here too.
    if (out.empty() || stages.empty() || threads < 1)
        return usage();
    // At most 6 threads run: 16 becomes 6, while 4 stays 4.
    threads = std::min(threads, 6);

    try {
        std::filesystem::create_directories(out);
        for (const std::string& language : assetgen::pictureLanguages())
            for (int scale : {1, 2})
                std::filesystem::create_directories(assetgen::pictureFolder(out, language, scale));
        std::ifstream sql(stages, std::ios::binary);
        if (!sql)
            throw std::runtime_error("cannot read " + stages);
        std::ostringstream text;
        text << sql.rdbuf();
        // The positions are set before the catalogue is first asked for. The catalog() result is
        // dropped; calling it inside the try turns an exception from it into a message and exit
        // code 1 before any job starts.
        assetgen::useStagePositions(assetgen::parseStagePositions(text.str()));
        assetgen::catalog();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }

    std::vector<assetgen::Job> jobs = assetgen::pictureJobs(out);
    // The other job lists join the pictures, so a single runJobs call shares its threads among
    // them all.
    for (auto* more : {&assetgen::particleJobs, &assetgen::soundJobs, &assetgen::iconJobs}) {
        std::vector<assetgen::Job> extra = more(out);
        jobs.insert(jobs.end(), extra.begin(), extra.end());
    }
    std::vector<std::string> failures = assetgen::runJobs(jobs, threads);
    for (const std::string& f : failures)
        std::fprintf(stderr, "assetgen: %s\n", f.c_str());
    // Every failure has been printed by now, and the gallery text is written only after a run
    // without any.
    if (!failures.empty())
        return 1;

    std::ofstream gallery(out + "/gallery.txt", std::ios::binary);
    gallery << assetgen::galleryText();
    if (!gallery) {
        std::fprintf(stderr, "assetgen: cannot write %s/gallery.txt\n", out.c_str());
        return 1;
    }
    return 0;
}
