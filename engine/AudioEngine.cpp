// Sound through SDL_mixer, opened on the first sound and paused while quiet; without a device (or on SDL's dummy
// one) every call still updates the state the game can ask about.
#include "engine/AudioEngine.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace engine {

AudioEngine* AudioEngine::getInstance()
{
    // Constructed on the first call and destroyed at process exit, when the destructor closes the
    // device if it is still open.
    static AudioEngine engine;
    return &engine;
}

AudioEngine::~AudioEngine() { closeDevice(); }

bool AudioEngine::openDevice()
{
    // Only the permission is recorded here; readyToPlay() does the opening. After a failed attempt
    // this keeps answering false until closeDevice() clears the failure.
    deviceWanted_ = true;
    return !deviceFailed_;
}

// Every path that makes sound goes through here. With the device open it only wakes it if paused;
// otherwise it makes one attempt to open it. On false the callers carry on with the state alone.
bool AudioEngine::readyToPlay()
{
    if (deviceOpen_) {
        if (devicePaused_)
            setDevicePaused(false);
        return true;
    }
    if (!deviceWanted_ || deviceFailed_)
        return false;
    deviceFailed_ = true; // until it has opened: a missing device is reported once, not on every sound
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("no sound device: %s", SDL_GetError());
        return false;
    }
    // SDL's dummy output plays nothing, yet its thread would decode and mix the music all the while.
    if (const char* driver = SDL_GetCurrentAudioDriver(); driver && std::strcmp(driver, "dummy") == 0) {
        log("no sound device: the dummy driver plays nothing");
        // Each failure after the subsystem has started must shut it down again, because
        // closeDevice() returns early while deviceOpen_ is false and would not do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("no sound device: %s", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    deviceFailed_ = false;
    // SDL_mixer keeps its device id to itself; it is the one device this process has playing.
    deviceId_ = 0;
    // SDL reports an id that is not open as stopped, so the first id with another status is taken.
    // If none is found deviceId_ stays 0 and the device is simply never paused.
    for (unsigned id = 1; id < 64 && deviceId_ == 0; ++id)
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED)
            deviceId_ = id;
    // At most 16 effects sound at once; for a 17th Mix_PlayChannel finds no free channel and
    // playEffect() answers 0.
    Mix_AllocateChannels(16);
    // Must be set before the two volume calls below: the setters reach the mixer only while
    // deviceOpen_ is true, and this is how volumes chosen earlier take effect.
    deviceOpen_ = true;
    devicePaused_ = false;
    setBackgroundMusicVolume(musicVolume_);
    setEffectsVolume(effectsVolume_);
    return true;
}

void AudioEngine::setDevicePaused(bool paused)
{
    if (deviceId_ != 0)
        SDL_PauseAudioDevice(deviceId_, paused ? 1 : 0);
    // Stays false without a known device id, since nothing was really paused then.
    devicePaused_ = paused && deviceId_ != 0;
}

void AudioEngine::pauseWhenQuiet()
{
    if (!deviceOpen_ || devicePaused_)
        return;
    // Mix_Playing counts paused channels as well, so 3 playing with 3 paused is silence, while 3
    // playing with 2 paused means one is still heard.
    bool effects = Mix_Playing(-1) > Mix_Paused(-1);
    bool music = Mix_PlayingMusic() && !Mix_PausedMusic();
    if (!effects && !music)
        setDevicePaused(true);
}

void AudioEngine::closeDevice()
{
    // The state is reset even when no device was opened, because music can count as playing
    // without one. Volumes and the effect id counter survive, and openDevice() must be called
    // again before any further sound.
    musicState_ = MusicState::Stopped;
    musicName_.clear();
    deviceWanted_ = false;
    deviceFailed_ = false;
    if (!deviceOpen_)
        return;
    // Channels and music are halted first so that nothing still plays from the data freed below,
    // and the data is freed before the mixer closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    freeMusic();
    for (auto& [path, chunk] : chunks_)
        Mix_FreeChunk(chunk);
    chunks_.clear();
    channelEffect_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen_ = false;
    devicePaused_ = false;
    deviceId_ = 0;
}

