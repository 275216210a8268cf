// The named sprite frames of every loaded sprite sheet (XML property list + PNG).
#pragma once

#include "engine/Ref.h"

#include <map>
#include <set>
#include <string>

namespace engine {

class PlistValue;
class SpriteFrame;
class Texture;

class SpriteFrameCache {
public:
    // The one cache.
    static SpriteFrameCache* getInstance();

    // Loads the frames of a sheet found through FileUtils; its texture is metadata.textureFileName beside the
    // sheet, else the sheet's name with ".png". Loading a sheet again does nothing. False (and logged) on failure.
    bool addSpriteFramesWithFile(const std::string& plist);
    // Same, with the texture given.
    bool addSpriteFramesWithFile(const std::string& plist, Texture* texture);
    // Adds or replaces one frame under `name`.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // The frame under `name`; null when missing (logged once per name).
    SpriteFrame* spriteFrameByName(const std::string& name);
    // Forgets every frame and sheet.
    void removeSpriteFrames();
    // Forgets the frames a sheet added.
    void removeSpriteFramesFromFile(const std::string& plist);

private:
    SpriteFrameCache() = default;
    bool addFrames(const std::string& sheetPath, const PlistValue& root, Texture* texture);
    // Keeps / forgets a frame under a name, counting the names each frame is kept under.
    void put(const std::string& name, SpriteFrame* frame);
    void erase(const std::string& name);

    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    std::map<std::string, std::set<std::string>> framesOfSheet_;
    std::set<std::string> reportedMissing_;
};

} // namespace engine
