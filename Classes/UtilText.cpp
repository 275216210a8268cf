// Text helpers and the device clock and calendar.
#include <cstring>
#include <ctime>

#include "Classes/Util.h"
#include "engine/Clock.h"

namespace {

// Bytes a UTF-8 sequence takes, read from its lead byte; stray continuation bytes count as one.
int sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    // Dropping the low two bits caps the count at six. For 0xE3 the bits left are 0xE0, three
    // ones, so three bytes.
    unsigned bits = lead & 0xFCu;
    int ones = 0;
    for (unsigned mask = 0x80; mask && (bits & mask); mask >>= 1)
        ++ones;
    return ones;
}

// Compares calendar dates, not elapsed time: 23:59 and 00:01 two minutes later are different days.
bool sameLocalDay(std::time_t a, std::time_t b)
{
    std::tm da{};
    std::tm db{};
    localtime_r(&a, &da);
    localtime_r(&b, &db);
    return da.tm_year == db.tm_year && da.tm_mon == db.tm_mon && da.tm_mday == db.tm_mday;
}

} // namespace

// Counts code points, not bytes, and leaves out a leading byte order mark. A sequence cut off at
// the end still counts as one.
int Util::strlen_utf8(const char* text)
{
    if (!text)
        return 0;
    size_t n = std::strlen(text);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t pos = (n > 2 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) ? 3 : 0;
    int count = 0;
    while (pos < n) {
        ++count;
        pos += static_cast<size_t>(sequenceLength(bytes[pos]));
    }
    return count;
}

std::string Util::trim(const std::string& text)
{
    const char* blanks = " \t\v\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return "";
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

void Util::strReplace(std::string& text, const std::string& from, const std::string& to)
{
    if (from.empty())
        return;
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again.
    for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
}

int64_t Util::getSystemCurrentTimeSec() { return engine::Clock::nowSec(); }

// A time of 0 means no earlier day and counts as passed.
bool Util::isOneDayCourse(long t)
{
    if (t == 0)
        return true;
    return !sameLocalDay(static_cast<std::time_t>(t), static_cast<std::time_t>(getSystemCurrentTimeSec()));
}
