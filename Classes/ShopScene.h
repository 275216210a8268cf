// The item shop: eight items for points, two pages of four.
#pragma once

#include "Classes/Translation.h"
#include "engine/Layer.h"
#include "engine/Ref.h"

namespace engine {
class Label;
class Node;
class Scene;
class Sprite;
} // namespace engine

class ShopScene : public engine::Layer {
public:
    // Tags of the scene's nodes and buttons.
    enum Tag {
        kTagReturn = 3,
        kTagPointBar = 4,
        kTagPointLabel = 5,
        kTagYes = 7,
        kTagNo = 8,
        kTagMessage = 9,
        kTagPopup = 10,
        kTagLeftMenu = 13,
        kTagRightMenu = 14,
        kTagLeft = 15,
        kTagRight = 16,
        kTagItemList = 17,
        kTagItemBase = 1000, // item n's button is kTagItemBase + n
    };
    static constexpr int kItemCount = 8;
    static constexpr int kItemsPerPage = 4;
    // Shown on the buy popup when the balance cannot pay.
    static constexpr const char* kNotEnoughPoints = trMark("点数不足");
    // Shown on the buy popup of an item the catalogue does not list.
    static constexpr const char* kNotForSale = trMark("这个道具现在买不了。");
    // The price of an item the catalogue does not list.
    static constexpr int kNoPrice = -1;

    // A new engine scene holding one new layer of this class.
    static engine::RefPtr<engine::Scene> scene();
    // A new layer, set up.
    static engine::RefPtr<ShopScene> create();
    bool init() override;

    // One page of item buttons (page p shows items 4p - 3 to 4p), with their stock badges.
    engine::RefPtr<engine::Node> createItemListLayer(int page);
    // The stock badge of an item, or null when none is in stock.
    engine::RefPtr<engine::Sprite> createBadge(int itemNo);
    // The popup asking whether to buy an item; nothing when a popup is already open.
    void createBuyPopup(int itemNo);
    // The popup telling what was bought.
    void createBuyItemResult(int itemNo);
    // The popup telling that the life refill waits until no life is left.
    void showLifeRemainWarning();
    // Every button of the scene, told apart by tag.
    void menuBtnCB(engine::Ref* sender);

    // Animation ends.
    void removePopup(engine::Node* node);
    void removePopupAnimation(engine::Node* node);
    void removePopupAndBuyResult(engine::Node* node);
    void buyItemAfter(engine::Node* node);
    void menuMoveDone(engine::Node* node);
    void showMenuAfter(engine::Node* node);

    int getPage() const { return m_page; }
    int getSelectedItem() const { return m_selectedItem; }
    bool isMoving() const { return m_moving; }

private:
    void turnPage(int page, bool forward);
    void updateArrows();
    float gridMiddle() const;
    void slidePopupOut(engine::Node* popup, void (ShopScene::*after)(engine::Node*));
    void buySelected();

    float m_scale = 1;
    engine::Sprite* m_background = nullptr;
    int m_page = 1;
    int m_selectedItem = 0;
    bool m_moving = false;
    bool m_leaving = false;
};
