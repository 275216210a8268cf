// Popup layout: positions on a frame from its edges, centre, a column's cursor or a row of buttons.
#include "Classes/PopupLayout.h"

#include "Classes/ModalLayer.h"
#include "Classes/Widgets.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Node.h"

PopupLayout::PopupLayout(engine::Node* frame, float scale)
    : m_frame(frame), m_scale(scale), m_size(frame->getContentSize())
{
}

float PopupLayout::belowTop(float height, float gap) const { return m_size.height - height / 2 - points(gap); }

float PopupLayout::below(const engine::Node* previous, float height, float gap) const
{
    return previous->getPositionY() - previous->getContentSize().height / 2 - height / 2 - points(gap);
}

void PopupLayout::addAt(engine::Node* child, const engine::Point& at, int z, int tag) const
{
    child->setPosition(at);
    if (tag == -1)
        m_frame->addChild(child, z);
    else
        m_frame->addChild(child, z, tag);
}

void PopupLayout::row(const std::vector<engine::Node*>& children, float gap, float y) const
{
    const float space = points(gap);
    float width = 0;
    for (size_t i = 0; i < children.size(); ++i)
        width = i == 0 ? children[i]->getContentSize().width : width + space + children[i]->getContentSize().width;
    float x = (m_size.width - width) / 2;
    for (engine::Node* child : children) {
        const float childWidth = child->getContentSize().width;
        addAt(child, engine::Point(x + childWidth / 2, y), 0, -1);
        x = x + childWidth + space;
    }
}

engine::Label* PopupLayout::label(const std::string& text, const char* font, float design,
                                  const engine::Color3B& colour, const engine::Point& at, const engine::Point& anchor,
                                  int z) const
{
    engine::RefPtr<engine::Label> made = Widgets::label(text, font, points(design), colour);
    made->setAnchorPoint(anchor);
    return add(made, at, z);
}

engine::Menu* PopupLayout::serve(ModalLayer* layer, const engine::RefPtr<engine::Menu>& menu,
                                 const engine::Point& at) const
{
    menu->setPosition(at);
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

PopupColumn::PopupColumn(const PopupLayout& layout, float top) : m_layout(layout), m_cursor(top) { }

void PopupColumn::pass(const engine::Node* child) { m_cursor += child->getContentSize().height / m_layout.scale(); }
