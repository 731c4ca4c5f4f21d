#include "platform/storage/secure_prefs.hpp"

#include <algorithm>
#include <limits>

#include <fcntl.h>
#include <sodium.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/storage/durable_file.hpp"
#include "platform/storage/install_key.hpp"

namespace kestrune {

namespace {

constexpr int BUSY_TIMEOUT_MS = 10000;

constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS prefs(name BLOB PRIMARY KEY, value BLOB NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS install(tag BLOB NOT NULL);";

// Whether anything is under `path`, a dangling link included.
bool IsPresent(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// Creates an empty file readable by the user only, so the store and its journal files (which
// take the store's permissions) are never readable by others.
void CreatePrivateFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
}

// A path in the form SQLite's file names take: '%', '?' and '#' escaped.
std::string UriPath(const std::filesystem::path& path) {
    std::string uri;
    for (const char c : std::filesystem::absolute(path).string()) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char HEX[] = "0123456789abcdef";
            uri += '%';
            uri += HEX[(c >> 4) & 0xF];
            uri += HEX[c & 0xF];
        } else {
            uri += c;
        }
    }
    return uri;
}

std::span<const uint8_t> Column(sqlite3_stmt* statement, int column) {
    const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return {bytes, static_cast<size_t>(size)};
}

}  // namespace

SecurePrefs::SecurePrefs(const std::filesystem::path& folder, LogSink log, Mode mode)
    : _log(std::move(log)) {
    if (!StartSodium()) {
        _open_error = "no source of randomness for the preferences cipher";
        return;
    }
    if (mode == Mode::ReadOnly) {
        OpenForReading(folder);
    } else {
        OpenForWriting(folder);
    }
}

// Inspection: the key and the store as they are, or the reason they cannot be read.
void SecurePrefs::OpenForReading(const std::filesystem::path& folder) {
    auto key = ReadInstallKey(folder / INSTALL_KEY_FILE_NAME);
    switch (key.status) {
        case InstallKeyRead::Status::Good:
            break;
        case InstallKeyRead::Status::Missing:
            _open_error = "no preferences key";
            return;
        case InstallKeyRead::Status::Damaged:
            _open_error = "the preferences key file is damaged";
            return;
        case InstallKeyRead::Status::Unreadable:
            _open_error = "cannot read the preferences key file: " + key.reason;
            return;
    }
    TakeKey(key.key);
    const auto db_path = folder / PREFS_FILE_NAME;
    if (!IsPresent(db_path)) {
        _open_error = "no preferences store";
        return;
    }
    if (OpenDatabase(db_path, Mode::ReadOnly) != Opened::Ok) return;
    switch (MatchesInstallKey(Mode::ReadOnly)) {
        case KeyMatch::Same:
            return;
        case KeyMatch::Other:
            _open_error = "the preferences store was written under another key";
            break;
        case KeyMatch::Unknown:
            _open_error = std::string("cannot read the preferences store: ") + sqlite3_errmsg(_db);
            break;
    }
    CloseDatabase();
}

void SecurePrefs::OpenForWriting(const std::filesystem::path& folder) {
    const auto key_path = folder / INSTALL_KEY_FILE_NAME;
    // A key file another game is placing this moment is seconds old; one a killed game left is
    // older.
    RemoveUnfinishedWrites(key_path, std::chrono::minutes{1});
    InstallKey key{};
    const bool is_key_new = !IsPresent(key_path);
    if (!ReadOrCreateKey(key_path, key)) return;
    TakeKey(key);
    OpenOrRenewStore(folder / PREFS_FILE_NAME, is_key_new);
}

