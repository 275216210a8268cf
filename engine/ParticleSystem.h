// Particle effects loaded from ".plist" particle files: the emitter's settings and a simulation advanced by
// the node's update. Its randomness has its own generator, so effects never disturb the game's draws.
#pragma once

#include "engine/Node.h"

#include <random>
#include <string>
#include <vector>

namespace engine {

class PlistValue;
class Texture;

class ParticleSystem : public Node {
public:
    // The emitter's settings, named after the particle file's keys.
    struct Config {
        int emitterType = 0; // 0 gravity, 1 radius
        unsigned maxParticles = 100;
        float duration = -1;    // seconds of emission; -1 forever
        float emissionRate = 0; // particles per second (default: max / lifespan)
        float angle = 90, angleVariance = 0;
        float speed = 0, speedVariance = 0;
        Point gravity;
        float radialAccel = 0, radialAccelVariance = 0;
        float tangentialAccel = 0, tangentialAccelVariance = 0;
        Point sourceVariance;
        float life = 1, lifeVariance = 0;
        float startSize = 10, startSizeVariance = 0, finishSize = -1, finishSizeVariance = 0;
        Color4F startColor, startColorVariance{0, 0, 0, 0}, finishColor, finishColorVariance{0, 0, 0, 0};
        float rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;
        float maxRadius = 0, maxRadiusVariance = 0, minRadius = 0;
        float rotatePerSecond = 0, rotatePerSecondVariance = 0;
        bool additive = false;
        std::string textureFile;
    };

    struct Particle {
        Point pos; // relative to the emitter
        Point dir; // velocity (gravity mode)
        float radialAccel, tangentialAccel;
        float angle, degreesPerSecond, radius, deltaRadius; // radius mode
        Color4F color, deltaColor;
        float size, deltaSize;
        float rotation, deltaRotation;
        float timeToLive;
    };

    // The effect of a particle file found through FileUtils; null when missing or malformed.
    static RefPtr<ParticleSystem> create(const std::string& plistFile);
    // An effect with the given settings.
    static RefPtr<ParticleSystem> createWithConfig(const Config& config);
    ~ParticleSystem() override;
    // Reads the settings of a parsed particle file.
    static Config configFromPlist(const PlistValue& root);

    const Config& getConfig() const { return config_; }
    Texture* getTexture() const { return texture_.get(); }
    // Whether it still emits.
    bool isActive() const { return active_; }
    // Live particles.
    size_t getParticleCount() const { return particles_.size(); }
    const std::vector<Particle>& getParticles() const { return particles_; }
    // Stops emitting (live particles play out) / starts over.
    void stopSystem();
    void resetSystem();
    // Removes the node from its parent once emission has ended and the last particle is gone.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    // Reseeds the effect's own generator (tests and reproducible captures).
    void setSeed(unsigned seed) { rng_.seed(seed); }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer* renderer, const AffineTransform& world, uint8_t opacity) override;

private:
    ParticleSystem();
    bool initWithConfig(const Config& config);
    void emitOne();
    // A uniform number in [-1, 1].
    float spread();

    Config config_;
    RefPtr<Texture> texture_;
    std::vector<Particle> particles_;
    std::minstd_rand rng_;
    float emitCounter_ = 0;
    float elapsed_ = 0;
    bool active_ = true;
    bool autoRemove_ = false;
};

} // namespace engine
