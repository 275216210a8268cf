// Text widths through the font cache: remembered widths never mix up fonts, sizes or texts.
#include "engine/FontCache.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gets three fonts from the cache, measures five texts with each and compares every width with a
// fresh SDL_ttf measurement. A second pass asks for the same fifteen pairs in reverse, so a width
// remembered from the first pass must still be right after different neighbours.
TEST(FontCache, RememberedWidthsMatchTheFontForEveryFontAndText)
{
    engine::FontCache* fc = engine::FontCache::getInstance();
    std::string file = engine::FontCache::fileForName("Helvetica");
    std::vector<TTF_Font*> fonts = {fc->font(file, 20, false), fc->font(file, 40, false), fc->font(file, 40, true)};
    for (TTF_Font* f : fonts)
        ASSERT_NE(f, nullptr);
    const std::vector<std::string> texts = {"12345", "12346", "W", "得分 100", "i"};
    auto truth = [](TTF_Font* f, const std::string& text) {
        int w = 0, h = 0;
        TTF_SizeUTF8(f, text.c_str(), &w, &h);
        return w;
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < fonts.size() * texts.size(); ++i) {
            // The index packs both choices: k = 7 is font 7 % 3 = 1 with text 7 / 3 = 2, the "W".
            size_t k = pass == 0 ? i : fonts.size() * texts.size() - 1 - i;
            TTF_Font* f = fonts[k % fonts.size()];
            const std::string& text = texts[k / fonts.size()];
            EXPECT_EQ(fc->textWidth(f, text), truth(f, text))
                << "pass " << pass << " text " << text << " font " << k % fonts.size();
        }
    }
    EXPECT_NE(fc->textWidth(fonts[0], "12345"), fc->textWidth(fonts[1], "12345"));
    EXPECT_EQ(fc->textWidth(fonts[0], ""), 0);
}

} // namespace
