// The key-value store for settings and progress: typed values under text keys, written to disk on every change.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class UserDefault {
public:
    // The one store; loads its file on first use.
    static UserDefault* getInstance();
    // Points the store at `file` and loads it (missing or damaged: an empty store). Empty: back to the default,
    // "UserDefault.txt" in the writable directory.
    static void setPath(const std::string& file);
    // The file the store lives in.
    static std::string getPath();

    // The integer under `key`, or `def` when missing or not an integer.
    int getIntegerForKey(const std::string& key, int def = 0);
    // Stores an integer; answers whether it reached the disk (kept in memory either way).
    bool setIntegerForKey(const std::string& key, int value);
    // The flag under `key`, or `def` when missing or not a flag.
    bool getBoolForKey(const std::string& key, bool def = false);
    // Stores a flag; answers whether it reached the disk (kept in memory either way).
    bool setBoolForKey(const std::string& key, bool value);
    // The text under `key`, or `def` when missing.
    std::string getStringForKey(const std::string& key, const std::string& def = "");
    // Stores a text (any bytes); answers whether it reached the disk (kept in memory either way).
    bool setStringForKey(const std::string& key, const std::string& value);
    // True when `key` holds a value.
    bool hasKey(const std::string& key);
    // Every key that holds a value, in order.
    std::vector<std::string> keys() const;
    // Removes a key; answers whether it reached the disk (kept in memory either way).
    bool deleteValueForKey(const std::string& key);
    // One key's new text, or nullopt to remove it.
    using Change = std::pair<std::string, std::optional<std::string>>;
    // Makes several changes in one write of the file: after a stop at any moment the file holds all of them or
    // none. Answers whether they reached the disk; when not, the store holds none of them in memory either.
    bool commit(const std::vector<Change>& changes);
    // Stores several integers and removes several keys as one commit.
    bool setIntegersForKeys(const std::vector<std::pair<std::string, int>>& values,
                            const std::vector<std::string>& removed = {});
    // The text an integer or a flag is stored as, for commit().
    static std::string textOf(int value) { return std::to_string(value); }
    static std::string textOf(bool value) { return value ? "true" : "false"; }
    // Writes the store again if an earlier write failed; every set already writes.
    bool flush();

private:
    UserDefault() = default;
    void ensureLoaded();
    void load();
    bool loadFile(const std::string& file);
    bool put(const std::string& key, std::string value);
    bool save();

    std::string path_;
    bool loaded_ = false;
    bool dirty_ = false;
    std::map<std::string, std::string> values_;
};

} // namespace engine
