// Popup layout: positions on a frame from its edges, centre, a column's cursor, a row of children or of buttons.
#include "Classes/PopupLayout.h"

#include "Classes/ModalLayer.h"
#include "Classes/Widgets.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Node.h"

// The size is copied here, so a frame resized later needs a new layout. The frame itself is held
// by a plain pointer and must outlive the layout.
PopupLayout::PopupLayout(engine::Node* frame, float scale)
    : m_frame(frame), m_scale(scale), m_size(frame->getContentSize())
{
}

// The height is already a screen length and only the gap is scaled: a child 100 tall with gap 20
// at scale 0.5 on a frame 600 tall stands at 600 - 50 - 10 = 540.
float PopupLayout::belowTop(float height, float gap) const { return m_size.height - height / 2 - points(gap); }

float PopupLayout::below(const engine::Node* previous, float height, float gap) const
{
    // Content size leaves out the previous child's own scale, so a scaled child needs its gap
    // adjusted. One 60 tall at y 400, followed by one 40 tall with gap 10 at scale 2, gives 400 -
    // 30 - 20 - 20 = 330.
    return previous->getPositionY() - previous->getContentSize().height / 2 - height / 2 - points(gap);
}

void PopupLayout::addAt(engine::Node* child, const engine::Point& at, int z, int tag) const
{
    child->setPosition(at);
    // A tag of -1 stands for no tag, so the child is added without one.
    if (tag == -1)
        m_frame->addChild(child, z);
    else
        m_frame->addChild(child, z, tag);
}

std::vector<float> PopupLayout::rowFrom(const std::vector<const engine::Node*>& children, float gap,
                                        bool byAnchor) const
{
    const float space = points(gap);
    float width = 0;
    for (size_t i = 0; i < children.size(); ++i)
        width = i == 0 ? children[i]->getContentSize().width : width + space + children[i]->getContentSize().width;
    // Summed left to right from the group's edge: another order can move a child by a rounding step.
    std::vector<float> anchors;
    // Children 100 and 60 wide with a space of 20 make 180; on a frame 400 wide the row starts at
    // 110 and the centres fall at 160 and 260. A row wider than the frame starts below 0 and
    // spills over equally on both sides.
    float x = (m_size.width - width) / 2;
    for (const engine::Node* child : children) {
        const float childWidth = child->getContentSize().width;
        anchors.push_back(x + childWidth * (byAnchor ? child->getAnchorPoint().x : 0.5f));
        x = x + childWidth + space;
    }
    return anchors;
}

std::vector<float> PopupLayout::rowCentred(const std::vector<const engine::Node*>& children, float gap) const
{
    return rowFrom(children, gap, true);
}

std::vector<float> PopupLayout::rowEndingAt(const std::vector<const engine::Node*>& children, float gap,
                                            float right) const
{
    // Walked from the right end, each child's left edge measured back from its anchor.
    std::vector<float> anchors(children.size());
    float edge = right;
    // The test comes before the decrement takes effect in the body, so the unsigned index stops
    // after 0, and an empty list runs no step.
    for (size_t i = children.size(); i-- > 0;) {
        const engine::Node* child = children[i];
        const float childWidth = child->getContentSize().width;
        const float anchor = child->getAnchorPoint().x;
        // Ending at 400 with widths 100 and 60, centre anchors and a space of 20, the last child
        // stands at 370, the edge moves to 320, and the first stands at 270.
        anchors[i] = edge - childWidth * (1 - anchor);
        edge = anchors[i] - childWidth * anchor - points(gap);
    }
    return anchors;
}

void PopupLayout::row(const std::vector<engine::Node*>& children, float gap, float y) const
{
    // The list is rebuilt from iterators because a vector of Node pointers does not convert to one
    // of const Node pointers. Positions are centres here, so the children must be centre-anchored.
    std::vector<float> anchors = rowFrom({children.begin(), children.end()}, gap, false);
    for (size_t i = 0; i < children.size(); ++i)
        addAt(children[i], engine::Point(anchors[i], y), 0, -1);
}

void PopupLayout::mixedRow(const std::vector<engine::Node*>& children, float gap, float y, int z) const
{
    std::vector<float> anchors = rowCentred({children.begin(), children.end()}, gap);
    for (size_t i = 0; i < children.size(); ++i)
        addAt(children[i], engine::Point(anchors[i], y), z, -1);
}

engine::Label* PopupLayout::label(const std::string& text, const char* font, float design,
                                  const engine::Color3B& colour, const engine::Point& at, const engine::Point& anchor,
                                  int z) const
{
    engine::RefPtr<engine::Label> made = Widgets::label(text, font, points(design), colour);
    // The anchor moves the text around the given point: an x anchor of 0 makes it start there, 1
    // makes it end there.
    made->setAnchorPoint(anchor);
    return add(made, at, z);
}

engine::Menu* PopupLayout::serve(ModalLayer* layer, const engine::RefPtr<engine::Menu>& menu,
                                 const engine::Point& at) const
{
    menu->setPosition(at);
    // The menu goes in through the layer, not through addAt, so that it is served before the layer
    // that blocks what lies beneath.
    layer->addMenu(menu, m_frame);
    return menu.get();
}

engine::Menu* PopupLayout::button(ModalLayer* layer, engine::MenuItem* item, const engine::Point& at) const
{
    return serve(layer, engine::Menu::create(item), at);
}

engine::Menu* PopupLayout::buttons(ModalLayer* layer, const std::vector<engine::MenuItem*>& items,
                                   const engine::Point& at, float gap) const
{
    engine::RefPtr<engine::Menu> menu = engine::Menu::createWithArray(items);
    // The items are spaced within the menu, which is then placed as a whole. The gap skips
    // points(), so it stays the same at any scale.
    menu->alignItemsHorizontallyWithPadding(gap);
    return serve(layer, menu, at);
}

engine::Menu* PopupLayout::buttonColumn(ModalLayer* layer, const std::vector<engine::MenuItem*>& items,
                                        const engine::Point& at, float gap) const
{
    engine::RefPtr<engine::Menu> menu = engine::Menu::createWithArray(items);
    menu->alignItemsVerticallyWithPadding(gap);
    return serve(layer, menu, at);
}

// The layout is kept by reference, so it must be a named object that outlives the column, not a
// temporary.
PopupColumn::PopupColumn(const PopupLayout& layout, float top) : m_layout(layout), m_cursor(top) { }

// The cursor counts design points while content height is a screen length, hence the division,
// which needs a scale other than 0. At scale 1.5 a child 90 tall moves the cursor from 20 to 80,
// and y() then gives 120 below the top.
void PopupColumn::pass(const engine::Node* child) { m_cursor += child->getContentSize().height / m_layout.scale(); }
