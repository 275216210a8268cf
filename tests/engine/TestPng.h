// The first bytes of a PNG of a given size: enough for everything that reads only the header.
#pragma once

#include <cstdint>
#include <string>

inline std::string pngHeader(uint32_t width, uint32_t height)
{
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>((v >> shift) & 0xff);
    bytes += std::string("\x08\x06\0\0\0", 5); // 8-bit RGBA, then the chunk's CRC (unchecked)
    bytes += std::string(4, '\0');
    return bytes;
}
