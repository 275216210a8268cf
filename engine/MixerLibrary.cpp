// SDL_mixer's entry points that the audio engine calls, opened when the first sound is played: SDL_mixer and its
// codec libraries (MIDI, MOD, FLAC, Opus and theirs) cost the start-up milliseconds before anything is heard.
// Without the library the device does not open and nothing plays.
#include <SDL_mixer.h>

#include "engine/SharedLibrary.h"

namespace {

// Defines SDL_mixer's C functions under their own names, so a call made as if to the library lands
// in these forwarders. Each forwarder asks the one shared library object for the real entry point
// on its first call and keeps the pointer in a function-local static, so later calls cost a null
// check and an indirect call. A lookup that gives null is kept as well and not tried again. The
// forwarder then does nothing, or returns a value that reads as failure, silence or nothing to do.
engine::SharedLibrary& mixer()
{
    // Never destroyed: the singletons' destructors still call in at exit.
    static engine::SharedLibrary* library = new engine::SharedLibrary(GRUMBO_SDL_MIXER_SONAME);
    return *library;
}

} // namespace

extern "C" {

int Mix_Init(int flags)
{
    // The type comes from the SDL_mixer header through decltype, which does not call the function,
    // but the name is a plain string: the two must be kept in step by hand.
    static auto* real = mixer().function<decltype(Mix_Init)>("Mix_Init");
    // Mix_Init returns the flags of the codecs that are ready, so 0 says that none is.
    return real ? real(flags) : 0;
}

void Mix_Quit(void)
{
    static auto* real = mixer().function<decltype(Mix_Quit)>("Mix_Quit");
    if (real)
        real();
}

int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize)
{
    static auto* real = mixer().function<decltype(Mix_OpenAudio)>("Mix_OpenAudio");
    // SDL_SetError returns -1, which is also Mix_OpenAudio's failure value, so the caller sees an
    // ordinary failure and can read the reason with SDL_GetError.
    if (!real)
        return SDL_SetError("%s is missing", mixer().soname());
    return real(frequency, format, channels, chunksize);
}

void Mix_CloseAudio(void)
{
    static auto* real = mixer().function<decltype(Mix_CloseAudio)>("Mix_CloseAudio");
    if (real)
        real();
}

int Mix_AllocateChannels(int count)
{
    static auto* real = mixer().function<decltype(Mix_AllocateChannels)>("Mix_AllocateChannels");
    return real ? real(count) : 0;
}

Mix_Chunk* Mix_LoadWAV(const char* file)
{
    static auto* real = mixer().function<decltype(Mix_LoadWAV)>("Mix_LoadWAV");
    // Null is also what SDL_mixer returns for a file it cannot load.
    return real ? real(file) : nullptr;
}

Mix_Music* Mix_LoadMUS(const char* file)
{
    static auto* real = mixer().function<decltype(Mix_LoadMUS)>("Mix_LoadMUS");
    return real ? real(file) : nullptr;
}

void Mix_FreeChunk(Mix_Chunk* chunk)
{
    static auto* real = mixer().function<decltype(Mix_FreeChunk)>("Mix_FreeChunk");
    if (real)
        real(chunk);
}

void Mix_FreeMusic(Mix_Music* music)
{
    static auto* real = mixer().function<decltype(Mix_FreeMusic)>("Mix_FreeMusic");
    if (real)
        real(music);
}

Mix_Chunk* Mix_GetChunk(int channel)
{
    static auto* real = mixer().function<decltype(Mix_GetChunk)>("Mix_GetChunk");
    return real ? real(channel) : nullptr;
}

int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops)
{
    static auto* real = mixer().function<decltype(Mix_PlayChannel)>("Mix_PlayChannel");
    // The fallback has to be -1 and not 0, because 0 is a valid channel number.
    return real ? real(channel, chunk, loops) : -1;
}

int Mix_PlayMusic(Mix_Music* music, int loops)
{
    static auto* real = mixer().function<decltype(Mix_PlayMusic)>("Mix_PlayMusic");
    // Here 0 would mean that the music had started.
    return real ? real(music, loops) : -1;
}

int Mix_HaltChannel(int channel)
{
    static auto* real = mixer().function<decltype(Mix_HaltChannel)>("Mix_HaltChannel");
    // 0 is the success value, and it fits: with no library there is nothing left to halt.
    return real ? real(channel) : 0;
}

int Mix_HaltMusic(void)
{
    static auto* real = mixer().function<decltype(Mix_HaltMusic)>("Mix_HaltMusic");
    return real ? real() : 0;
}

void Mix_Pause(int channel)
{
    static auto* real = mixer().function<decltype(Mix_Pause)>("Mix_Pause");
    if (real)
        real(channel);
}

void Mix_PauseMusic(void)
{
    static auto* real = mixer().function<decltype(Mix_PauseMusic)>("Mix_PauseMusic");
    if (real)
        real();
}

void Mix_Resume(int channel)
{
    static auto* real = mixer().function<decltype(Mix_Resume)>("Mix_Resume");
    if (real)
        real(channel);
}

void Mix_ResumeMusic(void)
{
    static auto* real = mixer().function<decltype(Mix_ResumeMusic)>("Mix_ResumeMusic");
    if (real)
        real();
}

int Mix_Paused(int channel)
{
    static auto* real = mixer().function<decltype(Mix_Paused)>("Mix_Paused");
    return real ? real(channel) : 0;
}

int Mix_PausedMusic(void)
{
    static auto* real = mixer().function<decltype(Mix_PausedMusic)>("Mix_PausedMusic");
    return real ? real() : 0;
}

int Mix_Playing(int channel)
{
    static auto* real = mixer().function<decltype(Mix_Playing)>("Mix_Playing");
    // For channel -1 the real function returns how many channels are playing, so 0 is right for
    // both uses.
    return real ? real(channel) : 0;
}

int Mix_PlayingMusic(void)
{
    static auto* real = mixer().function<decltype(Mix_PlayingMusic)>("Mix_PlayingMusic");
    return real ? real() : 0;
}

int Mix_Volume(int channel, int volume)
{
    static auto* real = mixer().function<decltype(Mix_Volume)>("Mix_Volume");
    return real ? real(channel, volume) : 0;
}

int Mix_VolumeMusic(int volume)
{
    static auto* real = mixer().function<decltype(Mix_VolumeMusic)>("Mix_VolumeMusic");
    return real ? real(volume) : 0;
}

} // extern "C"
