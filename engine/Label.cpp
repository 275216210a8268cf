// Labels: line breaking and measuring with SDL_ttf at the pixel size the assets are drawn at.
#include "engine/Label.h"

#include "engine/Director.h"
#include "engine/FontCache.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Byte length of the UTF-8 sequence starting with this byte.
size_t utf8Length(unsigned char lead)
{
    // The high bits of the lead byte give the length: 0xE4 shifted right by 4 is 0xE, so three
    // bytes.
    if (lead < 0x80)
        return 1;
    if ((lead >> 5) == 0x6)
        return 2;
    if ((lead >> 4) == 0xE)
        return 3;
    if ((lead >> 3) == 0x1E)
        return 4;
    // A stray continuation byte counts as one, so the wrapping loop still moves forward on
    // malformed text.
    return 1;
}

std::vector<std::string> splitParagraphs(const std::string& text)
{
    // Starting with one empty entry means empty text still yields one line, and "a\n" yields two.
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == '\n')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// Greedy breaking: latin words break at spaces, anything else (CJK) between characters.
void wrapParagraph(const std::string& para, float maxWidthPx, TTF_Font* font, std::vector<std::string>& lines)
{
    FontCache* fc = FontCache::getInstance();
    std::string line;
    // Index within `line`, not within `para`, of the latest space that a break could use; it is
    // reset whenever `line` is cut.
    size_t lastSpace = std::string::npos;
    for (size_t i = 0; i < para.size();) {
        // The clamp keeps a sequence cut off at the end of the text from reaching past it.
        size_t n = std::min(utf8Length(static_cast<unsigned char>(para[i])), para.size() - i);
        std::string candidate = line + para.substr(i, n);
        // An empty line accepts its first character even if that alone is too wide; otherwise the
        // loop would never advance.
        if (!line.empty() && fc->textWidth(font, candidate) > maxWidthPx) {
            // A space that overflows becomes the break itself and is dropped, so the next line
            // doesn't start with it.
            if (para[i] == ' ') {
                lines.push_back(line);
                line.clear();
                lastSpace = std::string::npos;
                i += n;
                continue;
            }
            // The unfinished word moves down to the next line. With room for four equal
            // characters, "ab cd" overflows at "d": "ab" is pushed, "c" stays in `line`, and "d"
            // is tried again because `i` has not moved. A space at index 0 is no use as a break,
            // since it would push an empty line.
            if (lastSpace != std::string::npos && lastSpace > 0) {
                lines.push_back(line.substr(0, lastSpace));
                line = line.substr(lastSpace + 1);
            } else {
                lines.push_back(line);
                line.clear();
            }
            lastSpace = std::string::npos;
            continue;
        }
        if (para[i] == ' ')
            lastSpace = line.size();
        line = std::move(candidate);
        i += n;
    }
    // Pushed even when empty, so blank paragraphs keep their height.
    lines.push_back(line);
}

} // namespace

Label::Label() { setAnchorPoint({0.5f, 0.5f}); }

RefPtr<Label> Label::create(const std::string& text, const std::string& fontName, float fontSize)
{
    return create(text, fontName, fontSize, Size(), TextAlignment::Center, VerticalTextAlignment::Top);
}

RefPtr<Label> Label::create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextAlignment hAlign, VerticalTextAlignment vAlign)
{
    RefPtr<Label> label(new Label);
    return label->initWithText(text, fontName, fontSize, dimensions, hAlign, vAlign) ? label : nullptr;
}

bool Label::initWithText(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                         TextAlignment hAlign, VerticalTextAlignment vAlign)
{
    if (!Node::init())
        return false;
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    block_.hAlign = hAlign;
    block_.vAlign = vAlign;
    layout();
    return true;
}

void Label::setString(const std::string& text)
{
    if (text == text_)
        return;
    text_ = text;
    layout();
}

void Label::setFontName(const std::string& name)
{
    if (name == fontName_)
        return;
    fontName_ = name;
    layout();
}

void Label::setFontSize(float size)
{
    if (size == fontSize_)
        return;
    fontSize_ = size;
    layout();
}

bool Label::shrinkToWidth(float width)
{
    // Each round scales the size by the ratio of wanted to measured width, but by at most 0.97, so
    // a near miss still makes progress. Text 200 wide at size 20 with a limit of 100 goes to size
    // 10; if it then measures 101, the next size is 9.7. The loop also ends after 12 rounds or at
    // size 1, whatever the width is by then.
    if (width <= 0 || getContentSize().width <= width)
        return false;
    // Glyph widths follow the size only roughly (and in whole pixels), so measure again until it fits.
    for (int tries = 0; tries < 12 && getContentSize().width > width && fontSize_ > 1; ++tries)
        setFontSize(std::max(1.0f, fontSize_ * std::min(0.97f, width / getContentSize().width)));
    return true;
}

void Label::setDimensions(const Size& dimensions)
{
    if (dimensions == dimensions_)
        return;
    dimensions_ = dimensions;
    layout();
}

void Label::setHorizontalAlignment(TextAlignment a)
{
    // Alignment changes neither the line breaks nor the measured size, so a new revision is enough
    // and layout() is not run.
    block_.hAlign = a;
    ++block_.revision;
}

void Label::setVerticalAlignment(VerticalTextAlignment a)
{
    block_.vAlign = a;
    ++block_.revision;
}

void Label::layout()
{
    float k = Director::getInstance()->getContentScaleFactor();
    FontCache* fc = FontCache::getInstance();
    block_.fontFile = FontCache::fileForName(fontName_);
    block_.bold = FontCache::isBoldName(fontName_);
    block_.fontSize = fontSize_;
    TTF_Font* font = fc->font(block_.fontFile, static_cast<int>(std::lround(fontSize_ * k)), block_.bold);

    block_.lines.clear();
    for (const std::string& para : splitParagraphs(text_)) {
        if (dimensions_.width > 0)
            wrapParagraph(para, dimensions_.width * k, font, block_.lines);
        else
            block_.lines.push_back(para);
    }
    block_.lineWidths.clear();
    float widest = 0;
    for (const std::string& line : block_.lines) {
        float w = fc->textWidth(font, line) / k;
        block_.lineWidths.push_back(w);
        widest = std::max(widest, w);
    }
    block_.lineHeight = fc->lineSkip(font) / k;
    float textHeight = block_.lineHeight * static_cast<float>(block_.lines.size());
    // A fixed dimension wins over the measured one, so text taller than its box does not enlarge
    // the content size.
    block_.size = Size(dimensions_.width > 0 ? dimensions_.width : widest,
                       dimensions_.height > 0 ? dimensions_.height : textHeight);
    // The new revision and the dropped cache go together: anything the backend kept belongs to the
    // old lines.
    ++block_.revision;
    block_.backendCache.reset();
    setContentSize(block_.size);
}

void Label::draw(Renderer* renderer, const AffineTransform& world, uint8_t opacity)
{
    // Empty text still occupies one line's height in the layout but has nothing to draw.
    if (text_.empty())
        return;
    renderer->drawText(block_, world, Color4B(getColor(), opacity));
}

} // namespace engine
