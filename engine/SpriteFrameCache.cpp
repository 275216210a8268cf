// The sprite-frame cache: reads sheet property lists in their old (x/y/width/height) and their
// "{{x,y},{w,h}}" forms, with either key family (frame/offset/rotated/sourceSize or
// textureRect/spriteOffset/textureRotated/spriteSourceSize).
#include "engine/SpriteFrameCache.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Plist.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace engine {

namespace {

// Every number in a text such as "{{1,2},{30,40}}".
std::vector<float> numbersIn(const std::string& text)
{
    // Braces, commas and spaces are only skipped, never matched up, so the callers check the shape
    // by the count of numbers. Any other character gives an empty list, which they reject too.
    std::vector<float> numbers;
    const char* p = text.c_str();
    while (*p) {
        if (*p == '-' || *p == '+' || *p == '.' || (*p >= '0' && *p <= '9')) {
            char* end = nullptr;
            double value = std::strtod(p, &end);
            // A lone sign or dot starts no number. Without this check p would stay put and the
            // loop would not end.
            if (end == p)
                return {};
            numbers.push_back(static_cast<float>(value));
            p = end;
        } else if (*p == '{' || *p == '}' || *p == ',' || *p == ' ') {
            ++p;
        } else {
            return {};
        }
    }
    return numbers;
}

std::optional<Rect> rectFrom(const PlistValue& v)
{
    std::vector<float> n = numbersIn(v.asString());
    // A negative origin passes; a negative size does not.
    if (n.size() != 4 || n[2] < 0 || n[3] < 0)
        return std::nullopt;
    return Rect(n[0], n[1], n[2], n[3]);
}

std::optional<Point> pointFrom(const PlistValue& v)
{
    std::vector<float> n = numbersIn(v.asString());
    // Serves for offsets and for sizes alike, so negative numbers pass here.
    if (n.size() != 2)
        return std::nullopt;
    return Point(n[0], n[1]);
}

// The two key families name the same four values, so one reader can serve both by switching the
// set of names.
struct FrameKeys {
    const char* rect;
    const char* offset;
    const char* rotated;
    const char* sourceSize;
};
constexpr FrameKeys kFrameKeys{"frame", "offset", "rotated", "sourceSize"};
constexpr FrameKeys kTextureRectKeys{"textureRect", "spriteOffset", "textureRotated", "spriteSourceSize"};

// One frame entry; null when its geometry is unreadable.
RefPtr<SpriteFrame> frameFromEntry(const PlistValue& entry, Texture* texture)
{
    // The old form is told by its separate number keys and is never rotated.
    if (entry.has("x") && entry.has("width")) {
        Rect rect(float(entry["x"].asReal()), float(entry["y"].asReal()), float(entry["width"].asReal()),
                  float(entry["height"].asReal()));
        Point offset(float(entry["offsetX"].asReal()), float(entry["offsetY"].asReal()));
        // The untrimmed size falls back on the rectangle's own size, and a negative one loses its
        // sign: -32 becomes 32.
        Size original(std::fabs(float(entry["originalWidth"].asReal(rect.size.width))),
                      std::fabs(float(entry["originalHeight"].asReal(rect.size.height))));
        return SpriteFrame::create(texture, rect, false, offset, original);
    }
    // The rectangle's key decides the family for the whole entry; the two are not mixed.
    const FrameKeys& keys = entry.has(kTextureRectKeys.rect) ? kTextureRectKeys : kFrameKeys;
    std::optional<Rect> rect = rectFrom(entry[keys.rect]);
    if (!rect)
        return nullptr;
    // An absent offset means centred and an absent source size means untrimmed. One that is
    // present but unreadable rejects the frame below.
    std::optional<Point> offset = entry.has(keys.offset) ? pointFrom(entry[keys.offset]) : Point();
    std::optional<Point> source =
        entry.has(keys.sourceSize) ? pointFrom(entry[keys.sourceSize]) : Point(rect->size.width, rect->size.height);
    if (!offset || !source)
        return nullptr;
    bool rotated = entry[keys.rotated].asBool(false);
    return SpriteFrame::create(texture, *rect, rotated, *offset, Size(source->x, source->y));
}

std::string directoryOf(const std::string& path)
{
    // Keeps the slash so that a file name can be appended directly: "maps/a.plist" gives "maps/",
    // and a bare name gives an empty string.
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& path)
{
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a directory: "v1.2/sheet" becomes "v1.2/sheet.png",
    // while "maps/a.plist" becomes "maps/a.png".
    bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + ".png";
}

// The sheet's picture: named in its metadata (beside the sheet, else through the search order), or the sheet's own
// name.
std::string texturePathFor(const std::string& sheetPath, const PlistValue& root)
{
    const PlistValue& meta = root["metadata"];
    std::string name = meta["textureFileName"].asString(meta["realTextureFileName"].asString());
    if (name.empty())
        return withPngExtension(sheetPath);
    FileUtils* files = FileUtils::getInstance();
    std::string beside = directoryOf(sheetPath) + name;
    if (files->isFileExist(beside))
        return beside;
    std::string found = files->fullPathForFilename(name);
    return found.empty() ? beside : found;
}

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance()
{
    static SpriteFrameCache instance;
    return &instance;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist)
{
    return addSpriteFramesWithFile(plist, nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture* texture)
{
    std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    if (path.empty()) {
        log("sprite sheet %s not found", plist.c_str());
        return false;
    }
    // Sheets are keyed by full path. A sheet already loaded keeps its first texture, even when the
    // caller now gives another.
    if (framesOfSheet_.count(path))
        return true;
    std::optional<PlistValue> root = Plist::parseFile(path);
    if (!root)
        return false;
    if (!texture)
        texture = TextureCache::getInstance()->addImage(texturePathFor(path, *root));
    if (!texture) {
        log("sprite sheet %s has no picture", plist.c_str());
        return false;
    }
    return addFrames(path, *root, texture);
}

bool SpriteFrameCache::addFrames(const std::string& sheetPath, const PlistValue& root, Texture* texture)
{
    const PlistValue& frames = root["frames"];
    if (!frames.isDict()) {
        log("sprite sheet %s has no frames", sheetPath.c_str());
        return false;
    }
    // This entry marks the sheet as loaded. It is made only after the checks that can fail, so a
    // failed sheet can be tried again.
    std::set<std::string>& names = framesOfSheet_[sheetPath];
    for (const auto& [name, entry] : frames.dict()) {
        RefPtr<SpriteFrame> frame = frameFromEntry(entry, texture);
        if (!frame) {
            log("sprite sheet %s: frame %s is unreadable", sheetPath.c_str(), name.c_str());
            // One bad frame is left out; the others still load and the result is still true.
            continue;
        }
        put(name, frame.get());
        names.insert(name);
        // Aliases share the one frame, and each name counts as a hold: a frame with two aliases of
        // its own has a cacheHolds_ of 3.
        for (const PlistValue& alias : entry["aliases"].array()) {
            put(alias.asString(), frame.get());
            names.insert(alias.asString());
        }
    }
    return true;
}

void SpriteFrameCache::put(const std::string& name, SpriteFrame* frame)
{
    RefPtr<SpriteFrame>& slot = frames_[name];
    // The count drops before the slot is reassigned, since that may free the old frame. Putting
    // the same frame back under its name goes down and up by one, so the count stays right.
    if (slot)
        --slot->cacheHolds_;
    slot = frame;
    if (frame)
        ++frame->cacheHolds_;
}

void SpriteFrameCache::erase(const std::string& name)
{
    auto it = frames_.find(name);
    if (it == frames_.end())
        return;
    // Must come before the erase, which may free the frame.
    if (it->second)
        --it->second->cacheHolds_;
    frames_.erase(it);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    put(name, frame);
    // Lets a miss be logged again should the frame later be removed.
    reportedMissing_.erase(name);
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name)
{
    auto it = frames_.find(name);
    // The pointer is borrowed: a caller that needs the frame after its removal from the cache must
    // hold its own reference.
    if (it != frames_.end())
        return it->second.get();
    // The insert succeeds only on the first miss, so a name asked for every frame does not flood
    // the log.
    if (reportedMissing_.insert(name).second)
        log("sprite frame %s not found", name.c_str());
    return nullptr;
}

void SpriteFrameCache::removeSpriteFrames()
{
    // Frames shown by sprites outlive the clearing, so their counts must fall with it. A frame
    // with one name and one sprite goes from 2 references to 1; with cacheHolds_ left at 1,
    // isInUse would compare 1 > 1 and call it unused.
    for (auto& [name, frame] : frames_)
        if (frame)
            --frame->cacheHolds_;
    frames_.clear();
    framesOfSheet_.clear();
    reportedMissing_.clear();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist)
{
    std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    auto sheet = framesOfSheet_.find(path);
    if (sheet == framesOfSheet_.end())
        return;
    // The names are walked inside the sheet's own entry, so that entry goes last. Once it is gone,
    // the sheet can be loaded again.
    for (const std::string& name : sheet->second)
        erase(name);
    framesOfSheet_.erase(sheet);
}

} // namespace engine
