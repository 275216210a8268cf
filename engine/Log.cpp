// The engine log: formatting, the optional file, and the test capture.
#include "engine/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>

namespace engine {

namespace {

// The HTTP worker may log too, so every sink sits behind one lock.
struct LogState {
    // Guards every field below; hold it for any read or write of them.
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool toStderr = true;
    // Number of captures currently open; lines are collected while it is above zero.
    int captureDepth = 0;
    std::vector<std::string> captured;
};

LogState& state()
{
    static LogState s;
    return s;
}

// Keeps the one-line-per-call promise even when a message carries its own newlines.
std::string asOneLine(std::string text)
{
    // Trailing line breaks are removed and inner ones become spaces, so "a\nb\n" is written as "a
    // b".
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

bool hasSink()
{
    // The lock is released on return, which log() relies on: Log::write() takes the same
    // non-recursive mutex. A sink may change in between, so write() checks again.
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return s.toStderr || s.file || s.captureDepth > 0;
}

} // namespace

void log(const char* fmt, ...)
{
    if (!hasSink())
        return; // a silenced run does not even format its lines
    va_list args;
    va_start(args, fmt);
    // Formatting uses up an argument list, so the measuring pass gets a copy and the real pass
    // keeps the original.
    va_list copy;
    va_copy(copy, args);
    int size = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    // A formatting error gives a negative size, which leaves the text empty.
    std::string text(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    if (size > 0)
        std::vsnprintf(text.data(), text.size() + 1, fmt, args);
    va_end(args);
    Log::write(text);
}

void Log::write(const std::string& message)
{
    std::string line = asOneLine(message);
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.toStderr && !s.file && s.captureDepth == 0)
        return;
    if (s.toStderr)
        std::fprintf(stderr, "%s\n", line.c_str());
    if (s.file) {
        std::fprintf(s.file, "%s\n", line.c_str());
        // Flushed per line, so the last lines are not left in the buffer if the process crashes.
        std::fflush(s.file);
    }
    // Comes last because it moves the line away.
    if (s.captureDepth > 0)
        s.captured.push_back(std::move(line));
}

bool Log::setFile(const std::string& path)
{
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file)
        std::fclose(s.file);
    // Cleared before anything can return, so a failed open leaves mirroring off, not a closed
    // handle in use.
    s.file = nullptr;
    if (path.empty())
        return true;
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

void Log::setStderr(bool on)
{
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.toStderr = on;
}

void Log::startCapture()
{
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // Only the outermost start clears the list; a nested one keeps what was collected so far.
    if (s.captureDepth++ == 0)
        s.captured.clear();
}

std::vector<std::string> Log::stopCapture()
{
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.captureDepth > 0)
        --s.captureDepth;
    // An inner stop gets a copy of everything since the outermost start, while the last stop takes
    // the list and leaves it empty.
    if (s.captureDepth > 0)
        return s.captured;
    return std::exchange(s.captured, {});
}

LogCapture::~LogCapture() { Log::stopCapture(); }

std::vector<std::string> LogCapture::lines() const
{
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return s.captured;
}

bool LogCapture::contains(const std::string& text) const
{
    // Searches a copy, so the lock is not held during the search.
    for (const std::string& line : lines())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace engine
