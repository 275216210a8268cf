// The board fixture with the pictures of the puzzle's buttons and popups, and taps on them by tag.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "Classes/PuzzleScene.h"
#include "engine/Label.h"
#include "engine/Texture.h"

#include "tests/game/BoardFixture.h"
#include "tests/game/TapProbe.h"

namespace boardtest {

class PlayFlowTest : public BoardTest {
public:
    void SetUp() override
    {
        BoardTest::SetUp();
        // The base SetUp comes first because the sheet is read from its directory, m_dir.
        auto texture = engine::Texture::createWithFile(m_dir + "/sheet.png");
        taptest::addFrames(texture, {"popupA.png", "popupB.png", "popupD.png", "popupE.png"}, 280, 300);
        std::vector<std::string> buttons;
        // These buttons name their pressed picture with a bare underscore, as in
        // "popup_button_yes_.png"; the groups below use "_select".
        for (const char* name : {"popup_button_yes", "popup_button_no", "popup_button_ok", "popup_button_next"}) {
            buttons.push_back(std::string(name) + ".png");
            buttons.push_back(std::string(name) + "_.png");
        }
        for (const char* name : {"btn_stop", "popup_menu_button_resume", "popup_menu_button_howto",
                                 "popup_menu_button_exitgame", "arrow_down"}) {
            buttons.push_back(std::string(name) + ".png");
            buttons.push_back(std::string(name) + "_select.png");
        }
        // The icons run from 2 to 8, each with a selected picture; the plain item pictures further
        // down run from 1 to 9 and have none.
        for (int item = 2; item <= 8; item++) {
            buttons.push_back("item_icon_" + std::to_string(item) + ".png");
            buttons.push_back("item_icon_" + std::to_string(item) + "_select.png");
        }
        taptest::addFrames(texture, buttons, 40, 30);
        taptest::addFrames(texture,
                           {"popup_rule1.png", "popup_rule2.png", "popup_rule3.png", "badge.png", "badge_mini.png",
                            "plusbutton.png", "menu_ojisan.png", "arrow_right_select.png", "arrow_down_select.png"},
                           20, 20);
        for (int item = 1; item <= 9; item++) {
            taptest::addFrames(texture, {"item_" + std::to_string(item) + ".png"}, 40, 40);
        }
    }

    // The catalogue's item table (no rows) and the player's, with the starter present already given.
    void createItemTables()
    {
        // Not called by SetUp. A second call in one test fails here, because the table already
        // exists.
        ASSERT_NO_FATAL_FAILURE(
            exec("CREATE TABLE item(no integer not null primary key, name text, price integer, detail text)"));
        // The player's items are kept in app.db, apart from the catalogue's table, so this one
        // needs a connection of its own.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((m_dir + "/app.db").c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE user_item(no integer not null primary key,item_no integer, sum integer)",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
        // With the present marked as given, the player starts with an empty item table.
        engine::UserDefault::getInstance()->setBoolForKey("isItemPresent", true);
    }

    engine::Node* scene() const { return m_scene.get(); }
    engine::Node* background() const { return m_puzzle->getChildByTag(PuzzleScene::kTagBackground); }
    // Taps the topmost visible node with the tag; false when none is on screen.
    bool tap(int tag) { return taptest::tap(m_scene.get(), tag); }
    bool onScreen(int tag) const { return taptest::findVisible(m_scene.get(), tag) != nullptr; }
    bool showsText(const std::string& text) const { return taptest::showsText(m_scene.get(), text); }
    // Looks only at the background's direct children and adds each comparison as 0 or 1. A popup
    // still sliding out counts until it is removed, so run past the slide before expecting 0.
    int popupCount() const
    {
        int n = 0;
        for (const auto& child : background()->getChildren()) {
            n += child->getTag() == PuzzleScene::kTagPopup;
        }
        return n;
    }
};

} // namespace boardtest
