// The game database made from the content files as the editor holds them: for the content check before a save, for
// trying a stage and for simulated plays, without rebuilding the tree.
#pragma once

#include <map>
#include <string>
#include <vector>

struct sqlite3;

namespace ContentDatabase {
// The content SQL files in the order they run (the build's order).
const std::vector<std::string>& sqlFiles();
// The English of the content's texts, "Chinese<TAB>English" per line.
constexpr const char* kEnglishFile = "en.txt";
// The crawl texts of the movies, in their source form.
constexpr const char* kMoviesFile = "movies.txt";
// Texts that stand for DIR's files of the same names (the editor's unsaved stages, layouts, items and English).
using Texts = std::map<std::string, std::string>;
// Runs DIR's content files into `db`, then their English into its translation table, each file replaced by its
// text in `texts` when there is one; false and `error` on the first failing file.
bool fill(sqlite3* db, const std::string& dir, const Texts& texts, std::string& error);
// Writes a game database file made the same way (replacing any file there); false and `error` when it cannot.
bool write(const std::string& path, const std::string& dir, const Texts& texts, std::string& error);
// What the content check finds in the content made the same way (the stage, layout, board, story and translation
// checks, the crawl texts read from DIR's movies.txt).
struct Findings {
    std::vector<std::string> blocking; // content the game cannot play as meant; one line when it cannot be built
    std::vector<std::string> pacing;   // the stages' pacing only
};
// Without `translations` the English is not looked at (a text typed a moment ago has none yet).
Findings check(const std::string& dir, const Texts& texts, bool translations = true);
} // namespace ContentDatabase
