// Reply readers: a reply that is not what it should be reads as the neutral value, never as a crash.
#include "Classes/ServerReply.h"

#include <picojson.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Exactly `count` decimal digits at `at`; answers their value or -1.
int digits(const std::string& text, size_t at, int count)
{
    // Checked before a byte is read, so the loop below stays inside the text. A field cut short by
    // the end answers -1, just as a field with a letter does.
    if (at + count > text.size())
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        char c = text[at + i];
        if (c < '0' || c > '9')
            return -1;
        // Each digit moves the earlier ones up one place: "59" gives 5, then 5 * 10 + 9 = 59. The
        // callers ask for at most four digits, so an int cannot overflow here.
        value = value * 10 + (c - '0');
    }
    return value;
}

// A decimal number of digits only (blanks around allowed) between 1 and INT_MAX; otherwise 0.
int strictPositive(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t");
    size_t last = text.find_last_not_of(" \t");
    // INT_MAX has ten digits, so longer text is refused before any arithmetic, and ten digits fit
    // a long long easily. Leading zeros count too: eleven characters ending in 1 give 0, not 1.
    if (first == std::string::npos || last - first + 1 > 10)
        return 0;
    long long value = 0;
    for (size_t i = first; i <= last; ++i) {
        // Only the ends were trimmed, so a sign or a blank between digits ends up here: "+5" and
        // "1 2" both give 0.
        if (text[i] < '0' || text[i] > '9')
            return 0;
        value = value * 10 + (text[i] - '0');
    }
    // Ten digits can still be too many for an int: 2147483647 is kept, 2147483648 becomes 0.
    return value > INT_MAX ? 0 : static_cast<int>(value);
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, or the index leaves the table. February has 29 days in 2000, but
    // 28 in 2100, which divides by 100 and not by 400.
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// The length of the well-formed UTF-8 sequence at `at` and its code point; 0 when it is broken.
size_t decodeUtf8(const std::string& text, size_t at, uint32_t* codePoint)
{
    // A plain char may be signed, which would make bytes from 0x80 up negative and upset the
    // comparisons and shifts below.
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    size_t length = 0;
    uint32_t value = 0;
    // The smallest code point that needs a sequence of this length, used below to refuse overlong
    // forms.
    uint32_t least = 0;
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, least = 0x10000;
    } else {
        // A continuation byte (10xxxxxx) or a byte from 0xF8 up cannot start a sequence.
        return 0;
    }
    if (at + length > text.size())
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: C3 A9 starts with 3, then 3 * 64 + 0x29 = 0xE9.
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    // The bit patterns alone let through values UTF-8 forbids: overlong forms (C0 AF would read as
    // 0x2F, below 0x80), values past the Unicode range, and surrogate halves.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *codePoint = value;
    return length;
}

} // namespace

std::string ServerReply::text(const std::vector<char>& data) { return std::string(data.begin(), data.end()); }

ServerReply::Time ServerReply::parseTime(const std::string& body, int64_t* unixSeconds)
{
    // Compared before the trimming, so "-1" followed by a line break is Unreadable, not
    // Unavailable.
    if (body == "-1")
        return Time::Unavailable;
    size_t end = body.size();
    while (end > 0 && isBlank(body[end - 1]))
        --end;
    // The length test comes first and guards the fixed indexes after it. Positions count from the
    // start of the body, so a leading blank makes the time Unreadable.
    if (end != 19 || body[4] != '-' || body[7] != '-' || body[10] != ' ' || body[13] != ':' || body[16] != ':') {
        return Time::Unreadable;
    }
    int year = digits(body, 0, 4), month = digits(body, 5, 2), day = digits(body, 8, 2);
    int hour = digits(body, 11, 2), minute = digits(body, 14, 2), second = digits(body, 17, 2);
    // The lower bounds also catch the -1 that digits() answers for a bad field. daysInMonth() must
    // stay last, because it needs a month already known to be valid. Second 60 is let through, and
    // timegm carries it into the next minute.
    if (year < 1970 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 60 || day > daysInMonth(year, month)) {
        return Time::Unreadable;
    }
    // timegm reads these fields as UTC whatever the device's time zone, where mktime would apply
    // the local one. The caller's value is written only when the answer is Given.
    std::tm utc{};
    utc.tm_year = year - 1900;
    utc.tm_mon = month - 1;
    utc.tm_mday = day;
    utc.tm_hour = hour;
    utc.tm_min = minute;
    utc.tm_sec = second;
    *unixSeconds = static_cast<int64_t>(timegm(&utc));
    return Time::Given;
}

