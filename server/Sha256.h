// SHA-256, so device identifiers are kept as digests: a copy of the database does not hand out accounts.
#pragma once

#include <string>
#include <string_view>

namespace server {

// The SHA-256 digest of `data` as 64 lower-case hexadecimal digits.
std::string sha256Hex(std::string_view data);

} // namespace server
