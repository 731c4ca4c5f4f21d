/*
 * Turns the player's credits and VIP points into the record file's byte stream and back. Encoding
 * appends a fixed sequence of fields; decoding walks the same sequence and demands the same
 * values, leaving only the library's id and name open. A failed read sets a flag that stays set,
 * so the decoder runs straight through and judges the outcome once at the end. The two functions
 * must change together, since a field added to one shifts everything the other reads after it.
 */
#include "session/state/player_record.hpp"

#include <string>

namespace kestrune {

namespace {

// Record type bytes of the stream format.
constexpr uint8_t STREAM_HEADER = 0x00;
constexpr uint8_t CLASS_WITH_MEMBERS_AND_TYPES = 0x05;
constexpr uint8_t MESSAGE_END = 0x0B;
constexpr uint8_t BINARY_LIBRARY = 0x0C;
// Member type bytes.
constexpr uint8_t BINARY_TYPE_PRIMITIVE = 0x00;
constexpr uint8_t PRIMITIVE_INT64 = 0x09;

constexpr int32_t ROOT_ID = 1;
constexpr int32_t HEADER_ID = -1;
constexpr int32_t LIBRARY_ID = 2;
constexpr size_t MAX_NAME_BYTES = 4096;  // far above any real library name

// Integers go out low byte first whatever the machine's own byte order, so files can move between
// devices. Take moves the buffer out, so it comes last.
class Writer {
  public:
    void Byte(uint8_t b) { _bytes.push_back(b); }
    void Int32(int32_t v) { Little(static_cast<uint64_t>(static_cast<uint32_t>(v)), 4); }
    void Int64(int64_t v) { Little(static_cast<uint64_t>(v), 8); }
    void Text(std::string_view text) {
        auto length = static_cast<uint32_t>(text.size());
        // A length of 300 gives 0xAC (its low seven bits, 44, plus the high bit) and then 0x02.
        // The test comes last so that an empty text still writes its single 0 byte.
        do {  // 7 bits at a time, low first; the high bit says more follow
            uint8_t b = length & 0x7F;
            length >>= 7;
            Byte(length ? static_cast<uint8_t>(b | 0x80) : b);
        } while (length);
        _bytes.insert(_bytes.end(), text.begin(), text.end());
    }
    std::vector<uint8_t> Take() { return std::move(_bytes); }

  private:
    void Little(uint64_t v, int count) {
        for (int i = 0; i < count; ++i)
            Byte(static_cast<uint8_t>(v >> (8 * i)));
    }
    std::vector<uint8_t> _bytes;
};

// Every read checks the remaining length first; the first failure sticks.
class Reader {
  public:
    // Keeps a view and copies nothing, so the caller's bytes must stay alive while reading.
    explicit Reader(std::span<const uint8_t> bytes) : _bytes(bytes) {}

    bool IsGood() const { return _is_good; }
    bool IsAtEnd() const { return _pos == _bytes.size(); }

    uint8_t Byte() {
        if (!Need(1)) return 0;
        return _bytes[_pos++];
    }
    int32_t Int32() { return static_cast<int32_t>(static_cast<uint32_t>(Little(4))); }
    int64_t Int64() { return static_cast<int64_t>(Little(8)); }

    std::string Text() {
        uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            if (shift > 28) return Fail();  // at most five length bytes
            const uint8_t b = Byte();
            if (!_is_good) return {};
            // The fifth byte lands at bit 28, so only its low three bits fit; a set high bit,
            // asking for a sixth byte, is refused here too.
            if (shift == 28 && (b & 0xF8) != 0) return Fail();  // would pass 31 bits
            length |= static_cast<uint32_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) break;
        }
        // The length comes from the file, so it is checked against the cap and the bytes left
        // before a string of that size is made.
        if (length > MAX_NAME_BYTES || !Need(length)) return Fail();
        std::string text(reinterpret_cast<const char*>(_bytes.data() + _pos), length);
        _pos += length;
        return text;
    }

