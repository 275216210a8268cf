// Reading the gettext catalogues and the content translations, and choosing the language from the locale.
#include "Classes/Translation.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <unordered_map>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

namespace {

// Serves interface texts from compiled gettext catalogues and game content from a database table,
// falling back to the text it was given when there is no translation. One shared State holds the
// chosen language, the loaded catalogues and the content map. setLocaleDir has to come before
// setLanguage, because it drops the current catalogue and goes back to "zh". Content is read on
// the first lookup that needs it, and read again after the language, directory or database
// changes.
const char* const kDomain = "grumbo";
const char* const kLanguageKey = "language";

// One compiled catalogue: msgid (the singular) -> its translated forms.
struct Catalogue {
    std::unordered_map<std::string, std::vector<std::string>> messages;
    bool pluralIsNotOne = true; // "plural=(n != 1)"; "plural=0" for languages with one form
};

struct State {
    std::string localeDir;
    std::string language = "zh";
    // Catalogues stay loaded once read: the texts handed out are pointers into them.
    std::map<std::string, std::unique_ptr<Catalogue>> catalogues;
    // Points into catalogues, so it must be reset whenever that map is cleared. Null means that
    // texts are returned as given, which is the normal state for "zh".
    const Catalogue* current = nullptr;
    bool contentLoaded = false;
    std::string contentDatabase; // "" = the packaged one
    std::unordered_map<std::string, std::string> content;
};

State& state()
{
    static State s;
    return s;
}

// Past the end of the data this gives 0, so a file too short for a magic number fails the check in
// parseCatalogue. memcpy avoids an unaligned read.
uint32_t readWord(const std::string& bytes, size_t at, bool swap)
{
    if (at + 4 > bytes.size())
        return 0;
    uint32_t w = 0;
    std::memcpy(&w, bytes.data() + at, 4);
    return swap ? __builtin_bswap32(w) : w;
}

// The string of entry i of a table of (length, offset) pairs; false when it points outside the file.
bool readEntry(const std::string& bytes, uint32_t table, uint32_t i, bool swap, std::string& out)
{
    // Widened before multiplying: in 32 bits, entry 0x20000000 times 8 would wrap to 0 and pass
    // the bounds check with a 64-bit size_t.
    size_t at = size_t(table) + size_t(i) * 8;
    if (at + 8 > bytes.size())
        return false;
    uint32_t length = readWord(bytes, at, swap);
    uint32_t offset = readWord(bytes, at + 4, swap);
    if (size_t(offset) + length > bytes.size())
        return false;
    out.assign(bytes, offset, length);
    return true;
}

// The result has at least one element, even for an empty text, which lets callers use front()
// without a check.
std::vector<std::string> splitAtNul(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t nul; (nul = text.find('\0', start)) != std::string::npos; start = nul + 1)
        parts.push_back(text.substr(start, nul - start));
    parts.push_back(text.substr(start));
    return parts;
}

std::string withoutSpaces(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\t')
            out += c;
    return out;
}

// The header's plural rule; the catalogues we ship use one of the two rules of English and Chinese.
void readPluralRule(const std::string& header, Catalogue& catalogue)
{
    size_t at = header.find("plural=");
    if (at == std::string::npos)
        return;
    // In "nplurals=2; plural=(n != 1);" the match is at 12 and the semicolon at 27, so 8
    // characters are taken and become "(n!=1)". With no semicolon the count is huge and substr
    // stops at the end of the header.
    std::string rule = withoutSpaces(header.substr(at + 7, header.find(';', at) - at - 7));
    if (rule == "0")
        catalogue.pluralIsNotOne = false;
    else if (rule != "n!=1" && rule != "(n!=1)")
        engine::log("translation: plural rule '%s' is not understood, using n != 1", rule.c_str());
}

