// The engine log: one plain line per call to stderr (unless switched off), optionally mirrored to a file, and
// capturable by tests.
#pragma once

#include <string>
#include <vector>

namespace engine {

// Writes one line (printf-style; a trailing newline is not needed) to stderr and the log file.
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

class Log {
public:
    // Also appends every line to `path` from now on; an empty path stops the mirroring.
    static bool setFile(const std::string& path);
    // Whether lines go to stderr (on by default); benchmarks and simulations switch it off to send them nowhere.
    // The file and captures still get every line.
    static void setStderr(bool on);
    // Starts collecting lines (nested calls keep one collection going).
    static void startCapture();
    // Stops collecting and hands back the lines written since startCapture().
    static std::vector<std::string> stopCapture();
    // Writes one finished line; what log() calls after formatting.
    static void write(const std::string& line);
};

// Collects the log lines written during its lifetime.
class LogCapture {
public:
    LogCapture() { Log::startCapture(); }
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The lines so far (capture goes on).
    std::vector<std::string> lines() const;
    // True when some line so far contains `text`.
    bool contains(const std::string& text) const;
};

} // namespace engine
