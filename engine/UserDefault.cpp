// The key-value store: an escaped "key=value" text file replaced atomically on every change.
#include "engine/UserDefault.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <optional>

namespace engine {

namespace {

// The first line names the format; the last line counts the entries, so a file cut short is seen as damaged.
constexpr const char* kHeader = "grumbo-store 1";
// Has no "=", which is how parse tells this line from an entry. The count follows directly, as in
// "end 3".
constexpr const char* kFooter = "end ";
constexpr const char* kFileName = "UserDefault.txt";
// The copy each save keeps of the file it replaces.
constexpr const char* kPreviousSuffix = ".prev";

// Backslash escapes keep every entry on one line and keep "=" out of keys: \\ \n \r \= and \xHH for other controls.
std::string escape(const std::string& text)
{
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    // The bytes must be unsigned: as negative chars, those from 0x80 up would pass the control
    // test below and index hex out of range. This way UTF-8 text goes through unchanged.
    for (unsigned char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '=':
            out += "\\=";
            break;
        default:
            // A tab, 0x09, becomes \x09: the high four bits pick the first digit and the low four
            // the second.
            if (c < 0x20 || c == 0x7f) {
                out += "\\x";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out;
}

// Accepts lower case only, matching the digits escape() writes; -1 marks anything else.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Undoes escape(); nullopt on a bad escape.
std::optional<std::string> unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash with nothing after it is a bad escape.
        if (++i >= text.size())
            return std::nullopt;
        switch (text[i]) {
        case '\\':
            out += '\\';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case '=':
            out += '=';
            break;
        case 'x': {
            // Text that ends too early gives -1, the same as a wrong digit, so both are refused by
            // one test.
            int hi = i + 1 < text.size() ? hexDigit(text[i + 1]) : -1;
            int lo = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
            if (hi < 0 || lo < 0)
                return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return out;
}

// The position of the first "=" that is not escaped, or npos.
size_t findSeparator(std::string_view line)
{
    // A backslash skips the character after it, so "\=" is passed over, while in "\\=" the second
    // backslash is skipped and the "=" is found.
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\')
            ++i;
        else if (line[i] == '=')
            return i;
    }
    return std::string_view::npos;
}

// Accepts the header, the entries and a footer with the right count and nothing after it. Anything
// else gives nullopt, so a caller never receives part of a file.
std::optional<std::map<std::string, std::string>> parse(const std::string& data)
{
    std::map<std::string, std::string> values;
    std::string_view rest(data);
    bool first = true;
    while (!rest.empty()) {
        size_t eol = rest.find('\n');
        // serialize() ends each line with a newline, so a last line without one was cut short.
        if (eol == std::string_view::npos)
            return std::nullopt;
        std::string_view line = rest.substr(0, eol);
        rest.remove_prefix(eol + 1);
        if (first) {
            if (line != kHeader)
                return std::nullopt;
            first = false;
            continue;
        }
        size_t eq = findSeparator(line);
        if (eq == std::string_view::npos) {
            std::string_view footer(kFooter);
            // The count is checked against distinct keys: two lines for the same key followed by
            // "end 2" are refused, because the map then holds one entry.
            bool complete =
                line.starts_with(footer) && rest.empty() && line.substr(footer.size()) == std::to_string(values.size());
            return complete ? std::optional(values) : std::nullopt;
        }
        auto key = unescape(line.substr(0, eq));
        auto value = unescape(line.substr(eq + 1));
        if (!key || !value)
            return std::nullopt;
        values[*key] = *value;
    }
    // Reached when the data is empty or runs out before a footer.
    return std::nullopt;
}

std::string serialize(const std::map<std::string, std::string>& values)
{
    std::string out = kHeader;
    out += '\n';
    // The map is sorted by key, so equal contents give identical text.
    for (const auto& [key, value] : values) {
        out += escape(key);
        out += '=';
        out += escape(value);
        out += '\n';
    }
    out += kFooter + std::to_string(values.size()) + '\n';
    return out;
}

std::string explicitPath;

} // namespace

UserDefault* UserDefault::getInstance()
{
    static UserDefault instance;
    instance.ensureLoaded();
    return &instance;
}

void UserDefault::setPath(const std::string& file)
{
    // Set before getInstance(), so a store first created by this call already reads the new file.
    // An existing store is made to reload, and load() drops the values in memory instead of
    // carrying them over.
    explicitPath = file;
    UserDefault* store = getInstance();
    store->loaded_ = false;
    store->ensureLoaded();
}

std::string UserDefault::getPath()
{
    return explicitPath.empty() ? FileUtils::getInstance()->getWritablePath() + kFileName : explicitPath;
}

void UserDefault::ensureLoaded()
{
    if (loaded_)
        return;
    // Stays set even when no file is found, so later calls do not look again until setPath()
    // clears it.
    loaded_ = true;
    path_ = getPath();
    load();
}

// If neither the file nor its previous copy can be used, the store starts empty.
void UserDefault::load()
{
    values_.clear();
    dirty_ = false;
    FileUtils* files = FileUtils::getInstance();
    files->removeLeftoverTemporaries(path_);
    if (loadFile(path_))
        return;
    // A stop between the two renames of a save leaves only the previous copy; a damaged file falls back to it.
    std::string previous = path_ + kPreviousSuffix;
    if (loadFile(previous))
        log("the settings were read from the previous copy %s", previous.c_str());
}

// values_ is replaced only after a complete parse; a missing, unreadable or damaged file leaves it
// as it was and returns false.
bool UserDefault::loadFile(const std::string& file)
{
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(file))
        return false;
    std::string data;
    if (!files->getFileData(file, data))
        return false;
    if (auto parsed = parse(data)) {
        values_ = std::move(*parsed);
        return true;
    }
    // Kept aside rather than overwritten by the next set, so the old bytes can still be looked at.
    std::string aside = file + ".damaged";
    // A failed rename changes only the wording of the message; the file counts as damaged either
    // way.
    bool kept = std::rename(file.c_str(), aside.c_str()) == 0;
    log("the settings file %s is damaged%s", file.c_str(),
        kept ? " (the old file is kept with the suffix .damaged)" : "");
    return false;
}

bool UserDefault::save()
{
    // dirty_ means memory holds something the file may lack. put, deleteValueForKey, commit and
    // flush test it, so a failed write is tried again even when the next call changes nothing.
    dirty_ = !FileUtils::getInstance()->writeFileAtomically(path_, serialize(values_), path_ + kPreviousSuffix);
    return !dirty_;
}

bool UserDefault::put(const std::string& key, std::string value)
{
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value && !dirty_)
        return true;
    // The new value stays in memory even if the save fails, unlike in commit(), which rolls back.
    values_[key] = std::move(value);
    return save();
}

int UserDefault::getIntegerForKey(const std::string& key, int def)
{
    auto it = values_.find(key);
    if (it == values_.end())
        return def;
    const std::string& text = it->second;
    int value = 0;
    // The whole text must be a number that fits an int: "12" gives 12, while "12px", " 12" and a
    // number too large give the default.
    auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    return err == std::errc() && end == text.data() + text.size() ? value : def;
}

bool UserDefault::setIntegerForKey(const std::string& key, int value) { return put(key, textOf(value)); }

bool UserDefault::getBoolForKey(const std::string& key, bool def)
{
    auto it = values_.find(key);
    if (it == values_.end())
        return def;
    // Only these exact words count; a stored "1" gives the default.
    if (it->second == "true")
        return true;
    if (it->second == "false")
        return false;
    return def;
}

bool UserDefault::setBoolForKey(const std::string& key, bool value) { return put(key, textOf(value)); }

std::string UserDefault::getStringForKey(const std::string& key, const std::string& def)
{
    auto it = values_.find(key);
    return it == values_.end() ? def : it->second;
}

bool UserDefault::setStringForKey(const std::string& key, const std::string& value) { return put(key, value); }

bool UserDefault::hasKey(const std::string& key) { return values_.count(key) != 0; }

std::vector<std::string> UserDefault::keys() const
{
    std::vector<std::string> out;
    for (const auto& entry : values_)
        out.push_back(entry.first);
    return out;
}

bool UserDefault::deleteValueForKey(const std::string& key)
{
    // Deleting an absent key writes nothing, unless an earlier save is still owed.
    if (values_.erase(key) != 0 || dirty_)
        return save();
    return true;
}

// Applies a batch in memory and writes it with a single save, so the file gets the whole batch or
// none of it. A change without a value deletes its key.
bool UserDefault::commit(const std::vector<Change>& changes)
{
    std::vector<Change> undo;
    // Starts from dirty_, so a batch that changes nothing still retries an earlier failed save.
    bool changed = dirty_;
    for (const auto& [key, value] : changes) {
        auto it = values_.find(key);
        std::optional<std::string> before;
        if (it != values_.end())
            before = it->second;
        // Comparing the optionals also covers deleting a key that does not exist: both sides are
        // empty and nothing is recorded.
        if (before == value)
            continue;
        undo.emplace_back(key, before);
        if (value)
            values_[key] = *value;
        else
            values_.erase(key);
        changed = true;
    }
    if (!changed || save())
        return true;
    // In reverse, so a key named twice gets its first value back.
    for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
        // If a key goes from 1 to 2 to 3 in one batch, undo holds 1 then 2, and walking back sets
        // 2, then 1. A key that was absent before is erased.
        if (it->second)
            values_[it->first] = *it->second;
        else
            values_.erase(it->first);
    }
    // dirty_ is still set from the failed save, so the next put or flush writes the restored
    // values.
    return false;
}

bool UserDefault::setIntegersForKeys(const std::vector<std::pair<std::string, int>>& values,
                                     const std::vector<std::string>& removed)
{
    std::vector<Change> changes;
    for (const auto& [key, value] : values)
        changes.emplace_back(key, textOf(value));
    // Removals come after the values, so a key named in both lists ends up deleted.
    for (const std::string& key : removed)
        changes.emplace_back(key, std::nullopt);
    return commit(changes);
}

// With nothing owed to the file this succeeds without writing.
bool UserDefault::flush() { return !dirty_ || save(); }

} // namespace engine
