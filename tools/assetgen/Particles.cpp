// The particle effects the game names: emitter settings written as .plist files beside their textures.
#include "tools/assetgen/Particles.h"

#include "tools/assetgen/Catalog.h"
#include "tools/assetgen/Jobs.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace assetgen {

namespace {

// Describes particle effects in code, turns each into property list text and draws the small white
// textures they refer to. buildEmitters fills the list once, emitters shares it, and the job from
// particleJobs passes every entry through emitterPlist into both resolution folders. The textures
// take another route: addParticleTextures registers them in the catalogue as standalone pictures,
// and the picture jobs render them. The two sides meet only through the texture file name, so a
// rename must be made in both.
Emitter make(const std::string& name, const std::string& texture)
{
    Emitter e;
    e.name = name;
    e.texture = texture;
    return e;
}

// Sets the start alpha to 1 each time, so an effect that begins translucent must change start[3]
// after this call. The end alpha defaults to 0, a full fade-out.
void colours(Emitter& e, double r, double g, double b, double r2, double g2, double b2, double a2 = 0)
{
    e.start[0] = r, e.start[1] = g, e.start[2] = b, e.start[3] = 1;
    e.finish[0] = r2, e.finish[1] = g2, e.finish[2] = b2, e.finish[3] = a2;
}

// Dust and sparks behind a running boar; `angle` points away from where it runs.
void addRunnerTrail(std::vector<Emitter>& list, const std::string& dust, const std::string& sparks, double angle)
{
    Emitter d = make(dust, "particle_smoke.png");
    d.duration = -1, d.maxParticles = 60, d.angle = angle, d.angleVariance = 25, d.speed = 90;
    d.life = 0.7, d.startSize = 26, d.finishSize = 50, d.additive = false;
    colours(d, 0.78, 0.62, 0.42, 0.9, 0.82, 0.7);
    d.start[3] = 0.8;
    list.push_back(d);
    // A fresh emitter rather than a copy of the dust, so the sparks keep the additive default.
    Emitter s = make(sparks, "particle_star.png");
    s.duration = -1, s.maxParticles = 30, s.angle = angle, s.angleVariance = 40, s.speed = 140;
    s.life = 0.5, s.startSize = 14, s.finishSize = 4, s.rotationEnd = 360;
    colours(s, 1, 0.9, 0.4, 1, 0.6, 0.2);
    list.push_back(s);
}

// Each assignment from make resets e to the defaults of Emitter, so nothing carries over from the
// effect before. Fields not set here, such as the angle variance of 360, come from those defaults.
std::vector<Emitter> buildEmitters()
{
    std::vector<Emitter> list;
    Emitter e = make("Bom01.plist", "particle_soft.png");
    // For a short burst maxParticles sets the rate rather than the count: 80 / 0.5 s gives 160 per
    // second, which over 0.15 s is about 24 particles.
    e.maxParticles = 80, e.duration = 0.15, e.speed = 160, e.speedVariance = 60, e.life = 0.5;
    e.startSize = 30, e.finishSize = 8;
    colours(e, 1, 0.7, 0.2, 0.9, 0.2, 0.05);
    list.push_back(e);

    e = make("Impact01.plist", "particle_soft.png");
    e.maxParticles = 40, e.duration = 0.08, e.speed = 240, e.speedVariance = 20, e.life = 0.3;
    e.startSize = 20, e.finishSize = 2;
    colours(e, 1, 1, 0.9, 1, 0.8, 0.4);
    list.push_back(e);

    e = make("Smoke01.plist", "particle_smoke.png");
    e.maxParticles = 40, e.duration = 0.3, e.speed = 50, e.life = 0.9, e.startSize = 30, e.finishSize = 60;
    e.gravityY = 40, e.additive = false;
    colours(e, 0.35, 0.35, 0.4, 0.7, 0.7, 0.72);
    e.start[3] = 0.85;
    list.push_back(e);

    e = make("Coin01.plist", "particle_star.png");
    // Gravity overcomes the launch speed within the lifetime: straight up at 90, the speed after
    // 0.7 s is 90 - 160 * 0.7 = -22, so the coins rise and then drop.
    e.maxParticles = 20, e.duration = 0.2, e.angleVariance = 50, e.speed = 90, e.gravityY = -160;
    e.life = 0.7, e.startSize = 16, e.finishSize = 8, e.rotationEnd = 360;
    colours(e, 1, 0.85, 0.2, 1, 0.95, 0.5);
    list.push_back(e);

    e = make("Star01.plist", "particle_star.png");
    e.maxParticles = 40, e.duration = 0.2, e.speed = 130, e.life = 0.7, e.startSize = 22, e.finishSize = 6;
    e.rotationEnd = 270;
    colours(e, 1, 0.95, 0.4, 1, 0.6, 0.1);
    list.push_back(e);

    e = make("Flower01.plist", "particle_petal.png");
    e.maxParticles = 36, e.duration = 0.2, e.speed = 110, e.life = 0.8, e.startSize = 18, e.finishSize = 10;
    e.gravityY = -60, e.rotationEnd = 360, e.additive = false;
    colours(e, 1, 0.6, 0.78, 1, 0.85, 0.92);
    // Varies only the green channel, which spreads the petals between deeper and paler pink.
    e.startVariance[1] = 0.2;
    list.push_back(e);

    e = make("burst.plist", "particle_star.png");
    e.maxParticles = 24, e.duration = 0.1, e.speed = 110, e.speedVariance = 40, e.life = 0.4;
    e.startSize = 14, e.finishSize = 2, e.rotationEnd = 180;
    colours(e, 1, 1, 0.7, 1, 0.7, 0.3);
    list.push_back(e);

    e = make("Snowing_Flower.plist", "particle_petal.png");
    e.maxParticles = 90, e.duration = 3.0, e.angle = 270, e.angleVariance = 30, e.speed = 60, e.gravityY = -20;
    // The wide horizontal variance and small vertical one start the petals along a broad, thin
    // band, from which angle 270 sends them downwards.
    e.life = 4, e.lifeVariance = 1, e.startSize = 16, e.finishSize = 12, e.varianceX = 170, e.varianceY = 4;
    e.rotationEnd = 540, e.additive = false;
    // The final alpha of 0.6 keeps petals visible to the end of their life instead of fading them
    // out.
    colours(e, 1, 0.65, 0.8, 1, 0.9, 0.95, 0.6);
    e.startVariance[0] = 0.1, e.startVariance[1] = 0.25, e.startVariance[2] = 0.2;
    list.push_back(e);

    e = make("Inful.plist", "particle_soft.png");
    e.maxParticles = 12, e.duration = -1, e.angle = 90, e.angleVariance = 30, e.speed = 18, e.life = 1.2;
    e.startSize = 8, e.finishSize = 14, e.varianceX = 10, e.varianceY = 6, e.additive = false;
    colours(e, 0.6, 0.35, 0.85, 0.7, 0.9, 0.5);
    e.start[3] = 0.8;
    list.push_back(e);

    e = make("Inful_Def.plist", "particle_smoke.png");
    // The speed variance stays at its default of 30, far above the speed of 6, so the motion is a
    // loose drift more than a rise.
    e.maxParticles = 8, e.duration = -1, e.angle = 90, e.speed = 6, e.life = 1.6, e.startSize = 26;
    e.finishSize = 34, e.varianceX = 6, e.varianceY = 6, e.additive = false;
    colours(e, 0.55, 0.8, 0.45, 0.6, 0.4, 0.8);
    e.start[3] = 0.35;
    list.push_back(e);

    e = make("oldpig.plist", "particle_smoke.png");
    e.maxParticles = 30, e.duration = 0.25, e.speed = 60, e.life = 0.8, e.startSize = 22, e.finishSize = 40;
    e.additive = false;
    colours(e, 0.85, 0.85, 0.88, 1, 1, 1);
    e.start[3] = 0.9;
    list.push_back(e);

    for (const char* side : {"TrainSmoke_L.plist", "TrainSmoke_R.plist"}) {
        e = make(side, "particle_smoke.png");
        // Index 11 is the letter after the underscore. The angles 160 and 20 mirror each other
        // about straight up, so the file names must keep this shape.
        e.maxParticles = 30, e.duration = -1, e.angle = side[11] == 'L' ? 160 : 20, e.angleVariance = 15;
        e.speed = 70, e.gravityY = 50, e.life = 0.8, e.startSize = 14, e.finishSize = 30, e.additive = false;
        colours(e, 1, 1, 1, 0.85, 0.85, 0.9);
        e.start[3] = 0.9;
        list.push_back(e);
    }
    addRunnerTrail(list, "Inosisi01.plist", "Inosisi02.plist", 0);
    addRunnerTrail(list, "Inosisi05.plist", "Inosisi06.plist", 0);
    // Angles 90 and 270 send the trail up and down, for boars running the opposite way; the two
    // pairs above trail towards angle 0.
    addRunnerTrail(list, "Inosisi07.plist", "Inosisi08.plist", 90);
    addRunnerTrail(list, "Inosisi03.plist", "Inosisi04.plist", 270);
    return list;
}

// Fixed three decimals, so 0.05 becomes "0.050"; anything finer is rounded away. The decimal sign
// follows the C locale, which must use a point for the files to be readable.
std::string num(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

void drawSoftDot(cairo_t* cr, double w, double h)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.4, 1, 1, 1, 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    // Painting the whole area is fine because the gradient stays at alpha 0 beyond its radius,
    // which leaves the corners clear.
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

void drawPuff(cairo_t* cr, double w, double h)
{
    // Each row is centre x, centre y and radius as fractions of the size. In a square picture
    // every blob ends inside the edges, for example 0.65 + 0.24 = 0.89, so the puff is never cut
    // off.
    const double blobs[4][3] = {{0.5, 0.55, 0.32}, {0.35, 0.45, 0.22}, {0.65, 0.42, 0.24}, {0.5, 0.35, 0.2}};
    for (const auto& b : blobs) {
        cairo_pattern_t* p = cairo_pattern_create_radial(b[0] * w, b[1] * h, 0, b[0] * w, b[1] * h, b[2] * w);
        // Overlapping blobs build up opacity: two layers of 0.8 give 0.96.
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.8);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
    }
}

void drawStarDot(cairo_t* cr, double w, double h)
{
    // The tips reach 0.48 of the width, which at 32 units leaves 0.64 clear on each side.
    star(cr, w / 2, h / 2, w * 0.48, w * 0.2, 4);
    fillRadial(cr, w / 2, h / 2, w / 2, hex(0xffffff), hex(0xffffff, 0.6));
    // fillRadial keeps the path, so it is cleared here.
    cairo_new_path(cr);
}

void drawPetal(cairo_t* cr, double w, double h)
{
    cairo_move_to(cr, w / 2, h * 0.95);
    cairo_curve_to(cr, w * 0.05, h * 0.6, w * 0.2, h * 0.1, w * 0.42, h * 0.1);
    // These two lines cut the notch at the broad end. The last curve returns to the starting
    // point, so the outline needs no explicit close.
    cairo_line_to(cr, w / 2, h * 0.22);
    cairo_line_to(cr, w * 0.58, h * 0.1);
    cairo_curve_to(cr, w * 0.8, h * 0.1, w * 0.95, h * 0.6, w / 2, h * 0.95);
    fillRadial(cr, w / 2, h * 0.7, w * 0.6, hex(0xffffff), hex(0xffffff, 0.85));
    cairo_new_path(cr);
}

} // namespace

