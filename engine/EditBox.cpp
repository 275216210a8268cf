// Edit boxes.
#include "engine/EditBox.h"

#include "engine/Label.h"

#include "engine/Scale9Sprite.h"
#include "engine/Touch.h"
#include <algorithm>

namespace engine {

namespace {

// Lets the player type one line of text into a box and shows it in a label that is kept within the
// box. At most one box is being edited at a time, the one this pointer names, and typing calls on
// other boxes do nothing. Typed changes go through changeText, which applies the length limit,
// refreshes the labels and tells the delegate; setText takes the same steps without telling it.
// The pointer owns nothing, so a box has to clear it before it goes away.
EditBox* g_editing = nullptr;

bool isContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

// The first `limit` UTF-8 characters of the text.
std::string firstChars(const std::string& text, int limit)
{
    // Zero or a negative limit means no limit.
    if (limit <= 0)
        return text;
    int count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // The count rises only on the first byte of a character, so the cut never splits one. For
        // "aéb" with limit 2, "a" and the first byte of "é" bring it to 2, and "b" then cuts the
        // text after 3 bytes.
        if (!isContinuationByte(static_cast<unsigned char>(text[i])) && count++ == limit)
            return text.substr(0, i);
    }
    return text;
}

size_t charCount(const std::string& text)
{
    size_t n = 0;
    for (unsigned char c : text)
        n += isContinuationByte(c) ? 0 : 1;
    return n;
}

} // namespace

RefPtr<EditBox> EditBox::create(const Size& size, Scale9Sprite* background)
{
    RefPtr<EditBox> box = makeRef<EditBox>();
    return box->initWithSize(size, background) ? box : nullptr;
}

EditBox::~EditBox()
{
    // No delegate call is made here; the pointer is only kept from dangling.
    if (g_editing == this)
        g_editing = nullptr;
}

EditBox* EditBox::getEditing() { return g_editing; }

bool EditBox::initWithSize(const Size& size, Scale9Sprite* background)
{
    if (!Layer::init())
        return false;
    ignoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    Node::setContentSize(size);
    if (background) {
        background->setPreferredSize(size);
        background->setAnchorPoint({0, 0});
        background->setPosition(0, 0);
        addChild(background, -1);
    }
    textLabel_ = Label::create("", fontName_, fontSize_);
    placeholderLabel_ = Label::create("", fontName_, fontSize_);
    placeholderLabel_->setColor(Color3B::GRAY);
    for (Label* l : {textLabel_.get(), placeholderLabel_.get()}) {
        l->setAnchorPoint({0, 0.5f});
        l->setPosition(kTextInset, size.height / 2);
        addChild(l);
    }
    setTouchEnabled(true);
    refreshLabels();
    return true;
}

void EditBox::setText(const std::string& text)
{
    text_ = firstChars(text, maxLength_);
    refreshLabels();
}

void EditBox::setPlaceHolder(const std::string& text)
{
    placeholder_ = text;
    refreshLabels();
}

void EditBox::setMaxLength(int chars)
{
    maxLength_ = chars;
    // Cuts the present text to the new limit. Passing text_ to its own setter works because
    // firstChars builds a new string before the assignment.
    setText(text_);
}

void EditBox::setFont(const std::string& fontName, float fontSize)
{
    fontName_ = fontName;
    fontSize_ = fontSize;
    for (Label* l : {textLabel_.get(), placeholderLabel_.get()}) {
        l->setFontName(fontName);
        l->setFontSize(fontSize);
    }
    refreshLabels();
}

void EditBox::setFontColor(const Color3B& color) { textLabel_->setColor(color); }

void EditBox::setPlaceholderFontColor(const Color3B& color) { placeholderLabel_->setColor(color); }

void EditBox::setInputFlag(InputFlag flag)
{
    password_ = flag == InputFlag::Password;
    refreshLabels();
}

Label* EditBox::getShownLabel() const { return text_.empty() ? placeholderLabel_.get() : textLabel_.get(); }

void EditBox::refreshLabels()
{
    std::string shown = text_;
    if (password_) {
        shown.clear();
        // One circle per character, not per byte; text_ keeps the real text.
        for (size_t i = charCount(text_); i > 0; --i)
            shown += "\xE2\x97\x8F"; // a black circle per character
    }
    textLabel_->setString(shown);
    placeholderLabel_->setString(placeholder_);
    textLabel_->setVisible(!text_.empty());
    placeholderLabel_->setVisible(text_.empty());
    fitInside(textLabel_.get());
    fitInside(placeholderLabel_.get());
}

