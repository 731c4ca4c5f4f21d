#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace kestrune::bake {

inline constexpr int SAMPLE_RATE = 44100;

// A stereo clip in floating point, before it is written as 16-bit PCM.
struct Clip {
    std::vector<float> left;
    std::vector<float> right;

    explicit Clip(double seconds);
    size_t Frames() const { return left.size(); }
    double Seconds() const { return static_cast<double>(Frames()) / SAMPLE_RATE; }
};

enum class Voice {
    ElectricPiano,  // FM tine with a soft bell attack
    Bell,           // bright FM bell
    Bass,           // round upright-style bass
    Pluck,          // short plucked tone
    Pad,            // slow soft chord pad
};

// Adds one note. With `wrap`, whatever rings past the clip's end comes back in at its start, so a
// clip made of such notes loops without a seam.
void AddNote(Clip& clip, double start, double length, double frequency, double amplitude,
             Voice voice, double pan, bool wrap = false);
// A burst of filtered noise: brushes, clicks, shakers. `brightness` 0 (dull) to 1 (hiss).
void AddNoise(Clip& clip, double start, double length, double amplitude, double brightness,
              double pan, unsigned seed, bool wrap = false);
// A sine sweep from f0 to f1 with an exponential decay.
void AddSweep(Clip& clip, double start, double length, double f0, double f1, double amplitude,
              double pan, bool wrap = false);

// Scales the clip so its loudest sample sits at `peak` (below full scale, so nothing clips).
void Normalise(Clip& clip, double peak = 0.89);

// 16-bit little-endian PCM, 44.1 kHz, stereo.
void WriteWav(const std::filesystem::path& file, const Clip& clip);

// MIDI note number to hertz (69 = A 440).
double Note(int midi);

// The game's clips by name ("buttonSound", "reelSound/00"); throws std::runtime_error for an
// unknown one.
Clip MakeSound(std::string_view name);

}  // namespace kestrune::bake
