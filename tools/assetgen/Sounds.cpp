// A tiny synthesizer for the game's music loops and sound effects, written as 16-bit PCM WAV.
#include "tools/assetgen/Sounds.h"

#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Jobs.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>

namespace assetgen {

namespace {

// Builds the sounds from arithmetic alone and writes them to disk. soundJobs makes one job per
// name; a job calls synthesize, which looks in songs() first and falls back to effect(). Both
// paths add voices into a Mixer, a buffer whose sum may pass 1, and then call finish once to bring
// it back into range. Songs switch on wrapping before their first note, while effects are trimmed
// and held to a loudness limit. wavBytes then turns the samples into file bytes.
enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Equal temperament around note 69 = 440 Hz: note 81 gives 880. Fractions work too, which is how a
// recipe can bend a note by 0.3 of a semitone.
double midiFreq(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

class Mixer {
public:
    explicit Mixer(double seconds) : out_(size_t(seconds * kSampleRate), 0.0f) { }

    // A note from `f0` sliding to `f1`, with a quick attack and an exponential fade.
    void voice(double at, double dur, double f0, double f1, Wave wave, double gain, double decay = 4,
               double attack = 0.005)
    {
        // The seed depends only on the start time in whole milliseconds, so two noise voices
        // starting together share a seed.
        Random noise(seedOf("noise") + size_t(at * 1000));
        double phase = 0;
        size_t start = size_t(at * kSampleRate), n = size_t(dur * kSampleRate);
        for (size_t i = 0; i < n; ++i) {
            double t = double(i) / kSampleRate, k = double(i) / n;
            double f = f0 + (f1 - f0) * k;
            // The phase is summed sample by sample, not taken as f * t, because f changes during a
            // slide and f * t would then bend the pitch too far. It counts cycles, so only its
            // fraction is used below.
            phase += f / kSampleRate;
            double p = phase - std::floor(phase), s = 0;
            switch (wave) {
            case Wave::Sine:
                s = std::sin(2 * M_PI * p);
                break;
            case Wave::Square:
                s = p < 0.5 ? 0.6 : -0.6;
                break;
            case Wave::Triangle:
                s = 4 * std::fabs(p - 0.5) - 1;
                break;
            case Wave::Saw:
                s = (2 * p - 1) * 0.6;
                break;
            case Wave::Noise:
                s = noise.next() * 2 - 1;
                break;
            }
            // Three factors: a straight rise over `attack` seconds, an exponential fade, and a
            // ramp to zero over the last fortieth of the note. The first and last keep the wave
            // from jumping at its ends, which would be heard as a click. With decay 4 the middle
            // factor is about 0.14 after half a second.
            double env = std::min(1.0, t / attack) * std::exp(-decay * t) * std::min(1.0, (1 - k) * 40);
            add(start + i, s * env * gain);
        }
    }

    void add(size_t i, double v)
    {
        // In a loop an index past the end comes back at the start: with 1000 samples, index 1010
        // lands on 10. Otherwise the check below drops it, so an effect that outlasts the buffer
        // is cut off.
        if (music_)
            i %= out_.size();
        if (i < out_.size())
            out_[i] += float(v);
    }

    // Wraps notes that ring past the end back to the start, so the loop has no seam.
    void loop() { music_ = true; }

    // Divides by the loudest sample, then bends the result through tanh, which squeezes loud parts
    // more than quiet ones. With gain 0.8 the peak comes out near 0.89, with 0.85 near 0.92. The
    // buffer is changed in place, so a second call would shape the sound twice.
    std::vector<float> finish(double gain)
    {
        // A tiny floor in place of zero, so a silent buffer is not divided by 0.
        double peak = 1e-6;
        for (float s : out_)
            peak = std::max(peak, double(std::fabs(s)));
        for (float& s : out_)
            s = float(std::tanh(s / peak * gain * 1.2) / std::tanh(1.2));
        return out_;
    }

private:
    std::vector<float> out_;
    bool music_ = false;
};

// One loop as data for playSong. The entries in songs() fill it by position, so the order of the
// fields matters.
struct Song {
    double bpm;
    int root;                // MIDI note of the key
    std::vector<int> chords; // chord root degree per bar, in semitones from the key
    std::vector<int> melody; // scale steps per eighth note, -99 = rest
    Wave lead;
    bool drums;
};

const int kMajor[] = {0, 2, 4, 5, 7, 9, 11};

// Turns a scale step into a MIDI note; steps past either end of the scale move by octaves. Step 9
// is octave 1, degree 2, so root + 16.
double scaleNote(int root, int step)
{
    // Plain division rounds toward zero, which would leave a negative degree. This rounds down
    // instead: step -1 gives octave -1 and degree 6, one semitone below the root.
    int octave = step >= 0 ? step / 7 : -((-step + 6) / 7);
    int degree = step - octave * 7;
    return root + octave * 12 + kMajor[degree];
}

// Lays bass, offbeat chords, optional drums and the melody over four beats a bar, then shapes the
// sum. The number of chords alone sets the length: 8 bars at 112 bpm last about 17.1 seconds.
std::vector<float> playSong(const Song& s)
{
    double beat = 60.0 / s.bpm, eighth = beat / 2, bar = beat * 4;
    double seconds = bar * s.chords.size();
    Mixer m(seconds);
    // Must come before the first voice, because add looks at the flag as each sample arrives.
    m.loop();
    for (size_t b = 0; b < s.chords.size(); ++b) {
        double t0 = b * bar;
        int c = s.root + s.chords[b];
        // Chords on these degrees take a minor third so that they stay in the major scale. In key
        // 60, degree 9 is note 69 and its minor third 72 is in the scale, where 73 would not be.
        bool minor = s.chords[b] == 9 || s.chords[b] == 2 || s.chords[b] == 4;
        for (int beatNo = 0; beatNo < 4; ++beatNo) {
            m.voice(t0 + beatNo * beat, beat * 0.9, midiFreq(c - 24), midiFreq(c - 24), Wave::Triangle, 0.5, 3);
            for (int note : {0, minor ? 3 : 4, 7})
                m.voice(t0 + beatNo * beat + eighth, eighth * 0.8, midiFreq(c + note), midiFreq(c + note), Wave::Sine,
                        0.12, 6);
            if (s.drums) {
                if (beatNo % 2 == 0)
                    m.voice(t0 + beatNo * beat, 0.15, 110, 40, Wave::Sine, 0.7, 18);
                else
                    m.voice(t0 + beatNo * beat, 0.12, 1, 1, Wave::Noise, 0.25, 25);
                m.voice(t0 + beatNo * beat + eighth, 0.04, 1, 1, Wave::Noise, 0.08, 60);
            }
        }
    }
    for (size_t i = 0; i < s.melody.size(); ++i) {
        if (s.melody[i] == -99)
            continue;
        double f = midiFreq(scaleNote(s.root + 12, s.melody[i]));
        size_t len = 1;
        while (i + len < s.melody.size() && s.melody[i + len] == -98)
            ++len;
        m.voice(i * eighth, eighth * len * 0.95, f, f, s.lead, 0.3, 2.5);
    }
    return m.finish(0.8);
}

const std::map<std::string, Song>& songs()
{
    // playSong compares with -99 and -98 as plain numbers, so these values have to change in both
    // places.
    const int R = -99, H = -98; // rest, hold
    static const std::map<std::string, Song> list = {
        {"menu.mp3",
         {112,
          60,
          {0, 5, 7, 0, 9, 5, 7, 0},
          {0, 2, 4, 2, 4, H, 7, H, 5, 4, 2, 4, 0, H, R, R, 3, 4, 5, 7, 8, H, 7, H, 6, 5, 4, 2, 4, H, R, R,
           5, 4, 5, 7, 9, H, 7, H, 5, 4, 3, 4, 5, H, R, R, 4, 2, 1, 2, 4, H, 4, 5, 4, 2, 1, 2, 0, H, H, R},
          Wave::Square,
          true}},
        {"game.mp3",
         {132,
          62,
          {0, 0, 5, 7, 0, 0, 9, 7},
          {4, 4, 7, 4, 5, 4, 2, 0, 4, 4, 7, 9,  7,  H, R, R, 5, 5, 9, 5, 7, 5, 4, 2, 4, 5, 4, 2, 1, H, R, R,
           4, 4, 7, 4, 5, 4, 2, 0, 4, 7, 9, 11, 10, H, 9, R, 7, 5, 4, 5, 7, H, 5, 4, 2, 1, 2, 4, 0, H, R, R},
          Wave::Square,
          true}},
        {"map2.mp3",
         {100,
          65,
          {0, 7, 9, 5, 0, 7, 5, 7},
          {0, H, 4, H, 7, H, 9, 7, 5,  H, 4, H, 2, H, R, R, 1, H, 4, H, 6, H, 8, 6, 4, H, 2, 4, 1, H, R, R,
           0, H, 4, H, 7, H, 9, 7, 10, H, 9, H, 7, H, 5, 4, 3, H, 5, 4, 2, H, 1, 2, 0, H, H, H, R, R, R, R},
          Wave::Triangle,
          true}},
        {"story2.mp3",
         {84,
          57,
          {0, 5, 9, 7, 0, 5, 7, 0},
          {4, H, 2, H, 0, H, H, R, 3, H, 4, H, 5, H, H, R, 6, H, 5, H, 4, H, 2, H, 1, H, H, H, R, R, R, R,
           4, H, 2, H, 0, H, H, R, 3, H, 4, H, 5, H, 7, H, 6, H, 4, H, 1, H, 2, H, 0, H, H, H, R, R, R, R},
          Wave::Sine,
          false}},
        {"opening_Short.mp3",
         {92,
          55,
          {0, 9, 5, 7, 0, 9, 5, 7, 5, 7, 0, 0},
          {0, H, 2, 4, 7, H, 6, 4, 5, H,  4,  2, 4, H, R, R, 5, H, 7,  9, 11, H, 9, 7, 8, H, 7, 5, 7, H,
           R, R, 0, H, 2, 4, 7, H, 9, 10, 11, H, 9, 7, 8, H, 9, H, 10, H, 9,  7, 6, H, 4, H, 5, 4, 2, 1,
           2, H, H, R, 4, H, 5, H, 7, H,  9,  H, 7, H, H, H, R, R, R,  R, 0,  H, H, H, H, H, H, H},
          Wave::Triangle,
          false}},
        {"piglet_Short.mp3",
         {144,
          67,
          {0, 5, 0, 7, 0, 5, 7, 0},
          {0, 2, 4, 0, 4, 5, 7, R, 7, 9, 7,  5,  4,  H, 2, R, 3, 5, 7, 3, 7, 8, 9, R, 9, 8, 7, 5, 4, H, R, R,
           0, 2, 4, 0, 4, 5, 7, R, 7, 9, 10, 11, 10, 9, 7, R, 4, 5, 4, 2, 1, 2, 0, R, 7, R, 4, R, 0, H, R, R},
          Wave::Square,
          true}},
    };
    return list;
}

// Buzzy square waves reach full loudness at a lower peak; keep every effect near the music's level.
void limitLoudness(std::vector<float>& samples, double maxRms)
{
    double sum = 0;
    for (float v : samples)
        sum += double(v) * v;
    double rms = samples.empty() ? 0 : std::sqrt(sum / samples.size());
    // Only turns down: an RMS of 0.45 against a limit of 0.3 scales the samples by 2/3, and
    // quieter sounds pass unchanged.
    if (rms > maxRms)
        for (float& v : samples)
            v = float(v * maxRms / rms);
}

// Plays the recipe of that name into a fresh buffer, then trims and levels it. An unknown name
// returns no samples, which soundJobs reports as an error.
std::vector<float> effect(const std::string& name)
{
    std::map<std::string, std::function<void(Mixer&)>> recipes = {
        {"click.mp3", [](Mixer& m) { m.voice(0, 0.06, 1800, 900, Wave::Square, 0.6, 40); }},
        {"spo.mp3", [](Mixer& m) { m.voice(0, 0.12, 420, 1400, Wave::Sine, 1, 20); }},
        {"bom.mp3",
         [](Mixer& m) {
             m.voice(0, 0.6, 1, 1, Wave::Noise, 1, 6);
             m.voice(0, 0.5, 120, 30, Wave::Sine, 1, 5);
         }},
        {"drum1.mp3",
         [](Mixer& m) {
             // Hits start every 0.09 s but last 0.12 s, so they overlap, and they get softer: 1,
             // 0.85, 0.7, 0.55.
             for (int i = 0; i < 4; ++i)
                 m.voice(i * 0.09, 0.12, 160, 60, Wave::Sine, 1 - i * 0.15, 18);
         }},
        {"shine01.mp3",
         [](Mixer& m) {
             for (int i = 0; i < 5; ++i)
                 m.voice(i * 0.05, 0.5, midiFreq(84 + i * 3), midiFreq(84 + i * 3), Wave::Sine, 0.4, 6);
         }},
        {"shine03.mp3",
         [](Mixer& m) {
             for (int i = 0; i < 8; ++i)
                 m.voice(i * 0.06, 0.6, midiFreq(79 + kMajor[i % 7] + 12 * (i / 7)), midiFreq(79 + kMajor[i % 7]),
                         Wave::Triangle, 0.35, 5);
         }},
        {"TrainSmokeLR.mp3",
         [](Mixer& m) {
             m.voice(0, 0.5, 1, 1, Wave::Noise, 0.5, 5, 0.08);
             m.voice(0.05, 0.4, 880, 880, Wave::Square, 0.2, 6);
             m.voice(0.05, 0.4, 1108, 1108, Wave::Square, 0.2, 6);
         }},
        {"Inosisi.mp3",
         [](Mixer& m) {
             for (int i = 0; i < 6; ++i)
                 m.voice(i * 0.12, 0.1, 90, 60, Wave::Sine, 0.9, 20);
             m.voice(0, 0.35, 220, 140, Wave::Saw, 0.5, 6);
         }},
        {"chokichoki.mp3",
         [](Mixer& m) {
             for (int i = 0; i < 6; ++i)
                 m.voice(i * 0.16, 0.08, 2400, 3200, Wave::Square, 0.35, 40);
             m.voice(0, 1.2, midiFreq(88), midiFreq(88), Wave::Sine, 0.3, 2);
         }},
        {"jail-door-close.mp3",
         [](Mixer& m) {
             m.voice(0, 0.3, 620, 580, Wave::Square, 0.5, 12);
             m.voice(0, 0.08, 1, 1, Wave::Noise, 0.6, 40);
             m.voice(0.12, 0.25, 930, 900, Wave::Triangle, 0.3, 14);
         }},
        {"ori_koware.mp3",
         [](Mixer& m) {
             for (int i = 0; i < 5; ++i)
                 m.voice(i * 0.04, 0.2, 1400 - i * 120, 900, Wave::Triangle, 0.5, 14);
             m.voice(0, 0.15, 1, 1, Wave::Noise, 0.4, 25);
         }},
        {"fence_break.mp3",
         [](Mixer& m) {
             m.voice(0, 0.25, 1, 1, Wave::Noise, 0.8, 14);
             m.voice(0, 0.2, 260, 120, Wave::Square, 0.5, 16);
             m.voice(0.08, 0.2, 200, 90, Wave::Square, 0.4, 16);
         }},
        {"poison.mp3",
         [](Mixer& m) {
             for (int i = 0; i < 4; ++i)
                 m.voice(i * 0.1, 0.15, 300 + i * 80, 500 + i * 80, Wave::Sine, 0.6, 10);
         }},
        {"solemnity1.mp3",
         [](Mixer& m) {
             for (int note : {48, 55, 60, 63})
                 m.voice(0, 1.4, midiFreq(note), midiFreq(note), Wave::Triangle, 0.35, 2, 0.05);
         }},
        {"waa.mp3",
         [](Mixer& m) {
             m.voice(0, 1.2, 1, 1, Wave::Noise, 0.35, 2, 0.2);
             for (int note : {72, 76, 79, 84})
                 m.voice(0.05, 1.0, midiFreq(note), midiFreq(note + 0.3), Wave::Saw, 0.15, 2, 0.05);
         }},
        {"jyaan2.mp3",
         [](Mixer& m) {
             m.voice(0, 0.1, midiFreq(72), midiFreq(72), Wave::Square, 0.4, 8);
             for (int note : {72, 76, 79, 84})
                 m.voice(0.12, 1.0, midiFreq(note), midiFreq(note), Wave::Square, 0.3, 2.5);
         }},
        {"buzzer.mp3",
         [](Mixer& m) {
             // A decay of 1 keeps the tone nearly level, at about 74% after 0.3 s. The second tone
             // follows after a gap of 0.05 s.
             m.voice(0, 0.3, 150, 150, Wave::Square, 0.6, 1);
             m.voice(0.35, 0.6, 140, 120, Wave::Square, 0.6, 2);
         }},
        {"pageturn.mp3", [](Mixer& m) { m.voice(0, 0.25, 1, 1, Wave::Noise, 0.5, 14, 0.06); }},
        {"dona3.mp3",
         [](Mixer& m) {
             m.voice(0, 0.2, 300, 700, Wave::Triangle, 0.6, 10);
             m.voice(0.15, 0.3, 700, 1050, Wave::Triangle, 0.5, 8);
         }},
        {"Small_car_engine1.mp3",
         [](Mixer& m) {
             for (int i = 0; i < 14; ++i)
                 m.voice(i * 0.07, 0.07, 70 + i * 2, 60 + i * 2, Wave::Saw, 0.6, 10);
             m.voice(0.9, 0.2, 660, 660, Wave::Square, 0.3, 10);
             m.voice(1.1, 0.2, 660, 660, Wave::Square, 0.3, 10);
         }},
    };
    auto it = recipes.find(name);
    if (it == recipes.end())
        return {};
    // The longest recipe ends at 1.4 s, so 1.6 s holds them all; a longer one would be cut.
    Mixer m(1.6);
    it->second(m);
    std::vector<float> out = m.finish(0.85);
    size_t end = out.size();
    while (end > 1 && std::fabs(out[end - 1]) < 1e-4)
        --end;
    // Leaves up to 441 samples, 20 ms, after the last audible one, without growing past the
    // buffer.
    out.resize(std::min(out.size(), end + kSampleRate / 50));
    // Levelled after the trim, since trailing silence would pull the RMS down and hide how loud
    // the sound is.
    limitLoudness(out, kMaxEffectRms);
    return out;
}

void put16(std::string& s, uint16_t v) { s.push_back(char(v & 0xff)), s.push_back(char(v >> 8)); }
void put32(std::string& s, uint32_t v) { put16(s, uint16_t(v & 0xffff)), put16(s, uint16_t(v >> 16)); }

} // namespace

std::string wavNameOf(const std::string& name) { return name.substr(0, name.rfind('.')) + ".wav"; }

// A 44-byte header followed by the samples. The sizes come from the sample count: 22050 samples
// give 44100 data bytes and 44136 in the first size field, which does not count the first 8 bytes.
std::string wavBytes(const std::vector<float>& samples)
{
    std::string s = "RIFF";
    put32(s, uint32_t(36 + samples.size() * 2));
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1);
    put16(s, 1);
    put32(s, kSampleRate);
    put32(s, kSampleRate * 2);
    put16(s, 2);
    put16(s, 16);
    s += "data";
    put32(s, uint32_t(samples.size() * 2));
    // Clamped first so that nothing can overflow 16 bits: 1.0 becomes 32000, a little under the
    // limit of 32767. The cast to unsigned keeps the bits of negative values.
    for (float v : samples)
        put16(s, uint16_t(int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32000))));
    return s;
}

