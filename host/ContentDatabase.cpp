// The files run in one transaction, as the build's generator runs them, so a database made here holds what data.db
// would hold after a rebuild.
#include "host/ContentDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/dbcheck/Checks.h"
#include "tools/dbgen/TranslationText.h"

namespace {

// A content file's text: the one given in `texts`, else DIR's file.
bool contentText(const std::string& dir, const ContentDatabase::Texts& texts, const std::string& file, std::string& out,
                 std::string& error)
{
    // A given text wins even when it is empty; the disk is tried only for names missing from the
    // map.
    if (auto given = texts.find(file); given != texts.end()) {
        out = given->second;
        return true;
    }
    if (readWholeFile(dir + "/" + file, out))
        return true;
    error = "cannot read " + dir + "/" + file;
    return false;
}

// Runs all the statements in the text and stops at the first that fails. SQLite allocates the
// message, which may stay null, so it is freed here once it has been copied into the error.
bool exec(sqlite3* db, const std::string& sql, const std::string& what, std::string& error)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    error = what + ": " + (message ? message : "error");
    sqlite3_free(message);
    return false;
}

} // namespace

const std::vector<std::string>& ContentDatabase::sqlFiles()
{
    static const std::vector<std::string> files = {"schema.sql", "stages.sql", "layouts.sql", "items.sql",
                                                   "stories.sql"};
    return files;
}

// The handle must not be inside a transaction already, or BEGIN fails. A failing step returns with
// the transaction still open; the callers here then close the handle, which rolls it back.
bool ContentDatabase::fill(sqlite3* db, const std::string& dir, const Texts& texts, std::string& error)
{
    if (!exec(db, "BEGIN", "begin", error))
        return false;
    for (const std::string& file : sqlFiles()) {
        std::string sql;
        if (!contentText(dir, texts, file, sql, error) || !exec(db, sql, file, error))
            return false;
    }
    std::string source;
    TranslationTexts english;
    if (!contentText(dir, texts, kEnglishFile, source, error))
        return false;
    if (!parseTranslations(source, english, error) || !writeTranslationRows(db, "en", english, error)) {
        // The parser and the row writer share this message, so the file name is put in front, as
        // exec does for the SQL files.
        error = std::string(kEnglishFile) + ": " + error;
        return false;
    }
    return exec(db, "COMMIT", "commit", error);
}

// Builds the database beside its final place and renames it only when complete, so a failed build
// leaves the file already at the path untouched.
bool ContentDatabase::write(const std::string& path, const std::string& dir, const Texts& texts, std::string& error)
{
    std::string temp = path + ".tmp";
    // A temporary left by an interrupted run would otherwise be opened with its old contents and
    // filled a second time.
    std::remove(temp.c_str());
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(temp.c_str(), &db) == SQLITE_OK;
    if (!ok)
        error = "cannot create " + temp;
    ok = ok && fill(db, dir, texts, error);
    // Closed before the rename so that SQLite is done with the file. This runs after a failed open
    // too, since SQLite usually hands out a handle even then.
    sqlite3_close(db);
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path;
        ok = false;
    }
    if (!ok)
        std::remove(temp.c_str());
    return ok;
}

ContentDatabase::Findings ContentDatabase::check(const std::string& dir, const Texts& texts, bool translations)
{
    sqlite3* db = nullptr;
    std::string error;
    CheckReport report;
    Findings findings;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK || !fill(db, dir, texts, error)) {
        sqlite3_close(db);
        // The error is still empty when the open itself failed, because fill never ran.
        findings.blocking = {error.empty() ? "cannot make the content database" : error};
        return findings;
    }
    checkWithSql(db, report);
    checkBoards(db, report);
    checkStories(db, report);
    if (translations) {
        std::string source;
        MovieTexts movies;
        bool moviesRead =
            contentText(dir, texts, kMoviesFile, source, error) && parseMovieSource(source, movies, error);
        // Unreadable movie texts become a finding instead of ending the check; the translation
        // check then gets a null pointer in their place.
        if (!moviesRead)
            report.add("movies: " + error);
        checkTranslations(db, moviesRead ? &movies : nullptr, report);
    }
    sqlite3_close(db);
    findings.pacing = report.pacing;
    // Violations that also stand in the pacing list are left out, matched by their exact text:
    // violations A, B with pacing B give blocking A.
    for (const std::string& line : report.violations)
        if (std::find(report.pacing.begin(), report.pacing.end(), line) == report.pacing.end())
            findings.blocking.push_back(line);
    return findings;
}
