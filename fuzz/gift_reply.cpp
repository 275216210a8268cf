// Fuzz target: the gift list reply. Points and numbers are never negative, texts are drawable and bounded, and
// points only come from a plain decimal text.
#include <string>

#include "Classes/ServerReply.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string body(reinterpret_cast<const char*>(data), size);
    auto gift = ServerReply::parseGift(body);
    if (!gift) {
        FUZZ_CHECK(ServerReply::parseList(body).empty());
        return 0;
    }
    FUZZ_CHECK(gift->number >= 0);
    FUZZ_CHECK(gift->points >= 0);
    FUZZ_CHECK(fuzz::isDrawable(gift->title, true));
    FUZZ_CHECK(fuzz::isDrawable(gift->message, true));
    FUZZ_CHECK(fuzz::characters(gift->title) <= ServerReply::kMaxTitleChars);
    FUZZ_CHECK(fuzz::characters(gift->message) <= ServerReply::kMaxMessageChars);
    if (gift->points > 0) {
        std::string sent = ServerReply::member(ServerReply::parseList(body).front(), "addpoint");
        FUZZ_CHECK(sent.find_first_not_of("0123456789 \t") == std::string::npos);
    }
    return 0;
}
