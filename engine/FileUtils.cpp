// File lookup, whole-file reads and crash-safe writes.
#include "engine/FileUtils.h"

#include "engine/Log.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// Finds assets, reads whole files and replaces files without exposing a half-written one under the
// target name. Lookups try the resolution folders and then the asset root, and remember hits in
// foundPaths_. A write goes to a temporary beside the target, is synced and is then renamed into
// place. Between holdSyncs and releaseSyncs the syncing is only noted in a list shared under a
// mutex, and release does it in one batch. The create, write, sync and rename steps first pass
// passWritePoint, where an installed hook can make them fail.
std::string withSlash(std::string dir)
{
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    return dir;
}

bool isRegularFile(const std::string& path)
{
    struct stat st { };
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& path)
{
    struct stat st { };
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string directoryOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // "/a" lies in "/", and "a/b" lies in "a".
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Where the game keeps its data when nobody chose a directory: $XDG_DATA_HOME/grumbo, else ~/.local/share/grumbo.
std::string defaultWritablePath()
{
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return withSlash(xdg) + "grumbo/";
    if (const char* home = std::getenv("HOME"); home && *home)
        return withSlash(home) + ".local/share/grumbo/";
    return "./";
}

// The names mkostemp gives a temporary of `prefix`: six letters or digits after it.
bool isTemporaryName(std::string_view name, const std::string& prefix)
{
    // For the prefix "save.json." the name "save.json.a1B2c3" fits, while "save.json.bak" has the
    // wrong length and is left alone.
    if (name.size() != prefix.size() + 6 || !name.starts_with(prefix))
        return false;
    for (char c : name.substr(prefix.size()))
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

FileUtils::WriteHook writeHook = nullptr;

bool writeAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than it was offered, so each round goes on from what is done;
        // an interrupted call is simply repeated.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero counts as a failure too, otherwise the loop could spin without getting any further.
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The rename itself is only durable once the directory entry is on disk.
bool syncDirectory(const std::string& dir)
{
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Files written while syncs are held, and their directories, in the order first written.
struct HeldSyncs {
    std::mutex mutex;
    bool held = false;
    std::vector<std::string> files;
    std::vector<std::string> directories;
};

HeldSyncs& heldSyncs()
{
    static HeldSyncs state;
    return state;
}

void noteOnce(std::vector<std::string>& list, const std::string& item)
{
    // A file saved ten times during one hold is listed, and so synced, once.
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

bool syncFile(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT; // replaced or removed since: what took its place was synced, or nothing is left
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

FileUtils* FileUtils::getInstance()
{
    static FileUtils instance;
    return &instance;
}

void FileUtils::setAssetRoot(const std::string& dir)
{
    assetRoot_ = withSlash(dir);
    // The remembered paths were built from the old root and would keep pointing there.
    foundPaths_.clear();
}

void FileUtils::setSearchResolutionsOrder(std::vector<std::string> folders)
{
    resolutionOrder_ = std::move(folders);
    foundPaths_.clear();
}

std::string FileUtils::fullPathForFilename(const std::string& name) const
{
    if (name.empty())
        return {};
    // Absolute paths skip both the asset folders and the cache.
    if (name.front() == '/')
        return isRegularFile(name) ? name : std::string();
    if (auto known = foundPaths_.find(name); known != foundPaths_.end())
        return known->second;
    // Only hits are remembered. A missing file is searched for again on each call, so it is found
    // once it appears, while a remembered hit is returned without another look at the disk.
    std::string found = searchAssetFolders(name);
    if (!found.empty())
        foundPaths_.emplace(name, found);
    return found;
}

std::string FileUtils::searchAssetFolders(const std::string& name) const
{
    // The first match wins, so the order sets the preference: with root "res/" and folder "hd",
    // "a.png" is tried as "res/hd/a.png" and then as "res/a.png".
    for (const std::string& folder : resolutionOrder_) {
        std::string candidate = assetRoot_ + withSlash(folder) + name;
        if (isRegularFile(candidate))
            return candidate;
    }
    std::string direct = assetRoot_ + name;
    return isRegularFile(direct) ? direct : std::string();
}

std::string FileUtils::resolve(const std::string& path) const
{
    std::string full = fullPathForFilename(path);
    // Falling back to the path as given lets files outside the asset root be opened, and lets a
    // missing one fail in open with a proper errno.
    return full.empty() ? path : full;
}

bool FileUtils::isFileExist(const std::string& path) const
{
    return !fullPathForFilename(path).empty() || isRegularFile(path);
}

std::string FileUtils::getFileData(const std::string& path) const
{
    std::string out;
    // An empty result can mean an empty file or a failed read; the form with an output parameter
    // tells them apart.
    getFileData(path, out);
    return out;
}

bool FileUtils::getFileData(const std::string& path, std::string& out) const
{
    out.clear();
    std::string full = resolve(path);
    int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        log("cannot open %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            log("cannot read %s: %s", path.c_str(), std::strerror(errno));
            ::close(fd);
            // The bytes read so far are dropped, so a failed read cannot pass for a shorter file.
            out.clear();
            return false;
        }
        if (n == 0)
            break;
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

bool FileUtils::setWritablePath(const std::string& dir)
{
    // Stored before creation is tried, so getWritablePath returns this directory even after a
    // false result.
    writablePath_ = withSlash(dir);
    if (createDirectories(writablePath_))
        return true;
    log("cannot create the data directory %s", writablePath_.c_str());
    return false;
}

// The default is worked out from the environment on each call, and nothing here creates the
// directory.
std::string FileUtils::getWritablePath() const { return writablePath_.empty() ? defaultWritablePath() : writablePath_; }

bool FileUtils::createDirectories(const std::string& dir) const
{
    // An empty name stands for the working directory, which needs no creating.
    if (dir.empty() || isDirectory(dir))
        return true;
    std::string path;
    size_t start = 0;
    while (start <= dir.size()) {
        // Each prefix ending at a slash is made in turn: "/a/b/" gives an empty prefix, which is
        // skipped, then "/a", "/a/b" and finally the whole string.
        size_t slash = dir.find('/', start);
        size_t end = slash == std::string::npos ? dir.size() : slash;
        path = dir.substr(0, end);
        // EEXIST is accepted because another process may create the directory between the check
        // and mkdir.
        if (!path.empty() && !isDirectory(path) && ::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    // EEXIST is also reported when a plain file has the name, so the end result is checked once
    // more.
    return isDirectory(dir);
}

bool FileUtils::passWritePoint(const char* step, const std::string& path)
{
    if (writeHook && !writeHook(step, path)) {
        // Callers log errno after a failed step, so a refusal by the hook reads like a full disk.
        errno = ENOSPC;
        return false;
    }
    return true;
}

void FileUtils::setWriteHook(WriteHook hook) { writeHook = hook; }

bool FileUtils::writeFileAtomically(const std::string& path, const std::string& bytes,
                                    const std::string& keepPreviousAs) const
{
    // The temporary sits in the target's directory because rename cannot cross file systems.
    // mkostemp overwrites the X characters in place, so afterwards temp holds the real name.
    std::string temp = path + ".XXXXXX";
    int fd = passWritePoint("create", path) ? ::mkostemp(temp.data(), O_CLOEXEC) : -1;
    if (fd < 0) {
        log("cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // Read once, so this write keeps to one mode even if another thread starts or ends a hold
    // meanwhile.
    bool later = syncsHeld();
    // The chain stops at the first failure. Without a hold the data is synced before any rename,
    // so the target name does not come to point at contents that are not yet on disk.
    bool ok = passWritePoint("write", temp) && writeAll(fd, bytes) &&
        (later || (passWritePoint("sync", temp) && ::fsync(fd) == 0));
    // Saved now because close and unlink may change errno before it is logged.
    int savedErrno = errno;
    // close comes first in the expression so that the descriptor is released even after a failed
    // write; an error from close itself also fails the save.
    ok = (::close(fd) == 0) && ok;
    // The current file becomes the previous good copy; between the two renames only that copy exists.
    if (ok && !keepPreviousAs.empty() && isRegularFile(path) &&
        !(passWritePoint("rename", keepPreviousAs) && ::rename(path.c_str(), keepPreviousAs.c_str()) == 0)) {
        savedErrno = errno;
        ok = false;
    }
    if (ok && !(passWritePoint("rename", path) && ::rename(temp.c_str(), path.c_str()) == 0)) {
        savedErrno = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        log("cannot write %s: %s", path.c_str(), std::strerror(savedErrno));
        return false;
    }
    if (later)
        syncLater(path);
    else if (!passWritePoint("sync", directoryOf(path)) || !syncDirectory(directoryOf(path)))
        log("cannot sync the directory of %s", path.c_str());
    // The new file is in place by now, so a failed directory sync is logged but does not turn the
    // result into a failure.
    return true;
}

void FileUtils::holdSyncs()
{
    std::lock_guard lock(heldSyncs().mutex);
    // This is a flag, not a counter: one releaseSyncs ends the hold however often it was asked
    // for.
    heldSyncs().held = true;
}

bool FileUtils::syncsHeld()
{
    std::lock_guard lock(heldSyncs().mutex);
    return heldSyncs().held;
}

void FileUtils::syncLater(const std::string& path)
{
    HeldSyncs& state = heldSyncs();
    std::lock_guard lock(state.mutex);
    // The final path is noted, since the temporary's name went away with the rename.
    noteOnce(state.files, path);
    noteOnce(state.directories, directoryOf(path));
}

bool FileUtils::releaseSyncs()
{
    std::vector<std::string> files, directories;
    {
        HeldSyncs& state = heldSyncs();
        std::lock_guard lock(state.mutex);
        state.held = false;
        // The lists are taken over under the lock and synced after it is released, so other
        // threads can keep writing during the slow part. Writes that start after this point sync
        // for themselves again.
        files.swap(state.files);
        directories.swap(state.directories);
    }
    // A file's data before the directory entries that name it, as an unheld write does.
    bool ok = true;
    // One failure does not stop the batch; the remaining files and directories are still tried,
    // and the result is false at the end.
    for (const std::string& file : files)
        if (!passWritePoint("sync", file) || !syncFile(file)) {
            log("cannot sync %s", file.c_str());
            ok = false;
        }
    for (const std::string& dir : directories)
        if (!passWritePoint("sync", dir) || !syncDirectory(dir)) {
            log("cannot sync the directory %s", dir.c_str());
            ok = false;
        }
    return ok;
}

int FileUtils::removeLeftoverTemporaries(const std::string& path) const
{
    std::string dir = directoryOf(path);
    // "data/save.json" gives the prefix "save.json.", matching the names writeFileAtomically
    // builds for its temporaries.
    std::string prefix = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1) + ".";
    DIR* listing = ::opendir(dir.c_str());
    if (!listing)
        return 0;
    int removed = 0;
    while (dirent* entry = ::readdir(listing)) {
        std::string_view name(entry->d_name);
        if (!isTemporaryName(name, prefix))
            continue;
        std::string full = withSlash(dir) + std::string(name);
        // Only regular files are removed, and only successful removals are counted.
        if (isRegularFile(full) && ::unlink(full.c_str()) == 0) {
            log("removed %s, left over from an interrupted save", full.c_str());
            ++removed;
        }
    }
    ::closedir(listing);
    return removed;
}

} // namespace engine
