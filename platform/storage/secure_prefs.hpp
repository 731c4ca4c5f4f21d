#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/storage/prefs_cipher.hpp"
#include "platform/system/logger.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace kestrune {

inline constexpr std::string_view PREFS_FILE_NAME = "prefs.db";

// The enciphered preferences store: text, 32-bit and 64-bit values under key names.
//
// Files in the data folder: "prefs.db" (SQLite, one row per key: hashed name -> sealed value)
// and "prefs.key" (the install key, user-only). A write is one SQLite transaction in WAL mode
// with synchronous=FULL: when the call returns the value has reached the disk, and a crash at
// any moment leaves each key with its old or its new value. A Batch groups writes into one
// transaction (one disk flush), for example the writes of one spin's result.
//
// A value that does not open or has the wrong form reads as absent (the default) and leaves a
// log line. A write that cannot reach the disk (a store that cannot be opened, a full disk, a
// batch whose commit failed) is still kept in memory and read back for the rest of the run, so
// counters that live only here go on counting instead of starting over at every read; every
// later commit (and RetryUnsaved) writes what is kept so along with its own writes, so saving
// resumes when the disk has room again. A failed commit hands the log's space back to the
// disk at once, and the log is checkpointed every few pages and kept under a size limit, so a
// small disk is never filled by the log itself.
//
// No file of the store is opened through a symbolic link: a link, a FIFO, a device or a folder
// under the store's names (or its "-wal" and "-shm" files) is refused with one log line and
// left where it is; the run then keeps its values in memory.
//
// A lost key file makes every value unreadable: the old store is then set aside (renamed
// "prefs.db.orphaned-<time>", never deleted) and a new key and store are made, so what must
// outlive a lost key is kept in a file of its own as well.
class SecurePrefs {
  public:
    enum class Mode { ReadWrite, ReadOnly };

    // `folder` must exist (PrepareDataFolder). ReadWrite creates the key and the store when they
    // are missing; ReadOnly never creates, moves or changes a file (for inspection tools).
    explicit SecurePrefs(const std::filesystem::path& folder, LogSink log = DebugLogSink(),
                         Mode mode = Mode::ReadWrite);
    ~SecurePrefs();
    SecurePrefs(const SecurePrefs&) = delete;
    SecurePrefs& operator=(const SecurePrefs&) = delete;

    // How the log is bounded: a checkpoint after this many pages, and the log file cut back
    // to this size when it starts over.
    static constexpr int WAL_CHECKPOINT_PAGES = 16;
    static constexpr int64_t WAL_SIZE_LIMIT_BYTES = 64 * 1024;

    bool IsOpen() const { return _db != nullptr; }
    const std::string& OpenError() const { return _open_error; }

    std::string GetString(std::string_view key, std::string_view default_value);
    int32_t GetInt(std::string_view key, int32_t default_value);
    int64_t GetLong(std::string_view key, int64_t default_value);

    // Each returns false (and logs) when the value did not reach the store; it is read back all
    // the same until the process ends.
    bool SetString(std::string_view key, std::string_view value);
    bool SetInt(std::string_view key, int32_t value);
    bool SetLong(std::string_view key, int64_t value);

    // The stored value under `key` in whatever form it was written; nothing when absent or
    // unreadable.
    std::optional<PlainValue> Find(std::string_view key);

    // Writes made while a Batch lives are committed together when the last Batch ends. Reads
    // see them at once. Batches nest.
    class Batch {
      public:
        explicit Batch(SecurePrefs& prefs);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        SecurePrefs& _prefs;
    };

    // Runs `done` once the writes made so far have reached the disk or are known not to: at the
    // end of the outermost batch, with whether all its writes (and everything kept in memory)
    // were committed; outside a batch at once, with whether nothing is kept in memory only. A
    // store that is not open commits nothing.
    void AfterCommit(std::function<void(bool is_committed)> done);

    // Whether some value lives in memory only: a write failed and has not been made good since.
    bool HasUnsaved() const { return !_unsaved.empty(); }
    // Tries once more to write every value kept in memory only, in one transaction. Returns
    // whether nothing is left unsaved.
    bool RetryUnsaved();

    void Log(std::string_view line) const;

    // Whether `folder` holds a store and its key (without opening anything).
    static bool Exists(const std::filesystem::path& folder);

  private:
    void OpenForReading(const std::filesystem::path& folder);
    void OpenForWriting(const std::filesystem::path& folder);
    bool ReadOrCreateKey(const std::filesystem::path& key_path, InstallKey& key);
    void TakeKey(InstallKey& key);
    void OpenOrRenewStore(const std::filesystem::path& db_path, bool is_key_new);
    enum class Opened { Ok, Damaged, Failed };
    Opened OpenDatabase(const std::filesystem::path& path, Mode mode);
    bool Prepare();
    enum class KeyMatch { Same, Other, Unknown };
    KeyMatch MatchesInstallKey(Mode mode);
    void CloseDatabase();
    void SetStoreAside(const std::filesystem::path& path, std::string_view reason);
    bool Put(std::string_view key, const PlainValue& value);
    bool Store(std::string_view key, const PlainValue& value);
    void KeepInMemory(std::string_view key, const PlainValue& value);
    bool Execute(const char* sql);
    bool CreateTables();
    bool IsPlainFileOrNothing(const std::filesystem::path& path, Mode mode);
    bool StoreUnsaved(std::vector<std::string>& stored);
    void NoteSaving(bool is_saved);
    void BeginBatch();
    void EndBatch();

    LogSink _log;
    std::string _open_error;
    std::unique_ptr<PrefsCipher> _cipher;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _get = nullptr;
    sqlite3_stmt* _put = nullptr;
    int _batch_depth = 0;
    bool _is_batch_begun = false;    // the outermost batch opened a transaction
    bool _is_corrupt = false;        // the last quick_check found damage
    bool _is_batch_failed = false;   // a write of the open batch did not reach the store
    bool _is_saving_failed = false;  // the last commit failed (logged once until one works)
    std::string _save_error;         // why the last write or commit failed
    std::vector<std::function<void(bool)>> _after_commit;
    // Values whose write did not reach the disk, by key name; they hide what the store holds.
    std::map<std::string, PlainValue, std::less<>> _unsaved;
    // The writes of the open batch, kept until its commit is known to have worked.
    std::vector<std::pair<std::string, PlainValue>> _batch_writes;
};

}  // namespace kestrune
