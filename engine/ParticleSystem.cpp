// Particle effects: the usual gravity / radius emitter model.
#include "engine/ParticleSystem.h"
#include "engine/FileUtils.h"

#include "engine/Plist.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace engine {

namespace {

// Config keeps angles in degrees, as the file gives them. They become radians at the point of use:
// emitOne for directions and orbits, draw for the sprite's rotation.
constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

// A missing key yields the shared null value, whose asReal returns def, so a file may leave out
// any setting. A value that is not a number falls back the same way.
float real(const PlistValue& root, const char* key, float def) { return static_cast<float>(root[key].asReal(def)); }

// Joins the prefix to a channel name, so "startColor" reads startColorRed, startColorGreen and so
// on. Each channel falls back on its own.
Color4F colour(const PlistValue& root, const std::string& prefix, const Color4F& def)
{
    return {real(root, (prefix + "Red").c_str(), def.r), real(root, (prefix + "Green").c_str(), def.g),
            real(root, (prefix + "Blue").c_str(), def.b), real(root, (prefix + "Alpha").c_str(), def.a)};
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

} // namespace

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

ParticleSystem::Config ParticleSystem::configFromPlist(const PlistValue& r)
{
    Config c;
    c.emitterType = static_cast<int>(r["emitterType"].asInt(0));
    // A negative count becomes 0 first, since converting it straight to unsigned would wrap to a
    // huge number. With 0, update never gets below the cap and emits nothing.
    c.maxParticles = static_cast<unsigned>(std::max<int64_t>(0, r["maxParticles"].asInt(100)));
    c.duration = real(r, "duration", -1);
    c.angle = real(r, "angle", 90);
    c.angleVariance = real(r, "angleVariance", 0);
    c.speed = real(r, "speed", 0);
    c.speedVariance = real(r, "speedVariance", 0);
    c.gravity = {real(r, "gravityx", 0), real(r, "gravityy", 0)};
    c.radialAccel = real(r, "radialAcceleration", 0);
    c.radialAccelVariance = real(r, "radialAccelVariance", 0);
    c.tangentialAccel = real(r, "tangentialAcceleration", 0);
    c.tangentialAccelVariance = real(r, "tangentialAccelVariance", 0);
    c.sourceVariance = {real(r, "sourcePositionVariancex", 0), real(r, "sourcePositionVariancey", 0)};
    c.life = real(r, "particleLifespan", 1);
    c.lifeVariance = real(r, "particleLifespanVariance", 0);
    c.startSize = real(r, "startParticleSize", 10);
    c.startSizeVariance = real(r, "startParticleSizeVariance", 0);
    // The default of -1 is a marker, not a size: emitOne reads any negative finish size as "keep
    // the start size".
    c.finishSize = real(r, "finishParticleSize", -1);
    c.finishSizeVariance = real(r, "finishParticleSizeVariance", 0);
    c.startColor = colour(r, "startColor", {1, 1, 1, 1});
    c.startColorVariance = colour(r, "startColorVariance", {0, 0, 0, 0});
    c.finishColor = colour(r, "finishColor", {1, 1, 1, 0});
    c.finishColorVariance = colour(r, "finishColorVariance", {0, 0, 0, 0});
    c.rotationStart = real(r, "rotationStart", 0);
    c.rotationStartVariance = real(r, "rotationStartVariance", 0);
    c.rotationEnd = real(r, "rotationEnd", 0);
    c.rotationEndVariance = real(r, "rotationEndVariance", 0);
    c.maxRadius = real(r, "maxRadius", 0);
    c.maxRadiusVariance = real(r, "maxRadiusVariance", 0);
    c.minRadius = real(r, "minRadius", 0);
    c.rotatePerSecond = real(r, "rotatePerSecond", 0);
    c.rotatePerSecondVariance = real(r, "rotatePerSecondVariance", 0);
    // Additive blending needs exactly 1 here; a missing key gives 771 and so ordinary blending.
    c.additive = r["blendFuncDestination"].asInt(771) == 1;
    c.textureFile = r["textureFileName"].asString();
    // The floor keeps a zero lifespan from dividing by zero. The default rate fills the cap in one
    // lifespan: 100 particles living 2 seconds give 50 per second.
    float life = std::max(c.life, 1e-3f);
    c.emissionRate = real(r, "emissionRate", static_cast<float>(c.maxParticles) / life);
    return c;
}

RefPtr<ParticleSystem> ParticleSystem::create(const std::string& plistFile)
{
    // Assets do not change while the game runs, and a board makes an effect for every pig it removes: each file is
    // read once per asset root and folder order.
    static std::unordered_map<std::string, Config> loaded;
    FileUtils* files = FileUtils::getInstance();
    // The line breaks keep the parts of the key apart, so a root and a name that join to the same
    // text do not share an entry. Another root or folder order gives a new key.
    std::string key = files->getAssetRoot() + "\n" + plistFile;
    for (const std::string& folder : files->getSearchResolutionsOrder())
        key += "\n" + folder;
    if (auto it = loaded.find(key); it != loaded.end())
        return createWithConfig(it->second);
    auto root = Plist::parseFile(plistFile);
    // Nothing is stored on failure, so a later call tries the file again. The dict check matters
    // because another kind of root would answer every lookup with null and pass for an effect made
    // of defaults.
    if (!root || !root->isDict())
        return nullptr;
    Config config = configFromPlist(*root);
    loaded.emplace(key, config);
    return createWithConfig(config);
}

RefPtr<ParticleSystem> ParticleSystem::createWithConfig(const Config& config)
{
    RefPtr<ParticleSystem> p(new ParticleSystem);
    return p->initWithConfig(config) ? p : nullptr;
}

bool ParticleSystem::initWithConfig(const Config& config)
{
    if (!Node::init())
        return false;
    config_ = config;
    // A Config built in code has a rate of 0 unless set. It gets the same derived rate as a file
    // without the key, because update divides by this number.
    if (config_.emissionRate <= 0)
        config_.emissionRate = static_cast<float>(config_.maxParticles) / std::max(config_.life, 1e-3f);
    if (!config_.textureFile.empty())
        texture_ = TextureCache::getInstance()->addImage(config_.textureFile);
    // Only update calls emitOne, and only below maxParticles, so the vector never has to grow past
    // this reservation while the effect runs.
    particles_.reserve(config_.maxParticles);
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void ParticleSystem::onEnter()
{
    Node::onEnter();
    scheduleUpdate();
}

// Every call advances rng_. The number and order of calls in emitOne thus decide what a given seed
// looks like, and changing either changes reproducible captures.
float ParticleSystem::spread() { return std::uniform_real_distribution<float>(-1.0f, 1.0f)(rng_); }

void ParticleSystem::stopSystem()
{
    active_ = false;
    emitCounter_ = 0;
}

// Live particles vanish at once instead of playing out. The generator is not reseeded, so the next
// run differs from the last.
void ParticleSystem::resetSystem()
{
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

// Picks a start and an end for each property and stores the change per second, (end - start) /
// life. The end values are not kept: update only adds the change times dt.
void ParticleSystem::emitOne()
{
    const Config& c = config_;
    Particle p{};
    // A large variance can push the lifetime below zero; it is then held at 0, and the update that
    // emitted the particle also removes it.
    p.timeToLive = std::max(0.0f, c.life + c.lifeVariance * spread());
    p.pos = {c.sourceVariance.x * spread(), c.sourceVariance.y * spread()};
    // Both ends are clamped before the change is worked out, so the fade runs between two
    // displayable colours. Alpha from 1 to 0 over 2 seconds gives -0.5 per second.
    auto col = [&](const Color4F& base, const Color4F& var) {
        return Color4F(clamp01(base.r + var.r * spread()), clamp01(base.g + var.g * spread()),
                       clamp01(base.b + var.b * spread()), clamp01(base.a + var.a * spread()));
    };
    p.color = col(c.startColor, c.startColorVariance);
    Color4F end = col(c.finishColor, c.finishColorVariance);
    float life = std::max(p.timeToLive, 1e-3f);
    p.deltaColor = {(end.r - p.color.r) / life, (end.g - p.color.g) / life, (end.b - p.color.b) / life,
                    (end.a - p.color.a) / life};
    p.size = std::max(0.0f, c.startSize + c.startSizeVariance * spread());
    // A finish size of -1 means the size stays.
    float endSize = c.finishSize < 0 ? p.size : std::max(0.0f, c.finishSize + c.finishSizeVariance * spread());
    p.deltaSize = (endSize - p.size) / life;
    p.rotation = c.rotationStart + c.rotationStartVariance * spread();
    p.deltaRotation = (c.rotationEnd + c.rotationEndVariance * spread() - p.rotation) / life;
    // One angle serves both modes: the direction of flight with gravity, the starting place on the
    // circle otherwise.
    float a = (c.angle + c.angleVariance * spread()) * kDegrees;
    if (c.emitterType == 0) {
        float speed = c.speed + c.speedVariance * spread();
        p.dir = Point(std::cos(a), std::sin(a)) * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVariance * spread();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVariance * spread();
    } else {
        p.radius = c.maxRadius + c.maxRadiusVariance * spread();
        // The radius moves from its start to minRadius over the whole life: 100 to 20 in 4 seconds
        // is -20 per second.
        p.deltaRadius = (c.minRadius - p.radius) / life;
        p.angle = a;
        // Despite the field's name this holds radians per second, to match p.angle, which update
        // adds it to.
        p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVariance * spread()) * kDegrees;
    }
    particles_.push_back(p);
}

// Emits first, then ages and moves everything, so new particles also take a full step of dt before
// they are drawn.
void ParticleSystem::update(float dt)
{
    if (active_) {
        // Seconds per particle. At 50 per second this is 0.02, so a dt of 0.05 emits two and
        // leaves about 0.01 in the counter for the next update; that remainder keeps the rate
        // independent of the frame rate.
        float rate = 1.0f / config_.emissionRate;
        emitCounter_ += dt;
        while (particles_.size() < config_.maxParticles && emitCounter_ > rate) {
            emitOne();
            emitCounter_ -= rate;
        }
        elapsed_ += dt;
        // A negative duration never ends. The check follows emission, so a duration of 0 still
        // lets the first update emit.
        if (config_.duration >= 0 && elapsed_ > config_.duration)
            stopSystem();
    }
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap, which is cheap but does not keep the order. The
            // index stays put because the moved particle has not been aged yet: if A dies in A, B,
            // C, the list becomes C, B and C is next.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (config_.emitterType == 0) {
            float len = p.pos.length();
            // A particle exactly on the emitter has no outward direction, and dividing by its zero
            // length would spoil the position for good. It feels gravity alone in that step.
            Point radial = len > 0 ? p.pos / len : Point();
            // The outward direction turned a quarter circle: (1, 0) becomes (0, 1).
            Point tangential(-radial.y, radial.x);
            Point accel = radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // The minus sign puts the particle opposite its angle: angle 0 and radius 50 give
            // (-50, 0).
            p.pos = Point(std::cos(p.angle), std::sin(p.angle)) * -p.radius;
        }
        p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt, p.color.b + p.deltaColor.b * dt,
                   p.color.a + p.deltaColor.a * dt};
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
    // Being empty is not enough, since an active emitter may have no particles between two
    // emissions. Removal comes last because it may release this node, so no member may be touched
    // after it.
    if (autoRemove_ && !active_ && particles_.empty()) {
        unscheduleUpdate();
        removeFromParent();
    }
}

