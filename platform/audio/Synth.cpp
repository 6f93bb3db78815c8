#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <numbers>
#include <string>
#include <vector>

namespace Engine::Synth {

namespace {

constexpr double kSr = kSampleRate;
constexpr double kTau = 2 * std::numbers::pi;

// A small, fixed generator: the same seed gives the same noise everywhere.
class Noise {
  public:
    // The shifts and XORs below can never leave a state of 0, which would make the noise a
    // constant, so a zero seed is replaced.
    explicit Noise(uint32_t seed) : x_(seed ? seed : 0x9e3779b9u) {}
    float White() {
        x_ ^= x_ << 13;
        x_ ^= x_ >> 17;
        x_ ^= x_ << 5;
        // Dividing by 2^31 maps the 32-bit state to 0..2, and subtracting 1 centres it on zero.
        return float(x_) / 2147483648.f - 1.f;
    }
    // Integrated white noise: deep rumble for explosions.
    float Brown() {
        // The factor 0.998 leaks a little of the sum away at each step, so the running total is
        // pulled back towards zero instead of wandering off.
        brown_ = (brown_ + 0.02f * White()) * 0.998f;
        return brown_ * 3.5f;
    }

  private:
    uint32_t x_;
    float brown_ = 0;
};

// An oscillator that accumulates phase instead of computing it from time, so its frequency may
// change at every sample without a jump in the wave. Each call returns the current value and then
// advances one sample; use one instance per sounding note.
struct Osc {
    double phase = 0;  // in cycles
    float Next(double hz) {
        const float v = float(std::sin(kTau * phase));
        phase += hz / kSr;
        // Keeping the phase within one cycle stops it growing over a long note and losing
        // precision.
        phase -= std::floor(phase);
        return v;
    }
    // A soft square: odd harmonics that fall away quickly.
    float Square(double hz) {
        const double p = kTau * phase;
        const float v = float(std::sin(p) + std::sin(3 * p) / 4 + std::sin(5 * p) / 12);
        phase += hz / kSr;
        phase -= std::floor(phase);
        return v;
    }
    float Triangle(double hz) {
        // Starts at its lowest point: phase 0 gives -1, 0.25 gives 0 and 0.5 gives 1. Notes built
        // on it therefore need a ramp at the start, or they would open with a step.
        const float v = float(1 - 4 * std::abs(phase - 0.5));
        phase += hz / kSr;
        phase -= std::floor(phase);
        return v;
    }
};

// Two-operator FM: a modulator at `ratio` × the carrier, `index` its depth.
struct Fm {
    Osc carrier, modulator;
    float Next(double hz, double ratio, double index) {
        const double m = modulator.Next(hz * ratio);
        // The modulator shifts the carrier's phase by up to `index` radians. An index of 0 leaves
        // a plain sine, and a larger one adds overtones.
        const float v = float(std::sin(kTau * carrier.phase + index * m));
        carrier.phase += hz / kSr;
        carrier.phase -= std::floor(carrier.phase);
        return v;
    }
};

// A one-pole low-pass filter. z is its last output, so each signal needs an instance of its own,
// fed in sample order.
struct OnePole {
    float z = 0;
    float Low(float in, double cutoffHz) {
        // Worked out on every call so that callers can sweep the cutoff. Subtracting the result
        // from the input gives the matching high-pass, as Snare and Hat do.
        const float a = float(1 - std::exp(-kTau * cutoffHz / kSr));
        z += a * (in - z);
        return z;
    }
};

// Rise over `attack`, then fall by e every `decay` seconds.
float Env(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return float(t / attack);
    return float(std::exp(-(t - attack) / decay));
}

// From `from` to `to` Hz, most of the way there after `time` seconds.
double Sweep(double t, double from, double to, double time) {
    // From 180 to 48 with time 0.03, the value after 0.03 s is 48 + 132 × 0.368, about 97 Hz.
    return to + (from - to) * std::exp(-t / time);
}

double NoteHz(int midi) {
    // Note 69 is 440 Hz and each 12 steps double it: 81 gives 880 Hz, 57 gives 220 Hz.
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// The canvas a sound is drawn on. Add sums into it, so layers may overlap in any order and their
// levels matter only relative to each other; Finish sets the real loudness and ends the buffer's
// use.
class Buffer {
  public:
    Buffer(double seconds, int channels, bool wrap)
        : channels_(channels),
          wrap_(wrap),
          frames_(int64_t(std::lround(seconds * kSr))),
          data_(size_t(frames_) * size_t(channels), 0.f) {}

    // Adds `seconds` of `sample(t)` from `start`, `t` counting from the start of the note; `pan`
    // -1 left .. 1 right. Past the end it wraps into the start when the buffer loops.
    template <class F>
    void Add(double start, double seconds, float pan, F&& sample) {
        const int64_t first = int64_t(std::lround(start * kSr));
        const int64_t count = int64_t(std::lround(seconds * kSr));
        // Pan becomes an angle from 0 to a quarter turn, which keeps the two gains' squares
        // summing to 2. The centre gives 1 and 1; pan -0.35 gives about 1.23 left and 0.69 right.
        // Mono buffers ignore pan.
        const double angle = (double(pan) + 1) * std::numbers::pi / 4;
        const float gl = channels_ == 1 ? 1.f : float(std::cos(angle) * std::numbers::sqrt2);
        const float gr = channels_ == 1 ? 1.f : float(std::sin(angle) * std::numbers::sqrt2);
        for (int64_t i = 0; i < count; ++i) {
            int64_t at = first + i;
            if (at >= frames_) {
                // A one-shot is simply cut at its end, so its length in kSounds must cover its
                // last note.
                if (!wrap_) break;
                at %= frames_;
            }
            // Called once per frame in time order, which the oscillators and filters inside the
            // callable depend on. It keeps running after a wrap, so a note's tail continues
            // unbroken at the start of the loop.
            const float s = sample(double(i) / kSr);
            float* o = &data_[size_t(at) * size_t(channels_)];
            o[0] += gl * s;
            if (channels_ == 2) o[1] += gr * s;
        }
    }

    // Scales to a fixed peak; one-shots also get a short fade at the end so they never click.
    std::vector<float> Finish(float peak) {
        float top = 0;
        for (float s : data_)
            top = std::max(top, std::abs(s));
        // An all-zero buffer keeps a factor of 0 rather than dividing by zero.
        const float k = top > 0 ? peak / top : 0.f;
        for (float& s : data_)
            s *= k;
        if (!wrap_) {
            // The last 4 ms, or the whole buffer if it is shorter. The loop counts back from the
            // end, so the final frame is multiplied by 0.
            const int64_t fade = std::min<int64_t>(frames_, int64_t(0.004 * kSr));
            for (int64_t i = 0; i < fade; ++i)
                for (int c = 0; c < channels_; ++c)
                    data_[size_t((frames_ - 1 - i) * channels_ + c)] *= float(i) / float(fade);
        }
        // Moved out because returning a member would copy it. The buffer is left without its
        // samples, so Finish is called once and last.
        return std::move(data_);
    }
    int channels() const { return channels_; }

  private:
    int channels_;
    bool wrap_;
    // Must stay declared before data_: members are initialised in declaration order, and data_ is
    // sized from this one.
    int64_t frames_;
    std::vector<float> data_;
};

// Three layers: noise whose low-pass closes from 7000 towards 600 Hz, a sine dropping from 180
// towards 48 Hz for weight, and an 8 ms burst for the attack. The lambdas can hold locals by
// reference because Add runs them before it returns.
void ShotSound(Buffer& b) {
    Noise n(101);
    OnePole lp;
    b.Add(0, 0.4, 0, [&](double t) {
        const float body = lp.Low(n.White(), Sweep(t, 7000, 600, 0.05)) * Env(t, 0.001, 0.07);
        return body;
    });
    Osc thump;
    b.Add(0, 0.3, 0, [&](double t) {
        return 0.9f * thump.Next(Sweep(t, 180, 48, 0.03)) * Env(t, 0.001, 0.08);
    });
    Noise crack(7);
    b.Add(0, 0.008, 0, [&](double t) { return 0.6f * crack.White() * Env(t, 0.0005, 0.002); });
}

void ShellDropSound(Buffer& b) {
    const double at[] = {0.0, 0.16, 0.27};
    const double hz[] = {3200, 3420, 3050};
    const float level[] = {1.f, 0.55f, 0.3f};
    for (int k = 0; k < 3; ++k) {
        // A fresh pair of oscillators for each bounce, so every one starts from phase 0.
        Fm fm;
        b.Add(at[k], 0.2, 0, [&, k](double t) {
            const float e = Env(t, 0.0005, 0.03);
            // The envelope drives the modulation depth as well as the level, so each ping turns
            // purer as it fades. The ratio 2.76 is not a whole number, which puts the overtones
            // off the harmonic series and sounds metallic.
            return level[k] * e * fm.Next(hz[k], 2.76, 2.0 * e);
        });
    }
}

void EmptyClickSound(Buffer& b) {
    Noise n(33);
    b.Add(0, 0.01, 0, [&](double t) { return 0.5f * n.White() * Env(t, 0.0003, 0.003); });
    Osc a, c;
    b.Add(0, 0.04, 0, [&](double t) { return 0.6f * a.Next(1800) * Env(t, 0.0005, 0.01); });
    // The second, lower tick starts 25 ms after the first and ends at 65 ms, inside the 80 ms
    // buffer.
    b.Add(0.025, 0.04, 0, [&](double t) { return 0.5f * c.Next(900) * Env(t, 0.0005, 0.008); });
}

void HitFleshSound(Buffer& b) {
    Noise n(55);
    OnePole lp;
    b.Add(0, 0.25, 0,
          [&](double t) { return lp.Low(n.White(), 900) * 2.5f * Env(t, 0.002, 0.05); });
    Osc o;
    b.Add(0, 0.25, 0,
          [&](double t) { return 0.8f * o.Next(Sweep(t, 120, 55, 0.06)) * Env(t, 0.002, 0.07); });
}

void HitMetalSound(Buffer& b) {
    Fm ring;
    b.Add(0, 0.7, 0, [&](double t) {
        // The depth falls from 3 with a 50 ms time constant, faster than the 150 ms loudness
        // decay, so the harsh start gives way to a plainer ring.
        return ring.Next(620, 1.414, 3.0 * std::exp(-t / 0.05)) * Env(t, 0.0005, 0.15);
    });
    Osc partial;
    b.Add(0, 0.4, 0, [&](double t) { return 0.4f * partial.Next(1530) * Env(t, 0.0005, 0.08); });
    Noise n(77);
    b.Add(0, 0.006, 0, [&](double t) { return 0.7f * n.White() * Env(t, 0.0003, 0.0015); });
}

void JumpSound(Buffer& b) {
    Osc o;
    b.Add(0, 0.26, 0, [&](double t) {
        // Rises by equal ratios, as pitch is heard, and holds at 640 Hz from 0.2 s on. Halfway, at
        // 0.1 s, it is about 408 Hz rather than the midpoint 450.
        const double hz = 260 * std::pow(640.0 / 260.0, std::min(t / 0.2, 1.0));
        const float fade = float(std::clamp((0.26 - t) / 0.08, 0.0, 1.0));
        return o.Square(hz) * Env(t, 0.005, 0.2) * fade;
    });
}

void PlayerDeathSound(Buffer& b) {
    Osc o, vib;
    OnePole lp;
    b.Add(0, 1.0, 0, [&](double t) {
        // A falling glide from 420 towards 80 Hz, with a wobble of 3% either way six times a
        // second.
        const double hz = Sweep(t, 420, 80, 0.35) * (1 + 0.03 * vib.Next(6));
        const float fade = float(std::clamp((1.0 - t) / 0.4, 0.0, 1.0));
        return lp.Low(o.Square(hz), 2500) * Env(t, 0.01, 1.0) * fade;
    });
}

void EnemyDeathSound(Buffer& b) {
    Osc o;
    Noise n(88);
    // Two filters because each remembers its own signal; sharing one would smear the voice and the
    // breath together.
    OnePole lp, lpn;
    b.Add(0, 0.5, 0, [&](double t) {
        const double hz = Sweep(t, 210, 80, 0.15);
        const float voice = lp.Low(o.Square(hz), 1400);
        const float breath = lpn.Low(n.White(), 1200) * 0.6f;
        const float fade = float(std::clamp((0.5 - t) / 0.2, 0.0, 1.0));
        return (voice + breath) * Env(t, 0.01, 0.2) * fade;
    });
}

void ExplosionSound(Buffer& b) {
    Noise n(99);
    OnePole lp;
    b.Add(0, 1.8, 0, [&](double t) {
        // The falling cutoff darkens the blast as it dies; the share of white noise supplies the
        // high end that brown noise lacks.
        return lp.Low(n.Brown() + 0.3f * n.White(), Sweep(t, 1800, 180, 0.25)) *
               Env(t, 0.004, 0.45);
    });
    Osc rumble;
    b.Add(0, 1.8, 0,
          [&](double t) { return 0.7f * rumble.Next(Sweep(t, 60, 28, 0.3)) * Env(t, 0.004, 0.6); });
    Noise crack(5);
    b.Add(0, 0.03, 0, [&](double t) { return 0.8f * crack.White() * Env(t, 0.0005, 0.008); });
}

void ButtonClickSound(Buffer& b) {
    Osc a, c;
    b.Add(0, 0.06, 0,
          [&](double t) { return (a.Next(1400) + 0.3f * c.Next(2800)) * Env(t, 0.001, 0.012); });
}

// A bright tone with a quick fall, for the jingles.
template <class Shape>
void Tone(Buffer& b, double start, double seconds, int midi, float level, Shape shape) {
    Osc o;
    const double hz = NoteHz(midi);
    b.Add(start, seconds, 0, [&o, hz, level, seconds, shape](double t) {
        // Shapes end on a decay that is not yet silent: after 0.3 s, Env with 0.004 and 0.12 is
        // still about 0.085. The last 50 ms bring it to zero, so notes inside a jingle do not
        // click.
        const float fade = float(std::clamp((seconds - t) / 0.05, 0.0, 1.0));
        return level * shape(o, hz, t) * fade;
    });
}

void BeginSound(Buffer& b) {
    const int notes[] = {72, 76, 79};  // C5 E5 G5
    for (int k = 0; k < 3; ++k)
        Tone(b, k * 0.09, 0.3, notes[k], 1.f,
             [](Osc& o, double hz, double t) { return o.Square(hz) * Env(t, 0.004, 0.12); });
}

void FinishSound(Buffer& b) {
    const int notes[] = {72, 76, 79};
    for (int k = 0; k < 3; ++k)
        Tone(b, k * 0.12, 0.3, notes[k], 1.f,
             [](Osc& o, double hz, double t) { return o.Square(hz) * Env(t, 0.004, 0.12); });
    // One vibrato serves both held notes. Each Tone is rendered in full before the next, so the
    // second picks up the phase after 1.2 s × 5.5 = 6.6 cycles and the two waver out of step.
    Osc vib;
    for (int midi : {84, 79}) {  // C6 over G5, held
        Tone(b, 0.36, 1.2, midi, midi == 84 ? 1.f : 0.5f, [&vib](Osc& o, double hz, double t) {
            return o.Square(hz * (1 + 0.004 * vib.Next(5.5))) * Env(t, 0.01, 0.5);
        });
    }
}

void GameOverSound(Buffer& b) {
    const int notes[] = {67, 66, 65};  // G4 F#4 F4
    for (int k = 0; k < 3; ++k)
        Tone(b, k * 0.25, 0.32, notes[k], 1.f,
             [](Osc& o, double hz, double t) { return o.Triangle(hz) * Env(t, 0.006, 0.2); });
    // E4, sagging as it fades.
    Tone(b, 0.75, 0.95, 64, 1.f, [](Osc& o, double hz, double t) {
        // The pitch sinks by 3% over 0.9 s, from about 330 to 320 Hz, and then stays there.
        return o.Triangle(hz * (1 - 0.03 * std::min(t / 0.9, 1.0))) * Env(t, 0.01, 0.45);
    });
}

// The music: sixteen bars at 120 beats a minute (32 s) in four sections that loop. A sets the
// groove under an arpeggio; B adds a lead tune; C drops to half time under held chords; D plays
// the tune an octave up over the full groove. Fills close B and D. Every note is written with
// wrap-around, so the tails of the last bar sound at the start and the loop has no seam.
constexpr double kBeat = 0.5;
// Two seconds. Sixteen of these make the 32 s in kSounds, which is computed from the same
// constants so the loop length follows them.
constexpr double kBar = 4 * kBeat;
constexpr int kBars = 16;

struct Section {
    int roots[4];      // bass notes of the four bars (MIDI)
    int chords[4][3];  // the chord of each bar
    bool halfTime;     // kick on one and three, snare on three only
    bool tune;         // the tune plays over the section
    int tuneShift;     // semitones up
};

// The first, second and fourth sections share the chords A minor, F, C and G; the third moves
// through F, G, E minor and A minor. Each row gives the four roots, the four chords, then
// halfTime, tune and tuneShift.
const Section kSections[4] = {
    {{45, 41, 48, 43}, {{69, 72, 76}, {65, 69, 72}, {67, 72, 76}, {67, 71, 74}}, false, false, 0},
    {{45, 41, 48, 43}, {{69, 72, 76}, {65, 69, 72}, {67, 72, 76}, {67, 71, 74}}, false, true, 0},
    {{41, 43, 40, 45}, {{65, 69, 72}, {67, 71, 74}, {64, 67, 71}, {64, 69, 72}}, true, false, 0},
    {{45, 41, 48, 43}, {{69, 72, 76}, {65, 69, 72}, {67, 72, 76}, {67, 71, 74}}, false, true, 12},
};

// The tune, four bars long: (beat it starts on, beats it lasts, MIDI note).
struct Note {
    double beat, length;
    int midi;
};
const Note kTune[] = {{0, 1, 76},  {1, 0.5, 74}, {1.5, 0.5, 72}, {2, 1.5, 69}, {4, 1, 72},
                      {5, 1, 77},  {6, 2, 76},   {8, 0.5, 79},  {8.5, 0.5, 76}, {9, 1, 72},
                      {10, 2, 76}, {12, 1, 74},  {13, 1, 71},   {14, 1.5, 67}, {15.5, 0.5, 71}};

void Kick(Buffer& b, double at) {
    Osc o;
    // The oscillator is captured by value, and `mutable` lets the lambda advance its own copy from
    // sample to sample.
    b.Add(at, 0.3, 0, [o](double t) mutable {
        return 0.9f * o.Next(Sweep(t, 150, 45, 0.03)) * Env(t, 0.001, 0.1);
    });
}

void Snare(Buffer& b, double at, uint32_t seed, float level) {
    Noise n(seed);
    OnePole lp;
    Osc o;
    b.Add(at, 0.2, 0.1f, [n, lp, o, level](double t) mutable {
        const float w = n.White();
        // Taking the low part out of the noise leaves what lies above about 1500 Hz; the 190 Hz
        // sine then gives the drum its body.
        const float bright = w - lp.Low(w, 1500);
        return level * (0.5f * bright + 0.3f * o.Next(190)) * Env(t, 0.001, 0.06);
    });
}

void Hat(Buffer& b, double at, uint32_t seed, float level, double decay) {
    Noise n(seed);
    OnePole lp;
    // Five decay times bring the level to about 0.7%, so the cut is barely audible. The open hat
    // lasts 0.45 s, longer than an eighth, and rings into the next bar.
    b.Add(at, decay * 5, 0.4f, [n, lp, level, decay](double t) mutable {
        const float w = n.White();
        return level * (w - lp.Low(w, 6000)) * Env(t, 0.0005, decay);
    });
}

void Drums(Buffer& b, int bar, const Section& s) {
    const double start = bar * kBar;
    for (int q = 0; q < 4; ++q) {
        // In half time only q = 0 and q = 2 get a kick.
        if (!s.halfTime || q % 2 == 0) Kick(b, start + q * kBeat);
        if (s.halfTime ? q == 2 : q % 2 == 1)
            Snare(b, start + q * kBeat, uint32_t(1000 + bar * 4 + q), 1.f);
    }
    for (int e = 0; e < 8; ++e) {
        // An open hat on the last off-beat of each bar, outside the half-time section.
        const bool open = !s.halfTime && e == 7;
        // Seeds differ for every hit, so no two repeat the same noise. Snares use 1000 to 1063,
        // hats 2000 to 2127 and fills start at 3000, so the ranges do not meet.
        Hat(b, start + e * kBeat / 2, uint32_t(2000 + bar * 8 + e),
            open ? 0.16f : e % 2 ? 0.12f : 0.2f, open ? 0.09 : 0.015);
    }
    // A fill of sixteenth snares closes every second section.
    if (bar == 7 || bar == kBars - 1)
        for (int k = 0; k < 4; ++k)
            Snare(b, start + 3 * kBeat + k * kBeat / 4, uint32_t(3000 + bar * 4 + k),
                  0.4f + 0.15f * float(k));
}

void Bass(Buffer& b, int bar, int root, bool held) {
    const double start = bar * kBar;
    if (held) {  // one long note each half bar
        for (int h = 0; h < 2; ++h) {
            Osc o;
            const double hz = NoteHz(root);
            // Each note lasts 0.95 s of its one-second half bar, which leaves a short gap before
            // the next.
            b.Add(start + h * 2 * kBeat, 0.95, -0.05f, [o, hz](double t) mutable {
                const float fade = float(std::clamp((0.95 - t) / 0.1, 0.0, 1.0));
                // The 10 ms ramp hides the triangle's start at -1.
                return 0.4f * o.Triangle(hz) * std::min(float(t / 0.01), 1.f) * fade;
            });
        }
        return;
    }
    for (int e = 0; e < 8; ++e) {  // the eighths, the octave on the off-beats
        Osc o;
        // Root 45 alternates between 110 Hz on the beat and 220 Hz off it.
        const double hz = NoteHz(root + (e % 2 ? 12 : 0));
        b.Add(start + e * kBeat / 2, 0.24, -0.05f, [o, hz](double t) mutable {
            // The envelope below only falls towards 0.6, so this fade is what closes the note, 10
            // ms before the next eighth.
            const float fade = float(std::clamp((0.24 - t) / 0.04, 0.0, 1.0));
            return 0.35f * o.Triangle(hz) * (0.6f + 0.4f * Env(t, 0.004, 0.05)) *
                   std::min(float(t / 0.004), 1.f) * fade;
        });
    }
}

void Arpeggio(Buffer& b, int bar, const int (&chord)[3], bool sparse, bool downUp) {
    static const int up[4] = {0, 1, 2, 1};
    static const int down[4] = {2, 1, 0, 1};
    const int steps = sparse ? 8 : 16;
    // Chosen as a pointer: g++ 12 with -fsanitize=undefined miscompiles a subscript of a
    // conditional between two arrays, `(c ? a : b)[i]`, reading an unset index in one arm.
    const int* order = downUp ? down : up;
    for (int s = 0; s < steps; ++s) {
        const int tone = order[s % 4];
        const double hz = NoteHz(chord[tone] + (sparse && s % 4 == 3 ? 12 : 0));
        Fm fm;
        b.Add(bar * kBar + s * kBar / steps, 0.2, -0.35f, [fm, hz](double t) mutable {
            const float e = Env(t, 0.002, 0.07);
            return 0.16f * e * fm.Next(hz, 1.0, 1.2 * e);
        });
    }
}

void Pad(Buffer& b, int bar, const int (&chord)[3]) {
    for (int k = 0; k < 3; ++k) {
        Osc o, vib;
        // An octave below the written chord, which keeps the pad under the arpeggio playing the
        // same notes.
        const double hz = NoteHz(chord[k] - 12);
        b.Add(bar * kBar, kBar, 0.2f * float(k - 1), [o, vib, hz](double t) mutable {
            // Zero at both ends of the bar, so the chord can change at the bar line without a
            // click.
            const float swell = float(std::min(t / 0.4, 1.0) * std::clamp((kBar - t) / 0.3, 0.0, 1.0));
            return 0.07f * o.Triangle(hz * (1 + 0.003 * vib.Next(4.5))) * swell;
        });
    }
}

void Tune(Buffer& b, int firstBar, int shift) {
    for (const Note& n : kTune) {
        Osc o, vib;
        OnePole lp;
        const double hz = NoteHz(n.midi + shift);
        const double seconds = n.length * kBeat;
        // Each note sounds 50 ms past its written length and fades over its last 80 ms, so it
        // blends into the next. In the last section the final note ends exactly at 32 s, and this
        // tail wraps to the start.
        b.Add(firstBar * kBar + n.beat * kBeat, seconds + 0.05, 0.25f,
              [o, vib, lp, hz, seconds](double t) mutable {
                  const float fade = float(std::clamp((seconds + 0.05 - t) / 0.08, 0.0, 1.0));
                  const float tone = lp.Low(o.Square(hz * (1 + 0.004 * vib.Next(5))), 2600);
                  return 0.2f * tone * std::min(float(t / 0.01), 1.f) * fade;
              });
    }
}

void MusicSound(Buffer& b) {
    for (int bar = 0; bar < kBars; ++bar) {
        // Bar 9 gives part 2 and inPart 1: the second bar of the half-time section.
        const int part = bar / 4, inPart = bar % 4;
        const Section& s = kSections[part];
        Drums(b, bar, s);
        Bass(b, bar, s.roots[inPart], s.halfTime);
        Arpeggio(b, bar, s.chords[inPart], s.halfTime, part == 1);
        if (s.halfTime) Pad(b, bar, s.chords[inPart]);
        // Tune writes all four bars at once, so it is called only on a section's first bar.
        if (s.tune && inPart == 0) Tune(b, bar, s.tuneShift);
    }
}

// Every sound: its resource path, length, channels, whether it loops, its peak and its maker.
struct Sound {
    std::string_view path;
    double seconds;
    int channels;
    bool loops;
    float peak;
    void (*write)(Buffer&);
};

constexpr Sound kSounds[] = {
    {SynthClips::Shot, 0.4, 1, false, 0.9f, &ShotSound},
    {SynthClips::ShellDrop, 0.5, 1, false, 0.6f, &ShellDropSound},
    {SynthClips::EmptyClick, 0.08, 1, false, 0.7f, &EmptyClickSound},
    {SynthClips::HitFlesh, 0.25, 1, false, 0.85f, &HitFleshSound},
    {SynthClips::HitMetal, 0.7, 1, false, 0.8f, &HitMetalSound},
    {SynthClips::Jump, 0.26, 1, false, 0.6f, &JumpSound},
    {SynthClips::PlayerDeath, 1.0, 1, false, 0.75f, &PlayerDeathSound},
    {SynthClips::EnemyDeath, 0.5, 1, false, 0.75f, &EnemyDeathSound},
    {SynthClips::Explosion, 1.8, 1, false, 0.95f, &ExplosionSound},
    {SynthClips::ButtonClick, 0.06, 1, false, 0.6f, &ButtonClickSound},
    {SynthClips::Begin, 0.55, 1, false, 0.6f, &BeginSound},
    {SynthClips::Finish, 1.6, 1, false, 0.65f, &FinishSound},
    {SynthClips::GameOver, 1.7, 1, false, 0.65f, &GameOverSound},
    {SynthClips::Music, kBars * kBar, 2, true, 0.8f, &MusicSound},
};

const Sound* Find(std::string_view path) {
    for (const Sound& s : kSounds)
        if (s.path == path) return &s;
    return nullptr;
}

int64_t FramesOf(const Sound& s) {
    // Must round the same way as Buffer's constructor, because Make announces this length before
    // the samples exist.
    return int64_t(std::lround(s.seconds * kSr));
}

std::vector<float> Run(const Sound& s) {
    Buffer b(s.seconds, s.channels, s.loops);
    s.write(b);
    return b.Finish(s.peak);
}

// The samples of a sound, made the first time anything asks and kept for the program's life.
std::shared_ptr<const std::vector<float>> Samples(const Sound& s) {
    static std::mutex lock;
    static std::map<std::string_view, std::shared_ptr<const std::vector<float>>> made;
    // Held while the sound is rendered, so two threads asking at once cannot make it twice. The
    // price is that a request for another sound waits as well.
    std::lock_guard<std::mutex> hold(lock);
    // The key is the table's own path, not the caller's text, so it does not depend on a string
    // that may go away.
    auto& samples = made[s.path];
    if (!samples) samples = std::make_shared<const std::vector<float>>(Run(s));
    return samples;
}

}  // namespace

// Skips the cache and renders on every call; an unknown path gives an empty vector.
std::vector<float> Generate(std::string_view path) {
    const Sound* s = Find(path);
    return s ? Run(*s) : std::vector<float>{};
}

std::shared_ptr<AudioClip> Make(std::string_view path) {
    const Sound* s = Find(path);
    if (!s) return nullptr;
    const auto slash = path.rfind('/');
    // Only the part after the last slash: "a/b" gives "b", and a path without a slash is used
    // whole.
    std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    // The clip gets its length now and a function for its samples. Capturing the bare pointer is
    // sound because it points into the static table, which outlives every clip.
    return AudioClip::CreateLazy(std::move(name), s->channels, kSampleRate, FramesOf(*s),
                                 [s] { return Samples(*s); });
}

}  // namespace Engine::Synth
