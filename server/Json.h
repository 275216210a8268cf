// The JSON list replies: arrays of objects whose members are all strings.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

// One object of a list reply, members in the order they are written.
using JsonObject = std::vector<std::pair<std::string_view, std::string>>;

// Appends `text` as a JSON string literal; UTF-8 passes through, quotes and control characters are escaped.
void appendJsonString(std::string& out, std::string_view text);

// Writes a JSON array of string-member objects.
std::string jsonList(const std::vector<JsonObject>& objects);

} // namespace server
