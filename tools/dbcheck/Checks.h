// The content checks: each one reports every violation it finds as a line naming the stage, table and cell.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/dbgen/MovieText.h"

struct sqlite3;

// Collected violations, in the order found, and notes on what could not be checked yet.
struct CheckReport {
    std::vector<std::string> violations;
    // The violations that are about the stages' pacing (a feature introduced with another, a clear method one world
    // never uses) rather than about content the game cannot play; they are among the violations too.
    std::vector<std::string> pacing;
    std::vector<std::string> notes;
    void add(std::string line) { violations.push_back(std::move(line)); }
};

// Reads a content file's bytes whole; false (and nothing logged) when it cannot be read.
bool readWholeFile(const std::string& path, std::string& out);

// The generated frame names by sprite sheet, as the asset generator lists them ("sheet frame" per line).
using Gallery = std::map<std::string, std::set<std::string>>;

// Reads the gallery list; lines with a single word count as frames of no particular sheet.
Gallery parseGallery(const std::string& text);

// Catalogue, stage and layout invariants expressed as SQL queries over the game database.
void checkWithSql(sqlite3* db, CheckReport& report);
// Board-shape checks that need the whole board: blocked rows, cages and fences no line can reach.
void checkBoards(sqlite3* db, CheckReport& report);
// Story scripts: characters, pictures, names, and that every line acts on a character in a sensible place.
void checkStories(sqlite3* db, CheckReport& report);
// Crawl texts: line counts, blank positions and line lengths of the three movies.
void checkMovies(const MovieTexts& movies, CheckReport& report);
// The content's translations: every text a player reads (rows and crawl lines) has one in every language of the
// game but Chinese, none translates a text the content no longer has, and none is still Chinese. Without the crawl
// texts (null) left-over translations are noted, not reported: a crawl line's could not be told from them.
void checkTranslations(sqlite3* db, const MovieTexts* movies, CheckReport& report);
// Every story picture and item picture the game will ask for is among the generated frame names.
// Pictures of a sheet the gallery does not list yet are noted, not reported.
void checkPictures(sqlite3* db, const Gallery& gallery, CheckReport& report);
// Reads every stage and catalogue row through the game's own reader and compares it with the table.
void checkThroughUtil(const std::string& dataDbPath, CheckReport& report);
