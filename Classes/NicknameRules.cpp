// The nickname rules: blank, forbidden marks (compared as whole characters), length.
#include "Classes/NicknameRules.h"

#include "Classes/Translation.h"
#include "Classes/Util.h"

namespace {
// Yen sign, percent, semicolon, colon, apostrophe, double quote, question mark, ampersand, exclamation mark.
const char* const kForbidden[] = {"\xC2\xA5", "%", ";", ":", "'", "\"", "?", "&", "!"};

// Does the text hold this character? Both are whole UTF-8 sequences, so a match on a lead byte is a character.
bool containsCharacter(const std::string& text, const std::string& character)
{
    for (size_t at = text.find(character); at != std::string::npos; at = text.find(character, at + 1)) {
        bool startsCharacter = (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
        if (startsCharacter) {
            return true;
        }
    }
    return false;
}
} // namespace

std::string NicknameRules::check(const std::string& entered)
{
    std::string trimmed = Util::trim(entered);
    if (trimmed.empty()) {
        return tr("昵称空着");
    }
    for (const char* mark : kForbidden) {
        if (containsCharacter(trimmed, mark)) {
            return tr("无法使用特殊记号");
        }
    }
    if (Util::strlen_utf8(entered.c_str()) > kMaxLength) {
        return tr("文字上限10");
    }
    return "";
}
