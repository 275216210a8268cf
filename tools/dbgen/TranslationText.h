// The content's translations as text: one "Chinese<TAB>translation" line per text of the game database.
#pragma once

#include <map>
#include <string>

struct sqlite3;

// Translations by their Chinese text.
using TranslationTexts = std::map<std::string, std::string>;

// Parses a translation file: "#" starts a comment line, empty lines are ignored, every other line is the Chinese,
// one tab and its translation, neither empty. A text given twice is a fault. On a fault, error says where and why.
bool parseTranslations(const std::string& source, TranslationTexts& out, std::string& error);

// Adds one language's translations to the database's translation table (made when missing), where the game looks a
// text up by its language and its Chinese; false, and error says why, when the rows cannot be written.
bool writeTranslationRows(sqlite3* db, const std::string& language, const TranslationTexts& texts, std::string& error);
