// Helpers for building request bodies: percent-encoding of form values (application/x-www-form-urlencoded).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// `text` with every byte but letters, digits and "-._~" written as %XX, and spaces as "+".
std::string formEncode(std::string_view text);
// "name=value&name=value" with names and values encoded by formEncode, in the given order.
std::string formBody(const std::vector<std::pair<std::string, std::string>>& fields);

} // namespace engine