namespace {

std::string searchSoundFile(const std::string& name)
{
    FileUtils* files = FileUtils::getInstance();
    std::string found = files->fullPathForFilename(name);
    if (!found.empty())
        return found;
    // A dot counts as an extension only after the last slash: "sfx/click.mp3" gives the stem
    // "sfx/click", while "v1.2/click" is kept whole.
    size_t dot = name.rfind('.');
    size_t slash = name.rfind('/');
    std::string stem =
        dot == std::string::npos || (slash != std::string::npos && dot < slash) ? name : name.substr(0, dot);
    for (const char* ext : {".ogg", ".wav"}) {
        found = files->fullPathForFilename(stem + ext);
        if (!found.empty())
            return found;
    }
    return {};
}

} // namespace

// The game names most sounds with an extension other than the packaged one, and plays them every few moves:
// remember what each name resolved to under the root and folders it was looked up in.
std::string AudioEngine::findSoundFile(const std::string& name)
{
    static std::unordered_map<std::string, std::string> resolved;
    FileUtils* files = FileUtils::getInstance();
    // The root and every search folder are part of the key, so changing either leads to a fresh
    // lookup instead of a stale path.
    std::string key = files->getAssetRoot() + '\n' + name;
    for (const std::string& folder : files->getSearchResolutionsOrder())
        key += '\n' + folder;
    if (auto known = resolved.find(key); known != resolved.end())
        return known->second;
    // Only hits are remembered. A name that was not found is searched again on each call, so a
    // file that appears later is still picked up.
    std::string found = searchSoundFile(name);
    if (!found.empty())
        resolved.emplace(std::move(key), found);
    return found;
}

// ---- music

void AudioEngine::freeMusic()
{
    if (music_)
        Mix_FreeMusic(music_);
    // The handle and its path are cleared together: playBackgroundMusic() takes a matching
    // musicPath_ as proof that music_ is loaded.
    music_ = nullptr;
    musicPath_.clear();
}

void AudioEngine::preloadBackgroundMusic(const std::string& name)
{
    // Preloading never opens the device, so before the first sound it does nothing and the track
    // loads when played.
    if (!deviceOpen_)
        return;
    std::string path = findSoundFile(name);
    if (path.empty() || path == musicPath_)
        return;
    if (musicState_ != MusicState::Stopped)
        return; // the playing track keeps the slot; play() loads the new one
    freeMusic();
    music_ = Mix_LoadMUS(path.c_str());
    if (music_)
        musicPath_ = path;
    else
        log("music %s could not be loaded: %s", path.c_str(), Mix_GetError());
}

void AudioEngine::playBackgroundMusic(const std::string& name, bool loop)
{
    // Stopping first means that a missing, unloadable or unplayable track leaves the state stopped
    // with an empty name.
    stopBackgroundMusic();
    std::string path = findSoundFile(name);
    if (path.empty()) {
        log("music %s not found", name.c_str());
        return;
    }
    if (readyToPlay()) {
        // The last track stays loaded after a stop, so starting the same file again skips the
        // load.
        if (path != musicPath_) {
            freeMusic();
            music_ = Mix_LoadMUS(path.c_str());
            if (!music_) {
                log("music %s could not be loaded: %s", path.c_str(), Mix_GetError());
                return;
            }
            musicPath_ = path;
        }
        if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
            log("music %s could not be played: %s", path.c_str(), Mix_GetError());
            return;
        }
    }
    // Reached without a device too, so the game sees the track as playing although nothing is
    // heard.
    musicName_ = name;
    musicState_ = MusicState::Playing;
}

void AudioEngine::stopBackgroundMusic()
{
    if (deviceOpen_)
        Mix_HaltMusic();
    musicState_ = MusicState::Stopped;
    musicName_.clear();
}

void AudioEngine::pauseBackgroundMusic()
{
    if (musicState_ != MusicState::Playing)
        return;
    if (deviceOpen_)
        Mix_PauseMusic();
    musicState_ = MusicState::Paused;
}

