// Driving real scenes headless in the server-talk tests: time that lets real replies arrive, taps on nodes, and
// finding what a scene shows.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/TouchDispatcher.h"

namespace scenekit {

// Runs the director frame by frame for `seconds` of game time, giving the HTTP worker real time between frames.
inline void run(double seconds)
{
    for (double t = 0; t < seconds; t += 1.0 / 60) {
        engine::Director::getInstance()->tick(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
}

// Whether the node and all its parents are visible and it is in the running scene.
inline bool shown(const engine::Node* node)
{
    for (; node; node = node->getParent()) {
        if (!node->isVisible())
            return false;
        if (node == engine::Director::getInstance()->getRunningScene())
            return true;
    }
    return false;
}

// A touch that begins and ends at the node's centre.
inline void tap(const engine::Node* node)
{
    engine::Point centre(node->getContentSize().width / 2, node->getContentSize().height / 2);
    engine::Point at = node->convertToWorldSpace(centre);
    engine::TouchDispatcher::getInstance()->touchBegan(1, at);
    engine::TouchDispatcher::getInstance()->touchEnded(1, at);
}

inline void tapAt(const engine::Point& at)
{
    engine::TouchDispatcher::getInstance()->touchBegan(1, at);
    engine::TouchDispatcher::getInstance()->touchEnded(1, at);
}

// Every label under root, in tree order.
inline void collectLabels(engine::Node* root, std::vector<engine::Label*>* out)
{
    if (auto* label = dynamic_cast<engine::Label*>(root))
        out->push_back(label);
    for (const auto& child : root->getChildren())
        collectLabels(child.get(), out);
}

inline std::vector<std::string> texts(engine::Node* root)
{
    std::vector<engine::Label*> labels;
    collectLabels(root, &labels);
    std::vector<std::string> out;
    for (engine::Label* label : labels)
        out.push_back(label->getString());
    return out;
}

// The first label under root showing exactly this text, or null.
inline engine::Label* findLabel(engine::Node* root, const std::string& text)
{
    std::vector<engine::Label*> labels;
    collectLabels(root, &labels);
    for (engine::Label* label : labels)
        if (label->getString() == text)
            return label;
    return nullptr;
}

// The first node under root (root included) with this tag, depth first, or null.
inline engine::Node* findTag(engine::Node* root, int tag)
{
    if (root->getTag() == tag)
        return root;
    for (const auto& child : root->getChildren())
        if (engine::Node* found = findTag(child.get(), tag))
            return found;
    return nullptr;
}

// A node's box on screen (its content rectangle through every parent's position and scale).
inline engine::Rect screenBox(const engine::Node* node)
{
    const engine::Size size = node->getContentSize();
    engine::Point a = node->convertToWorldSpace(engine::Point(0, 0));
    engine::Point b = node->convertToWorldSpace(engine::Point(size.width, size.height));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// Whether two boxes share more than an edge.
inline bool overlap(const engine::Rect& a, const engine::Rect& b)
{
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
        b.getMinY() < a.getMaxY();
}

} // namespace scenekit
