// Fonts through SDL_ttf, which needs no video subsystem.
#include "engine/FontCache.h"

#include "engine/Log.h"

#include <SDL_ttf.h>

#include <sys/stat.h>

namespace engine {

// Opens SDL_ttf fonts on demand and measures text with them. font() starts the library through
// ensureInit() and keeps one handle per file, style and pixel size; textWidth() remembers its
// results per handle and text. The cache owns the handles, so a pointer from font() must not be
// used after clear().
FontCache* FontCache::getInstance()
{
    static FontCache cache;
    return &cache;
}

FontCache::~FontCache() { clear(); }

std::string FontCache::fileForName(const std::string& fontName)
{
    struct stat st { };
    if (fontName.find('/') != std::string::npos && stat(fontName.c_str(), &st) == 0)
        return fontName;
    return GRUMBO_CJK_FONT;
}

bool FontCache::isBoldName(const std::string& fontName) { return fontName.find("Bold") != std::string::npos; }

bool FontCache::ensureInit()
{
    // The start is tried once; after a failure, font() answers null for new keys without another
    // attempt.
    if (!initTried_) {
        initTried_ = true;
        initOk_ = TTF_WasInit() || TTF_Init() == 0;
        if (!initOk_)
            log("font system failed to start: %s", TTF_GetError());
    }
    return initOk_;
}

TTF_Font* FontCache::font(const std::string& file, int pixelSize, bool bold)
{
    if (pixelSize < 1)
        pixelSize = 1;
    // Bold is a style of the same file; the key keeps the two apart.
    auto key = std::make_pair(file + (bold ? "#bold" : ""), pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end())
        return it->second;
    TTF_Font* f = nullptr;
    if (ensureInit()) {
        f = TTF_OpenFont(file.c_str(), pixelSize);
        if (f && bold)
            TTF_SetFontStyle(f, TTF_STYLE_BOLD);
        if (!f)
            log("font %s failed to open: %s", file.c_str(), TTF_GetError());
    }
    // A null is stored too, so a font that failed is not opened or logged again until clear().
    fonts_[key] = f;
    return f;
}

int FontCache::textWidth(TTF_Font* font, const std::string& text) const
{
    if (!font || text.empty())
        return 0;
    // The handle's raw bytes have a fixed length, so the same text in two fonts gets two distinct
    // keys.
    std::string key(reinterpret_cast<const char*>(&font), sizeof font);
    key += text;
    if (auto known = widths_.find(key); known != widths_.end())
        return known->second;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0)
        return 0;
    constexpr size_t kMostWidthsKept = 8192;
    if (widths_.size() >= kMostWidthsKept)
        widths_.clear();
    widths_.emplace(std::move(key), w);
    return w;
}

int FontCache::lineSkip(TTF_Font* font) const { return font ? TTF_FontLineSkip(font) : 0; }

void FontCache::clear()
{
    for (auto& [key, f] : fonts_)
        if (f)
            TTF_CloseFont(f);
    fonts_.clear();
    // Widths must go with the fonts: a font opened later may get a closed one's address and would
    // find its old widths.
    widths_.clear();
}

} // namespace engine
