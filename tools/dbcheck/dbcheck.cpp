// Checks the built game content and prints every violation; exit status 1 when there is any.
//   dbcheck DATA.db [--movies MOVIES.txt] [--gallery GALLERY.txt]
// The picture names are checked only when the gallery list exists (the asset generator writes it).
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/dbcheck/Checks.h"

// Runs the content checks in turn on one read-only connection and lets them all add to a single
// report, which is printed at the end. Movie texts are read before the translation check because
// that check uses them. The Util check takes the path instead and opens its own copy, after the
// first connection is closed. Wrong usage exits with 2, and a database that cannot be opened with
// 1.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: dbcheck DATA.db [--movies MOVIES.txt] [--gallery GALLERY.txt]\n");
        return 2;
    }
    std::string dataDb = argv[1];
    std::string moviesPath;
    std::string galleryPath;
    // Options are taken in pairs: a last option without a value is dropped, and an unknown one is
    // skipped with its value.
    for (int i = 2; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        if (option == "--movies")
            moviesPath = argv[i + 1];
        else if (option == "--gallery")
            galleryPath = argv[i + 1];
    }

    CheckReport report;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dataDb.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "dbcheck: cannot open %s\n", dataDb.c_str());
        sqlite3_close(db);
        return 1;
    }
    checkWithSql(db, report);
    checkBoards(db, report);
    checkStories(db, report);

    MovieTexts movies;
    bool moviesRead = false;
    if (!moviesPath.empty()) {
        std::string text;
        moviesRead = readWholeFile(moviesPath, text) && parseMovieTexts(text, movies);
        if (moviesRead)
            checkMovies(movies, report);
        else
            report.add("movies: cannot read " + moviesPath);
    }
    // A null pointer tells the check that no crawl texts are at hand, which differs from an empty
    // set: left-over translations are then not reported.
    checkTranslations(db, moviesRead ? &movies : nullptr, report);

    std::string gallery;
    if (!galleryPath.empty() && readWholeFile(galleryPath, gallery))
        checkPictures(db, parseGallery(gallery), report);
    else
        std::printf("dbcheck: no %s yet, picture names not checked\n", galleryPath.c_str());
    sqlite3_close(db);

    checkThroughUtil(dataDb, report);

    // Notes are printed but do not affect the exit status, which depends on the violations alone.
    for (const std::string& line : report.notes)
        std::printf("note: %s\n", line.c_str());
    for (const std::string& line : report.violations)
        std::printf("%s\n", line.c_str());
    std::printf("dbcheck: %zu violation(s)\n", report.violations.size());
    return report.violations.empty() ? 0 : 1;
}
