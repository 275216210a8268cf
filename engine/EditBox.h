// A one-line text entry box: text, placeholder, a length limit in characters, and a delegate told when
// editing begins, changes, returns and ends. A tap inside starts editing; the backend types into the box
// being edited (EditBox::getEditing) through insertText and deleteBackward.
#pragma once

#include "engine/Layer.h"

#include <string>

namespace engine {

class EditBox;
class Label;
class Scale9Sprite;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox*) { }
    virtual void editBoxEditingDidEnd(EditBox*) { }
    virtual void editBoxTextChanged(EditBox*, const std::string&) { }
    virtual void editBoxReturn(EditBox*) { }
};

class EditBox : public Layer {
public:
    enum class InputMode { Any, EmailAddress, Numeric, PhoneNumber, Url, Decimal, SingleLine };
    enum class InputFlag { InitialCapsSentence, Password, Sensitive, InitialCapsWord, InitialCapsAllCharacters };
    enum class ReturnType { Default, Done, Send, Search, Go };

    // A box of the size with an optional stretchable background.
    static RefPtr<EditBox> create(const Size& size, Scale9Sprite* background = nullptr);
    ~EditBox() override;
    // The box being edited, or null.
    static EditBox* getEditing();

    // Sets the text (cut to the length limit); the delegate is not told.
    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    // At most this many characters (0: no limit).
    void setMaxLength(int chars);
    int getMaxLength() const { return maxLength_; }
    void setFont(const std::string& fontName, float fontSize);
    void setFontColor(const Color3B& color);
    void setPlaceholderFontColor(const Color3B& color);
    void setInputMode(InputMode mode) { inputMode_ = mode; }
    InputMode getInputMode() const { return inputMode_; }
    void setInputFlag(InputFlag flag);
    void setReturnType(ReturnType type) { returnType_ = type; }
    ReturnType getReturnType() const { return returnType_; }
    void setDelegate(EditBoxDelegate* d) { delegate_ = d; }
    EditBoxDelegate* getDelegate() const { return delegate_; }
    // The label showing the text (or the placeholder when empty).
    Label* getShownLabel() const;

    // Starts editing (the delegate is told); any other box being edited ends first.
    void beginEditing();
    // Ends editing; with `returnKey` the delegate hears the return first.
    void endEditing(bool returnKey);
    bool isEditing() const { return getEditing() == this; }
    // Typing while editing: text is appended up to the limit, the last character removed.
    void insertText(const std::string& utf8);
    void deleteBackward();

    bool onTouchBegan(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onExit() override;

private:
    // Points between the box's left edge and its text (and the same kept free on the right).
    static constexpr float kTextInset = 8;

    bool initWithSize(const Size& size, Scale9Sprite* background);
    void refreshLabels();
    // Keeps a label within the box: in a smaller size, or showing the end of its text.
    void fitInside(Label* label);
    void changeText(std::string text);

    std::string text_;
    std::string placeholder_;
    std::string fontName_ = "arial";
    float fontSize_ = 20;
    int maxLength_ = 0;
    bool password_ = false;
    InputMode inputMode_ = InputMode::SingleLine;
    ReturnType returnType_ = ReturnType::Default;
    EditBoxDelegate* delegate_ = nullptr;
    RefPtr<Label> textLabel_;
    RefPtr<Label> placeholderLabel_;
};

} // namespace engine
