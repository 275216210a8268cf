// Fuzz target: the nickname change reply. Only the exact text "1" is an acceptance; nothing else ever is.
#include <string>

#include "Classes/ServerReply.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string body(reinterpret_cast<const char*>(data), size);
    FUZZ_CHECK(ServerReply::isAccepted(body) == (body == "1"));
    FUZZ_CHECK(!(ServerReply::isAccepted(body) && ServerReply::isMaintenance(body)));
    return 0;
}