// Parses a .mo file; null when it is not one.
std::unique_ptr<Catalogue> parseCatalogue(const std::string& bytes)
{
    uint32_t magic = readWord(bytes, 0, false);
    // The magic number read backwards means the file was written in the other byte order, so every
    // later word has to be swapped.
    bool swap = magic == 0xde120495u;
    if (!swap && magic != 0x950412deu)
        return nullptr;
    uint32_t count = readWord(bytes, 8, swap);
    uint32_t originals = readWord(bytes, 12, swap);
    uint32_t translations = readWord(bytes, 16, swap);
    auto catalogue = std::make_unique<Catalogue>();
    for (uint32_t i = 0; i < count; ++i) {
        std::string id, str;
        // A single entry outside the file rejects the whole catalogue, so a damaged file is never
        // half used.
        if (!readEntry(bytes, originals, i, swap, id) || !readEntry(bytes, translations, i, swap, str))
            return nullptr;
        // The entry with the empty msgid is the catalogue's header. It is not stored, so looking
        // up "" gives "" and not the header text.
        if (id.empty()) {
            readPluralRule(str, *catalogue);
            continue;
        }
        // A plural entry's id is "singular NUL plural"; only the singular becomes the key, while
        // each NUL-separated translation becomes one form.
        catalogue->messages[splitAtNul(id).front()] = splitAtNul(str);
    }
    return catalogue;
}

const Catalogue* loadCatalogue(const std::string& language)
{
    State& s = state();
    // Only successful loads are kept, so a missing or broken file is tried again at the next
    // setLanguage.
    if (auto found = s.catalogues.find(language); found != s.catalogues.end())
        return found->second.get();
    std::string path = s.localeDir + "/" + language + "/LC_MESSAGES/" + kDomain + ".mo";
    std::string bytes;
    if (s.localeDir.empty() || !engine::FileUtils::getInstance()->getFileData(path, bytes)) {
        engine::log("translation: no catalogue %s", path.c_str());
        return nullptr;
    }
    std::unique_ptr<Catalogue> catalogue = parseCatalogue(bytes);
    if (!catalogue) {
        engine::log("translation: %s is not a catalogue", path.c_str());
        return nullptr;
    }
    return (s.catalogues[language] = std::move(catalogue)).get();
}

// The translation table of the packaged game database (not the player's copy, which an older release may have
// installed without one).
void loadContent()
{
    State& s = state();
    // Set before anything can fail: otherwise a database that won't open would be tried again at
    // every lookup.
    s.contentLoaded = true;
    s.content.clear();
    std::string path = s.contentDatabase.empty() ? engine::FileUtils::getInstance()->fullPathForFilename("data.db")
                                                 : s.contentDatabase;
    sqlite3* db = nullptr;
    if (path.empty() || sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        engine::log("translation: cannot open %s", path.c_str());
        // SQLite can hand out a handle even when opening fails, and it must be closed too. Closing
        // null does nothing.
        sqlite3_close(db);
        return;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT zh, text FROM translation WHERE lang = ?", -1, &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, s.language.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const unsigned char* zh = sqlite3_column_text(stmt, 0);
            const unsigned char* text = sqlite3_column_text(stmt, 1);
            // Either column may be NULL, and a std::string can't be built from a null pointer.
            if (zh && text)
                s.content[reinterpret_cast<const char*>(zh)] = reinterpret_cast<const char*>(text);
        }
    } else {
        engine::log("translation: %s has no translation table", path.c_str());
    }
    // The statement has to go first, since sqlite3_close refuses to close a connection that still
    // has one.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// "en_US.UTF-8@euro" -> "en".
std::string languagePart(const std::string& locale)
{
    size_t end = locale.find_first_of("_.@");
    return locale.substr(0, end);
}

bool isCLocale(const std::string& locale) { return locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0; }

} // namespace

const std::vector<std::string>& Translation::languages()
{
    static const std::vector<std::string> known = {"zh", "en"};
    return known;
}

bool Translation::isKnown(const std::string& language)
{
    for (const std::string& known : languages())
        if (known == language)
            return true;
    return false;
}

