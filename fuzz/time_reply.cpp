// Fuzz target: the server time reply. Only a real calendar time is Given, and it reads back as the same text.
#include <ctime>
#include <string>

#include "Classes/ServerReply.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string body(reinterpret_cast<const char*>(data), size);
    int64_t seconds = -12345;
    ServerReply::Time time = ServerReply::parseTime(body, &seconds);
    if (time != ServerReply::Time::Given) {
        FUZZ_CHECK(seconds == -12345);
        FUZZ_CHECK(time == ServerReply::Time::Unavailable ? body == "-1" : body != "-1");
        return 0;
    }
    FUZZ_CHECK(seconds >= 0 && seconds <= 253402300800LL); // 1970 to 9999 (and its last leap second)
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    FUZZ_CHECK(gmtime_r(&t, &utc) != nullptr);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    // A leap second (:60) reads as the next minute; everything else reads back exactly.
    if (body.compare(17, 2, "60") != 0)
        FUZZ_CHECK(body.compare(0, 19, text) == 0);
    return 0;
}
