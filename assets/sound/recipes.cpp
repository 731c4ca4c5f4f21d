// The game's sounds, each a short recipe of notes, noise and sweeps. Loops (the lounge music,
// the reel motors, the bonus loops) are built from wrapped notes and whole periods, so they repeat
// without a seam.
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "assets/sound/synth.hpp"

namespace kestrune::bake {
namespace {

Clip Button() {
    Clip clip(0.12);
    AddNoise(clip, 0, 0.012, 0.5, 0.9, 0, 3);
    AddNote(clip, 0.002, 0.03, 1760, 0.55, Voice::Pluck, 0);
    AddNote(clip, 0.002, 0.03, 2637, 0.2, Voice::Pluck, 0);
    return clip;
}

Clip ReelStop() {
    Clip clip(0.28);
    AddSweep(clip, 0, 0.22, 180, 70, 0.9, 0);
    AddNoise(clip, 0, 0.05, 0.45, 0.3, 0, 5);
    AddNoise(clip, 0, 0.008, 0.35, 1, 0, 6);
    return clip;
}

Clip Win() {
    Clip clip(1.3);
    const int notes[] = {72, 76, 79, 84, 88};
    for (int k = 0; k < 5; ++k)
        AddNote(clip, k * 0.08, 0.35, Note(notes[k]), 0.5, Voice::Bell, (k - 2) * 0.25);
    AddNote(clip, 0.45, 0.5, Note(84), 0.35, Voice::ElectricPiano, -0.2);
    AddNote(clip, 0.45, 0.5, Note(88), 0.3, Voice::ElectricPiano, 0.2);
    AddNote(clip, 0.45, 0.5, Note(91), 0.3, Voice::ElectricPiano, 0);
    return clip;
}

Clip Lose() {
    Clip clip(0.6);
    AddNote(clip, 0, 0.18, Note(64), 0.4, Voice::ElectricPiano, -0.1);
    AddNote(clip, 0.16, 0.25, Note(59), 0.4, Voice::ElectricPiano, 0.1);
    return clip;
}

Clip Adjust() {
    Clip clip(0.32);
    for (int k = 0; k < 5; ++k)
        AddNoise(clip, k * 0.05, 0.012, 0.35, 1, 0, 20u + static_cast<unsigned>(k));
    AddSweep(clip, 0, 0.28, 300, 600, 0.45, 0);
    return clip;
}

Clip Credit() {
    Clip clip(0.09);
    AddNote(clip, 0, 0.02, Note(100), 0.5, Voice::Bell, 0.15);
    AddNote(clip, 0, 0.02, Note(96), 0.3, Voice::Bell, -0.15);
    return clip;
}

Clip Theme() {
    Clip clip(1.1);
    AddNoise(clip, 0, 0.5, 0.25, 0.4, 0, 9);
    AddSweep(clip, 0, 0.45, 200, 1200, 0.3, 0);
    const int chord[] = {65, 69, 72, 76, 79};
    for (int k = 0; k < 5; ++k)
        AddNote(clip, 0.3 + k * 0.04, 0.4, Note(chord[k]), 0.3, Voice::ElectricPiano,
                (k - 2) * 0.3);
    return clip;
}

Clip Slide() {
    Clip clip(0.4);
    AddNoise(clip, 0, 0.35, 0.5, 0.7, 0, 12);
    AddSweep(clip, 0, 0.35, 900, 300, 0.2, 0);
    return clip;
}

// The reel motor: a whole number of clicks and hum periods in the loop, so it repeats seamlessly.
Clip Reel(int clicks_per_second, double seconds, unsigned seed) {
    Clip clip(seconds);
    int clicks = static_cast<int>(seconds * clicks_per_second);
    for (int k = 0; k < clicks; ++k) {
        double at = k * seconds / clicks;
        AddNoise(clip, at, 0.01, 0.45, 1, k % 2 == 0 ? -0.2 : 0.2, seed + static_cast<unsigned>(k),
                 true);
        AddNoise(clip, at, 0.02, 0.25, 0.2, 0, seed + 100u + static_cast<unsigned>(k), true);
    }
    // Hum at 100 and 150 Hz: whole cycles in every tenth of a second.
    for (size_t k = 0; k < clip.Frames(); ++k) {
        double t = static_cast<double>(k) / SAMPLE_RATE;
        float hum = static_cast<float>(0.06 * std::sin(6.283185307179586 * 100 * t) +
                                       0.03 * std::sin(6.283185307179586 * 150 * t));
        clip.left[k] += hum;
        clip.right[k] += hum;
    }
    return clip;
}

Clip BonusWin() {
    // A two-bar celebration that loops: bright arpeggios over a pulsing chord.
    double beat = 60.0 / 140;
    Clip clip(beat * 8);
    const int arp[] = {72, 76, 79, 84, 79, 76, 72, 76, 77, 81, 84, 89, 84, 81, 77, 81};
    for (int k = 0; k < 16; ++k)
        AddNote(clip, k * beat / 2, beat / 2, Note(arp[k]), 0.32, Voice::Bell, (k % 4 - 1.5) * 0.3,
                true);
    const int roots[] = {48, 53};
    for (int bar = 0; bar < 2; ++bar)
        for (int b = 0; b < 4; ++b)
            AddNote(clip, (bar * 4 + b) * beat, beat * 0.6, Note(roots[bar]), 0.4, Voice::Bass, 0,
                    true);
    return clip;
}

Clip BonusSpin() {
    // The wheel's spin music: a rising run over steady ticks; one bar that loops.
    double beat = 60.0 / 150;
    Clip clip(beat * 4);
    const int run[] = {67, 69, 71, 72, 74, 76, 77, 79};
    for (int k = 0; k < 8; ++k) {
        AddNote(clip, k * beat / 2, beat / 2, Note(run[k]), 0.3, Voice::Pluck, (k % 2 ? 0.3 : -0.3),
                true);
        AddNoise(clip, k * beat / 2, 0.01, 0.3, 1, 0, 40u + static_cast<unsigned>(k), true);
    }
    for (int b = 0; b < 4; ++b)
        AddNote(clip, b * beat, beat * 0.7, Note(43), 0.4, Voice::Bass, 0, true);
    return clip;
}

Clip BonusStop() {
    Clip clip(0.9);
    AddNoise(clip, 0, 0.03, 0.4, 0.5, 0, 50);
    AddNote(clip, 0.02, 0.3, Note(84), 0.5, Voice::Bell, -0.2);
    AddNote(clip, 0.16, 0.45, Note(91), 0.5, Voice::Bell, 0.2);
    return clip;
}

Clip BonusTick() {
    Clip clip(0.05);
    AddNoise(clip, 0, 0.006, 0.6, 1, 0, 60);
    AddNote(clip, 0, 0.01, Note(91), 0.35, Voice::Pluck, 0);
    return clip;
}

Clip BonusResult() {
    Clip clip(1.6);
    const int fanfare[] = {67, 72, 76, 79};
    for (int k = 0; k < 4; ++k)
        AddNote(clip, k * 0.12, k == 3 ? 0.7 : 0.1, Note(fanfare[k]), 0.4, Voice::Bell,
                (k - 1.5) * 0.25);
    for (int note : {60, 64, 67, 72})
        AddNote(clip, 0.36, 0.8, Note(note), 0.25, Voice::Pad, 0);
    AddNoise(clip, 0.36, 0.6, 0.15, 0.8, 0, 70);
    return clip;
}

// Soft casino-lounge music: eight bars of a jazz turnaround, Rhodes-like piano, walking bass and
// brushes, looping seamlessly (every note wraps round the end).
Clip Lounge() {
    double beat = 60.0 / 90;
    int bars = 8;
    Clip clip(beat * 4 * bars);
    struct Chord {
        int root;
        int third;  // semitones above the root: 4 major, 3 minor
        int tones[4];
    };
    const Chord chords[] = {
        {41, 4, {57, 60, 64, 65}},  // Fmaj7
        {38, 3, {57, 60, 62, 65}},  // Dm7
        {43, 3, {58, 62, 65, 67}},  // Gm7
        {36, 4, {58, 62, 64, 67}},  // C9
    };
    for (int bar = 0; bar < bars; ++bar) {
        const Chord& chord = chords[bar % 4];
        double t0 = bar * 4 * beat;
        // Piano comping: on one, and a short push on the and of two.
        for (int k = 0; k < 4; ++k) {
            double pan = (k - 1.5) * 0.2;
            AddNote(clip, t0, beat * 1.5, Note(chord.tones[k]), 0.16, Voice::ElectricPiano, pan,
                    true);
            AddNote(clip, t0 + beat * 2.5, beat * 0.6, Note(chord.tones[k]), 0.11,
                    Voice::ElectricPiano, pan, true);
        }
        // Walking bass: root, third, fifth, then a half step above the next root.
        int next = chords[(bar + 1) % 4].root;
        const int walk[4] = {chord.root, chord.root + chord.third, chord.root + 7, next + 1};
        for (int b = 0; b < 4; ++b)
            AddNote(clip, t0 + b * beat, beat * 0.85, Note(walk[b]), 0.45, Voice::Bass, 0, true);
        // Brushes: swung eighths.
        for (int b = 0; b < 4; ++b) {
            AddNoise(clip, t0 + b * beat, beat * 0.5, 0.05, 0.9, 0.35,
                     1000u + static_cast<unsigned>(bar * 8 + b), true);
            AddNoise(clip, t0 + b * beat + beat * 0.66, beat * 0.25, 0.035, 0.9, 0.35,
                     2000u + static_cast<unsigned>(bar * 8 + b), true);
        }
    }
    // A sparse vibraphone line over the second half.
    const int melody[] = {72, 74, 77, 76, 74, 72, 69, 72};
    for (int k = 0; k < 8; ++k)
        AddNote(clip, (16 + k * 2) * beat + beat * 0.5, beat * 1.2, Note(melody[k]), 0.13,
                Voice::Bell, -0.25, true);
    return clip;
}

}  // namespace

Clip MakeSound(std::string_view name) {
    struct Recipe {
        std::function<Clip()> make;
        double peak;  // repeated ticks and the motor loop sit lower than one-off effects
    };
    static const std::map<std::string, Recipe, std::less<>> RECIPES = {
        {"backgroundSound", {Lounge, 0.89}},
        {"buttonSound", {Button, 0.8}},
        {"stopSound", {ReelStop, 0.89}},
        {"winSound", {Win, 0.89}},
        {"loseSound", {Lose, 0.7}},
        {"adjustSound", {Adjust, 0.8}},
        {"creditSound", {Credit, 0.5}},
        {"themeSound", {Theme, 0.89}},
        {"slideSound", {Slide, 0.8}},
        {"reelSound/00", {[] { return Reel(20, 1.0, 100); }, 0.7}},
        {"reelSound/01", {[] { return Reel(24, 1.0, 200); }, 0.7}},
        {"reelSound/02", {[] { return Reel(16, 1.0, 300); }, 0.7}},
        {"bonusWinSound", {BonusWin, 0.89}},
        {"bonusSound", {BonusSpin, 0.85}},
        {"bonusStopSound", {BonusStop, 0.89}},
        {"bonusReelSound", {BonusTick, 0.55}},
        {"bonusResultSound", {BonusResult, 0.89}},
    };
    auto it = RECIPES.find(name);
    if (it == RECIPES.end()) throw std::runtime_error("no sound recipe for " + std::string(name));
    Clip clip = it->second.make();
    Normalise(clip, it->second.peak);
    return clip;
}

}  // namespace kestrune::bake