// A damaged key file is set aside first. A store left by a lost key is not set aside here but
// by OpenOrRenewStore, by its tag: a game started at the same moment may have just made both
// the key and a fresh store; whichever places its key file first, the others take that one.
bool SecurePrefs::ReadOrCreateKey(const std::filesystem::path& key_path, InstallKey& key) {
    constexpr int ATTEMPTS = 3;
    auto read = ReadInstallKey(key_path);
    if (read.status == InstallKeyRead::Status::Unreadable) {
        // It may hold the key of every stored value: leave it, and the store, as they are; this
        // run keeps its values in memory.
        _open_error = "cannot read the preferences key file: " + read.reason;
        Log(_open_error);
        return false;
    }
    if (read.status == InstallKeyRead::Status::Damaged) {
        Log("preferences key file damaged; setting it aside");
        SetAside(key_path, "damaged");
        read.status = InstallKeyRead::Status::Missing;
    }
    for (int attempt = 1; read.status == InstallKeyRead::Status::Missing; ++attempt) {
        const Result<> created = CreateInstallKey(key_path, read.key);
        if (created) break;
        // Another process may have just made it; take theirs.
        read = ReadInstallKey(key_path);
        if (read.status == InstallKeyRead::Status::Good) break;
        if (read.status != InstallKeyRead::Status::Missing || attempt == ATTEMPTS) {
            _open_error = created.error();
            Log(created.error());
            return false;
        }
    }
    key = read.key;
    sodium_memzero(read.key.data(), read.key.size());
    return true;
}

// The cipher keeps only the subkeys it derives; the key's own bytes are wiped at once.
void SecurePrefs::TakeKey(InstallKey& key) {
    _cipher = std::make_unique<PrefsCipher>(key);
    sodium_memzero(key.data(), key.size());
}

// Opens the store, or sets aside (never deletes) a damaged one or one written under another
// key and starts a fresh one in its place.
void SecurePrefs::OpenOrRenewStore(const std::filesystem::path& db_path, bool is_key_new) {
    // A file shorter than a database's header opens as a sound empty database: one the game
    // did not just make (its key is older) was cut short, and what it held is gone. Said once,
    // and what is left of it set aside; the store starts again.
    constexpr std::uintmax_t HEADER_BYTES = 100;
    std::error_code error;
    const auto type = std::filesystem::symlink_status(db_path, error).type();
    const std::uintmax_t size = type == std::filesystem::file_type::regular
                                    ? std::filesystem::file_size(db_path, error)
                                    : 0;
    if (!is_key_new && type == std::filesystem::file_type::regular && !error &&
        size < HEADER_BYTES) {
        Log("the preferences store " + db_path.string() + " is cut short (" + std::to_string(size) +
            " bytes); its settings and counters start again from their " +
            "defaults, the credits and VIP points are kept from the record file");
        if (size > 0) SetStoreAside(db_path, "damaged");
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!IsPresent(db_path)) CreatePrivateFile(db_path);
        const auto opened = OpenDatabase(db_path, Mode::ReadWrite);
        if (opened == Opened::Failed) return;
        if (opened == Opened::Damaged) {
            SetStoreAside(db_path, "damaged");
            continue;
        }
        switch (MatchesInstallKey(Mode::ReadWrite)) {
            case KeyMatch::Same:
                _open_error.clear();
                return;
            case KeyMatch::Other:
                Log("preferences store written under another key; setting it aside");
                CloseDatabase();
                SetStoreAside(db_path, "orphaned");
                break;
            case KeyMatch::Unknown:
                _open_error =
                    std::string("cannot read the preferences store: ") + sqlite3_errmsg(_db);
                Log(_open_error);
                CloseDatabase();
                return;
        }
    }
    CloseDatabase();
}

SecurePrefs::~SecurePrefs() {
    CloseDatabase();
}

bool SecurePrefs::Exists(const std::filesystem::path& folder) {
    return IsPresent(folder / INSTALL_KEY_FILE_NAME) && IsPresent(folder / PREFS_FILE_NAME);
}

void SecurePrefs::Log(std::string_view line) const {
    if (_log) _log(line);
}

// Whether `path` is a regular file or absent. Anything else is refused, logged and left alone:
// a link would have the game write a database elsewhere, and opening a FIFO would never end.
bool SecurePrefs::IsPlainFileOrNothing(const std::filesystem::path& path, Mode mode) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return true;  // absent (or unreachable: SQLite says)
    if (S_ISREG(info.st_mode)) return true;
    _open_error =
        path.string() + (S_ISLNK(info.st_mode) ? " is a symbolic link" : " is not a regular file") +
        "; it is left as it is" +
        (mode == Mode::ReadWrite ? " and this run's settings and counters are kept in memory" : "");
    Log(_open_error);
    return false;
}

