// The nickname rules shared by registration and the nickname change, tested in their fixed order.
#pragma once

#include <string>

namespace NicknameRules {
// Most characters the entry box accepts.
constexpr int kMaxInputLength = 20;
// Most characters a nickname may have, counted on the untrimmed text.
constexpr int kMaxLength = 10;

// The message of the first rule the entered text breaks, or "" when it may be used as entered.
std::string check(const std::string& entered);
} // namespace NicknameRules
