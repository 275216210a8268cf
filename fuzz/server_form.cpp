// Fuzz target: the game server's form reader. A form that parses gives back every field it holds, and its number
// readers stay inside the asked range.
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "server/Form.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view body(reinterpret_cast<const char*>(data), size);
    auto form = server::Form::parse(body);
    if (auto decoded = server::percentDecode(body))
        FUZZ_CHECK(decoded->size() <= body.size());
    if (!form)
        return 0;
    for (const char* name : {"uno", "world", "area", "stage", "score", "name", "uuid", "uid", "ono", "from", "my50"}) {
        if (auto value = form->integer(name, 1, 99999999))
            FUZZ_CHECK(*value >= 1 && *value <= 99999999);
        if (auto value = form->hexInteger(name, 0, 0xFFFFFFFF))
            FUZZ_CHECK(*value >= 0 && *value <= 0xFFFFFFFF);
        if (auto value = form->integer(name, -5, 5))
            FUZZ_CHECK(*value >= -5 && *value <= 5);
        form->get(name);
    }
    form->hasExactly({"uno", "ono"});
    return 0;
}
