#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kestrune {

inline constexpr std::string_view FOLDER_LOCK_FILE_NAME = "kestrune.lock";

// One game per player's folder: whoever writes the folder's files holds the lock of
// "kestrune.lock" in it. The lock is the operating system's (flock), so it ends with the
// process however the process ends: a killed game leaves nothing stale, and the file itself
// (which only names the holder's process) may stay.
class FolderLock {
  public:
    enum class Status {
        Held,        // this process holds the folder
        InUse,       // another process holds it
        NoLockFile,  // only when taken without creating: nobody has ever held it
        Failed,      // the lock file cannot be opened or locked (`error` says why)
    };

    // Takes the lock of `folder` without waiting. With `is_created` false a missing lock file is
    // not made (for tools that write into a folder that may not be a player's).
    static FolderLock Take(const std::filesystem::path& folder, bool is_created = true);

    FolderLock() = default;
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    ~FolderLock();

    Status GetStatus() const { return _status; }
    bool IsHeld() const { return _status == Status::Held; }
    // The process that holds it (as the holder wrote it), when InUse; 0 when not known.
    long Holder() const { return _holder; }
    const std::string& Error() const { return _error; }

  private:
    int _fd = -1;
    Status _status = Status::Failed;
    long _holder = 0;
    std::string _error;
};

}  // namespace kestrune
