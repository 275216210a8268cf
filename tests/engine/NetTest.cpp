// Form encoding of request bodies.
#include "engine/Net.h"

#include <gtest/gtest.h>

namespace {

// Checks the escaping of single values, then the joining of escaped fields into a request body.
TEST(Net, FormEncodeKeepsOnlyUnreservedBytes)
{
    // A space turns into a plus, so a real plus must become %2B; other reserved bytes become a
    // percent sign and two uppercase hex digits.
    const std::pair<std::string, std::string> cases[] = {
        {"abcXYZ019-._~", "abcXYZ019-._~"},
        {"a b", "a+b"},
        {"a+b=c&d", "a%2Bb%3Dc%26d"},
        {"100%", "100%25"},
        {"\xe7\x8c\xaa", "%E7%8C%AA"},
        {std::string("\0\n/", 3), "%00%0A%2F"},
        {"", ""},
    };
    for (const auto& [raw, encoded] : cases)
        EXPECT_EQ(engine::formEncode(raw), encoded) << raw;
}

TEST(Net, FormBodyJoinsFieldsInOrder)
{
    EXPECT_EQ(engine::formBody({{"uno", "12"}, {"name", "pig & boar"}, {"score", ""}}),
              "uno=12&name=pig+%26+boar&score=");
    EXPECT_EQ(engine::formBody({}), "");
}

} // namespace
