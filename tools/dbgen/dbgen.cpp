// Builds data.db from the content SQL files, run in the order given, adds the content's translations, and
// writes the movie crawl texts.
//   dbgen OUT.db FILE.sql... [--translation LANG FILE.txt]... [--movies SOURCE.txt OUT.txt]
// Both outputs are written under a temporary name and renamed at the end, so a failed run never leaves
// half a database where the game or the next build would pick it up.
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/dbgen/MovieText.h"
#include "tools/dbgen/TranslationText.h"

namespace {

// Binary mode keeps the bytes as they are, line ends included. An empty file gives an empty string
// and true; false means the file could not be opened.
bool readFile(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    out = bytes.str();
    return true;
}

// The inner block closes the stream, flushing its buffer, before the rename gives the file its
// final name.
bool writeFileAtomically(const std::string& path, const std::string& bytes)
{
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())))
            return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

// Runs every statement of the file in turn, stopping at the first error. buildDatabase has a
// transaction open by then, so a file with its own BEGIN would fail.
bool runSqlFile(sqlite3* db, const std::string& path)
{
    std::string sql;
    if (!readFile(path, sql)) {
        std::fprintf(stderr, "dbgen: cannot read %s\n", path.c_str());
        return false;
    }
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "dbgen: %s: %s\n", path.c_str(), message ? message : "error");
        // SQLite allocated the message, so SQLite's own free must release it; null is accepted.
        sqlite3_free(message);
        return false;
    }
    return true;
}

// One language's translation file, from the command line.
struct TranslationFile {
    std::string language;
    std::string path;
};

// The translation table beside the Chinese rows: the game looks a text up by its language and its Chinese.
bool addTranslations(sqlite3* db, const TranslationFile& file)
{
    std::string source;
    if (!readFile(file.path, source)) {
        std::fprintf(stderr, "dbgen: cannot read %s\n", file.path.c_str());
        return false;
    }
    // A fresh map for each file, so the parser finds repeats only within one file. A text repeated
    // across two files of the same language is stopped by the table's primary key instead.
    TranslationTexts texts;
    std::string error;
    if (!parseTranslations(source, texts, error)) {
        std::fprintf(stderr, "dbgen: %s: %s\n", file.path.c_str(), error.c_str());
        return false;
    }
    if (!writeTranslationRows(db, file.language, texts, error)) {
        std::fprintf(stderr, "dbgen: %s: %s\n", file.path.c_str(), error.c_str());
        return false;
    }
    return true;
}

// Each step runs only while ok holds, so the first failure skips the rest but still reaches the
// close and the removal of the temporary file. An existing out is untouched until the rename.
bool buildDatabase(const std::string& out, const std::vector<std::string>& sqlFiles,
                   const std::vector<TranslationFile>& translations)
{
    std::string temp = out + ".tmp";
    // sqlite3_open would open a leftover file with its old tables instead of starting empty.
    std::remove(temp.c_str());
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(temp.c_str(), &db) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "dbgen: cannot create %s\n", temp.c_str());
    // One transaction around all files spares SQLite a commit, with its disk sync, for every
    // statement.
    ok = ok && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (size_t i = 0; ok && i < sqlFiles.size(); ++i)
        ok = runSqlFile(db, sqlFiles[i]);
    // Translations come after all SQL files, whatever their place on the command line.
    for (size_t i = 0; ok && i < translations.size(); ++i)
        ok = addTranslations(db, translations[i]);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    // Runs on failure too, since sqlite3_open normally gives a handle even when it fails. Closing
    // rolls back an uncommitted transaction, and must come before the file is renamed or removed.
    sqlite3_close(db);
    if (ok && std::rename(temp.c_str(), out.c_str()) != 0) {
        std::fprintf(stderr, "dbgen: cannot rename %s to %s\n", temp.c_str(), out.c_str());
        ok = false;
    }
    if (!ok)
        std::remove(temp.c_str());
    return ok;
}

// Parses the whole source before writing, so a faulty source leaves the earlier output as it was.
bool buildMovieTexts(const std::string& sourcePath, const std::string& out)
{
    std::string source;
    if (!readFile(sourcePath, source)) {
        std::fprintf(stderr, "dbgen: cannot read %s\n", sourcePath.c_str());
        return false;
    }
    MovieTexts movies;
    std::string error;
    if (!parseMovieSource(source, movies, error)) {
        std::fprintf(stderr, "dbgen: %s: %s\n", sourcePath.c_str(), error.c_str());
        return false;
    }
    if (!writeFileAtomically(out, formatMovieTexts(movies))) {
        std::fprintf(stderr, "dbgen: cannot write %s\n", out.c_str());
        return false;
    }
    return true;
}

// Returns 2, the exit code for a bad command line; main returns 1 when a build step fails.
int usage()
{
    std::fprintf(stderr,
                 "usage: dbgen OUT.db FILE.sql... [--translation LANG FILE.txt]... [--movies SOURCE.txt OUT.txt]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return usage();
    std::string out = argv[1];
    std::vector<std::string> sqlFiles;
    std::string movieSource;
    std::string movieOut;
    std::vector<TranslationFile> translations;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--movies") {
            // Both values must follow the option: in "dbgen o.db a.sql --movies m.txt" argc is 5
            // and i is 3, so 3 + 2 >= 5 shows the usage.
            if (i + 2 >= argc)
                return usage();
            // A repeated --movies replaces the earlier pair, whereas each --translation adds a
            // file.
            movieSource = argv[++i];
            movieOut = argv[++i];
        } else if (arg == "--translation") {
            if (i + 2 >= argc)
                return usage();
            std::string language = argv[++i];
            translations.push_back({language, argv[++i]});
        } else {
            sqlFiles.push_back(arg);
        }
    }
    // Options alone can satisfy the argc check above, yet at least one SQL file is required.
    if (sqlFiles.empty())
        return usage();
    if (!buildDatabase(out, sqlFiles, translations))
        return 1;
    // Runs once the database has its final name, so a fault in the movie source gives exit code 1
    // with the new database already in place.
    if (!movieSource.empty() && !buildMovieTexts(movieSource, movieOut))
        return 1;
    return 0;
}
