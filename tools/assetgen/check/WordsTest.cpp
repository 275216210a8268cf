// Captions drawn in a translation: the words come from the table, an unknown caption is logged, and a longer
// translation shrinks to stay inside its picture.
#include <gtest/gtest.h>

#include <cairo.h>

#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Words.h"

namespace {

using namespace assetgen;

// Draws one caption centred at cx in a w x h picture at `scale` pixels per point; answers the drawn width.
double drawCaption(const std::string& language, const std::string& caption, int w, int h, double cx, double size,
                   int scale = 2)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w * scale, h * scale);
    cairo_t* cr = cairo_create(surface);
    drawInLanguage(language);
    clearWordLog();
    setDrawingArea({0, 0, double(w * scale), double(h * scale)});
    cairo_scale(cr, scale, scale);
    TextStyle style;
    style.size = size;
    double width = text(cr, caption, cx, h / 2.0, style);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    drawInLanguage(pictureLanguages().front());
    return width;
}

TEST(Words, TranslationComesFromTheTableAndUnknownCaptionsAreLogged)
{
    drawCaption("en", "开始", 140, 60, 70, 24);
    EXPECT_TRUE(drewTranslatedWords());
    EXPECT_TRUE(untranslatedWords().empty());

    drawCaption("en", "没有的字", 140, 60, 70, 24);
    EXPECT_FALSE(drewTranslatedWords());
    ASSERT_EQ(untranslatedWords().size(), 1u);
    EXPECT_EQ(untranslatedWords()[0], "没有的字");

    drawCaption("en", "OK", 140, 60, 70, 24);
    EXPECT_FALSE(drewTranslatedWords()) << "no Chinese, nothing to translate";
    EXPECT_TRUE(untranslatedWords().empty());

    drawCaption("en", "中文", 140, 60, 70, 24);
    EXPECT_FALSE(drewTranslatedWords()) << "a language's own name is never translated";
    EXPECT_TRUE(untranslatedWords().empty());

    drawCaption("zh", "开始", 140, 60, 70, 24);
    EXPECT_FALSE(drewTranslatedWords()) << "the Chinese pictures keep their words";
}

TEST(Words, LongTranslationStaysInsideItsPicture)
{
    struct {
        int id;
        int w;
        double cx;
        double size;
    } cases[] = {
        {1, 100, 50, 28}, // "玩法说明" -> "How to play" on a narrow button
        {2, 100, 70, 28}, // off centre: the room is twice the way to the nearer edge
        {3, 60, 30, 20},
    };
    for (const auto& c : cases) {
        double width = drawCaption("en", "玩法说明", c.w, 40, c.cx, c.size);
        double room = 2 * std::min(c.cx, c.w - c.cx) * 0.88;
        EXPECT_LE(width, room + 0.5) << "case " << c.id;
        EXPECT_GT(width, room * 0.8) << "case " << c.id << ": shrunk no more than it needs";
    }
    double roomy = drawCaption("en", "开", 200, 40, 100, 20);
    EXPECT_NEAR(roomy, drawCaption("zh", "On", 200, 40, 100, 20), 0.5) << "a short word keeps its size";
}

TEST(Words, EveryCaptionHasEnglishWithoutChinese)
{
    for (const auto& [chinese, english] : englishCaptions()) {
        EXPECT_FALSE(english.empty()) << chinese;
        for (unsigned char ch : english)
            EXPECT_LT(ch, 0x80) << chinese << " -> " << english;
    }
}

} // namespace
