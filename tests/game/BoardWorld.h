// A board world for tests and benches: a temp data dir with a tiny data.db and sprite sheet, a puzzle stage built from
// a text picture, touches and time on the headless backend.
#pragma once

#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/BlockSprite.h"
#include "Classes/PuzzleScene.h"
#include "Classes/Util.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"
#include "engine/Touch.h"
#include "engine/TouchDispatcher.h"
#include "engine/UserDefault.h"
#include "tests/FrameLoop.h"
#include "tests/game/StageRow.h"

namespace boardtest {

// Points per cell of the fixture's pictures.
constexpr float kCell = 40;

// One cell of a text picture: "1".."7" pig kinds 0..6, "U" poop, "F" flu pig, "O" old pig, "B" boar, "X" big black
// pig, "K" golden pot, "#" hole, "." whatever the deal gave; suffix "c" cages the pig, suffix "f" puts a fence on it.
struct Cell {
    char kind = '.';
    bool caged = false;
    bool fenced = false;
};

// A picture as rows from the top (y = 6) down, seven cells per row separated by blanks, into cells[x][y]; an empty
// picture leaves every cell to the deal. False with a reason for a picture of the wrong shape.
inline bool parsePicture(const std::string& picture, std::vector<std::vector<Cell>>& cells, std::string& error)
{
    cells.assign(PuzzleBoard::kSize, std::vector<Cell>(PuzzleBoard::kSize));
    if (picture.empty()) {
        return true;
    }
    std::istringstream rows(picture);
    std::string row;
    int y = PuzzleBoard::kSize - 1;
    while (std::getline(rows, row)) {
        std::istringstream tokens(row);
        std::string token;
        int x = 0;
        while (tokens >> token) {
            if (x >= PuzzleBoard::kSize || y < 0) {
                error = "picture too large at row: " + row;
                return false;
            }
            Cell& c = cells[x][y];
            c.kind = token[0];
            c.caged = token.find('c', 1) != std::string::npos;
            c.fenced = token.find('f', 1) != std::string::npos;
            x++;
        }
        if (x == 0) {
            continue;
        }
        if (x != PuzzleBoard::kSize) {
            error = "row needs seven cells: " + row;
            return false;
        }
        y--;
    }
    if (y != -1) {
        error = "picture needs seven rows";
        return false;
    }
    return true;
}

inline kBlock kindOf(char c)
{
    switch (c) {
    case 'U':
        return kBlockUnchi;
    case 'F':
        return kBlockInfl;
    case 'O':
        return kBlockOldpig;
    case 'B':
        return kBlockInoshishi;
    case 'X':
        return kBlockBomb;
    case 'K':
        return kBlockKinchoki;
    default:
        return static_cast<kBlock>(c - '1');
    }
}

// Owns the temp directory, the data.db and the sprite frames; starts stages and drives touches and time.
class BoardWorld {
public:
    // Makes the directory, the sheet and the empty tables; false with m_error set when something cannot be made.
    bool setUp()
    {
        char templ[] = "/tmp/grumbo-board-XXXXXX";
        if (!mkdtemp(templ)) {
            m_error = "no temp dir";
            return false;
        }
        m_dir = templ;
        engine::Director::getInstance()->reset();
        engine::Director::getInstance()->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::ShowAll);
        engine::FileUtils::getInstance()->setWritablePath(m_dir);
        engine::FileUtils::getInstance()->setAssetRoot(m_dir);
        engine::FileUtils::getInstance()->setSearchResolutionsOrder({});
        engine::UserDefault::setPath(m_dir + "/UserDefault.xml");
        engine::Clock::set(1700000000);
        // Board scenarios start straight into play; the lessons have tests of their own.
        PuzzleScene::setTutorialsEnabled(false);
        return writeSheet() && openDb();
    }

    // Drops the running scene and its touch handler.
    void stopScene()
    {
        engine::Director::getInstance()->reset();
        engine::TouchDispatcher::getInstance()->removeAllDelegates();
        m_puzzle = nullptr;
        m_scene = nullptr;
    }

    void tearDown()
    {
        stopScene();
        // The lessons are on in the game, and so for whatever runs next in this process.
        PuzzleScene::setTutorialsEnabled(true);
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        if (m_db) {
            sqlite3_close(m_db);
        }
        std::filesystem::remove_all(m_dir);
    }