    // Reads a byte and requires it to be `expected`.
    void Expect(uint8_t expected) {
        // A read past the end returns 0, which may equal `expected`, but the flag is already set
        // by then, so the match hides nothing.
        if (Byte() != expected) Fail();
    }
    void ExpectInt32(int32_t expected) {
        if (Int32() != expected) Fail();
    }
    void ExpectText(std::string_view expected) {
        if (Text() != expected) Fail();
    }
    // Returns an empty string only so that Text can fail and return in one statement.
    std::string Fail() {
        _is_good = false;
        return {};
    }

  private:
    bool Need(size_t count) {
        // Subtracting is sound because _pos never passes the size, whereas adding a huge count to
        // _pos could wrap round.
        if (!_is_good || _bytes.size() - _pos < count) {
            _is_good = false;
            return false;
        }
        return true;
    }
    uint64_t Little(int count) {
        if (!Need(static_cast<size_t>(count))) return 0;
        uint64_t v = 0;
        for (int i = 0; i < count; ++i)
            v |= static_cast<uint64_t>(_bytes[_pos++]) << (8 * i);
        return v;
    }

    std::span<const uint8_t> _bytes;
    size_t _pos = 0;
    bool _is_good = true;
};

}  // namespace

std::vector<uint8_t> EncodePlayerData(const PlayerData& data) {
    Writer w;
    w.Byte(STREAM_HEADER);
    w.Int32(ROOT_ID);
    w.Int32(HEADER_ID);
    w.Int32(1);  // major version
    w.Int32(0);  // minor version

    w.Byte(BINARY_LIBRARY);
    w.Int32(LIBRARY_ID);
    w.Text(PLAYER_DATA_LIBRARY);

    w.Byte(CLASS_WITH_MEMBERS_AND_TYPES);
    w.Int32(ROOT_ID);
    w.Text(PLAYER_DATA_CLASS);
    w.Int32(2);
    w.Text("credit");
    w.Text("vip");
    // Both members' type bytes come first, then both primitive kinds; they are not interleaved
    // member by member.
    w.Byte(BINARY_TYPE_PRIMITIVE);
    w.Byte(BINARY_TYPE_PRIMITIVE);
    w.Byte(PRIMITIVE_INT64);
    w.Byte(PRIMITIVE_INT64);
    w.Int32(LIBRARY_ID);
    w.Int64(data.credit);
    w.Int64(data.vip);

    w.Byte(MESSAGE_END);
    return w.Take();
}

std::optional<PlayerData> DecodePlayerData(std::span<const uint8_t> bytes) {
    Reader r(bytes);
    r.Expect(STREAM_HEADER);
    r.ExpectInt32(ROOT_ID);
    r.ExpectInt32(HEADER_ID);
    r.ExpectInt32(1);
    r.ExpectInt32(0);

    r.Expect(BINARY_LIBRARY);
    const int32_t library_id = r.Int32();
    // The id may differ from ours, but it must be positive and must not collide with the root
    // object's.
    if (library_id <= 0 || library_id == ROOT_ID) r.Fail();
    if (r.Text().empty()) r.Fail();  // any library name will do, but there must be one

    r.Expect(CLASS_WITH_MEMBERS_AND_TYPES);
    r.ExpectInt32(ROOT_ID);
    r.ExpectText(PLAYER_DATA_CLASS);
    r.ExpectInt32(2);
    r.ExpectText("credit");
    r.ExpectText("vip");
    r.Expect(BINARY_TYPE_PRIMITIVE);
    r.Expect(BINARY_TYPE_PRIMITIVE);
    r.Expect(PRIMITIVE_INT64);
    r.Expect(PRIMITIVE_INT64);
    // The class has to point back at the library declared above, under whatever id that one used.
    r.ExpectInt32(library_id);
    PlayerData data;
    data.credit = r.Int64();
    data.vip = r.Int64();
    r.Expect(MESSAGE_END);

    // Until this check the figures may be zeros from failed reads, so nothing leaves before it.
    // Empty input fails at the first byte, and one extra byte after the end mark fails IsAtEnd.
    if (!r.IsGood() || !r.IsAtEnd()) return std::nullopt;
    return data;
}

}  // namespace kestrune
