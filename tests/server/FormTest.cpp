// Form decoding and the nickname rules the server applies before anything is stored.
#include <gtest/gtest.h>

#include <cstdio>

#include "server/Form.h"
#include "server/Rules.h"

using server::Form;

// Tables of input and expected result are run straight through the server's parsing functions,
// with no server started. Form::parse accepts or refuses a body as a whole, and integer and
// hexInteger then read one field within a range. Failure shows as an empty optional.
// isValidNickname comes last in that chain and sees text already decoded.
TEST(Form, DecodesEscapesAndRejectsBrokenBodies)
{
    // One broken piece refuses the whole body: a repeated field, a cut or invalid escape, a
    // missing =, an empty field name or an empty pair around &. An empty value is allowed.
    struct Case {
        const char* body;
        bool ok;
        const char* name; // expected value of field "name" when ok
    } cases[] = {
        {"name=a%2Bb%3Dc&uuid=x", true, "a+b=c"},
        {"name=two+words&uuid=x", true, "two words"},
        {"name=%E5%B0%8F%E7%8C%AA&uuid=x", true, "\xE5\xB0\x8F\xE7\x8C\xAA"},
        {"name=&uuid=x", true, ""},
        {"name=a&name=b", false, nullptr},
        {"name=%2", false, nullptr},
        {"name=%zz", false, nullptr},
        {"name", false, nullptr},
        {"=x", false, nullptr},
        {"name=a&&uuid=x", false, nullptr},
        {"name=a&", false, nullptr},
    };
    for (const Case& c : cases) {
        auto form = Form::parse(c.body);
        // The test must stop here on a mismatch, since the form is dereferenced below.
        ASSERT_EQ(form.has_value(), c.ok) << c.body;
        if (c.ok) {
            EXPECT_EQ(*form->get("name"), c.name) << c.body;
        }
    }
}

TEST(Form, DecodesEveryByte)
{
    std::string all;
    std::string encoded;
    // Starts at 1, leaving the zero byte out.
    for (int c = 1; c < 256; ++c) {
        all.push_back(static_cast<char>(c));
        char escape[4];
        // Odd codes are written with capital hex digits and even ones with small: 11 gives %0B, 10
        // gives %0a. The buffer holds the percent sign, two digits and the terminator.
        std::snprintf(escape, sizeof escape, c % 2 ? "%%%02X" : "%%%02x", c);
        encoded += escape;
    }
    EXPECT_EQ(server::percentDecode(encoded), all);
}

TEST(Form, IntegersAreStrictAndRanged)
{
    // The range is 1 to 100, so 0 and 101 fall just outside. The long row of digits exceeds 64
    // bits and must give no value instead of a wrapped one. 1f is 31, but a 0x prefix is refused.
    struct Case {
        const char* value;
        bool hex;
        std::optional<int64_t> expected;
    } cases[] = {
        {"7", false, 7},
        {"0", false, std::nullopt},
        {"-1", false, std::nullopt},
        {"+3", false, std::nullopt},
        {" 3", false, std::nullopt},
        {"3x", false, std::nullopt},
        {"", false, std::nullopt},
        {"100", false, 100},
        {"101", false, std::nullopt},
        {"99999999999999999999999", false, std::nullopt},
        {"1f", true, 31},
        {"1F", true, 31},
        {"0x1f", true, std::nullopt},
        {"g", true, std::nullopt},
    };
    for (const Case& c : cases) {
        // The value passes through form decoding first, where + means a blank, so "+3" reaches
        // integer as " 3".
        auto form = Form::parse(std::string("n=") + c.value);
        ASSERT_TRUE(form) << c.value;
        auto value = c.hex ? form->hexInteger("n", 1, 100) : form->integer("n", 1, 100);
        EXPECT_EQ(value, c.expected) << c.value;
    }
}

TEST(Rules, NicknamesFollowTheEntryRules)
{
    // Length is counted in characters, not bytes: ten Chinese characters take 30 bytes and pass,
    // while eleven letters fail. Blanks are allowed inside a name, but not as all of it.
    struct Case {
        const char* name;
        bool ok;
    } cases[] = {
        {"bob", true},
        {"\xE5\xB0\x8F\xE7\x8C\xAA\xE5\xB0\x8F\xE7\x8C\xAA\xE5\xB0\x8F\xE7\x8C\xAA\xE5\xB0\x8F\xE7\x8C\xAA"
         "\xE5\xB0\x8F\xE7\x8C\xAA",
         true}, // ten Chinese characters
        {"\xE5\xB0\x8F\xE7\x8C\xAA\xE5\xB0\x8F\xE7\x8C\xAA\xE5\xB0\x8F\xE7\x8C\xAA\xE5\xB0\x8F\xE7\x8C\xAA"
         "\xE5\xB0\x8F\xE7\x8C\xAA\xE5\xB0\x8F",
         false}, // cut inside a character
        {"abcdefghij", true},
        {"abcdefghijk", false},
        {" abcdefghij", false}, // the blank counts
        {"a+b=c d", true},
        {"", false},
        {" \t ", false},
        {"a&b", false},
        {"a%b", false},
        {"a;b", false},
        {"a:b", false},
        {"a'b", false},
        {"a\"b", false},
        {"a?b", false},
        {"a!b", false},
        {"a\xC2\xA5", false}, // yen sign
        {"a\nb", false},
        {"\xFF", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(server::isValidNickname(c.name), c.ok) << c.name;
}
