// Reading the server's replies: registration numbers, time texts and JSON lists, including broken ones.
#include <gtest/gtest.h>

#include "Classes/ServerReply.h"

TEST(ServerReply, RegistrationNumberAcceptsOnlyDigitsBlanksAndSign) {
    struct Case {
        const char* body;
        int uno;
    } cases[] = {
        {"123", 123}, {" 123", 123}, {"\t42 ", 42}, {"12a", 0},   {"0", 0},     {"", 0},
        {"-5", 0},    {"abc", 0},    {"1.5", 0},    {"99999999999", 0},          {"2147483647", 2147483647},
        {"error: bad name", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ServerReply::parseUserNumber(c.body), c.uno) << '"' << c.body << '"';
}

TEST(ServerReply, TimeScansAsUtc) {
    int64_t seconds = 0;
    ASSERT_EQ(ServerReply::parseTime("2024-02-29 23:59:58", &seconds), ServerReply::Time::Given);
    EXPECT_EQ(seconds, 1709251198);
    EXPECT_EQ(ServerReply::parseTime("-1", &seconds), ServerReply::Time::Unavailable);
    EXPECT_EQ(ServerReply::parseTime("", &seconds), ServerReply::Time::Unreadable);
    EXPECT_EQ(ServerReply::parseTime("2024-02-29", &seconds), ServerReply::Time::Unreadable);
    EXPECT_EQ(ServerReply::parseTime("<html>", &seconds), ServerReply::Time::Unreadable);
}

TEST(ServerReply, ListsReadStringMembersOnly) {
    auto rows = ServerReply::parseList(
        R"([{"rank":"1","uno":"7","name":"小猪","score":"900"},{"rank":"2","score":900,"name":null},"x"])");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(ServerReply::member(rows[0], "name"), "小猪");
    EXPECT_EQ(ServerReply::memberInt(rows[0], "score"), 900);
    EXPECT_EQ(ServerReply::memberInt(rows[1], "rank"), 2);
    EXPECT_EQ(ServerReply::member(rows[1], "score"), "");  // a number where text belongs
    EXPECT_EQ(ServerReply::memberInt(rows[1], "score"), 0);
    EXPECT_EQ(ServerReply::member(rows[1], "name"), "");
    EXPECT_EQ(ServerReply::member(rows[1], "uno"), "");  // missing
    EXPECT_TRUE(rows[2].empty());
}

TEST(ServerReply, NotAnArrayIsAnEmptyList) {
    for (const char* body : {"[]", "", "-999", "not json", "{\"rank\":\"1\"}", "[{\"rank\":\"1\"", "\"text\"", "1"}) {
        EXPECT_TRUE(ServerReply::parseList(body).empty()) << body;
    }
}
