// The sound switch and the audio engine's volumes.
#include "Classes/SoundSwitch.h"

#include "Classes/Util.h"
#include "engine/AudioEngine.h"

namespace {

// Turns the stored sound choice into the audio engine's state: set stores the choice and then
// applies it, while applyStored acts only when sound is off and otherwise leaves the engine's
// volumes alone.
void apply(bool on)
{
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    if (on) {
        audio->setBackgroundMusicVolume(SoundSwitch::kMusicVolume);
        audio->setEffectsVolume(1);
        return;
    }
    audio->stopBackgroundMusic();
    audio->stopAllEffects();
    audio->setBackgroundMusicVolume(0);
    audio->setEffectsVolume(0);
}

} // namespace

void SoundSwitch::set(bool on)
{
    Util::setSound(on);
    apply(on);
}

void SoundSwitch::applyStored()
{
    if (!Util::isSound()) {
        apply(false);
    }
}
