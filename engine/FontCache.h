// Opened fonts by size and style, and text measuring with them; works without a window.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontCache {
public:
    static FontCache* getInstance();
    // Starts opening the font library on a thread of its own, so that the first text need not wait for it.
    static void preload();

    // The font file a font name stands for: an existing file path as given, any other name the CJK font.
    static std::string fileForName(const std::string& fontName);
    // Whether a font name asks for the bold style ("Helvetica-Bold").
    static bool isBoldName(const std::string& fontName);

    // The font at a pixel size; null (logged once) when it cannot be opened.
    TTF_Font* font(const std::string& file, int pixelSize, bool bold);
    // The width in pixels of one line of UTF-8 text (0 when the font is missing).
    int textWidth(TTF_Font* font, const std::string& text) const;
    // Pixels from one baseline to the next.
    int lineSkip(TTF_Font* font) const;
    // Closes every font.
    void clear();

private:
    FontCache() = default;
    ~FontCache();
    bool ensureInit();

    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    // Labels are laid out again on every change, mostly with texts seen before (scores, counters).
    mutable std::unordered_map<std::string, int> widths_;
    bool initTried_ = false;
    bool initOk_ = false;
};

} // namespace engine
