// Finding nodes by tag on screen and tapping them through the touch dispatcher, as a player's finger would.
#pragma once

#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"
#include "engine/TouchDispatcher.h"

namespace taptest {

// The last visible node with the tag in drawing order under root (the topmost one), or null.
inline engine::Node* findVisible(engine::Node* root, int tag)
{
    if (!root || !root->isVisible()) {
        return nullptr;
    }
    engine::Node* found = root->getTag() == tag ? root : nullptr;
    for (const auto& child : root->getChildren()) {
        if (engine::Node* inner = findVisible(child.get(), tag)) {
            found = inner;
        }
    }
    return found;
}

// Every visible label's text under root, in drawing order.
inline void collectTexts(engine::Node* root, std::vector<std::string>& texts)
{
    if (!root || !root->isVisible()) {
        return;
    }
    if (auto* label = dynamic_cast<engine::Label*>(root)) {
        texts.push_back(label->getString());
    }
    for (const auto& child : root->getChildren()) {
        collectTexts(child.get(), texts);
    }
}

inline bool showsText(engine::Node* root, const std::string& text)
{
    std::vector<std::string> texts;
    collectTexts(root, texts);
    for (const auto& t : texts) {
        if (t == text) {
            return true;
        }
    }
    return false;
}

// The screen point of a node's centre.
inline engine::Point centreOf(engine::Node* node)
{
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2));
}

// A touch down and up at a screen point.
inline void tapAt(const engine::Point& at)
{
    static int id = 1000;
    engine::TouchDispatcher::getInstance()->touchBegan(id, at);
    engine::TouchDispatcher::getInstance()->touchEnded(id, at);
    id++;
}

// Taps the centre of the topmost visible node with the tag; false when none is on screen.
inline bool tap(engine::Node* root, int tag)
{
    engine::Node* node = findVisible(root, tag);
    if (!node) {
        return false;
    }
    tapAt(centreOf(node));
    return true;
}

// Frames of the given names and size on one texture, so that pictures and buttons have a size to touch.
inline void addFrames(engine::Texture* texture, const std::vector<std::string>& names, float w, float h)
{
    for (const auto& name : names) {
        auto frame = engine::SpriteFrame::create(texture, engine::Rect(0, 0, w, h), false, engine::Point(0, 0),
                                                 engine::Size(w, h));
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
    }
}

} // namespace taptest
