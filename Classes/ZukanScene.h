// The collection book: clear items and special items, six slots a page.
#pragma once

#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/Ref.h"

namespace engine {
class Node;
class Scene;
class Sprite;
} // namespace engine

class ZukanScene : public engine::Layer {
public:
    enum kPageType { kPageNormal = 0, kPageSpecial = 1 };

    // Tags of the book's nodes and buttons.
    enum Tag {
        kTagBackground = 1,
        kTagBook = 2,
        kTagNormalPage = 3,
        kTagSpecialPage = 4,
        kTagReturn = 5,
        kTagNormalTab = 6,
        kTagSpecialTab = 7,
        kTagTabMenu = 8,
        kTagNormalBack = 9,
        kTagNormalForward = 10,
        kTagNormalArrows = 11,
        kTagNormalLabel = 12,
        kTagSpecialBack = 13,
        kTagSpecialForward = 14,
        kTagSpecialArrows = 15,
        kTagSpecialLabel = 16,
        kTagItemBox = 18,
        kTagNormalSlot = 100,  // slot s of the normal page is kTagNormalSlot + s
        kTagSpecialSlot = 500, // slot s of the special page is kTagSpecialSlot + s
    };
    static constexpr int kSlots = 6;
    static constexpr int kNormalItems = 41;
    static constexpr int kSpecialItems = 14;
    static constexpr int kNormalPages = 7;
    static constexpr int kSpecialPages = 3;
    // Shorter moves than this count as taps.
    static constexpr float kSwipeDistance = 50;

    // A new engine scene holding one new book.
    static engine::RefPtr<engine::Scene> scene();
    // A new layer, set up.
    static engine::RefPtr<ZukanScene> create();
    bool init() override;

    // Fills the six slots of a page of one tab.
    void createList(int page, kPageType type);
    // Every button of the book, told apart by tag.
    void menuBtnCB(engine::Ref* sender);
    // The detail panel of an owned item; nothing for a missing one.
    void showItemBox(int itemNo, bool special);
    // Closing the detail panel.
    void popupGone(engine::Node* node);
    void removePopup(engine::Node* node);

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    // The wheel turns the open book's pages: down to the next, up to the previous.
    bool wheelScrolled(float steps) override;

    kPageType getPageType() const { return m_pageType; }
    int getNormalPage() const { return m_normalPage; }
    int getSpecialPage() const { return m_specialPage; }

private:
    void buildPage(kPageType type);
    void showTab(kPageType type);
    // Turns the current tab's page by step (+1 forward, -1 back) within its limits.
    void turn(kPageType type, int step);
    void updateArrows(kPageType type);
    void tapAt(const engine::Point& point);
    engine::Node* page(kPageType type) const;

    float m_scale = 1;
    kPageType m_pageType = kPageNormal;
    int m_normalPage = 1;
    int m_specialPage = 1;
    engine::Point m_touchStart;
    bool m_leaving = false;
    // The item number shown in each slot of each tab, 0 for an empty or skipped slot.
    int m_slotItem[2][kSlots] = {};
    bool m_slotOwned[2][kSlots] = {};
};