// The static is built on the first call, and C++ guarantees that this happens once even when
// several threads arrive together. The reference stays valid for the life of the program.
const std::vector<Emitter>& emitters()
{
    static const std::vector<Emitter> list = buildEmitters();
    return list;
}

// Names are inserted as they are, without XML escaping, so they must not contain characters such
// as & or <.
std::string emitterPlist(const Emitter& e)
{
    std::string o = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n<dict>\n";
    auto real = [&](const std::string& key, double v) {
        o += "    <key>" + key + "</key>\n    <real>" + num(v) + "</real>\n";
    };
    auto integer = [&](const std::string& key, int v) {
        o += "    <key>" + key + "</key>\n    <integer>" + std::to_string(v) + "</integer>\n";
    };
    const char* channels[4] = {"Red", "Green", "Blue", "Alpha"};
    real("angle", e.angle);
    real("angleVariance", e.angleVariance);
    // Destination factor 1 keeps the background at full strength, so additive particles brighten
    // what lies behind them; other effects write 771.
    integer("blendFuncDestination", e.additive ? 1 : 771);
    integer("blendFuncSource", 770);
    real("duration", e.duration);
    integer("emitterType", 0);
    // At this rate, particles appear as fast as they expire once maxParticles are alive: 30 with a
    // life of 0.8 s gives 37.5 per second. The life must not be zero.
    real("emissionRate", e.maxParticles / e.life);
    // The channel names must stay in the order red, green, blue, alpha used by the start and
    // finish arrays.
    for (int i = 0; i < 4; ++i) {
        real(std::string("finishColor") + channels[i], e.finish[i]);
        real(std::string("finishColorVariance") + channels[i], 0);
    }
    real("finishParticleSize", e.finishSize);
    real("finishParticleSizeVariance", 0);
    real("gravityx", e.gravityX);
    real("gravityy", e.gravityY);
    integer("maxParticles", e.maxParticles);
    real("particleLifespan", e.life);
    real("particleLifespanVariance", e.lifeVariance);
    real("radialAcceleration", 0);
    real("radialAccelVariance", 0);
    real("rotationEnd", e.rotationEnd);
    real("rotationEndVariance", 0);
    real("rotationStart", e.rotationStart);
    real("rotationStartVariance", 0);
    real("sourcePositionVariancex", e.varianceX);
    real("sourcePositionVariancey", e.varianceY);
    real("sourcePositionx", 0);
    real("sourcePositiony", 0);
    real("speed", e.speed);
    real("speedVariance", e.speedVariance);
    for (int i = 0; i < 4; ++i) {
        real(std::string("startColor") + channels[i], e.start[i]);
        real(std::string("startColorVariance") + channels[i], e.startVariance[i]);
    }
    real("startParticleSize", e.startSize);
    real("startParticleSizeVariance", e.startSizeVariance);
    real("tangentialAcceleration", 0);
    real("tangentialAccelVariance", 0);
    // A bare file name, because the texture is written into the same folder as this list.
    o += "    <key>textureFileName</key>\n    <string>" + e.texture + "</string>\n";
    o += "</dict>\n</plist>\n";
    return o;
}

// Sizes are in 1x units, so a 32 unit texture is 64 pixels wide in the HD folder. The drawings are
// white so that the emitter's colours can tint them.
void addParticleTextures(Catalog& c)
{
    c.add("particle_soft.png", 32, 32, kStandalone, drawSoftDot);
    c.add("particle_smoke.png", 32, 32, kStandalone, drawPuff);
    c.add("particle_star.png", 32, 32, kStandalone, drawStarDot);
    c.add("particle_petal.png", 24, 24, kStandalone, drawPetal);
}

// Both folders receive identical settings. The folders must already exist, since opening the
// output does not create them.
std::vector<Job> particleJobs(const std::string& root)
{
    return {{"particle files", [root] {
                 for (const char* folder : {"/SD/", "/HD/"})
                     for (const Emitter& e : emitters()) {
                         std::ofstream out(root + folder + e.name, std::ios::binary);
                         out << emitterPlist(e);
                         // A failed open also leaves the stream in a failed state, so one test
                         // covers opening and writing.
                         if (!out)
                             throw std::runtime_error("cannot write " + root + folder + e.name);
                     }
             }}};
}

} // namespace assetgen
