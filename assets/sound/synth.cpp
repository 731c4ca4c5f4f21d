/*
 * Renders tones, noise bursts and sweeps into a stereo float clip and writes the result as a WAV
 * file. Each generator computes its sound sample by sample and mixes it in through Put, which adds
 * to what is already there, so layers may be added in any order and their sum may exceed full
 * scale. Normalise therefore belongs after the last layer, and before WriteWav, which clamps
 * whatever is still beyond full scale. Times are in seconds and become frames at SAMPLE_RATE.
 */
#include "assets/sound/synth.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace kestrune::bake {

// Both channels get the same length, which the rest of the code relies on because Frames() looks
// at the left one alone. Rounding gives 0.05 s exactly 2205 frames.
Clip::Clip(double seconds) {
    size_t frames = static_cast<size_t>(std::lround(seconds * SAMPLE_RATE));
    left.assign(frames, 0.0f);
    right.assign(frames, 0.0f);
}

double Note(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

namespace {

constexpr double TAU = 6.283185307179586;

// Frames outside the clip are dropped unless wrap is set, so a tail may run past the end. The
// empty-clip test also keeps the remainder below from dividing by zero.
void Put(Clip& clip, long frame, double value, double pan, bool wrap) {
    long frames = static_cast<long>(clip.Frames());
    if (frames == 0) return;
    if (frame >= frames || frame < 0) {
        if (!wrap) return;
        // The remainder of a negative number is negative in C++, hence the second step: in a clip
        // of 100 frames, 105 becomes 5 and -3 becomes 97.
        frame = ((frame % frames) + frames) % frames;
    }
    // Constant-power pan: -1 left, 0 centre, +1 right.
    double angle = (std::clamp(pan, -1.0, 1.0) + 1) * TAU / 8;
    // The squares of the two gains add up to 1 at every pan; in the centre both are about 0.707.
    clip.left[static_cast<size_t>(frame)] += static_cast<float>(value * std::cos(angle));
    clip.right[static_cast<size_t>(frame)] += static_cast<float>(value * std::sin(angle));
}

// Linear rise, hold, then linear fall to zero. The rise carries on into the release when length is
// shorter than attack, so the level does not jump there. A zero release returns 0 before the
// division.
double Envelope(double t, double attack, double length, double release) {
    if (t < 0) return 0;
    double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    if (t <= length) return a;
    double r = t - length;
    return r >= release ? 0 : a * (1 - r / release);
}

}  // namespace

void AddNote(Clip& clip, double start, double length, double frequency, double amplitude,
             Voice voice, double pan, bool wrap) {
    double release = voice == Voice::Pad ? 0.8 : voice == Voice::Bass ? 0.12 : 0.35;
    double attack = voice == Voice::Pad ? 0.25 : voice == Voice::Bass ? 0.01 : 0.004;
    // The length is only the held part: a Pluck of 0.03 s sounds for 0.38 s with its release.
    double total = length + release;
    long first = static_cast<long>(std::lround(start * SAMPLE_RATE));
    long count = static_cast<long>(total * SAMPLE_RATE);
    for (long k = 0; k < count; ++k) {
        double t = static_cast<double>(k) / SAMPLE_RATE;
        double env = Envelope(t, attack, length, release);
        double phase = TAU * frequency * t;
        double value = 0;
        switch (voice) {
            case Voice::ElectricPiano: {
                // The modulation depth falls from 1.85 towards 0.25, so the note starts bright and
                // mellows; the 14th harmonic dies within a fraction of a second.
                double index = 1.6 * std::exp(-t * 6) + 0.25;
                value = std::sin(phase + index * std::sin(phase)) * std::exp(-t * 1.6) +
                        0.18 * std::sin(14 * phase) * std::exp(-t * 30);
                break;
            }
            case Voice::Bell: {
                // A modulator at 3.5 times the pitch gives partials off the harmonic series; as
                // the index fades, a plain sine remains.
                double index = 2.4 * std::exp(-t * 4);
                value = std::sin(phase + index * std::sin(3.5 * phase)) * std::exp(-t * 3.2);
                break;
            }
            case Voice::Bass:
                value = (std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.08 * std::sin(3 * phase)) *
                        std::exp(-t * 2.2);
                break;
            case Voice::Pluck:
                value = (std::sin(phase) + 0.4 * std::sin(2 * phase + 0.3)) * std::exp(-t * 9);
                break;
            case Voice::Pad:
                // The slightly detuned partials drift against the first and make a slow beat. The
                // weights add up to 1, so the sum stays within full scale.
                value = 0.5 * std::sin(phase) + 0.25 * std::sin(phase * 1.003 + 1) +
                        0.25 * std::sin(phase * 2.001);
                break;
        }
        Put(clip, first + k, value * env * amplitude, pan, wrap);
    }
}

void AddNoise(Clip& clip, double start, double length, double amplitude, double brightness,
              double pan, unsigned seed, bool wrap) {
    long first = static_cast<long>(std::lround(start * SAMPLE_RATE));
    long count = static_cast<long>(length * SAMPLE_RATE);
    // The generator is seeded from the argument alone, so the same seed gives the same noise on
    // each run.
    uint32_t state = seed * 747796405u + 2891336453u;
    double low = 0;
    double smoothing = 0.02 + 0.9 * (1 - std::clamp(brightness, 0.0, 1.0));
    for (long k = 0; k < count; ++k) {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits are scaled to the range from -1 up to just below 1; the low bits of such
        // a generator repeat quickly.
        double white = (state >> 8) / static_cast<double>(1 << 24) * 2 - 1;
        low += (white - low) * (1 - smoothing);
        double shaped = brightness > 0.5 ? white - low : low;
        double t = static_cast<double>(k) / SAMPLE_RATE;
        // The decay reaches about 0.25 % at the end for lengths from 0.005 s up, and the 1 ms ramp
        // starts the burst at zero to avoid a click.
        double env = std::exp(-t * 6 / std::max(length, 0.005)) * std::min(1.0, t / 0.001);
        Put(clip, first + k, shaped * env * amplitude, pan, wrap);
    }
}

void AddSweep(Clip& clip, double start, double length, double f0, double f1, double amplitude,
              double pan, bool wrap) {
    long first = static_cast<long>(std::lround(start * SAMPLE_RATE));
    long count = static_cast<long>(length * SAMPLE_RATE);
    double phase = 0;
    for (long k = 0; k < count; ++k) {
        double t = static_cast<double>(k) / SAMPLE_RATE;
        // Equal times give equal pitch ratios: 180 to 70 Hz passes about 112 Hz halfway. Both
        // frequencies must be above zero.
        double f = f0 * std::pow(f1 / f0, t / length);
        // The phase is summed step by step because the frequency changes; multiplying the current
        // frequency by t would bend the pitch wrongly.
        phase += TAU * f / SAMPLE_RATE;
        double env = std::exp(-t * 4 / length) * std::min(1.0, t / 0.002);
        Put(clip, first + k, std::sin(phase) * env * amplitude, pan, wrap);
    }
}

void Normalise(Clip& clip, double peak) {
    float loudest = 0;
    for (size_t k = 0; k < clip.Frames(); ++k)
        loudest = std::max({loudest, std::abs(clip.left[k]), std::abs(clip.right[k])});
    // A silent clip stays as it is, since the gain would divide by zero.
    if (loudest <= 0) return;
    // One gain for both channels keeps the stereo balance; it also raises clips quieter than the
    // peak.
    float gain = static_cast<float>(peak / loudest);
    for (size_t k = 0; k < clip.Frames(); ++k) {
        clip.left[k] *= gain;
        clip.right[k] *= gain;
    }
}

void WriteWav(const std::filesystem::path& file, const Clip& clip) {
    std::ofstream out(file, std::ios::binary);
    if (!out) throw std::runtime_error("cannot write " + file.string());
    // Bytes are written lowest first by shifting, so the file does not depend on the host's byte
    // order.
    auto u32 = [&](uint32_t v) {
        char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
        out.write(b, 4);
    };
    auto u16 = [&](uint16_t v) {
        char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
        out.write(b, 2);
    };
    uint32_t data = static_cast<uint32_t>(clip.Frames() * 4);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 2205 frames make 8820 data bytes and a size
    // of 8856.
    u32(36 + data);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(2);  // stereo
    u32(SAMPLE_RATE);
    // Bytes per second; the next two fields are bytes per frame and bits per sample.
    u32(SAMPLE_RATE * 4);
    u16(4);
    u16(16);
    out.write("data", 4);
    u32(data);
    std::vector<char> bytes(clip.Frames() * 4);
    for (size_t k = 0; k < clip.Frames(); ++k) {
        for (int c = 0; c < 2; ++c) {
            float v = c == 0 ? clip.left[k] : clip.right[k];
            // Scaling by 32767 maps -1 to -32767, so both ends fit in 16 bits.
            auto s = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
            bytes[k * 4 + static_cast<size_t>(c) * 2] = static_cast<char>(s & 0xff);
            bytes[k * 4 + static_cast<size_t>(c) * 2 + 1] = static_cast<char>((s >> 8) & 0xff);
        }
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace kestrune::bake
