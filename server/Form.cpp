// Form decoding: percent escapes, duplicate fields and strict number fields.
#include "server/Form.h"

#include <charconv>

namespace server {

namespace {

// Splits a form body into decoded name and value pairs and reads strict integers from them,
// answering nullopt for bad input. Form::parse cuts at '&' and '=', and percentDecode turns both
// halves into plain bytes, so later lookups compare decoded names. The integer readers go through
// get and parseInteger, so a missing field and a malformed one look alike to the caller.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<int64_t> parseInteger(const std::string& text, int base, int64_t lo, int64_t hi)
{
    // The longest int64_t in decimal, the minimum with its sign, has 20 characters; longer
    // zero-padded text is refused as well.
    if (text.empty() || text.size() > 20)
        return std::nullopt;
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    if (value < lo || value > hi)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<std::string> percentDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // Two digits must follow: "%4" is refused, while "%41" gives 4 * 16 + 1 = 65, the
            // letter A.
            if (i + 2 >= text.size())
                return std::nullopt;
            int hi = hexValue(text[i + 1]);
            int lo = hexValue(text[i + 2]);
            if (hi < 0 || lo < 0)
                return std::nullopt;
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::optional<Form> Form::parse(std::string_view body)
{
    Form form;
    // Without this, the loop would see one empty pair and refuse an empty body.
    if (body.empty())
        return form;
    size_t start = 0;
    // The bound includes size() so that the empty pair after a trailing '&' is seen and refused,
    // as in "a=1&".
    while (start <= body.size()) {
        size_t amp = body.find('&', start);
        if (amp == std::string_view::npos)
            amp = body.size();
        std::string_view pair = body.substr(start, amp - start);
        size_t eq = pair.find('=');
        if (pair.empty() || eq == std::string_view::npos || eq == 0)
            return std::nullopt;
        auto name = percentDecode(pair.substr(0, eq));
        auto value = percentDecode(pair.substr(eq + 1));
        // Names are compared after decoding, so "a=1&%61=2" counts as a repeat.
        if (!name || !value || form.get(*name))
            return std::nullopt;
        form.fields_.emplace_back(std::move(*name), std::move(*value));
        start = amp + 1;
    }
    return form;
}

bool Form::hasExactly(std::initializer_list<std::string_view> names) const
{
    // Parsed names are unique, so an equal count with each name found leaves no room for extras.
    if (fields_.size() != names.size())
        return false;
    for (std::string_view name : names) {
        if (!get(name))
            return false;
    }
    return true;
}

std::optional<std::string> Form::get(std::string_view name) const
{
    for (const auto& [key, value] : fields_) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

std::optional<int64_t> Form::integer(std::string_view name, int64_t lo, int64_t hi) const
{
    auto value = get(name);
    if (!value)
        return std::nullopt;
    return parseInteger(*value, 10, lo, hi);
}

std::optional<int64_t> Form::hexInteger(std::string_view name, int64_t lo, int64_t hi) const
{
    auto value = get(name);
    if (!value)
        return std::nullopt;
    return parseInteger(*value, 16, lo, hi);
}

} // namespace server
