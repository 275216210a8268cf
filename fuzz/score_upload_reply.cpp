// Fuzz target: the score upload reply. A score is marked uploaded only for "1"; a list-shaped or maintenance reply
// never is, whatever else it holds.
#include <string>

#include "Classes/ServerReply.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string body(reinterpret_cast<const char*>(data), size);
    bool accepted = ServerReply::isAccepted(body);
    FUZZ_CHECK(accepted == (body == "1"));
    if (!ServerReply::parseList(body).empty())
        FUZZ_CHECK(!accepted);
    FUZZ_CHECK(ServerReply::isMaintenance(body) == (body == "-999"));
    return 0;
}
