// Input rules shared by registration, renaming and uploads.
#include "server/Rules.h"

#include <array>

namespace server {

namespace {

// Decodes the UTF-8 sequence at text[i]; returns its code point and advances i, or -1 when broken.
long decodeAt(std::string_view text, size_t& i)
{
    unsigned char c = static_cast<unsigned char>(text[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // Rejects a stray continuation byte and a sequence cut off by the end of the text, so the
    // reads below stay in bounds.
    if (extra < 0 || i + extra >= text.size())
        return -1;
    // Strips the length bits from the lead byte: for 0xE3, `extra` is 2, the mask is 0x0F and 3
    // remains.
    long cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = static_cast<unsigned char>(text[i + k]);
        if ((cc & 0xC0) != 0x80)
            return -1;
        cp = (cp << 6) | (cc & 0x3F);
    }
    static constexpr std::array<long, 4> minimum = {0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms, surrogates and values past Unicode's end: 0xC0 0xAF decodes to 0x2F,
    // below the two-byte minimum of 0x80.
    if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return -1;
    i += extra + 1;
    return cp;
}

bool isForbiddenSymbol(long cp)
{
    switch (cp) {
    case 0xA5:
    case '%':
    case ';':
    case ':':
    case '\'':
    case '"':
    case '?':
    case '&':
    case '!':
        return true;
    default:
        return false;
    }
}

bool isBlank(long cp) { return cp == ' ' || cp == '\t'; }

// Line breaks and other control characters would break the ranking rows and the logs.
bool isControl(long cp) { return (cp < 0x20 && cp != '\t') || cp == 0x7F; }

} // namespace

long utf8Length(std::string_view text)
{
    long count = 0;
    for (size_t i = 0; i < text.size();) {
        if (decodeAt(text, i) < 0)
            return -1;
        ++count;
    }
    return count;
}

bool isValidNickname(std::string_view name)
{
    long length = 0;
    bool onlyBlanks = true;
    for (size_t i = 0; i < name.size();) {
        long cp = decodeAt(name, i);
        if (cp < 0 || isForbiddenSymbol(cp))
            return false;
        if (isControl(cp))
            return false;
        if (!isBlank(cp))
            onlyBlanks = false;
        ++length;
    }
    // An empty name never clears onlyBlanks, so it fails too. The limit counts code points, not
    // bytes: ten three-byte characters pass.
    return !onlyBlanks && static_cast<size_t>(length) <= kMaxNicknameChars;
}

bool isValidDeviceId(std::string_view id)
{
    if (id.empty() || id.size() > kMaxDeviceIdBytes)
        return false;
    for (char c : id) {
        // Bytes from 0x80 up fail whether char is signed or not: as negative values they fall
        // under the first test, otherwise under the second. Spaces are refused as well.
        if (c <= 0x20 || c >= 0x7F)
            return false;
    }
    return true;
}

} // namespace server
