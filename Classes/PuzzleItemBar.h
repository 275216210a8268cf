// The item bar of a stage: its buttons with their stock badges, the stock and points they can still spend, the
// confirmation a button opens and the short notice under the bar.
#pragma once

#include <string>

#include "engine/Selectors.h"

namespace engine {
class Node;
class Ref;
class Sprite;
} // namespace engine
class ModalLayer;
class PopupLayout;
class PuzzleItemQueue;

// The tags of the bar's nodes and of the item popups' buttons, which the scene's one dispatcher reads too.
struct PuzzleItemTags {
    static constexpr int kTagItemYes = 36; // item confirmation and continue offer
    static constexpr int kTagItemNo = 37;
    static constexpr int kTagContinueNo = 38;
    static constexpr int kTagItem5Yes = 46;   // item 5's announcement
    static constexpr int kTagItemFrame = 47;  // the confirmation's frame
    static constexpr int kTagItemButton = 48; // + position in the item bar's list 2, 5, 6, 7, 8
    static constexpr int kTagItemMenu = 61;
    static constexpr int kTagItemBadge = 62; // child of an item button
    static constexpr int kTagPointsLabel = 77;
    static constexpr int kTagPointsShort = 78; // "not enough points" on the confirmation
    static constexpr int kTagShortNotice = 88; // a line under the bar saying why a tap or a swap was not taken
    // The item bar's items, in order: button kTagItemButton + i shows kBarItems[i].
    static constexpr int kBarItems[5] = {2, 5, 6, 7, 8};
};

class PuzzleItemBar : public PuzzleItemTags {
public:
    // The bar counts what the queue's waiting uses have already spoken for.
    explicit PuzzleItemBar(const PuzzleItemQueue& queue) : m_queue(queue) { }

    // The item's place in the bar, -1 for an item the bar does not offer.
    static int positionOf(int itemNo);
    // The item a bar button offers, 0 for a tag that is no bar button.
    static int itemOfButton(int tag);
    // The item's price in points, as the catalogue has it.
    static int priceOf(int itemNo);
    // The player's line for a reason the scene refused an item ("the board is busy").
    static std::string refusalText(const std::string& refusal);

    // Puts the bar's nodes on the background, drawn at this scale; the notice works from here on.
    void attach(engine::Node* background, float uiScale);
    // Builds the buttons in the window's top right corner; item 2 only on a stage with poop.
    void build(bool withPoop, engine::Ref* target, engine::SEL_MenuHandler handler);
    // The bar's menu, or null where the stage has no bar.
    engine::Node* menu() const;
    // Shows the item's stock now on its button's badge.
    void refreshBadge(int itemNo);
    // The item's stock that no waiting use has spoken for.
    int stockLeft(int itemNo) const;
    // The points that no waiting use has spoken for.
    int pointsLeft() const;
    // Can one more use of the item be paid, in stock or in points?
    bool canPay(int itemNo) const;

    // Fills the confirmation's frame for the item: picture, stock, name, detail, the question, its cost, Yes and No.
    void fillConfirmation(ModalLayer* popup, engine::Sprite* frame, int itemNo, engine::Ref* target,
                          engine::SEL_MenuHandler handler) const;
    // Says on the confirmation, once, that the points do not reach.
    void warnPointsShort(engine::Node* popup) const;
    // Says for a moment, under the bar or the status bar, why a tap or a swap was not taken.
    void showNotice(const std::string& text);
    // Takes the notice away at once.
    void hideNotice();

private:
    void addBadge(engine::Node* button, int itemNo) const;
    // The confirmation's parts: the picture with the stock (answering the y under it), the name and detail from
    // that y down, the question with its cost above the buttons.
    float addPicture(const PopupLayout& layout, int itemNo, int stock) const;
    void addNameAndDetail(const PopupLayout& layout, const std::string& name, const std::string& detail, float y) const;
    void addCost(const PopupLayout& layout, int stock, int price) const;

    const PuzzleItemQueue& m_queue;
    engine::Node* m_background = nullptr;
    float m_uiScale = 1;
};
