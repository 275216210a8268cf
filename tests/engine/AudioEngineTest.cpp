// Music and effects: the sound-name lookup, the state kept without a device, and real playback on SDL's disk output.
#include "engine/AudioEngine.h"

#include "TempDir.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

using namespace engine;

namespace {

// A mono 16-bit WAV of `seconds` of a quiet square wave.
std::string wavBytes(double seconds)
{
    const uint32_t rate = 22050;
    // The fraction is cut off: 0.05 s is 1102.5 samples and gives 1102.
    const uint32_t samples = static_cast<uint32_t>(rate * seconds);
    std::string data;
    for (uint32_t i = 0; i < samples; ++i) {
        // The sign flips every 50 samples, so a full wave takes 100, about 220 Hz at this rate.
        int16_t v = (i / 50) % 2 ? 2000 : -2000;
        // Copied as the number lies in memory, as the header fields below are; WAV wants the low
        // byte first, so this relies on a little-endian machine.
        data.append(reinterpret_cast<const char*>(&v), 2);
    }
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    // 36 is what follows the size field besides the samples: 4 bytes of "WAVE", 24 of the format
    // chunk and 8 of the data chunk's header. With one channel of 16 bits a frame is 2 bytes,
    // hence rate * 2 bytes per second.
    return "RIFF" + u32(36 + static_cast<uint32_t>(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(rate) +
        u32(rate * 2) + u16(2) + u16(16) + "data" + u32(static_cast<uint32_t>(data.size())) + data;
}

} // namespace

// The engine and FileUtils are singletons that outlive each test, so SetUp() puts music and
// volumes into a known state and TearDown() undoes the device and the search paths.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Exists only in the resolution folder, so finding it depends on the search order set
        // below.
        dir.write("HD/only_hd.wav", wavBytes(0.1));
        dir.write("menu.wav", wavBytes(0.5));
        dir.write("click.wav", wavBytes(0.05));
        dir.write("exact.mp3", wavBytes(0.05));
        // Found before both.wav by the lookup but impossible to decode, so it serves both the
        // order test and the broken-file test.
        dir.write("both.ogg", "not really ogg");
        dir.write("both.wav", wavBytes(0.05));
        FileUtils::getInstance()->setAssetRoot(dir.path());
        FileUtils::getInstance()->setSearchResolutionsOrder({"HD"});
        audio()->stopBackgroundMusic();
        audio()->setBackgroundMusicVolume(1);
        audio()->setEffectsVolume(1);
    }
    void TearDown() override
    {
        // Runs before the `dir` member is destroyed, so the device is closed while the sound files
        // still exist.
        audio()->closeDevice();
        FileUtils::getInstance()->setAssetRoot("");
        FileUtils::getInstance()->setSearchResolutionsOrder({});
    }
    static AudioEngine* audio() { return AudioEngine::getInstance(); }
    // SDL's disk output mixes and writes every buffer as a sound card would take it; here into nothing.
    static void useRealDevice()
    {
        // The last argument overwrites a value already set, such as the one left by the
        // dummy-driver test. SDL reads the driver name when audio starts, so this must come before
        // the first sound.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    }

    TempDir dir;
};

TEST_F(AudioEngineTest, SoundNamesFallBackFromTheirExtensionToOggThenWav)
{
    // Case 3 shows ogg winning over wav, case 4 the search in the resolution folder, and case 6 a
    // name that has no extension to begin with.
    struct Case {
        int id;
        const char* asked;
        const char* found; // relative to the asset root, "" for none
    } const cases[] = {
        {1, "exact.mp3", "exact.mp3"},        {2, "menu.mp3", "menu.wav"}, {3, "both.mp3", "both.ogg"},
        {4, "only_hd.mp3", "HD/only_hd.wav"}, {5, "missing.mp3", ""},      {6, "menu", "menu.wav"},
    };
    for (const Case& c : cases) {
        std::string want = *c.found ? dir.file(c.found) : "";
        EXPECT_EQ(AudioEngine::findSoundFile(c.asked), want) << "case " << c.id;
    }
}

TEST_F(AudioEngineTest, WithoutDeviceMusicStateFollowsPlayPauseResumeStop)
{
    // This test never calls openDevice(), so everything below is state kept without sound.
    ASSERT_FALSE(audio()->hasDevice());
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->playBackgroundMusic("menu.mp3", true);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    // The name stays as it was asked for, not as the menu.wav the lookup finds.
    EXPECT_EQ(audio()->getCurrentMusicName(), "menu.mp3");
    audio()->pauseBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio()->isBackgroundMusicPaused());
    audio()->resumeBackgroundMusic();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->stopBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(audio()->getCurrentMusicName(), "");
    // Resuming what was stopped does not bring it back.
    audio()->resumeBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_FALSE(audio()->hasDevice());
}

