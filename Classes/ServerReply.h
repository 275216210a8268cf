// Reads the game server's reply forms: the server time, the registration number and the JSON lists.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class ServerReply {
public:
    // What a time reply says.
    enum class Time { Given, Unavailable, Unreadable };

    // One element of a list reply: its string members by name.
    using Row = std::map<std::string, std::string>;

    // The reply body as text (the bytes copied as they came).
    static std::string text(const std::vector<char>& data);

    // Reads "YYYY-MM-DD hh:mm:ss" (UTC) into Unix seconds; "-1" is Unavailable, anything else unscannable Unreadable.
    static Time parseTime(const std::string& body, int64_t* unixSeconds);

    // The user number of a registration reply; 0 when the reply is not a positive decimal number.
    static int parseUserNumber(const std::string& body);

    // The elements of a JSON array reply in order; none when it is not JSON or not an array.
    static std::vector<Row> parseList(const std::string& body);

    // A member of a list element as text: empty when missing or when it was not a JSON string.
    static std::string member(const Row& row, const char* name);

    // A member read as an integer the way the game reads numbers sent as text (empty or not a number gives 0).
    static int memberInt(const Row& row, const char* name);
};