SecurePrefs::Opened SecurePrefs::OpenDatabase(const std::filesystem::path& path, Mode mode) {
    for (const auto& file : {path, std::filesystem::path(path.string() + "-wal"),
                             std::filesystem::path(path.string() + "-shm")}) {
        if (!IsPlainFileOrNothing(file, mode)) return Opened::Failed;
    }
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW;
    std::string name = path.string();
    if (mode == Mode::ReadOnly) {
        flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW;
        // With no write-ahead log beside it the store is closed and whole: read it as an
        // unchanging file, so that SQLite creates no log or index files of its own. A log
        // beside it means the game is running (or stopped mid-way): read through the log.
        name = "file:" + UriPath(path) +
               (IsPresent(path.string() + "-wal") ? "?mode=ro" : "?mode=ro&immutable=1");
    }
    if (sqlite3_open_v2(name.c_str(), &_db, flags, nullptr) != SQLITE_OK) {
        _open_error = std::string("cannot open the preferences store: ") + sqlite3_errmsg(_db);
        Log(_open_error);
        CloseDatabase();
        return Opened::Failed;
    }
    // Another copy of the game may hold the store while it commits; on a loaded disk a commit
    // with its flush can take seconds.
    sqlite3_busy_timeout(_db, BUSY_TIMEOUT_MS);
    bool ok = true;
    if (mode == Mode::ReadWrite) {
        // WAL with FULL: each commit is flushed to disk before it returns (NORMAL would survive
        // a crash of the game but could lose the last commits on power loss).
        // Switching a new store to WAL does not wait for a lock another game holds (two
        // started at once): wait here, as long as the busy timeout would.
        // A store just made holds nothing yet: its switch to the log need not be flushed (cut
        // off by a power loss, the empty file is set aside as damaged and made again).
        std::error_code error;
        const bool is_empty = std::filesystem::file_size(path, error) == 0 && !error;
        ok = !is_empty || Execute("PRAGMA synchronous=OFF");
        ok = ok && Execute("PRAGMA journal_mode=WAL");
        for (int waited = 0; !ok && sqlite3_errcode(_db) == SQLITE_BUSY && waited < BUSY_TIMEOUT_MS;
             waited += 50) {
            sqlite3_sleep(50);
            ok = Execute("PRAGMA journal_mode=WAL");
        }
        // The log grows by a few pages a spin; checkpointed often and cut back when it starts
        // over, it never holds more than a few dozen kilobytes of the disk.
        const std::string bounds =
            "PRAGMA wal_autocheckpoint=" + std::to_string(WAL_CHECKPOINT_PAGES) +
            ";PRAGMA journal_size_limit=" + std::to_string(WAL_SIZE_LIMIT_BYTES);
        ok = ok && Execute("PRAGMA synchronous=FULL") && Execute(bounds.c_str()) && CreateTables();
    }
    ok = ok && Execute("PRAGMA quick_check") && Prepare();
    if (ok) return Opened::Ok;
    // Only a file that is not a sound database counts as damaged; a busy or unwritable store
    // is left where it is.
    const int code = sqlite3_errcode(_db);
    const bool is_damaged = code == SQLITE_NOTADB || code == SQLITE_CORRUPT || _is_corrupt;
    _open_error = std::string("the preferences store is unusable: ") + sqlite3_errmsg(_db);
    Log(_open_error);
    CloseDatabase();
    return is_damaged ? Opened::Damaged : Opened::Failed;
}

// Both tables in one commit: a new store is flushed once for them. A failure leaves the
// transaction to the close that follows it, which rolls it back, so the error stays readable.
bool SecurePrefs::CreateTables() {
    return Execute("BEGIN") && Execute(SCHEMA) && Execute("COMMIT");
}

