// Particle effects from a particle file the test writes: settings read by key, emission limited by count and
// duration, removal when finished, and randomness that leaves the game's lrand48 sequence alone.
#include "EngineFixture.h"

#include "engine/FileUtils.h"
#include "engine/ParticleSystem.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// The numbers make both limits reachable: 200 per second for 0.25 s would give 50 particles, well
// over the 20 allowed, and a 0.5 s life means none dies before emission stops.
const char* kBurst = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
    <key>maxParticles</key><integer>20</integer>
    <key>duration</key><real>0.25</real>
    <key>emitterType</key><integer>0</integer>
    <key>angle</key><real>90</real>
    <key>angleVariance</key><real>30</real>
    <key>speed</key><real>100</real>
    <key>gravityx</key><real>0</real>
    <key>gravityy</key><real>-50</real>
    <key>particleLifespan</key><real>0.5</real>
    <key>startParticleSize</key><real>16</real>
    <key>finishParticleSize</key><real>4</real>
    <key>startColorAlpha</key><real>1</real>
    <key>finishColorAlpha</key><real>0</real>
    <key>emissionRate</key><real>200</real>
    <key>blendFuncDestination</key><integer>1</integer>
</dict>
</plist>
)";

class ParticleSystemTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's files.
        dir = std::filesystem::temp_directory_path() / ("grumbo-particles-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before any test loads it.
        std::ofstream(dir / "burst.plist") << kBurst;
        std::ofstream(dir / "broken.plist") << "<plist><dict><key>x</key>";
        FileUtils::getInstance()->setAssetRoot(dir.string());
    }
    void TearDown() override
    {
        // FileUtils is a shared instance that outlives the test, so its root is moved off the
        // directory before the directory is deleted.
        FileUtils::getInstance()->setAssetRoot("");
        std::filesystem::remove_all(dir);
        EngineTest::TearDown();
    }
    std::filesystem::path dir;
};

TEST_F(ParticleSystemTest, ReadsTheEmitterSettings)
{
    auto p = ParticleSystem::create("burst.plist");
    ASSERT_TRUE(p);
    const auto& c = p->getConfig();
    EXPECT_EQ(c.maxParticles, 20u);
    EXPECT_FLOAT_EQ(c.duration, 0.25f);
    EXPECT_FLOAT_EQ(c.gravity.y, -50);
    EXPECT_FLOAT_EQ(c.emissionRate, 200);
    // The file's only blend key is blendFuncDestination, so the flag has to be derived from that
    // one value.
    EXPECT_TRUE(c.additive);
    EXPECT_FALSE(ParticleSystem::create("broken.plist"));
    EXPECT_FALSE(ParticleSystem::create("missing.plist"));
}

TEST_F(ParticleSystemTest, EmitsUpToTheLimitStopsAfterItsDurationAndRemovesItself)
{
    auto p = ParticleSystem::create("burst.plist");
    p->setAutoRemoveOnFinish(true);
    scene->addChild(p);
    frames(6); // 0.1 s at 200 per second would be 20: the limit
    EXPECT_LE(p->getParticleCount(), 20u);
    // The lower bound allows for rounding in the per-frame emission, where 6 frames at 1/60 s and
    // 200 per second come to 20 only in exact arithmetic.
    EXPECT_GE(p->getParticleCount(), 18u);
    EXPECT_TRUE(p->isActive());
    frames(12); // past 0.25 s
    EXPECT_FALSE(p->isActive());
    // Size runs from 16 down to 4 over the life, so a particle that has aged at all is below 16.
    // Emission has ended by now, so no newborn sits at exactly 16.
    for (const auto& part : p->getParticles())
        EXPECT_LT(part.size, 16);
    // By now 58 frames, about 0.97 s, have run. The last particle can be born at 0.25 s and is
    // gone by 0.75 s.
    frames(40); // every particle has lived its 0.5 s
    EXPECT_EQ(p->getParticleCount(), 0u);
    EXPECT_EQ(p->getParent(), nullptr);
}

TEST_F(ParticleSystemTest, OwnGeneratorKeepsTheGameDrawsAndRepeatsWithASeed)
{
    // The first three draws are the reference, and seeding again rewinds the sequence. A single
    // lrand48 call made while creating or running the systems would shift the later draws and fail
    // the comparison.
    srand48(7);
    long expected[3] = {lrand48(), lrand48(), lrand48()};
    srand48(7);
    auto a = ParticleSystem::create("burst.plist");
    auto b = ParticleSystem::create("burst.plist");
    // Both seeds are set before the first frame, so the two systems draw the same values from
    // their first particle on.
    a->setSeed(3);
    b->setSeed(3);
    scene->addChild(a);
    scene->addChild(b);
    frames(10);
    for (long e : expected)
        EXPECT_EQ(lrand48(), e);
    // This has to stop the test on a mismatch, because the loop indexes b's particles by a's
    // count.
    ASSERT_EQ(a->getParticleCount(), b->getParticleCount());
    for (size_t i = 0; i < a->getParticleCount(); ++i)
        EXPECT_EQ(a->getParticles()[i].pos, b->getParticles()[i].pos);
}

} // namespace
