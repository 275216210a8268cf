// Reads the game server's reply forms: the server time, the registration number, acceptance, rankings and gifts.
// Replies are outside input: every reader answers a neutral value for anything but the documented shape.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class ServerReply {
public:
    // What a time reply says.
    enum class Time { Given, Unavailable, Unreadable };

    // One element of a list reply: its string members by name.
    using Row = std::map<std::string, std::string>;

    // One ranking row as shown: numbers read from text, the name made safe to draw.
    struct RankingRow {
        int rank = 0;
        int uno = 0;
        int score = 0;
        std::string name;
    };

    // The first gift of a gift list: its number, texts made safe to draw, and points (0 unless a positive number).
    struct Gift {
        int number = 0;
        std::string title;
        std::string message;
        int points = 0;
    };

    // A body longer than this is not a reply of the game server (a page, a stream): it reads as nothing.
    static constexpr size_t kMaxBody = 1 << 20;
    // Most rows a ranking list shows (the top 100 is the longest list the server sends).
    static constexpr size_t kMaxRankingRows = 100;
    // Most characters kept of a name, a gift title and a gift message.
    static constexpr size_t kMaxNameChars = 20;
    static constexpr size_t kMaxTitleChars = 100;
    static constexpr size_t kMaxMessageChars = 1000;

    // The reply body as text (the bytes copied as they came).
    static std::string text(const std::vector<char>& data);

    // Reads "YYYY-MM-DD hh:mm:ss" (UTC, trailing blanks allowed) into Unix seconds; "-1" is Unavailable, any other
    // text, or a date that does not exist, is Unreadable.
    static Time parseTime(const std::string& body, int64_t* unixSeconds);

    // The user number of a registration reply; 0 when the reply is not a positive decimal number.
    static int parseUserNumber(const std::string& body);

    // Whether a score upload or a nickname change was accepted: the body is exactly "1".
    static bool isAccepted(const std::string& body);
    // Whether the server says it is in maintenance: the body is exactly "-999".
    static bool isMaintenance(const std::string& body);

    // The elements of a JSON array reply in order; none when it is not JSON, not an array, or too long.
    static std::vector<Row> parseList(const std::string& body);

    // A member of a list element as text: empty when missing or when it was not a JSON string.
    static std::string member(const Row& row, const char* name);

    // A member read as an integer the way the game reads numbers sent as text: leading digits after optional blanks
    // and sign; empty, not a number, or outside the int range gives 0.
    static int memberInt(const Row& row, const char* name);

    // The rows of a ranking list reply, at most maxRows.
    static std::vector<RankingRow> parseRanking(const std::string& body, size_t maxRows = kMaxRankingRows);

    // The first gift of a gift list; none when the list is empty or unreadable. A gift whose number is not a
    // positive number is answered with number 0 (it cannot be acknowledged).
    static std::optional<Gift> parseGift(const std::string& body);

    // Text from the server made safe to draw: broken UTF-8 and control characters dropped (line breaks kept when
    // asked, tabs as blanks), at most maxChars characters.
    static std::string displayText(const std::string& text, size_t maxChars, bool keepLineBreaks);
};
