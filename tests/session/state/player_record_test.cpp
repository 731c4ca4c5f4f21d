/*
 * Checks the encoder and decoder of the credit and VIP record against bytes laid out by hand, not
 * only against each other. Hex, Text and Cat are the bricks from which Stream builds a whole
 * record with a chosen library, id and values. The tests compare the encoder's output with such a
 * stream and decode streams of other libraries. They then spoil good records by cutting them,
 * changing one byte or overstating a length, and expect nullopt from the decoder.
 */
#include "session/state/player_record.hpp"

#include <string>

#include <gtest/gtest.h>

namespace kestrune {
namespace {

// Drops everything but hex digits first, so spaces may group the bytes freely. A lone last digit
// is ignored, as the loop needs a full pair.
std::vector<uint8_t> Hex(std::string_view hex) {
    std::vector<uint8_t> bytes;
    std::string digits;
    for (char c : hex) {
        if (std::isxdigit(static_cast<unsigned char>(c))) digits += c;
    }
    for (size_t i = 0; i + 1 < digits.size(); i += 2) {
        bytes.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// Writes the length seven bits at a time, lowest first, with the top bit set while more follow.
// For 300 letters that is ac 02: 300 & 0x7F is 0x2c, plus 0x80, then 300 >> 7 is 2. The do loop
// runs once even for an empty text, which becomes the single byte 00.
std::vector<uint8_t> Text(std::string_view text) {
    std::vector<uint8_t> bytes;
    size_t length = text.size();
    do {
        const auto b = static_cast<uint8_t>(length & 0x7F);
        length >>= 7;
        bytes.push_back(length ? static_cast<uint8_t>(b | 0x80) : b);
    } while (length);
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A stream as the desktop serialiser writes it for the class Game+PlayerData, with the library
// name and id left open.
std::vector<uint8_t> Stream(std::string_view library, uint8_t library_id, std::string_view credit,
                            std::string_view vip) {
    // Used twice below: the id that the class record ends its type list with must be the one the
    // library record declared.
    const std::vector<uint8_t> id = {library_id, 0, 0, 0};
    return Cat({
        Hex("00 01000000 ffffffff 01000000 00000000"),  // header: root 1, header -1, version 1.0
        Hex("0c"), id, Text(library),                   // library record
        Hex("05 01000000"), Text("Game+PlayerData"),    // class record, object 1
        Hex("02000000"), Text("credit"), Text("vip"),   // two members
        Hex("00 00 09 09"), id,                         // both primitive Int64
        Hex(credit), Hex(vip),                          // the values, little-endian
        Hex("0b"),                                      // message end
    });
}

constexpr std::string_view UNITY_LIBRARY =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

TEST(PlayerRecord, WritesTheSerialisersExactBytes) {
    const auto expected = Stream(UNITY_LIBRARY, 2, "c409000000000000", "0000000000000000");
    EXPECT_EQ(EncodePlayerData({.credit = 2500, .vip = 0}), expected);
}

TEST(PlayerRecord, ReadsStreamsOfAnyLibrary) {
    const std::string long_name(300, 'L');  // needs a two-byte length
    struct Case {
        std::string library;
        uint8_t library_id;
        const char *credit, *vip;
        PlayerData expected;
    };
    // The values are little-endian hex: c409 is 0x09c4, or 2500. The largest value and -1 must
    // come through unchanged.
    const Case cases[] = {
        {std::string(UNITY_LIBRARY), 2, "c409000000000000", "0000000000000000", {2500, 0}},
        {"SlotsLegacy, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null",
         3,
         "40420f0000000000",
         "e803000000000000",
         {1000000, 1000}},
        {long_name, 2, "ffffffffffffff7f", "0100000000000000", {INT64_MAX, 1}},
        {"x", 7, "ffffffffffffffff", "0000000000000000", {-1, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodePlayerData(Stream(c.library, c.library_id, c.credit, c.vip)), c.expected)
            << c.library.substr(0, 20);
    }
}

// Bytes .NET's BinaryFormatter wrote for a Game.PlayerData {credit = 7000, vip = 2500} of a
// program whose assembly is "SlotsLegacy".
TEST(PlayerRecord, ReadsAFileTheDotNetSerialiserWrote) {
    const auto bytes = Hex(
        "0001000000ffffffff01000000000000000c0200000042536c6f74734c65676163792c2056657273696f6e"
        "3d302e302e302e302c2043756c747572653d6e65757472616c2c205075626c69634b6579546f6b656e3d6e"
        "756c6c05010000000f47616d652b506c61796572446174610200000006637265646974037669700000090902"
        "000000581b000000000000c4090000000000000b");
    EXPECT_EQ(DecodePlayerData(bytes), (PlayerData{7000, 2500}));
}

TEST(PlayerRecord, RoundTrips) {
    const PlayerData values[] = {{0, 0}, {2500, 0}, {-50, 7}, {INT64_MAX, INT64_MIN}};
    for (const auto& value : values)
        EXPECT_EQ(DecodePlayerData(EncodePlayerData(value)), value);
}

TEST(PlayerRecord, EveryCutShortStreamIsRejected) {
    const auto good = EncodePlayerData({.credit = 123456, .vip = 789});
    // Stops one short of the full size, since the whole record is valid. Together with the extra
    // byte below, this holds a record to its exact length.
    for (size_t size = 0; size < good.size(); ++size) {
        EXPECT_EQ(DecodePlayerData(std::span(good.data(), size)), std::nullopt) << size << " bytes";
    }
    auto longer = good;
    longer.push_back(0);
    EXPECT_EQ(DecodePlayerData(longer), std::nullopt) << "trailing byte";
}

// Streams that are well formed but hold something other than our one record.
TEST(PlayerRecord, OtherShapesAreRejected) {
    const auto good = EncodePlayerData({.credit = 5, .vip = 6});
    // The offsets follow the layout in Stream: 17 header bytes, a type byte and four id bytes put
    // this one at 22. The library name has 70 letters, so class_record is 93, class_name 99,
    // member_count 114, types 129 and type_library 133.
    const size_t lib_text = 17 + 5;  // library name's length byte
    const size_t class_record = lib_text + 1 + UNITY_LIBRARY.size();
    const size_t class_name = class_record + 5 + 1;  // first letter of "Game+PlayerData"
    const size_t member_count = class_name + 15;
    const size_t types = member_count + 4 + 7 + 4;  // binary type bytes
    const size_t type_library = types + 4;
    struct Case {
        const char* what;
        size_t at;
        uint8_t value;
    };
    const Case cases[] = {
        {"not a stream header", 0, 0x01},
        {"another root object", 1, 0x02},
        {"another format version", 9, 0x02},
        {"a system class record", class_record, 0x04},
        {"a record without types", class_record, 0x03},
        {"another object id", class_record + 1, 0x05},
        {"another class", class_name, 'X'},
        {"three members", member_count, 0x03},
        {"a string member", types, 0x01},
        {"an Int32 member", types + 2, 0x08},
        {"a UInt64 member", types + 3, 0x10},
        {"an unknown library", type_library, 0x09},
        {"no message end", good.size() - 1, 0x0A},
        {"a name longer than the file", lib_text, 0xFF},
    };
    // Each case changes one byte of a fresh copy. In the last one 0xFF also draws in the name's
    // 'A' as a second length byte: 127 + 65 * 128 = 8447, far past the record's 154 bytes.
    for (const auto& c : cases) {
        auto bytes = good;
        ASSERT_LT(c.at, bytes.size()) << c.what;
        bytes[c.at] = c.value;
        EXPECT_EQ(DecodePlayerData(bytes), std::nullopt) << c.what;
    }
}

TEST(PlayerRecord, OversizedLengthPrefixesAreRejected) {
    const auto header = Hex("00 01000000 ffffffff 01000000 00000000 0c 02000000");
    // At seven bits a byte, the fifth byte may add only three bits to stay within 31; 0f sets a
    // fourth.
    const std::vector<uint8_t> prefixes[] = {
        Hex("ff ff ff ff ff 01"),  // six length bytes
        Hex("ff ff ff ff 0f"),     // more than 31 bits
        Hex("80 80 80 80 80"),     // never ends
        Hex("00"),                 // an empty library name
    };
    for (const auto& prefix : prefixes) {
        auto bytes = Cat({header, prefix, std::vector<uint8_t>(64, 'a')});
        EXPECT_EQ(DecodePlayerData(bytes), std::nullopt);
    }
}

}  // namespace
}  // namespace kestrune
