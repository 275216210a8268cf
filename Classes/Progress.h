// One change of the player's state, kept all or nothing across the store and the player database.
#pragma once

#include <string>
#include <vector>

#include "engine/UserDefault.h"

// A change is gathered first, then committed once. The store takes its keys together with a record of the
// player-database rows the change reaches; the rows follow in one SQLite transaction and the record is dropped.
// A stop anywhere leaves either no trace or a record that settle() carries into the database at the next start.
// Rows are written as targets (a stock of exactly n, a best score of at least s, an item owned), so carrying a
// record over twice changes nothing.
class Progress {
public:
    // Store keys the change sets or removes.
    Progress& setInt(const std::string& key, int value);
    Progress& setBool(const std::string& key, bool value);
    Progress& setString(const std::string& key, const std::string& value);
    Progress& remove(const std::string& key);
    // Player-database rows the change reaches.
    Progress& setStock(int itemNo, int sum);
    Progress& addBestScore(int world, int area, int stage, int score);
    Progress& addClearItem(int world, int area, int stage);
    Progress& addSPItem(int world, int area);

    // Stores the change in both files; false when it could not be stored, and then neither the files nor the
    // store in memory hold any of it, and the player has been told that progress cannot be saved.
    bool commit();

    // Carries a change that a stop cut short into the player database; true when nothing is left pending.
    static bool settle();

    // One player-database target; kind is 's' stock, 'b' best score, 'c' clear item, 'p' special item.
    struct Row {
        char kind = 0;
        int a = 0, b = 0, c = 0, d = 0;
    };

private:
    std::vector<engine::UserDefault::Change> m_keys;
    std::vector<Row> m_rows;
};
