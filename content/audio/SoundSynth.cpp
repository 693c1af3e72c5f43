#include "content/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace zk {
namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

// A deterministic noise source (the same clips on every build).
class Noise {
  public:
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }

  private:
    std::uint32_t state_ = 0x2545F491u;
};

using Signal = std::vector<float>;

Signal silence(float seconds) {
    return Signal(static_cast<std::size_t>(seconds * kSynthRate), 0.0f);
}

float envelope(float t, float attack, float length) {
    if (t < attack) return t / attack;
    float d = (t - attack) / std::max(length - attack, 1e-4f);
    return std::max(0.0f, 1 - d) * std::max(0.0f, 1 - d);
}

// A plucked tone: fundamental plus a little of its octave, fading out.
void tone(Signal& s, float start, float freq, float length, float gain) {
    auto from = static_cast<std::size_t>(start * kSynthRate);
    auto count = static_cast<std::size_t>(length * kSynthRate);
    for (std::size_t i = 0; i < count && from + i < s.size(); ++i) {
        float t = static_cast<float>(i) / kSynthRate;
        float v = std::sin(kTau * freq * t) + 0.3f * std::sin(kTau * 2 * freq * t);
        s[from + i] += gain * envelope(t, 0.005f, length) * v;
    }
}

AudioClip finish(const std::string& name, Signal s) {
    float peak = 0;
    for (float v : s)
        peak = std::max(peak, std::abs(v));
    float k = peak > 0.9f ? 0.9f / peak : 1.0f;
    AudioClip c;
    c.name = name;
    c.sampleRate = kSynthRate;
    c.channels = 1;
    c.samples.reserve(s.size());
    for (float v : s)
        c.samples.push_back(static_cast<std::int16_t>(std::lround(v * k * 32767)));
    return c;
}

Signal click() {
    Signal s = silence(0.05f);
    Noise n;
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kSynthRate;
        s[i] = (0.6f * std::sin(kTau * 1800 * t) + 0.4f * n.next()) * std::exp(-t * 120);
    }
    return s;
}

Signal coin() {
    Signal s = silence(0.3f);
    tone(s, 0, 988, 0.08f, 0.5f);       // B5
    tone(s, 0.07f, 1319, 0.23f, 0.5f);  // E6
    return s;
}

Signal checkpoint() {
    Signal s = silence(0.5f);
    const float notes[] = {523.25f, 659.25f, 783.99f};  // C E G
    for (int i = 0; i < 3; ++i)
        tone(s, 0.1f * static_cast<float>(i), notes[i], 0.3f, 0.4f);
    return s;
}

Signal finishFanfare() {
    Signal s = silence(1.3f);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i)
        tone(s, 0.12f * static_cast<float>(i), notes[i], 0.25f, 0.4f);
    for (float f : {523.25f, 659.25f, 783.99f, 1046.5f})
        tone(s, 0.5f, f, 0.8f, 0.25f);
    return s;
}

Signal failure() {
    Signal s = silence(0.9f);
    const float notes[] = {392.0f, 349.23f, 311.13f, 261.63f};  // G F Eb C, falling
    for (int i = 0; i < 4; ++i)
        tone(s, 0.18f * static_cast<float>(i), notes[i], 0.35f, 0.4f);
    return s;
}

// Chain and freewheel ticking: eight soft clicks a second over a low hum, loopable.
Signal pedalLoop() {
    Signal s = silence(1.0f);
    Noise n;
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kSynthRate;
        // Ticks fall between the loop's ends, so the loop point lands in a quiet gap.
        float phase = std::fmod(t * 8 + 0.5f, 1.0f);
        s[i] = 0.5f * n.next() * std::exp(-phase * 40) + 0.15f * std::sin(kTau * 60 * t);
    }
    return s;
}

// Tyre on gravel: noise smoothed into a hiss, swelling then fading.
Signal skid() {
    Signal s = silence(0.8f);
    Noise n;
    float low = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kSynthRate;
        low += 0.25f * (n.next() - low);
        s[i] = low * envelope(t, 0.08f, 0.8f) * 1.5f;
    }
    return s;
}

// A whoosh: noise through a sweeping one-pole filter.
Signal flip() {
    Signal s = silence(0.45f);
    Noise n;
    float low = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kSynthRate;
        float k = 0.02f + 0.3f * std::sin(std::numbers::pi_v<float> * t / 0.45f);
        low += k * (n.next() - low);
        s[i] = low * std::sin(std::numbers::pi_v<float> * t / 0.45f) * 2;
    }
    return s;
}

// A small engine: a 50 Hz buzz with its harmonics and a 10 Hz throb, loopable.
Signal engineLoop() {
    Signal s = silence(1.0f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kSynthRate;
        float v = 0;
        for (int h = 1; h <= 8; ++h)
            v += std::sin(kTau * 50 * static_cast<float>(h) * t) / static_cast<float>(h);
        s[i] = v * (0.7f + 0.3f * std::sin(kTau * 10 * t)) * 0.4f;
    }
    return s;
}

