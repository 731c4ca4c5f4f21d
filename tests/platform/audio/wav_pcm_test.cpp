/*
 * Builds the heads of WAV files byte by byte and checks what ReadWavPcm makes of them. Header
 * holds the fields of a good stereo file, each case changes a few, and Wav writes them out through
 * Put without any samples. The reader gets these bytes and, separately, the size of the whole
 * file, so a missing or overlong body can be tested without making one.
 */
#include "platform/audio/wav_pcm.hpp"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kestrune {
namespace {

// Appends the lowest bytes of value, lowest first, as WAV files store numbers: 400 in 4 bytes
// becomes 0x90, 0x01, 0, 0. At most 4 bytes may be asked for, since a 32-bit value cannot be
// shifted further.
void Put(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

struct Header {
    std::uint16_t format = 1;
    std::uint16_t channels = 2;
    std::uint32_t rate = 44100;
    std::uint16_t bits = 16;
    // Bytes of one frame, which is channels x bits / 8, here 2 x 16 / 8 = 4. A case that changes
    // channels or bits must change this too, or it is refused for the contradiction instead.
    std::uint16_t block = 4;
    std::uint32_t data_bytes = 400;
    std::string before_data;  // a chunk of its own before the samples ("LIST" and the like)
};

std::vector<unsigned char> Wav(const Header& h) {
    std::vector<unsigned char> out = {'R', 'I', 'F', 'F'};
    // The RIFF size is left at 0 even in files that must be accepted, so the reader may not depend
    // on it.
    Put(out, 0, 4);
    for (char c : std::string("WAVEfmt "))
        out.push_back(static_cast<unsigned char>(c));
    // The size of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 = 16.
    Put(out, 16, 4);
    Put(out, h.format, 2);
    Put(out, h.channels, 2);
    Put(out, h.rate, 4);
    Put(out, h.rate * h.block, 4);
    Put(out, h.block, 2);
    Put(out, h.bits, 2);
    if (!h.before_data.empty()) {
        for (char c : std::string("LIST"))
            out.push_back(static_cast<unsigned char>(c));
        Put(out, static_cast<std::uint32_t>(h.before_data.size()), 4);
        out.insert(out.end(), h.before_data.begin(), h.before_data.end());
        // RIFF chunks start at even offsets, so an odd one is followed by a byte its size does not
        // count. For "abc" the size says 3 but 4 bytes are written, and the head grows from 44 to
        // 56 bytes.
        if (h.before_data.size() % 2 != 0) out.push_back(0);
    }
    for (char c : std::string("data"))
        out.push_back(static_cast<unsigned char>(c));
    Put(out, h.data_bytes, 4);
    return out;
}

TEST(WavPcmTest, FindsTheSamplesOfPlainPcmAndRefusesTheRest) {
    struct Case {
        const char* what;
        Header header;
        std::int64_t file_extra;  // bytes of the file beyond the header
        bool is_plain;
        std::uint64_t data_bytes;
    };
    const auto with = [](auto change) {
        Header header;
        change(header);
        return header;
    };
    // With frames of 4 bytes, 403 bytes hold 100 whole frames, so 400 are reported, and 3 bytes
    // hold none. 400 bytes promised in a file with 399 left are refused, not shortened.
    const Case cases[] = {
        {"stereo 16-bit", {}, 400, true, 400},
        {"mono 8-bit", with([](Header& h) { h.channels = 1, h.bits = 8, h.block = 1; }), 400, true,
         400},
        {"an odd chunk before the samples", with([](Header& h) { h.before_data = "abc"; }), 400,
         true, 400},
        {"a partial frame at the end is left out", with([](Header& h) { h.data_bytes = 403; }), 403,
         true, 400},
        {"samples past the end of the file", {}, 399, false, 0},
        {"compressed", with([](Header& h) { h.format = 2; }), 400, false, 0},
        {"24-bit", with([](Header& h) { h.bits = 24, h.block = 6; }), 400, false, 0},
        {"six channels", with([](Header& h) { h.channels = 6, h.block = 12; }), 400, false, 0},
        {"a block that contradicts the format", with([](Header& h) { h.block = 3; }), 400, false,
         0},
        {"no samples", with([](Header& h) { h.data_bytes = 0; }), 0, false, 0},
        {"no frame of samples", with([](Header& h) { h.data_bytes = 3; }), 3, false, 0},
        {"rate 0", with([](Header& h) { h.rate = 0; }), 400, false, 0},
    };
    for (const Case& c : cases) {
        const std::vector<unsigned char> head = Wav(c.header);
        const auto pcm = ReadWavPcm(head, head.size() + c.file_extra);
        ASSERT_EQ(pcm.has_value(), c.is_plain) << c.what;
        if (!pcm) continue;
        // Wav ends right where the samples would begin, so the offset must be the length of the
        // head, also with a chunk in between.
        EXPECT_EQ(pcm->data_offset, head.size()) << c.what;
        EXPECT_EQ(pcm->data_bytes, c.data_bytes) << c.what;
        EXPECT_EQ(pcm->channels, c.header.channels) << c.what;
        EXPECT_EQ(pcm->rate, c.header.rate) << c.what;
    }
}

TEST(WavPcmTest, HeadersCutShortOrOfOtherFilesAreNone) {
    const std::vector<unsigned char> wav = Wav({});
    // The cuts fall in the middle of things: 11 is inside "WAVE", 20 is before the first format
    // field, 35 is one byte short of the format's end and 40 is between "data" and its size. The
    // file size of 1000 is ample, so only the cut can be the reason.
    for (std::size_t cut : {0u, 4u, 11u, 20u, 35u, 40u})
        EXPECT_FALSE(ReadWavPcm(std::span(wav).first(cut), 1000)) << cut;
    const std::vector<unsigned char> ogg = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(ReadWavPcm(ogg, 1000));
    // The samples before the format: nothing says what they are.
    std::vector<unsigned char> data_first = {'R', 'I', 'F', 'F', 0,   0,   0, 0, 'W', 'A',
                                             'V', 'E', 'd', 'a', 't', 'a', 4, 0, 0,   0};
    EXPECT_FALSE(ReadWavPcm(data_first, 1000));
}

}  // namespace
}  // namespace kestrune
