#pragma once

#include <cstdint>
#include <filesystem>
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
// debug line. A write that cannot reach the disk (a store that cannot be opened, a full disk, a
// batch whose commit failed) is still kept in memory and read back for the rest of the run, so
// counters that live only here go on counting instead of starting over at every read.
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

    void Log(std::string_view line) const;

    // Whether `folder` holds a store and its key (without opening anything).
    static bool Exists(const std::filesystem::path& folder);

  private:
    void OpenForReading(const std::filesystem::path& folder);
    void OpenForWriting(const std::filesystem::path& folder);
    bool ReadOrCreateKey(const std::filesystem::path& key_path, InstallKey& key);
    void TakeKey(InstallKey& key);
    void OpenOrRenewStore(const std::filesystem::path& db_path);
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
    void BeginBatch();
    void EndBatch();

    LogSink _log;
    std::string _open_error;
    std::unique_ptr<PrefsCipher> _cipher;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _get = nullptr;
    sqlite3_stmt* _put = nullptr;
    int _batch_depth = 0;
    bool _is_batch_begun = false;  // the outermost batch opened a transaction
    bool _is_corrupt = false;      // the last quick_check found damage
    // Values whose write did not reach the disk, by key name; they hide what the store holds.
    std::map<std::string, PlainValue, std::less<>> _unsaved;
    // The writes of the open batch, kept until its commit is known to have worked.
    std::vector<std::pair<std::string, PlainValue>> _batch_writes;
};

}  // namespace kestrune