// Eight seconds of music: four chords, a bass note on each beat and a simple melody, at
// 120 beats a minute; the last note has faded before the loop point.
Signal musicLoop() {
    Signal s = silence(8.0f);
    const float chords[4][3] = {{261.63f, 329.63f, 392.0f},   // C
                                {220.0f, 261.63f, 329.63f},   // Am
                                {174.61f, 220.0f, 261.63f},   // F
                                {196.0f, 246.94f, 293.66f}};  // G
    const float bass[4] = {65.41f, 55.0f, 43.65f, 49.0f};
    const float melody[16] = {659.25f, 783.99f, 659.25f, 587.33f, 523.25f, 659.25f,
                              523.25f, 440.0f,  440.0f,  523.25f, 587.33f, 523.25f,
                              493.88f, 587.33f, 493.88f, 392.0f};
    for (int bar = 0; bar < 4; ++bar) {
        float start = 2.0f * static_cast<float>(bar);
        for (float f : chords[bar])
            tone(s, start, f, 1.9f, 0.12f);
        for (int beat = 0; beat < 4; ++beat) {
            tone(s, start + 0.5f * static_cast<float>(beat), bass[bar] * 2, 0.45f, 0.3f);
            tone(s, start + 0.5f * static_cast<float>(beat), melody[bar * 4 + beat], 0.4f, 0.18f);
        }
    }
    return s;
}

// A loop of `seconds` from a signal generated a little longer: its first samples are faded
// into the samples past the end, so the last sample runs on into the first without a click.
Signal seamless(Signal s, float seconds) {
    auto n = static_cast<std::size_t>(seconds * kSynthRate);
    std::size_t fade = s.size() > n ? s.size() - n : 0;
    for (std::size_t i = 0; i < fade; ++i) {
        float k = static_cast<float>(i) / static_cast<float>(fade);
        s[i] = s[i] * k + s[n + i] * (1 - k);
    }
    s.resize(n);
    return s;
}

// A tyre rolling on dirt and gravel: a rumble, a hiss, and small stones crackling under it at
// random. Played faster and louder with speed.
Signal rollDirt() {
    Signal s = silence(1.05f);
    Noise n;
    float low = 0, mid = 0, crackle = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        float w = n.next();
        low += 0.03f * (w - low);
        mid += 0.35f * (w - mid);
        // About 90 stones a second, each a short burst of noise.
        if (n.next() > 0.992f) crackle = 1;
        crackle *= 0.985f;
        s[i] = 3.0f * low + 0.25f * mid + 0.45f * crackle * n.next();
    }
    return seamless(std::move(s), 1.0f);
}

// A tyre rolling through grass: a soft swish of blades that swells and falls a few times a
// second, with little of the ground's rumble.
Signal rollGrass() {
    Signal s = silence(1.05f);
    Noise n;
    float low = 0, high = 0, prev = 0, blades = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kSynthRate;
        float w = n.next();
        low += 0.02f * (w - low);
        high += 0.5f * (w - high);
        blades += 0.3f * ((high - prev) - blades);  // the top of the hiss
        prev = high;
        float swell = 0.6f + 0.4f * std::sin(kTau * 3 * t) * std::sin(kTau * 5 * t);
        s[i] = 1.6f * low + 1.1f * blades * swell;
    }
    return seamless(std::move(s), 1.0f);
}

// A tyre over the planks of a bridge: twelve hollow knocks a second over the rumble of the
// deck; played at the speed that crosses twelve planks a second, faster or slower with it.
Signal rollWood() {
    Signal s = silence(1.05f);
    Noise n;
    float low = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kSynthRate;
        low += 0.04f * (n.next() - low);
        float since = std::fmod(t * 12, 1.0f) / 12;  // seconds since the last knock
        float knock = std::exp(-since * 70) *
                      (std::sin(kTau * 190 * since) + 0.5f * std::sin(kTau * 420 * since));
        s[i] = 2.0f * low + 0.6f * knock;
    }
    return seamless(std::move(s), 1.0f);
}

// A hard landing: the tyres and the frame take the blow, a low thud falling in pitch with a
// short rattle of the chain over it.
Signal landThump() {
    Signal s = silence(0.4f);
    Noise n;
    float phase = 0, rattle = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kSynthRate;
        phase += kTau * (55 + 70 * std::exp(-t * 25)) / kSynthRate;
        rattle += 0.4f * (n.next() - rattle);
        s[i] = std::sin(phase) * std::exp(-t * 12) * std::min(1.0f, t * 400) +
               0.35f * rattle * std::exp(-t * 30);
    }
    return s;
}

struct Entry {
    const char* name;
    Signal (*make)();
};

const Entry kClips[] = {
    {"click", click},
    {"coin", coin},
    {"checkpoint", checkpoint},
    {"finish", finishFanfare},
    {"failure", failure},
    {"pedal_loop", pedalLoop},
    {"skid", skid},
    {"flip", flip},
    {"engine_loop", engineLoop},
    {"music_loop", musicLoop},
    {"roll_dirt_loop", rollDirt},
    {"roll_grass_loop", rollGrass},
    {"roll_wood_loop", rollWood},
    {"land_thump", landThump},
};

}  // namespace

const std::vector<std::string>& synthClipNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Entry& e : kClips)
            n.emplace_back(e.name);
        return n;
    }();
    return names;
}

AudioClip makeClip(const std::string& name) {
    for (const Entry& e : kClips) {
        if (name == e.name) return finish(name, e.make());
    }
    throw std::invalid_argument("no synthesised clip named '" + name + "'");
}

}  // namespace zk
