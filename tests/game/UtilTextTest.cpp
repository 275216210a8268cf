// Text helpers: UTF-8 length (with byte-order marks and broken bytes), trimming and replacing.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Classes/Util.h"

namespace {

TEST(UtilText, Utf8Length)
{
    struct {
        int tn;
        const char* text;
        int expected;
    } cases[] = {
        {1, "", 0},
        {2, "abc", 3},
        {3, "猪a", 2},
        {4, "\xEF\xBB\xBF猪a", 2},
        {5, "\xEF\xBB\xBF", 0},
        {6, "\xEF\xBB", 1}, // too short to be a byte-order mark
        {7, "生命没有了哦。", 7},
        {8, "\xF0\x9F\x90\xB7!", 2},          // a four-byte character
        {9, "\x80\x80z", 3},                  // stray continuation bytes count one each
        {10, "\xFC\x80\x80\x80\x80\x80x", 2}, // six-byte lead
    };
    for (const auto& c : cases)
        EXPECT_EQ(Util::strlen_utf8(c.text), c.expected) << c.tn;
    EXPECT_EQ(Util::strlen_utf8(nullptr), 0);
}

TEST(UtilText, Utf8LengthStopsAtTheEndOfATruncatedCharacter)
{
    // Exactly sized buffers: a lead byte that promises more bytes than remain must not read past the end.
    struct {
        int tn;
        const char* bytes;
        int expected;
    } cases[] = {{1, "\xF0", 1}, {2, "a\xE7", 2}, {3, "\xFE", 1}, {4, "\xFF\xFF", 1}, {5, "ab\xE7\x8C", 3}};
    for (const auto& c : cases) {
        size_t n = std::strlen(c.bytes) + 1;
        std::unique_ptr<char[]> exact(new char[n]);
        std::memcpy(exact.get(), c.bytes, n);
        EXPECT_EQ(Util::strlen_utf8(exact.get()), c.expected) << c.tn;
    }
}

TEST(UtilText, Trim)
{
    struct {
        int tn;
        const char* text;
        const char* expected;
    } cases[] = {
        {1, "  two words  ", "two words"},
        {2, " \t \t", ""},
        {3, "", ""},
        {4, "\r\nname\v", "name"},
        {5, "inner  \t gap", "inner  \t gap"},
        {6, "x", "x"},
        {7, "\xE3\x80\x80猪", "\xE3\x80\x80猪"}, // a wide blank is not trimmed
    };
    for (const auto& c : cases)
        EXPECT_EQ(Util::trim(c.text), c.expected) << c.tn;
}

TEST(UtilText, StrReplace)
{
    struct {
        int tn;
        const char* text;
        const char* from;
        const char* to;
        const char* expected;
    } cases[] = {
        {1, "a/b/c", "/", "\n", "a\nb\nc"}, {2, "aaa", "a", "aa", "aaaaaa"}, // inserted text is not scanned again
        {3, "abab", "ab", "", ""},          {4, "none", "x", "y", "none"},
        {5, "xx", "", "y", "xx"}, // nothing to look for
        {6, "aXbXX", "XX", "-", "aXb-"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        Util::strReplace(text, c.from, c.to);
        EXPECT_EQ(text, c.expected) << c.tn;
    }
}

} // namespace