void ParticleSystem::draw(Renderer* renderer, const AffineTransform& world, uint8_t opacity)
{
    Rect src;
    if (texture_)
        src = Rect(Point(), texture_->getContentSizeInPixels());
    if (config_.additive)
        renderer->setAdditiveBlend(true);
    for (const Particle& p : particles_) {
        // Added-up steps can drift slightly out of range, hence the second clamp. The node's
        // opacity scales alpha: 0.5 at opacity 128 gives about 0.25.
        Color4F c(clamp01(p.color.r), clamp01(p.color.g), clamp01(p.color.b), clamp01(p.color.a) * opacity / 255);
        float h = p.size / 2;
        if (!texture_) {
            renderer->drawSegment(world.apply(p.pos), world.apply(p.pos), h, c.toColor4B());
            continue;
        }
        // The sign flip makes positive rotation clockwise with y pointing up. For size 20 and
        // rotation 90, ax is (0, -10) and ay is (10, 0), so the first corner moves from (-10, -10)
        // to (-10, 10).
        float r = -p.rotation * kDegrees;
        Point ax(std::cos(r) * h, std::sin(r) * h);
        Point ay(-ax.y, ax.x);
        Point corners[4] = {world.apply(p.pos - ax - ay), world.apply(p.pos + ax - ay), world.apply(p.pos + ax + ay),
                            world.apply(p.pos - ax + ay)};
        renderer->drawTexturedQuad(texture_.get(), src, false, corners, c.toColor4B(), false, false);
    }
    // The blend mode is the renderer's state, so it is put back for whatever is drawn next.
    if (config_.additive)
        renderer->setAdditiveBlend(false);
}

} // namespace engine
