#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kestrune {

// The record kept in "playerinfo.dat": a copy of the player's credits and VIP points.
struct PlayerData {
    int64_t credit = 0;
    int64_t vip = 0;

    friend bool operator==(const PlayerData&, const PlayerData&) = default;
};

// The name the record's class carries in the file, and the code module we write as its library.
inline constexpr std::string_view PLAYER_DATA_CLASS = "Game+PlayerData";
inline constexpr std::string_view PLAYER_DATA_LIBRARY =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The file's bytes for `data`: a binary-serialised object stream holding one object of class
// "Game+PlayerData" with two Int64 members "credit" and "vip".
std::vector<uint8_t> EncodePlayerData(const PlayerData& data);

// Reads a file written by EncodePlayerData or by any writer of the same stream format for that
// class, whatever the library name. Anything else, including trailing bytes, gives nothing.
std::optional<PlayerData> DecodePlayerData(std::span<const uint8_t> bytes);

}  // namespace kestrune
