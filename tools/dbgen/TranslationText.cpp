// Reading the content's translation files.
#include "tools/dbgen/TranslationText.h"

#include <sqlite3.h>

#include <sstream>

// Splits the source at newlines and stores each pair in out, counting comment and empty lines too,
// so that the number in error matches the file. Parsing stops at the first fault, and pairs read
// before it stay in out.
bool parseTranslations(const std::string& source, TranslationTexts& out, std::string& error)
{
    std::istringstream in(source);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // getline cuts only at the newline, so a CRLF file leaves a carriage return that would end
        // up in the translation and make an empty line look filled.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::string where = "line " + std::to_string(lineNo) + ": ";
        size_t tab = line.find('\t');
        // "A<TAB>B<TAB>C" fails here on its second tab, while "<TAB>B" passes and is caught below
        // by its empty first half.
        if (tab == std::string::npos || line.find('\t', tab + 1) != std::string::npos) {
            error = where + "needs the Chinese, one tab and the translation";
            return false;
        }
        std::string chinese = line.substr(0, tab);
        std::string translation = line.substr(tab + 1);
        if (chinese.empty() || translation.empty()) {
            error = where + "the Chinese and the translation must both be given";
            return false;
        }
        // emplace keeps the first entry and reports false for a key already present.
        if (!out.emplace(chinese, translation).second) {
            error = where + "'" + chinese + "' is translated twice";
            return false;
        }
    }
    return true;
}

bool writeTranslationRows(sqlite3* db, const std::string& language, const TranslationTexts& texts, std::string& error)
{
    const char* create = "CREATE TABLE IF NOT EXISTS translation(lang text not null, zh text not null, "
                         "text text not null, PRIMARY KEY(lang, zh))";
    // Stays null if creating the table or preparing fails, and finalizing null does nothing.
    sqlite3_stmt* insert = nullptr;
    bool ok = sqlite3_exec(db, create, nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "INSERT INTO translation(lang, zh, text) VALUES(?, ?, ?)", -1, &insert, nullptr) ==
            SQLITE_OK;
    for (auto it = texts.begin(); ok && it != texts.end(); ++it) {
        sqlite3_bind_text(insert, 1, language.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, it->first.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, it->second.c_str(), -1, SQLITE_TRANSIENT);
        // An insert yields no rows, so success is SQLITE_DONE. A language and Chinese pair already
        // in the table breaks the primary key and ends the loop.
        ok = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    // Read before the finalize, as a later call on the connection may replace the message.
    if (!ok)
        error = sqlite3_errmsg(db);
    sqlite3_finalize(insert);
    return ok;
}
