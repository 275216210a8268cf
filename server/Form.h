// Form bodies and the strict field readers every endpoint shares.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

// One decoded application/x-www-form-urlencoded body, fields kept in arrival order.
class Form {
public:
    // Decodes a body; nullopt when a field is malformed, escaped badly or given twice.
    static std::optional<Form> parse(std::string_view body);

    // True when the form holds exactly these names (any order), nothing more.
    bool hasExactly(std::initializer_list<std::string_view> names) const;

    // The value of a field, or nullopt when absent.
    std::optional<std::string> get(std::string_view name) const;

    // The value as a decimal integer in [lo, hi]; nullopt when absent, not a number or out of range.
    std::optional<int64_t> integer(std::string_view name, int64_t lo, int64_t hi) const;

    // The value as a lower- or upper-case hexadecimal integer in [lo, hi].
    std::optional<int64_t> hexInteger(std::string_view name, int64_t lo, int64_t hi) const;

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

// Percent-decodes one form component ('+' is a blank); nullopt on a broken escape.
std::optional<std::string> percentDecode(std::string_view text);

} // namespace server