bool SecurePrefs::Execute(const char* sql) {
    _is_corrupt = false;
    sqlite3_stmt* statement = nullptr;
    const char* rest = sql;
    while (rest && *rest) {
        if (sqlite3_prepare_v2(_db, rest, -1, &statement, &rest) != SQLITE_OK) return false;
        if (!statement) break;
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            // quick_check answers "ok" when the file is sound
            const auto* text = sqlite3_column_text(statement, 0);
            if (std::string_view(sql).starts_with("PRAGMA quick_check") &&
                (!text || std::string_view(reinterpret_cast<const char*>(text)) != "ok")) {
                _is_corrupt = true;
                rc = SQLITE_CORRUPT;
                break;
            }
        }
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE) return false;
    }
    return true;
}

bool SecurePrefs::Prepare() {
    return sqlite3_prepare_v3(_db, "SELECT value FROM prefs WHERE name = ?1", -1,
                              SQLITE_PREPARE_PERSISTENT, &_get, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(_db, "INSERT OR REPLACE INTO prefs(name, value) VALUES(?1, ?2)", -1,
                              SQLITE_PREPARE_PERSISTENT, &_put, nullptr) == SQLITE_OK;
}

// The store carries a tag made from the install key; a store with another tag (or, having
// values, none) was not written under this key.
SecurePrefs::KeyMatch SecurePrefs::MatchesInstallKey(Mode mode) {
    const auto tag = _cipher->CheckTag();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(_db, "SELECT tag FROM install LIMIT 1", -1, &statement, nullptr) !=
        SQLITE_OK) {
        return KeyMatch::Unknown;
    }
    std::optional<KeyMatch> match;
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        const auto stored = Column(statement, 0);
        match = std::equal(stored.begin(), stored.end(), tag.begin(), tag.end()) ? KeyMatch::Same
                                                                                 : KeyMatch::Other;
    } else if (rc != SQLITE_DONE) {
        match = KeyMatch::Unknown;
    }
    sqlite3_finalize(statement);
    if (match) return *match;

    // No tag yet: a store without values is new and takes this key's tag; one with values was
    // written under some other key.
    sqlite3_stmt* count = nullptr;
    std::optional<bool> is_empty;
    if (sqlite3_prepare_v2(_db, "SELECT count(*) FROM prefs", -1, &count, nullptr) == SQLITE_OK &&
        sqlite3_step(count) == SQLITE_ROW) {
        is_empty = sqlite3_column_int64(count, 0) == 0;
    }
    sqlite3_finalize(count);
    if (!is_empty) return KeyMatch::Unknown;
    if (!*is_empty) return KeyMatch::Other;
    if (mode == Mode::ReadOnly) return KeyMatch::Same;

    sqlite3_stmt* insert = nullptr;
    const bool ok = sqlite3_prepare_v2(_db, "INSERT INTO install(tag) VALUES(?1)", -1, &insert,
                                       nullptr) == SQLITE_OK &&
                    sqlite3_bind_blob(insert, 1, tag.data(), static_cast<int>(tag.size()),
                                      SQLITE_TRANSIENT) == SQLITE_OK &&
                    sqlite3_step(insert) == SQLITE_DONE;
    sqlite3_finalize(insert);
    return ok ? KeyMatch::Same : KeyMatch::Unknown;
}

void SecurePrefs::CloseDatabase() {
    sqlite3_finalize(_get);
    sqlite3_finalize(_put);
    _get = _put = nullptr;
    if (_db) sqlite3_close(_db);
    _db = nullptr;
}

// Moves the store and its journal files aside together, so the set-aside copy stays whole.
void SecurePrefs::SetStoreAside(const std::filesystem::path& path, std::string_view reason) {
    const auto moved = SetAside(path, reason);
    if (!moved) {
        Log("cannot set the preferences store aside");
        return;
    }
    Log("preferences store set aside as " + moved->string() +
        "; a fresh store is started, the credits and VIP points are kept from the record file");
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string from = path.string() + suffix;
        std::error_code error;
        if (IsPresent(from)) std::filesystem::rename(from, moved->string() + suffix, error);
    }
}