void EditBox::fitInside(Label* label)
{
    // A text wider than the box is drawn in a smaller size (not scaled: glyphs stay sharp), down to half the
    // box's size; past that the box shows the end of the text, where typing goes on, like a field scrolled to
    // its caret.
    constexpr float kMinShare = 0.5f;
    float room = getContentSize().width - 2 * kTextInset;
    // An earlier call may have left a smaller size, so measuring starts from the full one.
    // refreshLabels has likewise just put back the whole string.
    label->setFontSize(fontSize_);
    float width = label->getContentSize().width;
    if (room <= 0 || width <= room)
        return;
    std::string text = label->getString();
    // Characters are dropped from the front only while even half size would be too wide. A box 200
    // wide has 184 points of room, so a text 500 wide is cut until it measures at most 368.
    while (width * kMinShare > room && !text.empty()) {
        size_t cut = 1;
        while (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            ++cut;
        text.erase(0, cut);
        label->setString(text);
        width = label->getContentSize().width;
    }
    // With 184 points of room, a text 230 wide gets a share of 0.8, so font size 20 becomes 16.
    float share = std::max(kMinShare, room / std::max(width, 1.0f));
    label->setFontSize(fontSize_ * share);
    // Measured sizes are whole points: step down until the text is inside.
    for (float size = fontSize_ * share; label->getContentSize().width > room && size > 1; size -= 0.5f)
        label->setFontSize(size - 0.5f);
}

void EditBox::changeText(std::string text)
{
    text = firstChars(text, maxLength_);
    // The limit is applied first, so typing into a full box changes nothing and the delegate hears
    // nothing.
    if (text == text_)
        return;
    text_ = std::move(text);
    refreshLabels();
    if (delegate_)
        delegate_->editBoxTextChanged(this, text_);
}

void EditBox::beginEditing()
{
    if (g_editing == this)
        return;
    // The other box finishes first, so its delegate hears the end before this one's hears the
    // beginning.
    if (g_editing)
        g_editing->endEditing(false);
    g_editing = this;
    if (delegate_)
        delegate_->editBoxEditingDidBegin(this);
}

void EditBox::endEditing(bool returnKey)
{
    if (g_editing != this)
        return;
    // Cleared before the delegate is called, so isEditing is already false in the callbacks, and a
    // nested endEditing returns at once.
    g_editing = nullptr;
    // The delegate may drop the last other reference to this box between the two calls.
    RefPtr<EditBox> keep(this);
    if (delegate_ && returnKey)
        delegate_->editBoxReturn(this);
    if (delegate_)
        delegate_->editBoxEditingDidEnd(this);
}

void EditBox::insertText(const std::string& utf8)
{
    if (isEditing())
        changeText(text_ + utf8);
}

void EditBox::deleteBackward()
{
    if (!isEditing() || text_.empty())
        return;
    size_t end = text_.size() - 1;
    // Steps back to the first byte of the last character: in "aé" end moves from 2 to 1, which
    // leaves "a".
    while (end > 0 && isContinuationByte(static_cast<unsigned char>(text_[end])))
        --end;
    changeText(text_.substr(0, end));
}

bool EditBox::onTouchBegan(Touch* touch)
{
    if (!isVisible())
        return false;
    // A box under a hidden ancestor is not on screen, so it must not claim the touch either.
    for (Node* p = getParent(); p; p = p->getParent())
        if (!p->isVisible())
            return false;
    const Size& s = Node::getContentSize();
    return Rect(0, 0, s.width, s.height).containsPoint(convertTouchToNodeSpace(touch));
}

void EditBox::onTouchEnded(Touch* touch)
{
    const Size& s = Node::getContentSize();
    // Editing starts only if the touch also ends inside, so sliding off the box cancels the tap.
    if (Rect(0, 0, s.width, s.height).containsPoint(convertTouchToNodeSpace(touch)))
        beginEditing();
}

void EditBox::onExit()
{
    // A box that leaves the scene must not go on receiving typed text.
    endEditing(false);
    Layer::onExit();
}

} // namespace engine
