// The edit box knows nothing of SDL; this bridge starts and stops SDL's text input around its editing.
#include "host/EditBoxInput.h"

#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

// Keeps SDL's text input in step with the box being edited. follow() runs in the input pump and
// compares EditBox::getEditing() with SDL's own state, so it needs no flag. The typed(),
// composing() and editKey() handlers share composing_: while it holds text, edit keys are ignored
// and drawComposition() shows a strip. worldRect() serves both placement and drawing, and its
// minimum and absolute difference keep the size positive for a mirrored node.
Rect worldRect(Node* node)
{
    Point a = node->convertToWorldSpace(Point(0, 0));
    Point b = node->convertToWorldSpace(Point(node->getContentSize().width, node->getContentSize().height));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

} // namespace

EditBoxInput::EditBoxInput() = default;
EditBoxInput::~EditBoxInput() = default;

void EditBoxInput::follow()
{
    EditBox* box = EditBox::getEditing();
    if (box && !SDL_IsTextInputActive()) {
        Rect r = worldRect(box);
        // World y grows upward and window y downward, so the top-left and bottom-right corners are
        // converted separately to give a positive height.
        Point top = Director::getInstance()->convertToUI(Point(r.getMinX(), r.getMaxY()));
        Point bottom = Director::getInstance()->convertToUI(Point(r.getMaxX(), r.getMinY()));
        SDL_Rect area{int(top.x), int(top.y), int(bottom.x - top.x), int(bottom.y - top.y)};
        SDL_SetTextInputRect(&area);
        SDL_StartTextInput();
    } else if (!box && SDL_IsTextInputActive()) {
        SDL_StopTextInput();
        composing_.clear();
    }
}

void EditBoxInput::typed(const std::string& text)
{
    composing_.clear();
    if (EditBox* box = EditBox::getEditing())
        box->insertText(text);
}

void EditBoxInput::composing(const std::string& text) { composing_ = text; }

void EditBoxInput::editKey(int key)
{
    EditBox* box = EditBox::getEditing();
    // While the input method composes, its own keys edit the composition.
    if (!box || !composing_.empty())
        return;
    // Any key but Backspace and Escape finishes the edit, so callers must pass edit keys only.
    if (key == SDLK_BACKSPACE)
        box->deleteBackward();
    else if (key == SDLK_ESCAPE)
        box->endEditing(false);
    else
        box->endEditing(true);
}

void EditBoxInput::drawComposition(Renderer& r)
{
    EditBox* box = EditBox::getEditing();
    if (!box || composing_.empty())
        return;
    // Made on the first composition and reused afterwards.
    if (!label_) {
        label_ = Label::create("", "arial", 14);
        label_->setColor(Color3B(40, 40, 40));
        label_->setAnchorPoint({0, 0});
    }
    label_->setString(composing_);
    Rect at = worldRect(box);
    const Size& s = label_->getContentSize();
    float x0 = at.getMinX(), y0 = at.getMaxY() + 2;
    // The extra 8 and 4 points are the padding, split evenly by the label's offset of 4 and 2.
    Point strip[4] = {{x0, y0}, {x0 + s.width + 8, y0}, {x0 + s.width + 8, y0 + s.height + 4}, {x0, y0 + s.height + 4}};
    r.fillPolygon(strip, 4, Color4B(255, 255, 230, 235));
    label_->setPosition(x0 + 4, y0 + 2);
    label_->visit(&r, AffineTransform::IDENTITY, 255);
}
