// The one door to both databases, the stored settings, the catalogues, and small text and time helpers.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Classes/BlockKind.h"
#include "engine/Ref.h"

struct sqlite3;
class StageInfo;
class ScoreInfo;
class ClearItem;
class StoryInfo;

class Util {
public:
    // ---- databases (every call opens and closes its file) ----
    // Opens writable dir + "app.db"; the handle is written even on failure and the caller closes it.
    static int open_user_db(sqlite3** db);
    // Opens writable dir + "data.db"; the handle is written even on failure and the caller closes it.
    static int open_data_db(sqlite3** db);
    // Installs the game database and the player tables; answers whether data.db was installed.
    static bool init_db();
    // Runs init_db until it has installed the game database once; answers whether it is installed.
    static bool initDbOnFirstStart();
    // Puts the files right before anything reads them: removes temporaries of interrupted copies, rebuilds a
    // damaged app.db from what can be read, and copies data.db again when it is not the game's own.
    static void repairFilesOnStart();
    // The 15 game tables, in migration order.
    static std::vector<std::string> migrationTables();

    // ---- stage catalogue ----
    // The stage with global number no: null below 1, a blank record (no 0) when it cannot be read.
    static engine::RefPtr<StageInfo> getStageInfo(int no);
    // The stage at a map position; null when it is missing or cannot be read.
    static engine::RefPtr<StageInfo> getStageInfo(int world, int area, int stage);
    // Block tags of a stage's rows in "ori", "unchi", "infl" or "oldpig".
    static std::vector<int> getEnemyTag(int world, int area, int stage, const char* table);
    // Fence tags of a stage's fences.
    static std::vector<int> getFenceInfo(int world, int area, int stage);
    // Block tags of a stage's cells without a block.
    static std::vector<int> getBlankCellTag(int world, int area, int stage);
    // How many pigs of each kind a stage asks to remove; a later row for a kind wins.
    static std::map<kBlock, int> getDelPigTag(int world, int area, int stage);
    // The fixed pig kind of each listed cell, by block tag; a later row for a cell wins.
    static std::map<int, kBlock> getSpecicPigPosTag(int world, int area, int stage);
    // The pig kind a layout table's stored picture number stands for.
    static kBlock blockFromStoredKind(int kind);
    // The tag of the block in cell (x, y).
    static int getBlockTag(int x, int y);
    // The tag of the fence in cell (x, y).
    static int getFenceTag(int x, int y);
    // The global number of a world's first stage.
    static int getFirstStageNo(int world);
    // The global number of a world's last stage.
    static int getLastStageNo(int world);
    static const char* getWorldName(int world);
    static const char* getCountoryName(int country);
    // The area's name; empty for an unknown world.
    static const char* getAreaName(int world, int area);

    // ---- items, keepsakes and scores ----
    // Name, price and detail of a catalogue item; the outputs keep their values when it is missing.
    static void getItemInfo(int no, std::string* name, int* price, std::string* detail);
    // The player's stock of an item; 0 when never changed.
    static int getUserItemSum(int itemNo);
    // Adds delta (negative to consume) to an item's stock; not clamped. Answers whether it was stored.
    static bool setUserItem(int itemNo, int delta);
    // Whether the stage's clear item is owned.
    static bool isUserClearItem(int world, int area, int stage);
    // Records the stage's clear item as owned, or forgets it; answers whether it was stored.
    static bool setUserClearItem(int world, int area, int stage, bool owned);
    // Whether the area's special item is owned.
    static bool isUserSPItem(int world, int area);
    // Records the area's special item as owned, or forgets it; answers whether it was stored.
    static bool setUserSPItem(int world, int area, bool owned);
    // Awards the stage's area its special item when every stage holds its top score; answers the area, else 0.
    static int checkGetSPItem(int stageNo);
    static engine::RefPtr<ClearItem> getClearItemInfoByItemNo(int itemNo);
    static engine::RefPtr<ClearItem> getClearItemInfoByStageNo(int world, int area, int stage);
    static engine::RefPtr<ClearItem> getSpecialItemInfoByItemNo(int itemNo);
    static engine::RefPtr<ClearItem> getSpecialItemInfo(int world, int area);
    // The stage's best score; 0 when never cleared.
    static int getUserScore(int world, int area, int stage);
    // Stores score when it beats the best, marked as not uploaded; answers whether it did (false when the write
    // failed).
    static bool setUserScore(int world, int area, int stage, int score);
    // Marks the stage's best as accepted by the server, or not; answers whether it was stored.
    static bool setUserScoreUpload(int world, int area, int stage, bool uploaded);
    // The best scores the server has not accepted yet.
    static std::vector<engine::RefPtr<ScoreInfo>> getWaitUploadScoreInfo();

    // ---- story scripts ----
    // The lines told before (isStart) or after a stage, in table order; empty when there are none or on failure.
    static std::vector<engine::RefPtr<StoryInfo>> getStoryInfo(int world, int area, int stage, bool isStart);

    // ---- stored settings and counters ----
    // The point balance.
    static int getPoint();
    // Stores the point balance; a negative value is stored as 0. Answers whether it was stored.
    static bool setPoint(int point);
    // Lives, 0 to 5.
    static int getLife();
    // Stores lives; a negative value is stored as 0. Answers whether it was stored.
    static bool setLife(int life);
    // Stores the start of the current life-recovery period; answers whether it was stored.
    static bool setLastUpdateTime(int seconds);
    // The start of the current recovery period; a missing one is set to now first.
    static int getLastUpdateTime();
    // Seconds until the next life; 0 or less when a period has completed.
    static int getRemainTime();
    // The device clock in whole seconds since the epoch.
    static int64_t getSystemCurrentTimeSec();
    // Whether music and sound effects are on.
    static bool isSound();
    static void setSound(bool on);
    // Whether the explanation of each stage feature is still to be shown.
    static bool isFirstOriStage();
    static bool isFirstDelpigStage();
    static bool isFirstUnchiStage();
    static bool isFirstInflStage();
    static bool isFirstFenceStage();
    static bool isFirstOldpigStage();
    // Mark each explanation as seen.
    static void setOriStage();
    static void setDelpigStage();
    static void setUnchiStage();
    static void setInflStage();
    static void setFenceStage();
    static void setOldpigStage();
    // The highest global stage number cleared.
    static int getClearStageNo();
    // Whether every stage of the first area has been cleared.
    static bool isFirstAreaClear();
    // Whether to offer the review request now; remembers the offer when it answers true.
    static bool isReviewShow();
    // Remembers now as the time of the last daily bonus game.
    static void setPigletDate();
    // Whether the daily bonus game may be played today.
    static bool isPigletCheck();
    // True when t is 0 or falls on another local calendar day than today.
    static bool isOneDayCourse(long t);
    // The user ID shown to the player (hexadecimal of 1000000000 - user number).
    static std::string getUserID();
    // The identifier sent on a nickname change (hexadecimal of the user number).
    static std::string getUserID2();
    // The in-memory flag: a map or the out-of-lives popup is on screen.
    static void setShowStoryMap(bool showing);
    static bool isShowStoryMap();

    // ---- text helpers ----
    // Number of UTF-8 characters, a leading byte-order mark not counted; never reads past the text.
    static int strlen_utf8(const char* text);
    // The text without leading and trailing blanks, tabs and line ends.
    static std::string trim(const std::string& text);
    // Replaces every occurrence of from by to, left to right, never rescanning inserted text.
    static void strReplace(std::string& text, const std::string& from, const std::string& to);
    static bool isDebug() { return false; }
    static bool isPuzzleDebug() { return false; }
    static bool isRemoveDebug() { return false; }
};
