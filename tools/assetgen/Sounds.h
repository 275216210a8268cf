// A tiny synthesizer for the game's music loops and sound effects, written as 16-bit PCM WAV.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 22050;
// The loudest an effect may be on average (RMS of -1..1 samples); music sits around 0.2.
constexpr double kMaxEffectRms = 0.3;

struct Sound {
    std::string name;           // the name the game asks for, e.g. "click.mp3"
    bool music = false;         // a seamless loop
    std::vector<float> samples; // mono, -1..1
};

// The file written for a sound: the same stem with ".wav".
std::string wavNameOf(const std::string& name);
// The bytes of a 16-bit mono PCM WAV file.
std::string wavBytes(const std::vector<float>& samples);
// The names of every sound and music track, in a stable order.
std::vector<std::string> soundNames();
// Synthesizes one sound by name; empty samples for an unknown name.
Sound synthesize(const std::string& name);

} // namespace assetgen
