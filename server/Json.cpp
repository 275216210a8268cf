// Writes the list replies by hand: the shape is fixed and small, and this keeps the hot path allocation-light.
#include "server/Json.h"

namespace server {

// Builds the JSON text of a list in one growing string: jsonList lays down brackets, braces and
// commas, and passes keys and values alike through appendJsonString, which adds the quotes and
// escapes. An empty list gives [].
void appendJsonString(std::string& out, std::string_view text)
{
    static const char digits[] = "0123456789abcdef";
    out.push_back('"');
    for (char ch : text) {
        // Where plain char is signed, UTF-8 bytes from 0x80 up would be negative and pass the c <
        // 0x20 test below.
        auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(ch);
        } else if (c < 0x20) {
            out += "\\u00";
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 15]);
        } else {
            out.push_back(ch);
        }
    }
    out.push_back('"');
}

std::string jsonList(const std::vector<JsonObject>& objects)
{
    std::string out = "[";
    for (size_t i = 0; i < objects.size(); ++i) {
        if (i)
            out.push_back(',');
        out.push_back('{');
        for (size_t m = 0; m < objects[i].size(); ++m) {
            if (m)
                out.push_back(',');
            appendJsonString(out, objects[i][m].first);
            out.push_back(':');
            appendJsonString(out, objects[i][m].second);
        }
        out.push_back('}');
    }
    out.push_back(']');
    return out;
}

} // namespace server