// Song names come first in map order, then the effects as listed. The list repeats the recipe
// names by hand, so a new recipe needs an entry here too, and an entry without a recipe makes its
// job throw.
std::vector<std::string> soundNames()
{
    std::vector<std::string> names;
    for (const auto& [name, song] : songs())
        names.push_back(name);
    for (const char* n :
         {"click.mp3",      "spo.mp3",          "bom.mp3",      "drum1.mp3",      "shine01.mp3",
          "shine03.mp3",    "TrainSmokeLR.mp3", "Inosisi.mp3",  "chokichoki.mp3", "jail-door-close.mp3",
          "ori_koware.mp3", "fence_break.mp3",  "poison.mp3",   "solemnity1.mp3", "waa.mp3",
          "jyaan2.mp3",     "buzzer.mp3",       "pageturn.mp3", "dona3.mp3",      "Small_car_engine1.mp3"})
        names.push_back(n);
    return names;
}

// A name in the song table wins; everything else is treated as an effect, so an unknown name comes
// back as non-music with no samples.
Sound synthesize(const std::string& name)
{
    auto song = songs().find(name);
    if (song != songs().end())
        return {name, true, playSong(song->second)};
    return {name, false, effect(name)};
}

std::vector<Job> soundJobs(const std::string& root)
{
    std::vector<Job> jobs;
    for (const std::string& name : soundNames())
        jobs.push_back({name, [root, name] {
                            Sound s = synthesize(name);
                            if (s.samples.empty())
                                throw std::runtime_error("no recipe for " + name);
                            std::ofstream out(root + "/" + wavNameOf(name), std::ios::binary);
                            out << wavBytes(s.samples);
                            // A file that failed to open is caught here too, since the stream
                            // stays in its failed state through the write.
                            if (!out)
                                throw std::runtime_error("cannot write " + wavNameOf(name));
                        }});
    return jobs;
}

} // namespace assetgen
