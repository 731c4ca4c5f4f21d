#include "platform/storage/durable_file.hpp"

#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include "tests/support/temp_folder.hpp"

namespace kestrune {
namespace {

const std::vector<uint8_t> NEW_BYTES = {'n', 'e', 'w'};

struct stat Look(const std::filesystem::path& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info;
}

// The save replaces nothing but a regular file: every other kind of thing at the path stays
// exactly as it was (a device is not swapped for a plain file, a link is not replaced and the
// file it names is not written), and no half-written temporary file is left beside it.
TEST(WriteFileAtomically, ReplacesOnlyARegularFileOrNothing) {
    struct Case {
        const char* what;
        // Makes the thing at `path` in `folder`; false when this machine cannot (a device
        // needs privileges).
        std::function<bool(const std::filesystem::path& folder, const std::filesystem::path& path)>
            make;
        bool is_written;
    };
    const Case cases[] = {
        {"nothing", [](auto&, auto&) { return true; }, true},
        {"a regular file",
         [](auto&, auto& path) {
             testing::WriteBytes(path, {'o', 'l', 'd'});
             return true;
         },
         true},
        {"a folder", [](auto&, auto& path) { return std::filesystem::create_directory(path); },
         false},
        {"a FIFO", [](auto&, auto& path) { return ::mkfifo(path.c_str(), 0600) == 0; }, false},
        {"a character device",
         [](auto&, auto& path) {
             return ::mknod(path.c_str(), S_IFCHR | 0600, ::makedev(1, 7)) == 0;  // like /dev/full
         },
         false},
        {"a socket",
         [](auto&, auto& path) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             path.string().copy(address.sun_path, sizeof address.sun_path - 1);
             const bool ok =
                 ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
             ::close(fd);
             return ok;
         },
         false},
        {"a link to a regular file",
         [](auto& folder, auto& path) {
             testing::WriteBytes(folder / "elsewhere", {'o', 'l', 'd'});
             std::filesystem::create_symlink(folder / "elsewhere", path);
             return true;
         },
         false},
        {"a link to nothing",
         [](auto& folder, auto& path) {
             std::filesystem::create_symlink(folder / "nowhere", path);
             return true;
         },
         false},
    };
    for (const Case& c : cases) {
        testing::TempFolder folder;
        const auto path = folder / "playerinfo.dat";
        if (!c.make(folder.Path(), path)) {
            ASSERT_EQ(errno, EPERM) << c.what;
            continue;  // not privileged here
        }
        const auto names_before = folder.Names();
        const struct stat before = Look(path);
        const Result<> written = WriteFileAtomically(path, NEW_BYTES);
        if (c.is_written) {
            EXPECT_TRUE(written) << c.what << ": " << written.error();
            EXPECT_EQ(testing::ReadBytes(path), NEW_BYTES) << c.what;
            continue;
        }
        EXPECT_FALSE(written) << c.what;
        const struct stat after = Look(path);
        EXPECT_EQ(after.st_ino, before.st_ino) << c.what << " was replaced";
        EXPECT_EQ(after.st_mode, before.st_mode) << c.what;
        EXPECT_EQ(folder.Names(), names_before) << c.what << ": a file was left or made";
        if (std::filesystem::exists(folder / "elsewhere")) {
            EXPECT_EQ(testing::ReadBytes(folder / "elsewhere"),
                      (std::vector<uint8_t>{'o', 'l', 'd'}))
                << c.what;
        }
    }
}

// A write cut short by a kill is cleared away; with an age, one that another process may be
// writing this moment stays.
TEST(RemoveUnfinishedWrites, ClearsWhatKilledWritesLeftAndSparesAWriteUnderWay) {
    testing::TempFolder folder;
    const auto key = folder / "prefs.key";
    const auto old_write = folder / "prefs.key.tmp-old";
    const auto fresh_write = folder / "prefs.key.tmp-fresh";
    testing::WriteBytes(old_write, NEW_BYTES);
    testing::WriteBytes(fresh_write, NEW_BYTES);
    testing::WriteBytes(folder / "other.tmp-1", NEW_BYTES);
    std::filesystem::last_write_time(
        old_write, std::filesystem::file_time_type::clock::now() - std::chrono::minutes{5});

    RemoveUnfinishedWrites(key, std::chrono::minutes{1});
    EXPECT_FALSE(std::filesystem::exists(old_write));
    EXPECT_TRUE(std::filesystem::exists(fresh_write)) << "a write under way was taken away";

    RemoveUnfinishedWrites(key);
    EXPECT_FALSE(std::filesystem::exists(fresh_write));
    EXPECT_TRUE(std::filesystem::exists(folder / "other.tmp-1")) << "another file's write went";
}

}  // namespace
}  // namespace kestrune
