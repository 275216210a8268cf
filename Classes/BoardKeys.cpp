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

BoardKeys::BoardKeys(PuzzleScene& scene) : scene_(scene) { }

bool BoardKeys::keyPressed(const engine::KeyPress& press)
{
    bool pickKey = press.is(engine::Key::Return) || press.is(engine::Key::Space);
    if (!scene_.getBoardLayer() || (!isArrow(press) && !pickKey))
        return false;
    if (!shown_) {
        show();
        return true;
    }
    if (pickKey) {
        if (!unpick())
            pick();
    } else {
        int x = x_, y = y_;
        if (!step(press.key, x, y))
            return true;
        if (picked_)
            dragTo(x, y);
        x_ = x;
        y_ = y;
    }
    placeRing();
    return true;
}

bool BoardKeys::step(engine::Key key, int& x, int& y) const
{
    // The arrows go as the board is drawn, whichever way its indices run.
    bool xRight = scene_.getPosition(1, 0).x > scene_.getPosition(0, 0).x;
    bool yUp = scene_.getPosition(0, 1).y > scene_.getPosition(0, 0).y;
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
    if (nx < scene_.getXStart() || nx >= scene_.getXEnd() || ny < scene_.getYStart() || ny >= scene_.getYEnd())
        return false;
    x = nx;
    y = ny;
    return true;
}

engine::Point BoardKeys::cellCentre(int x, int y) const
{
    return scene_.getBoardLayer()->convertToWorldSpace(scene_.getPosition(x, y));
}

void BoardKeys::pick()
{
    touch_ = engine::Touch::create(kTouchId, cellCentre(x_, y_));
    picked_ = scene_.onTouchBegan(touch_.get());
    if (!picked_)
        touch_ = nullptr;
}

void BoardKeys::dragTo(int x, int y)
{
    engine::RefPtr<engine::Touch> touch = touch_;
    picked_ = false;
    touch_ = nullptr;
    touch->setLocation(cellCentre(x, y));
    scene_.onTouchMoved(touch.get());
    // A neighbour that is no pig (a hole) took no swap: the finger is lifted.
    scene_.onTouchEnded(touch.get());
}

bool BoardKeys::unpick()
{
    if (!picked_)
        return false;
    engine::RefPtr<engine::Touch> touch = touch_;
    picked_ = false;
    touch_ = nullptr;
    scene_.onTouchEnded(touch.get());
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
    x_ = std::clamp(x_, scene_.getXStart(), std::max(scene_.getXStart(), scene_.getXEnd() - 1));
    y_ = std::clamp(y_, scene_.getYStart(), std::max(scene_.getYStart(), scene_.getYEnd() - 1));
    shown_ = true;
    placeRing();
}

void BoardKeys::hide()
{
    shown_ = false;
    if (ring_)
        ring_->setVisible(false);
}

void BoardKeys::placeRing()
{
    engine::Layer* board = scene_.getBoardLayer();
    if (!board || !shown_)
        return;
    if (!ring_ || ring_->getParent() != board) {
        ring_ = engine::DrawNode::create();
        board->addChild(ring_.get(), PuzzleScene::kZRaisedBlock + 1, kTagCursor);
    }
    engine::Point centre = scene_.getPosition(x_, y_);
    engine::Point next = scene_.getPosition(scene_.getXStart() + 1, scene_.getYStart());
    engine::Point first = scene_.getPosition(scene_.getXStart(), scene_.getYStart());
    float half = std::abs(next.x - first.x) / 2 - 1;
    const engine::Point corners[] = {centre + engine::Point(-half, -half), centre + engine::Point(half, -half),
                                     centre + engine::Point(half, half), centre + engine::Point(-half, half)};
    ring_->clear();
    ring_->drawPolygon(corners, 4, kNoFill, 2.5f, picked_ ? kPickedColour : kShownColour);
    ring_->setVisible(true);
}
