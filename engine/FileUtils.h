// File lookup for the game's assets (asset root plus a resolution-order list), whole-file reads, and the writable
// directory.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class FileUtils {
public:
    // The one instance.
    static FileUtils* getInstance();

    // Sets the directory packaged assets are looked up in (empty: the working directory).
    void setAssetRoot(const std::string& dir);
    // The asset directory, with a trailing "/" unless empty.
    const std::string& getAssetRoot() const { return assetRoot_; }
    // Sets the folders tried first, in order (e.g. {"HD"}); a name is then tried directly under the root.
    void setSearchResolutionsOrder(std::vector<std::string> folders);
    // The folders tried first.
    const std::vector<std::string>& getSearchResolutionsOrder() const { return resolutionOrder_; }
    // The full path of an asset name (root/<folder>/name for each folder, then root/name); absolute paths
    // are taken as they are. Empty when no such file exists.
    std::string fullPathForFilename(const std::string& name) const;
    // True when `path` (a full path or an asset name) names an existing regular file.
    bool isFileExist(const std::string& path) const;
    // The whole file as bytes; empty on failure (a full path or an asset name).
    std::string getFileData(const std::string& path) const;
    // Reads the whole file into `out`; false (and logged) when it cannot be read.
    bool getFileData(const std::string& path, std::string& out) const;

    // Sets the directory the game may write to, creating it when missing; false when it cannot be made.
    bool setWritablePath(const std::string& dir);
    // The writable directory, with a trailing "/".
    std::string getWritablePath() const;
    // Replaces `path` with `bytes` so that a crash leaves either the old or the new file, never a mix:
    // temp file in the same directory, fsync, rename, fsync of the directory (while syncs are held, the two
    // fsyncs come at releaseSyncs()). With keepPreviousAs, the file replaced is kept under that name.
    bool writeFileAtomically(const std::string& path, const std::string& bytes,
                             const std::string& keepPreviousAs = "") const;
    // Removes the temporaries of `path` that interrupted writes left beside it; answers how many.
    int removeLeftoverTemporaries(const std::string& path) const;

    // Called at each step of every write ("create", "write", "sync", "rename"; SQLite's too when a test wraps
    // it): false makes the step fail as on a full disk. For fault injection in tests; null: no hook.
    using WriteHook = bool (*)(const char* step, const std::string& path);
    static void setWriteHook(WriteHook hook);
    // Runs the hook for one step; false (errno ENOSPC) when it refuses.
    static bool passWritePoint(const char* step, const std::string& path);
    // Creates a directory and its missing parents; true when it exists afterwards.
    bool createDirectories(const std::string& dir) const;

    // From now until releaseSyncs(), writes reach their files at once, in order, so a killed game loses nothing,
    // but the waits for the disk are put off: a start's writes cost no disk flush before its first frame.
    static void holdSyncs();
    // Whether writes are being made without waiting for the disk.
    static bool syncsHeld();
    // Notes a file written without syncs while they are held (a database), to be synced on release.
    static void syncLater(const std::string& path);
    // Syncs every file written while held, then their directories, and ends the hold; false when one failed.
    static bool releaseSyncs();

private:
    FileUtils() = default;
    std::string resolve(const std::string& path) const;
    std::string searchAssetFolders(const std::string& name) const;

    std::string assetRoot_;
    std::vector<std::string> resolutionOrder_;
    // Packaged assets do not change while the game runs: where each name was found, until the root or order changes.
    mutable std::unordered_map<std::string, std::string> foundPaths_;
    std::string writablePath_;
};

} // namespace engine
