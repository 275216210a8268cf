// Reply readers: a reply that is not what it should be reads as the neutral value, never as a crash.
#include "Classes/ServerReply.h"

#include <picojson.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>

std::string ServerReply::text(const std::vector<char>& data) { return std::string(data.begin(), data.end()); }

ServerReply::Time ServerReply::parseTime(const std::string& body, int64_t* unixSeconds) {
    if (body == "-1") return Time::Unavailable;
    std::tm utc{};
    int year = 0;
    int month = 0;
    if (std::sscanf(body.c_str(), "%04d-%02d-%02d %02d:%02d:%02d", &year, &month, &utc.tm_mday, &utc.tm_hour,
                    &utc.tm_min, &utc.tm_sec) != 6) {
        return Time::Unreadable;
    }
    utc.tm_year = year - 1900;
    utc.tm_mon = month - 1;
    *unixSeconds = static_cast<int64_t>(timegm(&utc));
    return Time::Given;
}

int ServerReply::parseUserNumber(const std::string& body) {
    if (body.empty() || body.find_first_not_of("-0123456789 \t") != std::string::npos) return 0;
    errno = 0;
    long value = std::strtol(body.c_str(), nullptr, 10);
    // A user number is a positive int; a negative or overflowing reply is as wrong as a letter.
    if (errno == ERANGE || value <= 0 || value > INT_MAX) return 0;
    return static_cast<int>(value);
}

std::vector<ServerReply::Row> ServerReply::parseList(const std::string& body) {
    picojson::value value;
    std::string error = picojson::parse(value, body);
    std::vector<Row> rows;
    if (!error.empty() || !value.is<picojson::array>()) return rows;
    for (const picojson::value& element : value.get<picojson::array>()) {
        Row row;
        if (element.is<picojson::object>()) {
            for (const auto& [name, member] : element.get<picojson::object>()) {
                if (member.is<std::string>()) row[name] = member.get<std::string>();
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string ServerReply::member(const Row& row, const char* name) {
    auto it = row.find(name);
    return it == row.end() ? std::string() : it->second;
}

int ServerReply::memberInt(const Row& row, const char* name) { return std::atoi(member(row, name).c_str()); }