std::optional<PlainValue> SecurePrefs::Find(std::string_view key) {
    if (const auto unsaved = _unsaved.find(key); unsaved != _unsaved.end()) return unsaved->second;
    if (!_db) return std::nullopt;
    const auto name = _cipher->HashName(key);
    sqlite3_reset(_get);
    sqlite3_bind_blob(_get, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    std::optional<PlainValue> value;
    const int rc = sqlite3_step(_get);
    if (rc == SQLITE_ROW) {
        const auto plain = _cipher->Open(key, Column(_get, 0));
        if (plain) value = DecodePlainValue(*plain);
        if (!value) {
            Log("stored value of \"" + std::string(key) + "\" is unreadable; using its default");
        }
    } else if (rc != SQLITE_DONE) {
        Log("cannot read \"" + std::string(key) + "\": " + sqlite3_errmsg(_db));
    }
    sqlite3_reset(_get);
    return value;
}

std::string SecurePrefs::GetString(std::string_view key, std::string_view default_value) {
    const auto value = Find(key);
    if (!value) return std::string(default_value);
    if (value->form != PlainValue::Form::Text) {
        Log("stored value of \"" + std::string(key) + "\" is not a text; using its default");
        return std::string(default_value);
    }
    return value->text;
}

int64_t SecurePrefs::GetLong(std::string_view key, int64_t default_value) {
    const auto value = Find(key);
    if (!value) return default_value;
    if (value->form == PlainValue::Form::Text) {
        Log("stored value of \"" + std::string(key) + "\" is not a number; using its default");
        return default_value;
    }
    return value->number;
}

int32_t SecurePrefs::GetInt(std::string_view key, int32_t default_value) {
    const int64_t number = GetLong(key, default_value);
    if (number < std::numeric_limits<int32_t>::min() ||
        number > std::numeric_limits<int32_t>::max()) {
        Log("stored value of \"" + std::string(key) + "\" does not fit 32 bits; using its default");
        return default_value;
    }
    return static_cast<int32_t>(number);
}

bool SecurePrefs::SetString(std::string_view key, std::string_view value) {
    return Put(key, {.form = PlainValue::Form::Text, .text = std::string(value)});
}

bool SecurePrefs::SetInt(std::string_view key, int32_t value) {
    return Put(key, {.form = PlainValue::Form::Int32, .text = {}, .number = value});
}

bool SecurePrefs::SetLong(std::string_view key, int64_t value) {
    return Put(key, {.form = PlainValue::Form::Int64, .text = {}, .number = value});
}

// A value that did not reach the store is kept in memory instead; one that did replaces any
// value kept so. Every write is a transaction of its own unless a batch is open, so that each
// commit also makes good what earlier failed.
bool SecurePrefs::Put(std::string_view key, const PlainValue& value) {
    if (_batch_depth == 0) {
        Batch alone(*this);
        return Put(key, value);
    }
    const bool ok = Store(key, value);
    if (!ok) {
        _is_batch_failed = true;
        KeepInMemory(key, value);
        return false;
    }
    if (const auto unsaved = _unsaved.find(key); unsaved != _unsaved.end()) _unsaved.erase(unsaved);
    if (_is_batch_begun) _batch_writes.emplace_back(key, value);
    return true;
}

void SecurePrefs::KeepInMemory(std::string_view key, const PlainValue& value) {
    if (const auto unsaved = _unsaved.find(key); unsaved != _unsaved.end()) {
        unsaved->second = value;
    } else {
        _unsaved.emplace(std::string(key), value);
    }
}

bool SecurePrefs::Store(std::string_view key, const PlainValue& value) {
    if (!_db || !_put) return false;
    // A batch whose transaction the database rolled back (a full disk can do that) writes
    // nothing more: each write would commit on its own, and the batch would land in part.
    if (_is_batch_begun && sqlite3_get_autocommit(_db)) return false;
    const auto name = _cipher->HashName(key);
    const auto sealed = _cipher->Seal(key, EncodePlainValue(value));
    sqlite3_reset(_put);
    sqlite3_bind_blob(_put, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(_put, 2, sealed.data(), static_cast<int>(sealed.size()), SQLITE_TRANSIENT);
    const bool ok = sqlite3_step(_put) == SQLITE_DONE;
    sqlite3_reset(_put);
    if (!ok) {
        _save_error = sqlite3_errmsg(_db);
        if (!_is_saving_failed) Log("cannot save \"" + std::string(key) + "\": " + _save_error);
    }
    return ok;
}

SecurePrefs::Batch::Batch(SecurePrefs& prefs) : _prefs(prefs) {
    _prefs.BeginBatch();
}

SecurePrefs::Batch::~Batch() {
    _prefs.EndBatch();
}

void SecurePrefs::BeginBatch() {
    if (_batch_depth++ > 0) return;
    _is_batch_failed = false;
    if (!_db) return;
    _is_batch_begun = Execute("BEGIN IMMEDIATE");
    if (!_is_batch_begun && !_is_saving_failed) {
        Log(std::string("cannot begin a batch: ") + sqlite3_errmsg(_db));
    }
}

// Writes every value kept in memory only into the open transaction; `stored` gets the names of
// those that went in. Returns whether all did.
bool SecurePrefs::StoreUnsaved(std::vector<std::string>& stored) {
    bool ok = true;
    for (const auto& [key, value] : _unsaved) {
        if (Store(key, value)) {
            stored.push_back(key);
        } else {
            ok = false;
        }
    }
    return ok;
}

// One line when saving stops working and one when it works again, not one a write.
void SecurePrefs::NoteSaving(bool is_saved) {
    if (!is_saved && !_is_saving_failed) {
        Log("progress cannot be saved: " + (_db ? _save_error : _open_error) +
            "; the values are kept in memory and saved when the disk takes them");
    } else if (is_saved && _is_saving_failed) {
        Log("saving works again; what was kept in memory is saved");
    }
    _is_saving_failed = !is_saved;
}

void SecurePrefs::EndBatch() {
    if (--_batch_depth > 0) return;
    const bool was_begun = std::exchange(_is_batch_begun, false);
    auto written = std::move(_batch_writes);
    _batch_writes.clear();
    auto done = std::move(_after_commit);
    _after_commit.clear();
    const auto finish = [&done](bool is_committed) {
        for (const auto& callback : done)
            callback(is_committed);
    };
    if (!_db) {
        finish(false);
        return;
    }
    if (!was_begun) {
        // Each write committed on its own (no transaction could be begun).
        if (!_is_batch_failed && _unsaved.empty()) NoteSaving(true);
        if (_is_batch_failed) NoteSaving(false);
        finish(!_is_batch_failed && _unsaved.empty());
        return;
    }
    // A batch is committed whole or not at all (the writes of a spin's result land together).
    // One that ends without its commit (a write or the commit failed, or the database rolled it
    // back by itself) leaves its writes readable from memory, the last write of each key
    // winning, and the next commit writes them.
    bool is_committed = false;
    bool is_whole = !_is_batch_failed;
    if (!sqlite3_get_autocommit(_db)) {
        std::vector<std::string> made_good;
        is_whole = StoreUnsaved(made_good) && is_whole;
        // A batch lands whole or not at all: one write that failed rolls the others back too.
        is_committed = is_whole && Execute("COMMIT");
        if (is_committed) {
            for (const auto& key : made_good)
                _unsaved.erase(_unsaved.find(key));
        } else {
            if (is_whole) _save_error = sqlite3_errmsg(_db);
            if (!_is_saving_failed) Log("cannot commit a batch: " + _save_error);
            Execute("ROLLBACK");
            // What the failed commit wrote to the log is handed back to the disk, or the log
            // would keep the room that a later save needs.
            Execute("PRAGMA wal_checkpoint(TRUNCATE)");
        }
    } else if (!_is_saving_failed) {
        Log("a batch was rolled back before its end: " + _save_error);
    }
    if (!is_committed) {
        for (const auto& [key, value] : written)
            KeepInMemory(key, value);
    }
    const bool is_saved = is_committed && _unsaved.empty();
    NoteSaving(is_saved);
    finish(is_saved);
}

void SecurePrefs::AfterCommit(std::function<void(bool is_committed)> done) {
    if (_batch_depth > 0) {
        _after_commit.push_back(std::move(done));
        return;
    }
    done(_db != nullptr && _unsaved.empty());
}

bool SecurePrefs::RetryUnsaved() {
    if (_unsaved.empty()) return true;
    if (!_db) return false;
    { Batch retry(*this); }
    return _unsaved.empty();
}

}  // namespace kestrune
