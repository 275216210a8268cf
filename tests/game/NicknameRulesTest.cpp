// Nickname rules: which message the first broken rule gives, in the fixed order blank, marks, length.
#include <gtest/gtest.h>

#include "Classes/NicknameRules.h"

namespace {

TEST(NicknameRules, FirstBrokenRuleNamesTheMessage)
{
    struct {
        int tn;
        const char* entered;
        const char* message;
    } cases[] = {
        {1, "", "昵称空着"},
        {2, "   \t ", "昵称空着"},
        {3, "猪&猪", "无法使用特殊记号"},
        {4, "\xC2\xA5猪", "无法使用特殊记号"}, // yen sign
        {5, "a!b", "无法使用特殊记号"},
        {6, "ab\"", "无法使用特殊记号"},
        {7, "   &          ", "无法使用特殊记号"}, // marks come before length
        {8, "猪猪猪猪猪猪猪猪猪猪", ""},           // 10 Chinese characters
        {9, "猪猪猪猪猪猪猪猪猪猪猪", "文字上限10"},
        {10, " 猪猪猪猪猪猪猪猪猪猪", "文字上限10"}, // the blank counts: length is untrimmed
        {11, "小猪 pig", ""},
        {12, "\xE2\x82\xA5", ""}, // a character whose bytes hold no mark
        {13, "\xC3\xA5", ""},     // shares the yen sign's last byte only
    };
    for (const auto& c : cases)
        EXPECT_EQ(NicknameRules::check(c.entered), c.message) << c.tn;
}

} // namespace