    // The pictures the board names, all on one blank texture.
    bool writeSheet()
    {
        std::string png = pngHeader(320, 568);
        for (const char* name : {"sheet.png", "bg1_1.png", "bg_tokoton.png"}) {
            std::ofstream(m_dir + "/" + name, std::ios::binary) << png;
        }
        auto texture = engine::Texture::createWithFile(m_dir + "/sheet.png");
        if (!texture) {
            m_error = "sheet texture unreadable";
            return false;
        }
        auto add = [&](const std::string& name, float w, float h) {
            auto frame = engine::SpriteFrame::create(texture, engine::Rect(0, 0, w, h), false, engine::Point(0, 0),
                                                     engine::Size(w, h));
            engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
        };
        for (int k = 1; k <= 7; k++) {
            add("pig" + std::to_string(k) + ".png", kCell, kCell);
        }
        for (const char* name : {"pig_line.png", "pig_bom.png", "pig_sp.png", "unchi.png", "infl.png", "old_pig.png",
                                 "cell1.png", "cell2.png", "wood_fence.png", "ori.png", "miniframe.png"}) {
            add(name, kCell, kCell);
        }
        for (int k = 1; k <= 9; k++) {
            add("countdown" + std::to_string(k) + ".png", 12, 12);
        }
        add("cell_line_x.png", kCell, 2);
        add("cell_line_y.png", 2, kCell);
        add("statusbar.png", 300, 50);
        add("scorebar.png", 2, 8);
        add("mokuhyoscore_bar.png", 110, 26);
        add("time.png", 80, 26);
        add("popupF.png", 280, 110);
        for (const char* name :
             {"inoshishi_left1.png", "inoshishi_left2.png", "inoshishi_down1.png", "inoshishi_down2.png",
              "inoshishi_up1.png", "inoshishi_up2.png", "item_5_1.png", "item_5_2.png", "Ani_Gokou.png"}) {
            add(name, 60, 48);
        }
        for (int k = 1; k <= 6; k++) {
            add("kinchoki" + std::to_string(k) + ".png", 80, 80);
        }
        return true;
    }

    static std::string pngHeader(uint32_t w, uint32_t h)
    {
        std::string s("\x89PNG\r\n\x1a\n", 8);
        auto be32 = [&](uint32_t v) {
            for (int shift = 24; shift >= 0; shift -= 8)
                s.push_back(char((v >> shift) & 0xff));
        };
        be32(13);
        s += "IHDR";
        be32(w);
        be32(h);
        s += std::string("\x08\x06\x00\x00\x00", 5);
        be32(0);
        return s;
    }

    bool openDb()
    {
        if (sqlite3_open((m_dir + "/data.db").c_str(), &m_db) != SQLITE_OK) {
            m_error = "cannot open data.db";
            return false;
        }
        bool ok = exec(
            "CREATE TABLE stage(no integer, name text, name_kana text, world_no integer, area_no integer, "
            "stage_no integer, stage_kind integer, stage_size integer, clear_method integer, block_kind integer, "
            "fence integer, unchi integer, ori integer, hard_block integer, infl integer, blank_cell integer, "
            "oldpig_count integer, oldpig_fall_limit integer, move_count integer, bonus_point integer, "
            "min_score integer, middle_score integer, max_score integer, time integer, pos_x integer, pos_y integer)");
        for (const char* table : {"ori", "unchi", "infl", "oldpig", "fence", "blankcell"}) {
            ok = ok &&
                exec(std::string("CREATE TABLE ") + table +
                     "(no integer primary key, world_no integer, area_no integer, stage_no integer, x integer, y "
                     "integer)");
        }
        ok = ok &&
            exec("CREATE TABLE del_pig(no integer primary key, world_no integer, area_no integer, stage_no integer, "
                 "kind integer, num integer)");
        ok = ok &&
            exec("CREATE TABLE pigpos(no integer primary key, world_no integer, area_no integer, stage_no integer, "
                 "x integer, y integer, kind integer)");
        return ok;
    }

