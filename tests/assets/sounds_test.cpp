// The sounds: levels below full scale, sensible lengths, and loops that repeat without a click.
#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

#include "tests/assets/baked_files.hpp"

namespace kestrune::bake::testing {
namespace {

// The tests read the baked WAV files from the assets directory and measure their samples. Two of
// them walk the manifest and take its sound entries, and the last names its looping clips
// directly. A file that cannot be read becomes an exception here, which fails the test before an
// empty optional is dereferenced.
Wav Load(const std::string& path) {
    std::optional<Wav> wav = ReadWav(AssetsDir() / (path + ".wav"));
    if (!wav) throw std::runtime_error(path + " is not a readable WAV");
    return *wav;
}

// The result is an int because the magnitude of -32768 is 32768, one more than int16_t holds. A
// clip with no samples gives 0 and so fails the lower bound below.
int Peak(const Wav& wav) {
    int peak = 0;
    for (int16_t s : wav.samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

TEST(BakedSounds, AreAudibleAndNeverClip) {
    const nlohmann::json manifest = Manifest();
    for (const nlohmann::json& entry : manifest.at("resources")) {
        if (entry.at("kind") != "sound") continue;
        std::string path = entry.at("path").get<std::string>();
        Wav wav = Load(path);
        int peak = Peak(wav);
        EXPECT_LT(peak, 32000) << path << " reaches full scale";
        EXPECT_GT(peak, 8000) << path << " is nearly silent";
    }
}

TEST(BakedSounds, EffectsAreShortAndTheMusicIsALongLoop) {
    const nlohmann::json manifest = Manifest();
    for (const nlohmann::json& entry : manifest.at("resources")) {
        if (entry.at("kind") != "sound") continue;
        std::string path = entry.at("path").get<std::string>();
        // The length comes from the manifest entry, so this test opens no WAV file.
        double seconds = entry.at("seconds").get<double>();
        if (path == "Sounds/backgroundSound") {
            EXPECT_GE(seconds, 20.0);
            EXPECT_LE(seconds, 30.0);
        } else {
            EXPECT_LE(seconds, 4.0) << path;
            EXPECT_GT(seconds, 0.02) << path;
        }
    }
}

// Joining the end of a loop to its start must be no bigger a step than the clip takes anyway.
TEST(BakedSounds, LoopsJoinWithoutAClick) {
    for (const char* path : {"Sounds/reelSound/00", "Sounds/backgroundSound", "Sounds/bonusSound",
                             "Sounds/bonusWinSound"}) {
        Wav wav = Load(path);
        // Samples of the two channels alternate, so frame k of a channel is at k * 2 + channel.
        size_t frames = wav.samples.size() / 2;
        // This also protects the arithmetic below: with no frames, frames - 1 would wrap around
        // and steps would be empty.
        ASSERT_GT(frames, 1000u) << path;
        for (size_t channel = 0; channel < 2; ++channel) {
            std::vector<int> steps;
            for (size_t k = 1; k < frames; ++k)
                steps.push_back(
                    std::abs(wav.samples[k * 2 + channel] - wav.samples[(k - 1) * 2 + channel]));
            // Only the element at the 99.9% position has to be in its sorted place. With 100001
            // frames there are 100000 steps and the index is 99900, which leaves 99 larger or
            // equal steps out of account.
            std::nth_element(steps.begin(),
                             steps.begin() + static_cast<long>(steps.size() * 999 / 1000),
                             steps.end());
            int usual = steps[steps.size() * 999 / 1000];
            int seam = std::abs(wav.samples[channel] - wav.samples[(frames - 1) * 2 + channel]);
            // The floor of 64 keeps a very smooth or quiet clip, whose usual step may be only a
            // few units, from failing on a tiny join.
            EXPECT_LE(seam, std::max(usual, 64)) << path << " channel " << channel;
        }
    }
}

}  // namespace
}  // namespace kestrune::bake::testing
