// The ranking browser: world, area, stage, then that stage's ranking.
#pragma once

#include <string>

#include "engine/Layer.h"
#include "engine/Ref.h"
#include "engine/ScrollView.h"

namespace engine {
class HttpClient;
class HttpResponse;
class Label;
class Menu;
class Scene;
class Sprite;
} // namespace engine

class RankingScene : public engine::Layer, public engine::ScrollViewDelegate {
public:
    // The levels of the browser, one return button press apart.
    enum class Level { World, Area, Stage, Ranking };

    // Button tags: the return button, the list toggles, and the arrows of the rows (base + number).
    static constexpr int kTagReturn = 1;
    static constexpr int kTagTop100 = 51;
    static constexpr int kTagMy50 = 52;
    static constexpr int kTagWorldArrow = 100;
    static constexpr int kTagAreaArrow = 200;
    static constexpr int kTagStageArrow = 300;
    // Node tags.
    static constexpr int kTagTitle = 2;
    static constexpr int kTagOwnPanel = 3;
    static constexpr int kTagOwnEntry = 4;
    static constexpr int kTagListFrame = 5;
    static constexpr int kTagScroll = 6;
    static constexpr int kTagToggleMenu = 7;
    static constexpr int kTagBlocker = 8;
    static constexpr int kTagRowMenu = 9;

    // A new engine scene holding one new layer of this class.
    static engine::RefPtr<engine::Scene> scene();
    // A new layer, set up.
    static engine::RefPtr<RankingScene> create();
    // Background, title bar, return button, the hidden own-entry panel, the list frame, and the world list.
    bool init() override;

    // The worlds; a world is open once its first stage is cleared.
    void createWorldLayer();
    // The areas of a world that have a first stage; open once that stage is cleared.
    void createAreaLayer(int world);
    // The stages of an area; open once cleared.
    void createStageLayer(int world, int area);
    // The chosen stage's ranking: own entry and top 100.
    void createRankingLayer(int world, int area, int stage);
    void setTitleLabel(const char* text);
    // The one button handler.
    void menuBtnCB(engine::Ref* sender);

    void get_ranking(int world, int area, int stage, bool my50);
    void get_rankingCB(engine::HttpClient* client, engine::HttpResponse* response);
    void get_user_ranking(int world, int area, int stage);
    void get_user_rankingCB(engine::HttpClient* client, engine::HttpResponse* response);

    // Single touches are taken and do nothing.
    bool onTouchBegan(engine::Touch*) override { return true; }

    Level getLevel() const { return m_level; }

private:
    // The title bar with the back button; answers its height.
    float addTitleBar(const engine::Size& win);
    // The player's own entry under the bar, hidden until a ranking has one; answers its height.
    float addOwnPanel(const engine::Size& win, float panelTop);
    // The list's frame and its scroll view, from listTop down to the toggle's band.
    void addListFrame(const engine::Size& win, float listTop);
    // An empty list frame's scroll content, ready for rows.
    engine::Node* newListContent(float rowCount, float rowHeight);
    // One row of a list: its text, and an arrow that calls the handler with `tag` when the row is open.
    void addRow(engine::Node* content, engine::Menu* menu, int index, float rowHeight, const std::string& text,
                float fontSize, const engine::Color3B& color, int tag);
    void showToggle(bool my50);
    void block(bool on);
    void leaveRanking();

    float m_scale = 1;
    int m_clearStage = 0;
    Level m_level = Level::World;
    int m_world = 0;
    int m_area = 0;
    int m_stage = 0;
    int m_shown = 0; // counts the rankings shown, so a late reply finds out it is stale
    bool m_leaving = false;
    bool m_blocked = false;
    engine::Label* m_title = nullptr;
    engine::Sprite* m_ownPanel = nullptr;
    engine::Label* m_ownEntry = nullptr;
    engine::Node* m_listFrame = nullptr;
    engine::ScrollView* m_scroll = nullptr;
};