TEST_F(AudioEngineTest, TheDeviceOpensOnTheFirstSoundAndPausesWhileQuiet)
{
    useRealDevice();
    ASSERT_TRUE(audio()->openDevice());
    // openDevice() succeeds yet opens nothing so far; the first sound played does that, and
    // preloading does not count as one.
    EXPECT_FALSE(audio()->hasDevice());
    audio()->preloadEffect("click.mp3");
    EXPECT_FALSE(audio()->hasDevice());
    // 0 is the id for an effect that could not be played.
    EXPECT_NE(audio()->playEffect("click.mp3"), 0u); // 0.05 s
    EXPECT_TRUE(audio()->isDeviceRunning());
    audio()->pauseWhenQuiet();
    EXPECT_TRUE(audio()->isDeviceRunning()) << "paused while the effect still plays";
    // Polls for at most 100 waits of 20 ms, about two seconds, so an effect that never ends fails
    // the test instead of hanging it.
    for (int i = 0; i < 100 && audio()->isDeviceRunning(); ++i) {
        SDL_Delay(20);
        audio()->pauseWhenQuiet();
    }
    EXPECT_FALSE(audio()->isDeviceRunning());
    // Pausing leaves the device open, so the music below merely has to wake it.
    EXPECT_TRUE(audio()->hasDevice());
    audio()->playBackgroundMusic("menu.mp3", true);
    EXPECT_TRUE(audio()->isDeviceRunning());
    audio()->pauseBackgroundMusic();
    audio()->pauseWhenQuiet();
    EXPECT_FALSE(audio()->isDeviceRunning()) << "paused music keeps the device awake";
    audio()->resumeBackgroundMusic();
    EXPECT_TRUE(audio()->isDeviceRunning());
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, OnTheDummyDriverNothingIsMixedAndOnlyTheStateIsKept)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(audio()->openDevice());
    LogCapture capture;
    audio()->playBackgroundMusic("menu.mp3", true);
    // The caller still gets a usable id, although nothing is mixed.
    EXPECT_NE(audio()->playEffect("click.mp3"), 0u);
    audio()->playEffect("click.mp3");
    std::vector<std::string> lines = Log::stopCapture();
    // Three sounds were asked for, but the notice about the driver is logged only for the first.
    ASSERT_EQ(lines.size(), 1u) << "said once";
    EXPECT_NE(lines[0].find("dummy"), std::string::npos);
    EXPECT_FALSE(audio()->hasDevice());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "no audio thread";
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(audio()->getCurrentMusicName(), "menu.mp3");
    audio()->pauseBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, MissingMusicIsLoggedAndLeavesNothingPlaying)
{
    // Music is already playing, so the failed request must also end it rather than leave the old
    // tune running. It starts before the capture, which keeps its own log lines out of the count.
    audio()->playBackgroundMusic("menu.mp3", true);
    LogCapture capture;
    audio()->playBackgroundMusic("nothing.mp3", true);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    std::vector<std::string> lines = Log::stopCapture();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("nothing.mp3"), std::string::npos);
    EXPECT_EQ(audio()->playEffect("nothing.mp3"), 0u);
}

TEST_F(AudioEngineTest, VolumesAreClampedToTheUnitRange)
{
    const struct {
        float set, got;
    } cases[] = {{0.25f, 0.25f}, {-1, 0}, {3, 1}, {0, 0}, {1, 1}};
    // -1 is raised to 0 and 3 lowered to 1, while both ends of the range pass unchanged.
    for (const auto& c : cases) {
        audio()->setBackgroundMusicVolume(c.set);
        audio()->setEffectsVolume(c.set);
        EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), c.got) << c.set;
        EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), c.got) << c.set;
    }
}

TEST_F(AudioEngineTest, OnARealDeviceShortMusicRunsOutAndLoopedMusicKeepsPlaying)
{
    useRealDevice();
    ASSERT_TRUE(audio()->openDevice());
    audio()->setBackgroundMusicVolume(0.5f);
    audio()->playBackgroundMusic("click.mp3", false); // 0.05 s, once
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    // The same limit of about two seconds; playback ends on its own, without a call to stop it.
    for (int i = 0; i < 100 && audio()->isBackgroundMusicPlaying(); ++i)
        SDL_Delay(20);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());

    audio()->playBackgroundMusic("click.mp3", true);
    // Six times the length of the file, so music still playing now must have looped.
    SDL_Delay(300);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->pauseBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->resumeBackgroundMusic();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());

    unsigned first = audio()->playEffect("click.mp3");
    // Looped, so it cannot have run out by itself before stopEffect() is called.
    unsigned second = audio()->playEffect("menu.mp3", true);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    // Stopped first, so its sound is no longer in use when it is unloaded.
    audio()->stopEffect(second);
    audio()->unloadEffect("menu.mp3");
    // A broken file is reported, not played.
    EXPECT_EQ(audio()->playEffect("both.mp3"), 0u);
}