void AudioEngine::resumeBackgroundMusic()
{
    if (musicState_ != MusicState::Paused)
        return;
    // deviceOpen_ is tested first so that resuming never opens a device; readyToPlay() then wakes
    // one that pauseWhenQuiet() put to sleep.
    if (deviceOpen_ && readyToPlay())
        Mix_ResumeMusic();
    musicState_ = MusicState::Playing;
}

bool AudioEngine::isBackgroundMusicPlaying() const
{
    if (musicState_ != MusicState::Playing)
        return false;
    // A track that was not looped runs out on its own.
    return !deviceOpen_ || Mix_PlayingMusic();
}

void AudioEngine::setBackgroundMusicVolume(float volume)
{
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    // Scales to the mixer's whole steps: with a maximum of 128, a volume of 0.5 becomes 64 and 0.3
    // becomes 38.
    if (deviceOpen_)
        Mix_VolumeMusic(static_cast<int>(std::lround(musicVolume_ * MIX_MAX_VOLUME)));
}

// ---- effects

Mix_Chunk* AudioEngine::chunkFor(const std::string& path)
{
    auto it = chunks_.find(path);
    if (it != chunks_.end())
        return it->second;
    // The map owns the chunk until unloadEffect() or closeDevice() frees it. A failed load is not
    // stored, so the next request tries again.
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        log("sound %s could not be loaded: %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    chunks_[path] = chunk;
    return chunk;
}

unsigned AudioEngine::playEffect(const std::string& name, bool loop)
{
    std::string path = findSoundFile(name);
    if (path.empty()) {
        log("sound %s not found", name.c_str());
        return 0;
    }
    // The id is taken before the device is checked, so without a device the caller still gets a
    // non-zero id. An id used up by a failed load or a full mixer is not given out again.
    unsigned id = nextEffectId_++;
    if (!readyToPlay())
        return id;
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk)
        return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0)
        return 0; // every channel busy: the effect is dropped, as on a phone
    Mix_Volume(channel, static_cast<int>(std::lround(effectsVolume_ * MIX_MAX_VOLUME)));
    // Replaces the id of the effect that used this channel before, so stopping that old id cannot
    // cut off the new sound.
    channelEffect_[channel] = id;
    return id;
}

void AudioEngine::stopEffect(unsigned id)
{
    if (!deviceOpen_ || id == 0)
        return;
    for (auto& [channel, playing] : channelEffect_)
        if (playing == id) {
            Mix_HaltChannel(channel);
            // The entry is set to 0 rather than erased, which keeps the loop's iteration valid; 0
            // matches no later request because it is turned away above.
            playing = 0;
        }
}

void AudioEngine::pauseAllEffects()
{
    if (deviceOpen_)
        Mix_Pause(-1);
}

void AudioEngine::resumeAllEffects()
{
    // The device may have been paused while all effects were, so it is woken before the channels
    // go on.
    if (deviceOpen_ && readyToPlay())
        Mix_Resume(-1);
}

void AudioEngine::stopAllEffects()
{
    if (deviceOpen_)
        Mix_HaltChannel(-1);
    channelEffect_.clear();
}

void AudioEngine::preloadEffect(const std::string& name)
{
    if (!deviceOpen_)
        return;
    std::string path = findSoundFile(name);
    if (!path.empty())
        chunkFor(path);
}

void AudioEngine::unloadEffect(const std::string& name)
{
    std::string path = findSoundFile(name);
    // An unknown name gives an empty path, which is never a key in the map, so it ends here like
    // an effect that was not loaded.
    auto it = chunks_.find(path);
    if (it == chunks_.end())
        return;
    // A chunk must not be freed while a channel still plays it.
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel)
        if (Mix_GetChunk(channel) == it->second)
            Mix_HaltChannel(channel);
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

void AudioEngine::setEffectsVolume(float volume)
{
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    // Channel -1 addresses all channels, so effects already playing change too; playEffect() sets
    // the level again on the channel it gets.
    if (deviceOpen_)
        Mix_Volume(-1, static_cast<int>(std::lround(effectsVolume_ * MIX_MAX_VOLUME)));
}

} // namespace engine
