// A text label: its size is measured with the real font even headless, because layout depends on it.
#pragma once

#include "engine/Node.h"
#include "engine/Renderer.h"

#include <string>

namespace engine {

class Label : public Node {
public:
    // One line (or the text's own line breaks) at its natural size.
    static RefPtr<Label> create(const std::string& text, const std::string& fontName, float fontSize);
    // Text in a box: a width above 0 wraps lines to it; a height above 0 fixes the box height.
    static RefPtr<Label> create(const std::string& text, const std::string& fontName, float fontSize,
                                const Size& dimensions, TextAlignment hAlign,
                                VerticalTextAlignment vAlign = VerticalTextAlignment::Top);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextAlignment a);
    TextAlignment getHorizontalAlignment() const { return block_.hAlign; }
    void setVerticalAlignment(VerticalTextAlignment a);
    VerticalTextAlignment getVerticalAlignment() const { return block_.vAlign; }
    // Shrinks the font until the text is at most `width` points wide (a longer translation in a place laid out
    // for a shorter text); never grows it. Answers whether it had to shrink.
    bool shrinkToWidth(float width);
    // The laid-out lines the renderer draws.
    const TextBlock& getTextBlock() const { return block_; }
    // How many lines the text takes.
    size_t getLineCount() const { return block_.lines.size(); }

    void draw(Renderer* renderer, const AffineTransform& world, uint8_t opacity) override;

protected:
    Label();
    bool initWithText(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                      TextAlignment hAlign, VerticalTextAlignment vAlign);

private:
    // Wraps and measures the text again, and sets the content size.
    void layout();

    std::string text_;
    std::string fontName_;
    float fontSize_ = 12;
    Size dimensions_;
    TextBlock block_;
};

} // namespace engine
