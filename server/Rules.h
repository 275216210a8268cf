// What the server accepts as a nickname, a device identifier, a stage and a score.
#pragma once

#include <cstdint>
#include <string_view>

namespace server {

// The game's stage grid: worlds 1-2, areas 1-9, stages 1-14 within an area.
constexpr int64_t kMaxWorld = 2;
constexpr int64_t kMaxArea = 9;
constexpr int64_t kMaxStage = 14;
// No board can score this much; anything above is a forged upload.
constexpr int64_t kMaxScore = 99'999'999;
// User numbers and gift numbers travel as the game's 32-bit ints.
constexpr int64_t kMaxId = 2'147'483'647;
constexpr size_t kMaxNicknameChars = 10;
constexpr size_t kMaxDeviceIdBytes = 128;

// Number of UTF-8 characters, or -1 when the bytes are not valid UTF-8.
long utf8Length(std::string_view text);

// True when the nickname passes the game's own entry rules: not blank, none of the nine
// forbidden symbols, at most ten characters; and it is valid UTF-8 without control characters.
bool isValidNickname(std::string_view name);

// True for a non-empty printable-ASCII device identifier of sane length.
bool isValidDeviceId(std::string_view id);

} // namespace server
