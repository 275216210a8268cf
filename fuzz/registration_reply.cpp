// Fuzz target: the registration reply. A user number is positive and only comes from digits, blanks and a sign.
#include <string>

#include "Classes/ServerReply.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string body(reinterpret_cast<const char*>(data), size);
    int uno = ServerReply::parseUserNumber(body);
    FUZZ_CHECK(uno >= 0);
    if (uno > 0) {
        FUZZ_CHECK(body.find_first_not_of("-0123456789 \t") == std::string::npos);
        FUZZ_CHECK(body.find(std::to_string(uno)) != std::string::npos);
    }
    return 0;
}
