// The content's translations: every text a player reads has one in each language the game shows, none is left
// over from a text the content no longer has, and none is still Chinese.
#include <sqlite3.h>

#include <map>
#include <set>

#include "Classes/Translation.h"
#include "tools/dbcheck/Checks.h"

namespace {

std::string columnText(sqlite3_stmt* stmt, int col)
{
    const unsigned char* t = sqlite3_column_text(stmt, col);
    return t ? reinterpret_cast<const char*>(t) : "";
}

// The first two columns of every row of a query (a place and a text); a query that fails is itself reported.
std::vector<std::pair<std::string, std::string>> pairs(sqlite3* db, const char* sql, CheckReport& report)
{
    std::vector<std::pair<std::string, std::string>> out;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        report.add(std::string("translation: query failed: ") + sqlite3_errmsg(db) + " in " + sql);
        sqlite3_finalize(stmt);
        return out;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW)
        out.emplace_back(columnText(stmt, 0), columnText(stmt, 1));
    sqlite3_finalize(stmt);
    return out;
}

// Every text of the content a player reads, by its Chinese, with the first place it stands.
std::map<std::string, std::string> readableTexts(sqlite3* db, const MovieTexts& movies, CheckReport& report)
{
    // Bubble pictures (fukidashi 1) name a picture file in their message column, and read nothing.
    static const char* const kQueries[] = {
        "SELECT 'stage ' || no || ' name', name FROM stage",
        "SELECT 'stage ' || no || ' reading', name_kana FROM stage",
        "SELECT 'item ' || no || ' name', name FROM item",
        "SELECT 'item ' || no || ' detail', detail FROM item",
        "SELECT 'clear item ' || no || ' name', name FROM clear_item",
        "SELECT 'clear item ' || no || ' detail', detail FROM clear_item",
        "SELECT 'special pig ' || no || ' name', name FROM sp_item",
        "SELECT 'special pig ' || no || ' detail', detail FROM sp_item",
        "SELECT 'story ' || world_no || '-' || area_no || '-' || stage_no || ' name', name FROM story",
        "SELECT 'story ' || world_no || '-' || area_no || '-' || stage_no || ' line', message FROM story"
        " WHERE fukidashi = 0",
    };
    std::map<std::string, std::string> texts;
    for (const char* sql : kQueries)
        for (const auto& [place, text] : pairs(db, sql, report))
            if (!text.empty())
                texts.emplace(text, place);
    for (const auto& [movie, lines] : movies)
        for (size_t i = 0; i < lines.size(); ++i)
            if (!lines[i].empty())
                texts.emplace(lines[i], "movie " + std::to_string(movie) + " line " + std::to_string(i + 1));
    return texts;
}

// Whether a text holds a Chinese or Japanese character or a full-width mark.
bool holdsChinese(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        unsigned code = lead & (length == 4 ? 0x07u : length == 3 ? 0x0Fu : 0x1Fu);
        for (int k = 1; k < length && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        if ((code >= 0x3000 && code <= 0x30FF) || (code >= 0x4E00 && code <= 0x9FFF) ||
            (code >= 0xFF00 && code <= 0xFFEF))
            return true;
        i += length;
    }
    return false;
}

} // namespace

void checkTranslations(sqlite3* db, const MovieTexts* movies, CheckReport& report)
{
    sqlite3_stmt* probe = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT lang, zh, text FROM translation", -1, &probe, nullptr) != SQLITE_OK) {
        report.add("translation: data.db has no translation table");
        sqlite3_finalize(probe);
        return;
    }
    sqlite3_finalize(probe);
    std::map<std::string, std::string> texts = readableTexts(db, movies ? *movies : MovieTexts(), report);
    if (!movies)
        report.notes.push_back("translation: no crawl texts given, left-over translations not checked");
    std::map<std::string, std::map<std::string, std::string>> byLanguage;
    for (const std::string& language : Translation::languages())
        if (language != Translation::languages().front())
            byLanguage[language];
    sqlite3_stmt* rows = nullptr;
    sqlite3_prepare_v2(db, "SELECT lang, zh, text FROM translation ORDER BY lang, zh", -1, &rows, nullptr);
    while (sqlite3_step(rows) == SQLITE_ROW)
        byLanguage[columnText(rows, 0)][columnText(rows, 1)] = columnText(rows, 2);
    sqlite3_finalize(rows);

    for (const auto& [language, translated] : byLanguage) {
        std::string prefix = "translation " + language + ": ";
        if (!Translation::isKnown(language))
            report.add(prefix + "not a language the game shows");
        for (const auto& [chinese, place] : texts) {
            auto found = translated.find(chinese);
            if (found == translated.end() || found->second.empty())
                report.add(prefix + place + " '" + chinese + "' has none");
        }
        for (const auto& [chinese, text] : translated) {
            if (!texts.count(chinese)) {
                if (movies)
                    report.add(prefix + "'" + chinese + "' translates no text of the content");
            } else if (holdsChinese(text))
                report.add(prefix + "'" + chinese + "' is still Chinese: '" + text + "'");
        }
    }
}
