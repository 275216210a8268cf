// The generator's work list: independent jobs that write files under the asset directory.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct Job {
    std::string what; // for error messages
    std::function<void()> run;
};

// Pictures: every sheet and standalone picture at 1x into `root`/SD and 2x into `root`/HD; those with words again
// for each translation, into `root`/<language>/SD and HD.
std::vector<Job> pictureJobs(const std::string& root);
// The folder of a language's pictures at a scale.
std::string pictureFolder(const std::string& root, const std::string& language, int scale);
// Particle files with their textures into both folders.
std::vector<Job> particleJobs(const std::string& root);
// Music and sound effects as WAV files directly under `root`.
std::vector<Job> soundJobs(const std::string& root);
// The picture list for the gallery and the name checks: "<sheet> <frame>" or "file <name>" per line.
std::string galleryText();
// Runs the jobs on `threads` threads; returns the failures' messages.
std::vector<std::string> runJobs(const std::vector<Job>& jobs, int threads);

} // namespace assetgen