// The first non-empty locale variable decides; none, or a C locale, gives "zh" without looking at
// LANGUAGE. Otherwise the LANGUAGE list is tried before the locale: "de:en_GB" with LANG
// "fr_FR.UTF-8" becomes "de:en_GB:fr_FR.UTF-8", where "de" is unknown and "en_GB" gives "en".
std::string Translation::languageFromEnvironment(const std::function<const char*(const char*)>& getenv)
{
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv(name);
        if (value && *value) {
            locale = value;
            break;
        }
    }
    if (locale.empty() || isCLocale(locale))
        return "zh";
    std::string wishes;
    if (const char* list = getenv("LANGUAGE"); list && *list)
        wishes = std::string(list) + ":";
    wishes += locale;
    size_t start = 0;
    while (start <= wishes.size()) {
        size_t end = wishes.find(':', start);
        if (end == std::string::npos)
            end = wishes.size();
        std::string wish = languagePart(wishes.substr(start, end - start));
        if (isKnown(wish))
            return wish;
        start = end + 1;
    }
    return "zh";
}

// The command line wins over the stored choice, and that over the environment. An unknown or empty
// value falls through to the next source.
std::string Translation::chooseLanguage(const std::string& commandLine,
                                        const std::function<const char*(const char*)>& getenv)
{
    if (isKnown(commandLine))
        return commandLine;
    std::string stored = storedLanguage();
    if (isKnown(stored))
        return stored;
    return languageFromEnvironment(getenv);
}

std::string Translation::storedLanguage() { return engine::UserDefault::getInstance()->getStringForKey(kLanguageKey); }

void Translation::setStoredLanguage(const std::string& language)
{
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setStringForKey(kLanguageKey, language);
    store->flush();
}

void Translation::setContentDatabase(const std::string& path)
{
    State& s = state();
    s.contentDatabase = path;
    s.contentLoaded = false;
}

void Translation::setLocaleDir(const std::string& dir)
{
    State& s = state();
    // Clearing frees the strings behind pointers that text() and plural() returned earlier, so
    // those must not be used after a change of directory.
    if (dir != s.localeDir)
        s.catalogues.clear();
    s.localeDir = dir;
    s.current = nullptr;
    s.language = "zh";
    s.contentLoaded = false;
}

bool Translation::setLanguage(const std::string& language)
{
    State& s = state();
    // Everything is reset first, so each failing return below leaves the working "zh" state
    // behind.
    s.contentLoaded = false;
    s.current = nullptr;
    s.language = "zh";
    if (language == languages().front())
        return true;
    if (!isKnown(language))
        return false;
    s.current = loadCatalogue(language);
    if (!s.current)
        return false;
    s.language = language;
    return true;
}

const std::string& Translation::language() { return state().language; }

const char* Translation::text(const char* msgid)
{
    const Catalogue* catalogue = state().current;
    if (!catalogue || !msgid)
        return msgid;
    auto found = catalogue->messages.find(msgid);
    // An empty translation marks an untranslated entry in gettext, so the msgid is shown instead.
    if (found == catalogue->messages.end() || found->second.front().empty())
        return msgid;
    return found->second.front().c_str();
}

// A miss returns the plain msgid; an entry stored without the context is not tried.
const char* Translation::text(const char* context, const char* msgid)
{
    const Catalogue* catalogue = state().current;
    if (!catalogue || !context || !msgid)
        return msgid;
    // gettext keeps a context before its text, parted by an EOT.
    auto found = catalogue->messages.find(std::string(context) + '\x04' + msgid);
    if (found == catalogue->messages.end() || found->second.front().empty())
        return msgid;
    return found->second.front().c_str();
}

const char* Translation::plural(const char* msgid, const char* msgidPlural, long n)
{
    const Catalogue* catalogue = state().current;
    if (!catalogue)
        return n == 1 ? msgid : msgidPlural;
    // Under the default rule 1 takes form 0, while 0 and 5 take form 1. A catalogue with
    // "plural=0" uses form 0 for every n.
    size_t form = catalogue->pluralIsNotOne && n != 1 ? 1 : 0;
    auto found = catalogue->messages.find(msgid);
    if (found == catalogue->messages.end() || found->second.size() <= form || found->second[form].empty())
        return n == 1 ? msgid : msgidPlural;
    return found->second[form].c_str();
}

std::string Translation::content(const std::string& chinese)
{
    State& s = state();
    // "zh" is the source language of the content, so it is answered without opening the database.
    if (s.language == languages().front() || chinese.empty())
        return chinese;
    if (!s.contentLoaded)
        loadContent();
    auto found = s.content.find(chinese);
    return found == s.content.end() ? chinese : found->second;
}
