// Where a popup's children stand: design points from its frame's edges or centre, times the screen's scale, and
// children stacked down a column or set side by side in a row of buttons.
#pragma once

#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {
class Label;
class Menu;
class MenuItem;
class Node;
} // namespace engine
class ModalLayer;

class PopupLayout {
public:
    // Lays out on frame (its content size is the room), in design points times scale.
    PopupLayout(engine::Node* frame, float scale);

    engine::Node* frame() const { return m_frame; }
    float scale() const { return m_scale; }
    const engine::Size& size() const { return m_size; }

    // Design points times the scale: a length on this screen.
    float points(float design) const { return design * m_scale; }
    // An x so many design points in from the left edge, in from the right edge, or right of the centre.
    float fromLeft(float design) const { return points(design); }
    float fromRight(float design) const { return m_size.width - points(design); }
    float fromCentreX(float design = 0) const { return m_size.width / 2 + points(design); }
    // A y so many design points up from the bottom edge, down from the top edge, or above the centre.
    float fromBottom(float design) const { return points(design); }
    float fromTop(float design) const { return m_size.height - points(design); }
    float fromCentreY(float design = 0) const { return m_size.height / 2 + points(design); }
    // A fraction of the frame's width or height, from its left or bottom edge.
    float atWidth(float fraction) const { return m_size.width * fraction; }
    float atHeight(float fraction) const { return m_size.height * fraction; }
    // On the frame's middle line, at a fraction of its height.
    engine::Point at(float heightFraction) const { return engine::Point(fromCentreX(), atHeight(heightFraction)); }
    // The frame's centre.
    engine::Point centre() const { return engine::Point(fromCentreX(), fromCentreY()); }

    // The y of a child's centre, `height` tall, `gap` design points below the top edge.
    float belowTop(float height, float gap) const;
    // The y of a child's centre, `height` tall, `gap` design points below the (centre-anchored) previous child.
    float below(const engine::Node* previous, float height, float gap) const;

    // The y of a child's centre, `height` tall, `gap` design points above the bottom edge.
    float aboveBottom(float height, float gap) const { return height / 2 + points(gap); }
    // Adds child to the frame at `at`; returns it.
    template <class N> N* add(const engine::RefPtr<N>& child, const engine::Point& at, int z = 0, int tag = -1) const
    {
        addAt(child.get(), at, z, tag);
        return child.get();
    }
    // Children side by side, `gap` design points apart, centred as one group across the frame at height y.
    void row(const std::vector<engine::Node*>& children, float gap, float y) const;
    // Children of any kind (a mark then its text) side by side, `gap` design points apart, each standing by its own
    // anchor, centred as one group across the frame at height y; added at z.
    void mixedRow(const std::vector<engine::Node*>& children, float gap, float y, int z = 0) const;
    // Where each child's anchor stands in such a row centred across the frame, or ending at x = `right`.
    std::vector<float> rowCentred(const std::vector<const engine::Node*>& children, float gap) const;
    std::vector<float> rowEndingAt(const std::vector<const engine::Node*>& children, float gap, float right) const;
    // A one-line label of `design` points (times the scale), its anchor at `at`.
    engine::Label* label(const std::string& text, const char* font, float design, const engine::Color3B& colour,
                         const engine::Point& at, const engine::Point& anchor = engine::Point(0.5f, 0.5f),
                         int z = 0) const;
    // One button standing alone at `at`, served before the layer.
    engine::Menu* button(ModalLayer* layer, engine::MenuItem* item, const engine::Point& at) const;
    // A row of buttons `gap` points apart (unscaled, as the menus space them), centred at `at`, served before the
    // layer.
    engine::Menu* buttons(ModalLayer* layer, const std::vector<engine::MenuItem*>& items, const engine::Point& at,
                          float gap) const;
    // A column of buttons `gap` points apart (unscaled), centred at `at`, served before the layer.
    engine::Menu* buttonColumn(ModalLayer* layer, const std::vector<engine::MenuItem*>& items, const engine::Point& at,
                               float gap) const;

private:
    void addAt(engine::Node* child, const engine::Point& at, int z, int tag) const;
    // The anchors' x from the row's left edge on: at each child's own anchor, or at its centre.
    std::vector<float> rowFrom(const std::vector<const engine::Node*>& children, float gap, bool byAnchor) const;
    // Puts the menu at `at` on the frame, served before the layer.
    engine::Menu* serve(ModalLayer* layer, const engine::RefPtr<engine::Menu>& menu, const engine::Point& at) const;

    engine::Node* m_frame;
    float m_scale;
    engine::Size m_size;
};

// Children stacked down from the frame's top in design points: each one starts where the cursor stands, and the
// cursor moves past it.
class PopupColumn {
public:
    // A column whose cursor starts `top` design points below the frame's top edge.
    PopupColumn(const PopupLayout& layout, float top);

    // Where the cursor stands: design points below the top edge.
    float cursor() const { return m_cursor; }
    // The y of the cursor, `design` points further down.
    float y(float design = 0) const { return m_layout.fromTop(m_cursor + design); }
    // Moves the cursor down by `design` points.
    void skip(float design) { m_cursor += design; }
    // Moves the cursor down past a child standing at the cursor: its height in design points.
    void pass(const engine::Node* child);

private:
    const PopupLayout& m_layout;
    float m_cursor;
};
