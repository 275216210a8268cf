// What every fuzz target shares: a failed expectation aborts, so libFuzzer and the corpus replay both report it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// Prints the place and text of a false condition and aborts, and gives two UTF-8 helpers: one
// decodes and judges each character, the other merely counts and so relies on text being well
// formed. The do/while makes the check a single statement, usable in an unbraced if/else.
#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", __FILE__, __LINE__, #condition);                    \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (0)

namespace fuzz {

// Whether a text the game draws is well-formed UTF-8 without control characters (line breaks only when allowed).
inline bool isDrawable(const std::string& text, bool lineBreaks)
{
    for (size_t at = 0; at < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[at]);
        // A continuation byte (0x80 to 0xBF) or 0xF8 and above cannot start a character and gets
        // 0.
        size_t length = lead < 0x80 ? 1
            : (lead & 0xE0) == 0xC0 ? 2
            : (lead & 0xF0) == 0xE0 ? 3
            : (lead & 0xF8) == 0xF0 ? 4
                                    : 0;
        // Refusing a sequence cut off by the end keeps the reads below inside the text.
        if (length == 0 || at + length > text.size())
            return false;
        // Keeps the lead byte's payload bits: for length 3 the mask is 0x0F, so 0xE2 gives 2.
        uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t i = 1; i < length; ++i) {
            unsigned char next = static_cast<unsigned char>(text[at + i]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // The smallest code that needs each length, so overlong forms fail: C0 80 decodes to 0,
        // below 0x80.
        static const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        // Tabs and carriage returns are refused even where line breaks are allowed.
        if (code == '\n' ? !lineBreaks : (code < 0x20 || code == 0x7F || (code >= 0x80 && code <= 0x9F)))
            return false;
        at += length;
    }
    return true;
}

// Characters of a well-formed UTF-8 text.
inline size_t characters(const std::string& text)
{
    size_t count = 0;
    // Counts the bytes that start a character: C3 A9 adds one, not two.
    for (unsigned char c : text)
        count += (c & 0xC0) != 0x80;
    return count;
}

} // namespace fuzz
