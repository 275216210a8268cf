// The board's cursor and the key swap. Keys never move a pig themselves: a pick is a finger put down on the cell
// and a swap that finger moved onto the neighbour, so refusals and swaps back are the drag's own.
#include "Classes/BoardKeys.h"

#include "Classes/PuzzleScene.h"
#include "engine/DrawNode.h"
#include "engine/Layer.h"
#include "engine/Touch.h"

#include <algorithm>
#include <cmath>

namespace {

const engine::Color4F kShownColour(1.0f, 0.9f, 0.1f, 1.0f);
const engine::Color4F kPickedColour(1.0f, 0.25f, 0.2f, 1.0f);
const engine::Color4F kNoFill(0, 0, 0, 0);

bool isArrow(const engine::KeyPress& press)
{
    using engine::Key;
    return press.is(Key::Left) || press.is(Key::Right) || press.is(Key::Up) || press.is(Key::Down);
}

} // namespace

BoardKeys::BoardKeys(PuzzleScene& scene) : m_scene(scene) { }

bool BoardKeys::keyPressed(const engine::KeyPress& press)
{
    bool pickKey = press.is(engine::Key::Return) || press.is(engine::Key::Space);
    if (!m_scene.getBoardLayer() || (!isArrow(press) && !pickKey))
        return false;
    if (!m_shown) {
        show();
        return true;
    }
    if (pickKey) {
        if (!unpick())
            pick();
    } else {
        int x = m_x, y = m_y;
        if (!step(press.key, x, y))
            return true;
        if (m_picked)
            dragTo(x, y);
        m_x = x;
        m_y = y;
    }
    placeRing();
    return true;
}

bool BoardKeys::step(engine::Key key, int& x, int& y) const
{
    // The arrows go as the board is drawn, whichever way its indices run.
    bool xRight = m_scene.getPosition(1, 0).x > m_scene.getPosition(0, 0).x;
    bool yUp = m_scene.getPosition(0, 1).y > m_scene.getPosition(0, 0).y;
    int nx = x, ny = y;
    switch (key) {
    case engine::Key::Left:
        nx += xRight ? -1 : 1;
        break;
    case engine::Key::Right:
        nx += xRight ? 1 : -1;
        break;
    case engine::Key::Up:
        ny += yUp ? 1 : -1;
        break;
    case engine::Key::Down:
        ny += yUp ? -1 : 1;
        break;
    default:
        return false;
    }
    if (nx < m_scene.getXStart() || nx >= m_scene.getXEnd() || ny < m_scene.getYStart() || ny >= m_scene.getYEnd())
        return false;
    x = nx;
    y = ny;
    return true;
}

engine::Point BoardKeys::cellCentre(int x, int y) const
{
    return m_scene.getBoardLayer()->convertToWorldSpace(m_scene.getPosition(x, y));
}

void BoardKeys::pick()
{
    m_touch = engine::Touch::create(kTouchId, cellCentre(m_x, m_y));
    m_picked = m_scene.onTouchBegan(m_touch.get());
    if (!m_picked)
        m_touch = nullptr;
}

void BoardKeys::dragTo(int x, int y)
{
    engine::RefPtr<engine::Touch> touch = m_touch;
    m_picked = false;
    m_touch = nullptr;
    touch->setLocation(cellCentre(x, y));
    m_scene.onTouchMoved(touch.get());
    // A neighbour that is no pig (a hole) took no swap: the finger is lifted.
    m_scene.onTouchEnded(touch.get());
}

bool BoardKeys::unpick()
{
    if (!m_picked)
        return false;
    engine::RefPtr<engine::Touch> touch = m_touch;
    m_picked = false;
    m_touch = nullptr;
    m_scene.onTouchEnded(touch.get());
    placeRing();
    return true;
}

void BoardKeys::otherTouch()
{
    unpick();
    hide();
}

void BoardKeys::show()
{
    // The first key shows the ring where it was left, or in the middle of the board.
    m_x = std::clamp(m_x, m_scene.getXStart(), std::max(m_scene.getXStart(), m_scene.getXEnd() - 1));
    m_y = std::clamp(m_y, m_scene.getYStart(), std::max(m_scene.getYStart(), m_scene.getYEnd() - 1));
    m_shown = true;
    placeRing();
}

void BoardKeys::hide()
{
    m_shown = false;
    if (m_ring)
        m_ring->setVisible(false);
}

void BoardKeys::placeRing()
{
    engine::Layer* board = m_scene.getBoardLayer();
    if (!board || !m_shown)
        return;
    if (!m_ring || m_ring->getParent() != board) {
        m_ring = engine::DrawNode::create();
        board->addChild(m_ring.get(), PuzzleScene::kZRaisedBlock + 1, kTagCursor);
    }
    engine::Point centre = m_scene.getPosition(m_x, m_y);
    engine::Point next = m_scene.getPosition(m_scene.getXStart() + 1, m_scene.getYStart());
    engine::Point first = m_scene.getPosition(m_scene.getXStart(), m_scene.getYStart());
    float half = std::abs(next.x - first.x) / 2 - 1;
    const engine::Point corners[] = {centre + engine::Point(-half, -half), centre + engine::Point(half, -half),
                                     centre + engine::Point(half, half), centre + engine::Point(-half, half)};
    m_ring->clear();
    m_ring->drawPolygon(corners, 4, kNoFill, 2.5f, m_picked ? kPickedColour : kShownColour);
    m_ring->setVisible(true);
}
