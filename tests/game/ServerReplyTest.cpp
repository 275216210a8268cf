// Reading the server's replies: registration numbers, time texts and JSON lists, including broken ones.
#include <gtest/gtest.h>

#include "Classes/ServerReply.h"

// Feeds literal reply bodies to the ServerReply readers and checks both the values and what broken
// input turns into. No server or fixture is involved, so the tests share no state and can run in
// any order. A reader does not fail loudly: a bad number becomes 0, a bad list an empty one, a bad
// gift no gift, and a bad time its own result code. The strictness differs between readers, and
// the tables pin down where.
TEST(ServerReply, RegistrationNumberAcceptsOnlyDigitsBlanksAndSign)
{
    // Blanks around the digits are fine, but a trailing letter spoils the whole number. Zero,
    // negative and too large values all give 0, so 0 means no usable number; 2147483647 is the
    // largest that passes.
    struct Case {
        const char* body;
        int uno;
    } cases[] = {
        {"123", 123},
        {" 123", 123},
        {"\t42 ", 42},
        {"12a", 0},
        {"0", 0},
        {"", 0},
        {"-5", 0},
        {"abc", 0},
        {"1.5", 0},
        {"99999999999", 0},
        {"2147483647", 2147483647},
        {"error: bad name", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServerReply::parseUserNumber(c.body), c.uno) << '"' << c.body << '"';
}

TEST(ServerReply, TimeScansAsUtc)
{
    int64_t seconds = 0;
    ASSERT_EQ(ServerReply::parseTime("2024-02-29 23:59:58", &seconds), ServerReply::Time::Given);
    // Two seconds before 2024-03-01 00:00:00 UTC, which is 1709251200; a local time zone would
    // shift the result.
    EXPECT_EQ(seconds, 1709251198);
    // A plain "-1" is an answer of its own, kept apart from text that cannot be read.
    EXPECT_EQ(ServerReply::parseTime("-1", &seconds), ServerReply::Time::Unavailable);
    // A line break at the end is tolerated, though another trailing character or a leading blank
    // is not, as the list below shows.
    ASSERT_EQ(ServerReply::parseTime("2024-02-29 23:59:58\r\n", &seconds), ServerReply::Time::Given);
    EXPECT_EQ(seconds, 1709251198);
    // Both shape and calendar count: 2023 has no 29 February, April has no 31st, minute 60 is out
    // of range, and times before 1970 are turned away.
    for (const char* body :
         {"", "2024-02-29", "<html>", "2023-02-29 00:00:00", "2024-04-31 00:00:00", "2024-1-01 00:00:00",
          "+024-01-01 00:00:00", "2024-01-01 00:00:00x", " 2024-01-01 00:00:00", "2024-01-01T00:00:00",
          "1969-12-31 23:59:59", "2024-01-01 00:60:00"}) {
        EXPECT_EQ(ServerReply::parseTime(body, &seconds), ServerReply::Time::Unreadable) << body;
    }
}

TEST(ServerReply, ListsReadStringMembersOnly)
{
    auto rows = ServerReply::parseList(
        R"([{"rank":"1","uno":"7","name":"小猪","score":"900"},{"rank":"2","score":900,"name":null},"x"])");
    // The bare "x" is no object but keeps its place as an empty row, so positions still match the
    // reply.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(ServerReply::member(rows[0], "name"), "小猪");
    EXPECT_EQ(ServerReply::memberInt(rows[0], "score"), 900);
    EXPECT_EQ(ServerReply::memberInt(rows[1], "rank"), 2);
    EXPECT_EQ(ServerReply::member(rows[1], "score"), ""); // a number where text belongs
    EXPECT_EQ(ServerReply::memberInt(rows[1], "score"), 0);
    EXPECT_EQ(ServerReply::member(rows[1], "name"), "");
    EXPECT_EQ(ServerReply::member(rows[1], "uno"), ""); // missing
    EXPECT_TRUE(rows[2].empty());
}

TEST(ServerReply, NotAnArrayIsAnEmptyList)
{
    // One number too large for a double, such as 1e999, rejects the whole list, even when it sits
    // in a single member; so does an array that is cut off.
    for (const char* body : {"[]", "", "-999", "not json", "1e999", "[1e999]", R"([{"score":"1","x":-1e400}])",
                             "{\"rank\":\"1\"}", "[{\"rank\":\"1\"", "\"text\"", "1"}) {
        EXPECT_TRUE(ServerReply::parseList(body).empty()) << body;
    }
}

TEST(ServerReply, AcceptanceAndMaintenanceAreExactTexts)
{
    EXPECT_TRUE(ServerReply::isAccepted("1"));
    // No trimming and no number reading: "1 " and "01" are refused although both would read as 1.
    for (const char* body : {"", "1 ", "11", "01", "true", "<b>1</b>"})
        EXPECT_FALSE(ServerReply::isAccepted(body)) << body;
    EXPECT_TRUE(ServerReply::isMaintenance("-999"));
    EXPECT_FALSE(ServerReply::isMaintenance("-9990"));
}

TEST(ServerReply, HugeNumbersReadAsZeroNotAsWrappedValues)
{
    // Cut to 32 bits, 4294967297 (2^32 + 1) would turn into 1 and -2147483649 into 2147483647,
    // both believable values; out of range gives 0 instead.
    auto rows = ServerReply::parseList(
        R"([{"rank":"99999999999999999999","score":"4294967297","uno":"-2147483649","name":"x"},{"score":" 12abc"}])");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(ServerReply::memberInt(rows[0], "rank"), 0);
    EXPECT_EQ(ServerReply::memberInt(rows[0], "score"), 0);
    EXPECT_EQ(ServerReply::memberInt(rows[0], "uno"), 0);
    // Leading blanks are skipped and reading stops at the first non-digit, which is looser than
    // parseUserNumber, where "12a" gives 0.
    EXPECT_EQ(ServerReply::memberInt(rows[1], "score"), 12);
}

TEST(ServerReply, RankingRowsAreCappedAndTheirNamesSafeToDraw)
{
    // The doubled backslashes leave the escapes for the JSON parser, while \xff and \xfe are raw
    // bytes that are not valid UTF-8.
    auto rows = ServerReply::parseRanking(
        "[{\"rank\":\"1\",\"uno\":\"7\",\"name\":\"a\\u0000b\\u001bc\\td\\nE\",\"score\":\"900\"},"
        "{\"rank\":\"2\",\"name\":\"\xff\xfe\xe5\xb0\x8f\xe7\x8c\xaa\\u0085\"}]");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].rank, 1);
    EXPECT_EQ(rows[0].uno, 7);
    EXPECT_EQ(rows[0].score, 900);
    // The tab becomes a blank; the null, escape and line break are dropped.
    EXPECT_EQ(rows[0].name, "abc dE");
    // The invalid bytes and the control character U+0085 go, and the valid characters between them
    // stay.
    EXPECT_EQ(rows[1].name, "小猪");
    std::string many = "[";
    // Builds 500 rows ranked 1 to 500, with a comma before each but the first.
    for (int i = 0; i < 500; ++i)
        many += std::string(i ? "," : "") + "{\"rank\":\"" + std::to_string(i + 1) + "\"}";
    many += "]";
    EXPECT_EQ(ServerReply::parseRanking(many).size(), ServerReply::kMaxRankingRows);
    // A long name is cut to the limit and its row kept.
    EXPECT_EQ(ServerReply::parseRanking("[{\"name\":\"" + std::string(300, 'n') + "\"}]")[0].name,
              std::string(ServerReply::kMaxNameChars, 'n'));
    EXPECT_TRUE(ServerReply::parseRanking(std::string(ServerReply::kMaxBody + 1, ' ') + "[]").empty());
}