    // Runs SQL on the fixture's data.db; false with m_error set on failure.
    bool exec(const std::string& sql)
    {
        char* error = nullptr;
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            m_error = sql + ": " + (error ? error : "");
            sqlite3_free(error);
            return false;
        }
        return true;
    }

    // Writes stage row and layout rows for the picture (world 1, area 1, stage = the stage's number).
    bool writeStage(const StageRow& row, const std::string& picture)
    {
        if (!parsePicture(picture, m_cells, m_error)) {
            return false;
        }
        bool ok = true;
        bool has[6] = {};
        const char* tables[6] = {"ori", "unchi", "infl", "fence", "blankcell", "oldpig"};
        auto layout = [&](int t, int x, int y) {
            has[t] = true;
            ok = ok &&
                exec(std::string("INSERT INTO ") + tables[t] + "(world_no, area_no, stage_no, x, y) VALUES(1, 1, " +
                     std::to_string(row.no) + ", " + std::to_string(x) + ", " + std::to_string(y) + ")");
        };
        for (int x = 0; x < PuzzleBoard::kSize; x++) {
            for (int y = 0; y < PuzzleBoard::kSize; y++) {
                const Cell& c = m_cells[x][y];
                if (c.caged)
                    layout(0, x, y);
                if (c.kind == 'U')
                    layout(1, x, y);
                if (c.kind == 'F')
                    layout(2, x, y);
                if (c.fenced)
                    layout(3, x, y);
                if (c.kind == '#')
                    layout(4, x, y);
                if (c.kind >= '1' && c.kind <= '7') {
                    ok = ok &&
                        exec("INSERT INTO pigpos(world_no, area_no, stage_no, x, y, kind) VALUES(1, 1, " +
                             std::to_string(row.no) + ", " + std::to_string(x) + ", " + std::to_string(y) + ", " +
                             std::to_string(c.kind - '0') + ")");
                }
            }
        }
        StageRow drawn = row;
        drawn.stage = row.no;
        drawn.ori = has[0];
        drawn.unchi = has[1];
        drawn.infl = has[2];
        drawn.fence = has[3];
        drawn.blankCell = has[4];
        return ok && exec(stageInsertSql(drawn));
    }

    // Builds the puzzle scene, starts the stage and waits until play starts.
    bool startStage(const StageRow& row, const std::string& picture)
    {
        if (!writeStage(row, picture)) {
            return false;
        }
        engine::UserDefault::getInstance()->setIntegerForKey("stage_no", row.no);
        return startScene(false, 0);
    }

    // A new puzzle scene running the stage under "stage_no" (or the endless mode), played from its first touch.
    bool startScene(bool endless, int kinds) { return beginScene(endless, kinds) && skipIntroduction(); }

    // A new puzzle scene that has just started the stage: its introduction is still to come.
    bool beginScene(bool endless, int kinds)
    {
        m_scene = PuzzleScene::scene();
        m_puzzle = m_scene ? dynamic_cast<PuzzleScene*>(m_scene->getChildren().at(0).get()) : nullptr;
        if (!m_puzzle) {
            m_error = "no puzzle scene";
            return false;
        }
        engine::Director::getInstance()->runWithScene(m_scene);
        m_puzzle->startGame(endless, kinds);
        // The board is complete before play starts and looks for a possible move.
        return applySpecials();
    }

    // Taps the title card away as soon as it shows and runs until play starts; false when it never does.
    bool skipIntroduction()
    {
        run(0.6);
        engine::Point centre(engine::Director::getInstance()->getWinSize().width / 2,
                             engine::Director::getInstance()->getWinSize().height / 2);
        engine::TouchDispatcher::getInstance()->touchBegan(m_touchId, centre);
        engine::TouchDispatcher::getInstance()->touchEnded(m_touchId, centre);
        m_touchId++;
        if (!framewait::runFramesUntil(3, [this] { return m_puzzle->isPlaying(); })) {
            m_error = "play never started";
            return false;
        }
        return true;
    }

    // Specials and old pigs have no layout table: they are turned on the dealt blocks, as the game turns them.
    bool applySpecials()
    {
        static const std::map<char, const char*> frames = {
            {'B', "pig_line.png"}, {'X', "pig_bom.png"}, {'K', "pig_sp.png"}, {'O', "old_pig.png"}};
        for (int x = 0; x < PuzzleBoard::kSize; x++) {
            for (int y = 0; y < PuzzleBoard::kSize; y++) {
                auto it = frames.find(m_cells[x][y].kind);
                if (it == frames.end())
                    continue;
                BlockSprite* b = block(x, y);
                if (!b) {
                    m_error = "no block for a special";
                    return false;
                }
                b->setBlockType(kindOf(it->first));
                b->setNextBlockType(kindOf(it->first));
                b->setDisplayFrameName(it->second);
            }
        }
        return true;
    }

    void run(double seconds) { engine::Director::getInstance()->runFor(seconds); }

    // Runs until the board rests (at most a minute of game time, looking after each twentieth of a second); false
    // with m_error set when it never does.
    bool settle()
    {
        run(0.05);
        if (!framewait::runFramesUntil(60 - 0.05, [this] { return m_puzzle->isBoardIdle(); }, {.step = 0.05})) {
            m_error = "the board never came to rest in a minute of game time";
            return false;
        }
        return true;
    }

    BlockSprite* block(int x, int y) const { return m_puzzle->getBlock(m_puzzle->getTag(x, y)); }

    kBlock kindAt(int x, int y) const
    {
        BlockSprite* b = block(x, y);
        return b ? b->getBlockType() : static_cast<kBlock>(-1);
    }

    // The screen point of a cell's centre.
    engine::Point screenPoint(int x, int y) const
    {
        return m_puzzle->getBoardLayer()->convertToWorldSpace(m_puzzle->getPosition(x, y));
    }

    // Touch begin at a cell; answers whether the scene claimed it.
    bool touchBegin(int x, int y)
    {
        m_touchPoint = screenPoint(x, y);
        engine::TouchDispatcher::getInstance()->touchBegan(m_touchId, m_touchPoint);
        // The scene claims a touch exactly when it remembers the block under it.
        return m_puzzle->getCurrentTouchedBlockTag() == m_puzzle->getTag(x, y);
    }

    void touchMove(int x, int y)
    {
        m_touchPoint = screenPoint(x, y);
        engine::TouchDispatcher::getInstance()->touchMoved(m_touchId, m_touchPoint);
    }

    void touchEnd()
    {
        engine::TouchDispatcher::getInstance()->touchEnded(m_touchId, m_touchPoint);
        m_touchId++;
    }

    // The first swap of two plain neighbours that makes a line, as two cells; false when the board offers none.
    bool findSwap(int& x1, int& y1, int& x2, int& y2) const
    {
        PuzzleScene* p = m_puzzle;
        for (int x = 0; x < PuzzleBoard::kSize; x++) {
            for (int y = 0; y < PuzzleBoard::kSize; y++) {
                const int steps[2][2] = {{1, 0}, {0, 1}};
                for (const auto& s : steps) {
                    int nx = x + s[0];
                    int ny = y + s[1];
                    if (nx > 6 || ny > 6 || !block(x, y) || !block(nx, ny))
                        continue;
                    int a = p->getTag(x, y);
                    int b = p->getTag(nx, ny);
                    bool plain = kindAt(x, y) <= kBlockPig7 && kindAt(nx, ny) <= kBlockPig7;
                    if (plain &&
                        (p->scanSameTypeBlockNextCheck(a, b, false) || p->scanSameTypeBlockNextCheck(b, a, false))) {
                        x1 = x, y1 = y, x2 = nx, y2 = ny;
                        return true;
                    }
                }
            }
        }
        return false;
    }

    // Drags the pig at (x1, y1) onto (x2, y2) and lifts the finger.
    void drag(int x1, int y1, int x2, int y2)
    {
        touchBegin(x1, y1);
        touchMove(x2, y2);
        touchEnd();
    }
    std::string m_dir;
    std::string m_error;
    sqlite3* m_db = nullptr;
    std::vector<std::vector<Cell>> m_cells =
        std::vector<std::vector<Cell>>(PuzzleBoard::kSize, std::vector<Cell>(PuzzleBoard::kSize));
    engine::RefPtr<engine::Scene> m_scene;
    PuzzleScene* m_puzzle = nullptr;
    engine::Point m_touchPoint;
    int m_touchId = 1;
};

} // namespace boardtest
