#include "session/state/record_file.hpp"

#include <span>
#include <utility>

#include "platform/storage/durable_file.hpp"
#include "platform/storage/file_read.hpp"

namespace kestrune {

namespace {

// A good record is about a hundred bytes; anything much larger is not ours.
constexpr std::size_t MAX_RECORD_BYTES = 64 * 1024;

}  // namespace

RecordFileRead ReadRecordFile(const std::filesystem::path& path) {
    // Never blocking on a FIFO, never following a link: the record is a file of the player's
    // folder, and a link would not be replaced by a save.
    FileRead file = ReadSmallFile(path, MAX_RECORD_BYTES);
    RecordFileRead read;
    switch (file.status) {
        case FileRead::Status::Missing:
            return read;
        case FileRead::Status::Unreadable:
            read.status = RecordFileRead::Status::Unreadable;
            read.reason = std::move(file.reason);
            return read;
        case FileRead::Status::TooLarge:
            read.status = RecordFileRead::Status::Damaged;
            return read;
        case FileRead::Status::Good:
            break;
    }
    const auto data = DecodePlayerData(
        std::span(reinterpret_cast<const uint8_t*>(file.bytes.data()), file.bytes.size()));
    if (!data) {
        read.status = RecordFileRead::Status::Damaged;
        return read;
    }
    read.status = RecordFileRead::Status::Good;
    read.data = *data;
    return read;
}

Result<> WriteRecordFile(const std::filesystem::path& path, const PlayerData& data) {
    const auto bytes = EncodePlayerData(data);
    return WriteFileAtomically(path, bytes);
}

}  // namespace kestrune