TEST(ServerReply, GiftPointsAndNumberOnlyFromPlainPositiveNumbers)
{
    // Number and points are judged separately, so a bad one becomes 0 and leaves the other alone.
    // Blanks around digits pass, but "10x" gives 0 here where memberInt would read 10.
    struct Case {
        const char* number;
        const char* points;
        int expectedNumber;
        int expectedPoints;
    } cases[] = {
        {"12", "100", 12, 100},
        {"12", "0", 12, 0},
        {"12", "-50", 12, 0},
        {"12", "abc", 12, 0},
        {"12", "10x", 12, 0},
        {"12", "99999999999", 12, 0},
        {"12", "2147483647", 12, 2147483647},
        {"0", "100", 0, 100},
        {"-3", "100", 0, 100},
        {"x", "100", 0, 100},
        {" 7 ", " 5", 7, 5},
    };
    for (const Case& c : cases) {
        // The case texts go into the JSON unescaped, so a new case must not contain a quote or a
        // backslash.
        auto gift = ServerReply::parseGift(std::string("[{\"owabi_no\":\"") + c.number +
                                           "\",\"title\":\"t\","
                                           "\"message\":\"m\",\"addpoint\":\"" +
                                           c.points + "\"}]");
        ASSERT_TRUE(gift) << c.number << " " << c.points;
        EXPECT_EQ(gift->number, c.expectedNumber) << c.number;
        EXPECT_EQ(gift->points, c.expectedPoints) << c.points;
    }
    // Unquoted numbers count as missing text and read as 0, yet there is still a gift. The first
    // entry is the one used: the result is 0, not the 6 of the second.
    auto numberAsJsonNumber = ServerReply::parseGift(R"([{"owabi_no":5,"addpoint":100},{"owabi_no":"6"}])");
    ASSERT_TRUE(numberAsJsonNumber);
    EXPECT_EQ(numberAsJsonNumber->number, 0);
    EXPECT_EQ(numberAsJsonNumber->points, 0);
    // Without a first entry in an array there is no gift at all, unlike a gift whose fields are 0.
    for (const char* body : {"[]", "-999", "<html>", "{\"owabi_no\":\"1\"}", ""}) {
        EXPECT_FALSE(ServerReply::parseGift(body)) << body;
    }
}

TEST(ServerReply, GiftTextsKeepLineBreaksButNoOtherControls)
{
    // In the raw string the escapes reach the JSON parser untouched and become real control
    // characters there.
    auto gift = ServerReply::parseGift(
        R"([{"owabi_no":"1","title":"Sorry\u0007!","message":"line one\nline two\r\u001b[31m","addpoint":"5"}])");
    ASSERT_TRUE(gift);
    EXPECT_EQ(gift->title, "Sorry!");
    // Only the escape character itself is removed, so the "[31m" after it stays as plain text. The
    // line break survives here, while a ranking name loses it.
    EXPECT_EQ(gift->message, "line one\nline two[31m");
}
