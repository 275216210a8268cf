// The sound switch: music and effects go silent together, at once, and stay so across restarts.
#pragma once

class SoundSwitch {
public:
    // The music volume the switch turns back on to.
    static constexpr float kMusicVolume = 0.4f;

    // Stores the choice and applies it now: off stops the music and every playing effect and silences both;
    // on restores the volumes (the caller starts its own music).
    static void set(bool on);
    // Applies the stored choice (at start-up), so a switched-off game stays silent even where a sound is played
    // without asking.
    static void applyStored();
};
