// Background music and sound effects: SDL_mixer when a sound device is open, otherwise only the state is kept.
#pragma once

#include <map>
#include <string>

typedef struct _Mix_Music Mix_Music;
struct Mix_Chunk;

namespace engine {

class AudioEngine {
public:
    // The one audio engine.
    static AudioEngine* getInstance();

    // Lets sound come out (the desktop window does; headless runs never do). The device itself opens when the
    // first sound plays, so a missing or slow device costs nothing at start; until then, and when it cannot be
    // opened (logged once), the engine keeps only its state. False when opening was tried and failed.
    bool openDevice();
    // Stops everything, frees the loaded sounds and closes the device.
    void closeDevice();
    // Whether the device is open (a sound has played since openDevice()).
    bool hasDevice() const { return deviceOpen_; }
    // Pauses the open device while no music or effect is playing, so a quiet game wakes no audio thread;
    // the next sound resumes it. Called by the frame loop.
    void pauseWhenQuiet();
    // Whether the device is open and not paused.
    bool isDeviceRunning() const { return deviceOpen_ && !devicePaused_; }

    // The file a sound name stands for: the name itself, else the same stem with ".ogg", then ".wav"; empty when none.
    static std::string findSoundFile(const std::string& name);

    // ---- background music (one track at a time)
    // Loads the track ahead of time.
    void preloadBackgroundMusic(const std::string& name);
    // Starts a track from the beginning, replacing the one playing; a missing file is logged and plays nothing.
    void playBackgroundMusic(const std::string& name, bool loop = false);
    // Stops the track (it can only be started again by name).
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // Whether a track is playing now (not paused, not stopped, not run out).
    bool isBackgroundMusicPlaying() const;
    // Whether a track is paused.
    bool isBackgroundMusicPaused() const { return musicState_ == MusicState::Paused; }
    // The name the playing or paused track was started with (empty when none).
    const std::string& getCurrentMusicName() const { return musicName_; }
    // Music volume in [0, 1]; values outside are clamped.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

    // ---- sound effects (any number at once)
    // Plays an effect; answers its id (0 when the file is missing).
    unsigned playEffect(const std::string& name, bool loop = false);
    // Stops one effect by id; ids that finished or never played are ignored.
    void stopEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    // Loads / forgets an effect's sound data.
    void preloadEffect(const std::string& name);
    void unloadEffect(const std::string& name);
    // Effects volume in [0, 1]; values outside are clamped.
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

private:
    enum class MusicState { Stopped, Playing, Paused };

    AudioEngine() = default;
    ~AudioEngine();
    Mix_Chunk* chunkFor(const std::string& path);
    void freeMusic();
    // Opens the device on the first sound once openDevice() allowed it, and wakes it when paused; false without one.
    bool readyToPlay();
    void setDevicePaused(bool paused);

    bool deviceWanted_ = false;
    bool deviceFailed_ = false;
    bool deviceOpen_ = false;
    bool devicePaused_ = false;
    unsigned deviceId_ = 0;
    MusicState musicState_ = MusicState::Stopped;
    std::string musicName_;
    std::string musicPath_;
    Mix_Music* music_ = nullptr;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    unsigned nextEffectId_ = 1;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<int, unsigned> channelEffect_; // which effect id each mixer channel plays
};

} // namespace engine