int ServerReply::parseUserNumber(const std::string& body)
{
    if (body.empty() || body.size() > 64 || body.find_first_not_of("-0123456789 \t") != std::string::npos)
        return 0;
    // strtoll sets errno on overflow but does not reset it on success, so an old ERANGE would turn
    // a good number into 0.
    errno = 0;
    long long value = std::strtoll(body.c_str(), nullptr, 10);
    // A user number is a positive int; a negative or overflowing reply is as wrong as a letter.
    if (errno == ERANGE || value <= 0 || value > INT_MAX)
        return 0;
    return static_cast<int>(value);
}

bool ServerReply::isAccepted(const std::string& body) { return body == "1"; }

bool ServerReply::isMaintenance(const std::string& body) { return body == "-999"; }

std::vector<ServerReply::Row> ServerReply::parseList(const std::string& body)
{
    std::vector<Row> rows;
    // An oversized body is turned away before the parser spends time and memory on it. Callers get
    // the same empty list for this, for bad JSON and for a list with no elements.
    if (body.size() > kMaxBody)
        return rows;
    picojson::value value;
    std::string error;
    try {
        error = picojson::parse(value, body);
    } catch (const std::exception&) {
        // picojson throws on a number too large for a double (1e999): that is no list either.
        return rows;
    }
    if (!error.empty() || !value.is<picojson::array>())
        return rows;
    for (const picojson::value& element : value.get<picojson::array>()) {
        // An element that is not an object still adds an empty row, so positions match the reply:
        // [5, {"rank":"2"}] gives two rows, and the first reads as empty text and zeros.
        Row row;
        if (element.is<picojson::object>()) {
            for (const auto& [name, member] : element.get<picojson::object>()) {
                // Numbers sent as JSON numbers are dropped: {"score":7} later reads as 0,
                // {"score":"7"} as 7.
                if (member.is<std::string>())
                    row[name] = member.get<std::string>();
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string ServerReply::member(const Row& row, const char* name)
{
    auto it = row.find(name);
    return it == row.end() ? std::string() : it->second;
}

int ServerReply::memberInt(const Row& row, const char* name)
{
    std::string text = member(row, name);
    errno = 0;
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    // ERANGE covers text too large for a long long. The range test covers what fits there but not
    // in an int, such as 3000000000.
    if (errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return 0;
    return static_cast<int>(value);
}

std::vector<ServerReply::RankingRow> ServerReply::parseRanking(const std::string& body, size_t maxRows)
{
    std::vector<RankingRow> rows;
    for (const Row& element : parseList(body)) {
        // The cap limits the rows built here; parseList() has already read the whole body.
        if (rows.size() >= maxRows)
            break;
        RankingRow row;
        row.rank = memberInt(element, "rank");
        row.uno = memberInt(element, "uno");
        row.score = memberInt(element, "score");
        row.name = displayText(member(element, "name"), kMaxNameChars, false);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<ServerReply::Gift> ServerReply::parseGift(const std::string& body)
{
    std::vector<Row> list = parseList(body);
    if (list.empty())
        return std::nullopt;
    const Row& first = list.front();
    Gift gift;
    // Stricter than memberInt(): "12abc" gives 0 here, where memberInt() would give 12.
    gift.number = strictPositive(member(first, "owabi_no"));
    gift.title = displayText(member(first, "title"), kMaxTitleChars, true);
    gift.message = displayText(member(first, "message"), kMaxMessageChars, true);
    gift.points = strictPositive(member(first, "addpoint"));
    return gift;
}

std::string ServerReply::displayText(const std::string& text, size_t maxChars, bool keepLineBreaks)
{
    std::string shown;
    size_t chars = 0;
    // The limit counts code points kept, not bytes. Dropped characters use up none of it, and a
    // multi-byte character is never cut in half.
    for (size_t at = 0; at < text.size() && chars < maxChars;) {
        uint32_t codePoint = 0;
        size_t length = decodeUtf8(text, at, &codePoint);
        if (length == 0) {
            // Only one byte is skipped, so reading picks up again at the next good character: in
            // C3 41 the C3 is dropped and the "A" stays.
            ++at;
            continue;
        }
        if (codePoint == '\t') {
            shown += ' ';
            ++chars;
        } else if (codePoint == '\n' && keepLineBreaks) {
            // A carriage return matches no branch, so a "\r\n" pair comes out as a single line
            // break.
            shown += '\n';
            ++chars;
        } else if (codePoint >= 0x20 && codePoint != 0x7F && (codePoint < 0x80 || codePoint > 0x9F) &&
                   codePoint != 0x2028 && codePoint != 0x2029) {
            shown.append(text, at, length);
            ++chars;
        }
        // Dropped characters move the position on as well; without this the loop would never get
        // past them.
        at += length;
    }
    return shown;
}
