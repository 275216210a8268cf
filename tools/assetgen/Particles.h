// The particle effects the game names: emitter settings written as .plist files beside their textures.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

struct Emitter {
    std::string name;    // e.g. "Bom01.plist"
    std::string texture; // a standalone picture of the names table
    int maxParticles = 40;
    double duration = 0.2; // seconds; -1 emits until removed
    double angle = 90, angleVariance = 360;
    double speed = 100, speedVariance = 30;
    double gravityX = 0, gravityY = 0;
    double life = 0.6, lifeVariance = 0.2;
    double startSize = 16, startSizeVariance = 6, finishSize = 4;
    double start[4] = {1, 1, 1, 1}, startVariance[4] = {0, 0, 0, 0};
    double finish[4] = {1, 1, 1, 0};
    double varianceX = 4, varianceY = 4;
    double rotationStart = 0, rotationEnd = 0;
    bool additive = true;
};

// Every effect.
const std::vector<Emitter>& emitters();
// The property list of one effect.
std::string emitterPlist(const Emitter& e);

} // namespace assetgen
