/*
 * Runs the encrypted settings store against real files: values are written, the store is closed,
 * its files are altered or replaced, and it is opened again. A store that cannot use its files
 * reports an open error and keeps later writes in memory, while damaged or orphaned files are
 * renamed and a new store is begun. Tests that need a rival process, or one that might block, fork
 * a child and judge it by its exit status. Most checks depend on closing one store before the next
 * is opened, hence the many inner scopes.
 */
#include "platform/storage/secure_prefs.hpp"

#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/storage/install_key.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/unprivileged.hpp"

namespace kestrune {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Each test gets a fresh folder and log. Calling Open again on the same folder plays a restart of
// the game, and the lines from all stores opened this way gather in one log. The sink captures the
// fixture, so a store must not outlive it.
class SecurePrefsTest : public ::testing::Test {
  protected:
    std::unique_ptr<SecurePrefs> Open(SecurePrefs::Mode mode = SecurePrefs::Mode::ReadWrite) {
        return std::make_unique<SecurePrefs>(
            folder.Path(), [this](std::string_view line) { log.emplace_back(line); }, mode);
    }

    // Edits the store's rows straight in the file, as someone with a database editor would:
    // `change` gets every sealed value and may alter them.
    void Tamper(const std::function<void(std::vector<std::vector<uint8_t>>&)>& change) {
        // All rows are read before `change` runs and are then written back by index. `change` may
        // therefore alter or swap values, but must leave one for each name.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((folder / "prefs.db").c_str(), &db), SQLITE_OK);
        std::vector<std::vector<uint8_t>> names, values;
        sqlite3_stmt* rows = nullptr;
        sqlite3_prepare_v2(db, "SELECT name, value FROM prefs", -1, &rows, nullptr);
        while (sqlite3_step(rows) == SQLITE_ROW) {
            for (int column = 0; column < 2; ++column) {
                const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(rows, column));
                (column == 0 ? names : values)
                    .emplace_back(bytes, bytes + sqlite3_column_bytes(rows, column));
            }
        }
        sqlite3_finalize(rows);
        change(values);
        sqlite3_stmt* update = nullptr;
        sqlite3_prepare_v2(db, "UPDATE prefs SET value = ?2 WHERE name = ?1", -1, &update, nullptr);
        for (size_t i = 0; i < names.size(); ++i) {
            // With a null destructor SQLite does not copy the bytes, so `names` and `values` must
            // stay unchanged until the step is done. The name is bound as a blob because SQLite
            // never treats a blob as equal to a text.
            sqlite3_bind_blob(update, 1, names[i].data(), static_cast<int>(names[i].size()),
                              nullptr);
            sqlite3_bind_blob(update, 2, values[i].data(), static_cast<int>(values[i].size()),
                              nullptr);
            ASSERT_EQ(sqlite3_step(update), SQLITE_DONE);
            sqlite3_reset(update);
        }
        sqlite3_finalize(update);
        sqlite3_close(db);
    }

    bool AnyNameStartsWith(const std::string& prefix) {
        for (const auto& name : folder.Names()) {
            if (name.starts_with(prefix)) return true;
        }
        return false;
    }

    testing::TempFolder folder;
    std::vector<std::string> log;
};

TEST_F(SecurePrefsTest, KeepsEachFormAcrossReopening) {
    {
        // The scope closes this store, so the reads after it come from what reached the disk and
        // not from this object's memory.
        auto prefs = Open();
        ASSERT_TRUE(prefs->IsOpen()) << prefs->OpenError();
        EXPECT_TRUE(prefs->SetString("Prices", "1|2|3"));
        EXPECT_TRUE(prefs->SetInt("BetIndex", -7));
        EXPECT_TRUE(prefs->SetLong("WinAll", 9'000'000'000'000LL));
        EXPECT_EQ(prefs->GetInt("BetIndex", 0), -7);  // seen at once, before any reopen
    }
    auto prefs = Open();
    EXPECT_EQ(prefs->GetString("Prices", ""), "1|2|3");
    EXPECT_EQ(prefs->GetInt("BetIndex", 0), -7);
    EXPECT_EQ(prefs->GetLong("WinAll", 0), 9'000'000'000'000LL);
    EXPECT_EQ(prefs->GetString("absent", "fallback"), "fallback");
    EXPECT_EQ(prefs->GetLong("absent", 42), 42);
    // A name that was never stored gives the default without a log line; only values that are
    // present but unusable are reported.
    EXPECT_TRUE(log.empty());
}

TEST_F(SecurePrefsTest, AValueOfTheWrongFormReadsAsItsDefault) {
    auto prefs = Open();
    prefs->SetString("Day", "3");
    // 5,000,000,000 is above the 32-bit limit of 2,147,483,647, so GetInt must give its default
    // and not a truncated number.
    prefs->SetLong("Credit", 5'000'000'000LL);
    prefs->SetInt("SpinCount", 12);
    EXPECT_EQ(prefs->GetInt("Day", 0), 0);
    EXPECT_EQ(prefs->GetInt("Credit", 1), 1);       // does not fit 32 bits
    EXPECT_EQ(prefs->GetLong("SpinCount", 0), 12);  // a 32-bit value widens
    EXPECT_EQ(prefs->GetString("SpinCount", "x"), "x");
    // The three lines come from Day read as an int, Credit read as an int and SpinCount read as a
    // string. The widening read of SpinCount succeeds and logs nothing.
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(SecurePrefsTest, TamperedValuesReadAsDefaultsAndAreLogged) {
    {
        auto prefs = Open();
        prefs->SetLong("Credit", 7000);
        prefs->SetLong("VIP", 2500);
        prefs->SetInt("Day", 2);
    }
    Tamper([](auto& values) {
        // One flipped bit in each value is enough to make it unreadable. The index relies on every
        // sealed value being longer than 30 bytes.
        for (auto& value : values)
            value[30] ^= 0x01;
    });
    auto prefs = Open();
    // Damage to values does not stop the store from opening: each bad value falls back to its own
    // default when it is read.
    ASSERT_TRUE(prefs->IsOpen());
    EXPECT_EQ(prefs->GetLong("Credit", 2500), 2500);
    EXPECT_EQ(prefs->GetInt("Day", 0), 0);
    EXPECT_THAT(log, Contains(HasSubstr("unreadable")));
}

TEST_F(SecurePrefsTest, ValuesSwappedBetweenKeysDoNotOpen) {
    {
        auto prefs = Open();
        prefs->SetLong("Credit", 10);
        prefs->SetLong("WinAll", 99'999'999);
    }
    Tamper([](auto& values) {
        ASSERT_EQ(values.size(), 2u);
        // Both sealed values stay intact and only change places, so a failed read shows that a
        // value is tied to the name it was stored under.
        std::swap(values[0], values[1]);
    });
    auto prefs = Open();
    // The default -1 differs from both stored numbers, so a value read from the wrong row could
    // not pass for it.
    EXPECT_EQ(prefs->GetLong("Credit", -1), -1);
    EXPECT_EQ(prefs->GetLong("WinAll", -1), -1);
}

TEST_F(SecurePrefsTest, ALostKeySetsTheOldStoreAsideAndStartsAfresh) {
    {
        auto prefs = Open();
        prefs->SetLong("Credit", 7000);
    }
    // With the key gone the old values can no longer be opened. The next start makes a new key and
    // must rename the old store rather than overwrite it.
    std::filesystem::remove(folder / "prefs.key");
    auto prefs = Open();
    ASSERT_TRUE(prefs->IsOpen()) << prefs->OpenError();
    EXPECT_EQ(prefs->GetLong("Credit", 2500), 2500);
    EXPECT_TRUE(AnyNameStartsWith("prefs.db.orphaned-"));
    EXPECT_TRUE(prefs->SetLong("Credit", 3));
    EXPECT_EQ(prefs->GetLong("Credit", 0), 3);
}

TEST_F(SecurePrefsTest, AStoreFromAnotherKeyIsSetAside) {
    {
        auto prefs = Open();
        prefs->SetLong("Credit", 7000);
    }
    // Opening a store in another folder makes a well-formed key there. Copied over this one, it
    // can be read but does not fit the store, unlike the missing key in the test before.
    testing::TempFolder other;
    { SecurePrefs elsewhere(other.Path()); }
    std::filesystem::copy_file(other / "prefs.key", folder / "prefs.key",
                               std::filesystem::copy_options::overwrite_existing);
    auto prefs = Open();
    ASSERT_TRUE(prefs->IsOpen());
    EXPECT_EQ(prefs->GetLong("Credit", 1), 1);
    EXPECT_TRUE(AnyNameStartsWith("prefs.db.orphaned-"));
}

TEST_F(SecurePrefsTest, DamagedFilesAreSetAsideNotDeleted) {
    struct Case {
        const char* file;
        const char* aside;
    };
    const Case cases[] = {{"prefs.db", "prefs.db.damaged-"}, {"prefs.key", "prefs.key.damaged-"}};
    for (const auto& c : cases) {
        testing::TempFolder fresh;
        { SecurePrefs first(fresh.Path()); }
        // A hundred 'x' bytes are neither a database nor a key. Whichever file is hit, the store
        // must still open and take a write, with the bad file kept under a new name.
        testing::WriteBytes(fresh / c.file, std::vector<uint8_t>(100, 'x'));
        SecurePrefs prefs(fresh.Path(), {});
        ASSERT_TRUE(prefs.IsOpen()) << c.file << ": " << prefs.OpenError();
        EXPECT_TRUE(prefs.SetInt("Day", 1));
        bool is_aside = false;
        for (const auto& name : fresh.Names())
            is_aside = is_aside || name.starts_with(c.aside);
        EXPECT_TRUE(is_aside) << c.file;
    }
}

// A store cut to nothing or to one byte loses what it held: it is never replaced without a
// word, and a file that is not a database is set aside.
TEST_F(SecurePrefsTest, AStoreCutShortIsSaidAndWhatIsKeptIsNamed) {
    // SQLite takes an empty file as an empty database, so at 0 bytes there is nothing to set aside
    // and a log line alone tells of the loss. A single byte is no database, so that file is
    // renamed.
    const struct {
        std::size_t bytes;
        const char* said;
        bool is_aside;
    } cases[] = {{0, "is cut short (0 bytes)", false}, {1, "set aside as", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        testing::TempFolder fresh;
        {
            SecurePrefs first(fresh.Path(), {});
            first.SetInt("Day", 3);
        }
        // The write-ahead log goes too, if there is one, as it could still supply the rows that
        // the cut removes. Removing a file that is absent is no error.
        std::filesystem::remove(fresh / "prefs.db-wal");
        std::filesystem::resize_file(fresh / "prefs.db", c.bytes);
        std::vector<std::string> said;
        SecurePrefs prefs(fresh.Path(), [&](std::string_view line) { said.emplace_back(line); });
        EXPECT_TRUE(prefs.IsOpen());
        EXPECT_THAT(said, Contains(HasSubstr(c.said)));
        EXPECT_THAT(said, Contains(HasSubstr("kept from the record file")));
        bool is_aside = false;
        for (const auto& name : fresh.Names())
            is_aside = is_aside || name.starts_with("prefs.db.damaged-");
        EXPECT_EQ(is_aside, c.is_aside);
    }
    // A first start makes its empty store without a word.
    std::vector<std::string> said;
    // The fixture's own folder has not been used until now, so this really is a first start.
    SecurePrefs first(folder.Path(), [&](std::string_view line) { said.emplace_back(line); });
    EXPECT_THAT(said, ::testing::IsEmpty());
}

// A link or a FIFO under the store's name (or its log's) is neither followed nor opened, nor
// replaced: it stays as it is, the run keeps its values in memory, and one line says why.
// Reading for the support tool does not wait on a FIFO either.
TEST_F(SecurePrefsTest, ALinkOrAFIFOInPlaceOfTheStoreIsRefusedAndLeftAlone) {
    const char* names[] = {"prefs.db", "prefs.db-wal"};
    for (const char* name : names) {
        for (const bool is_fifo : {false, true}) {
            SCOPED_TRACE(std::string(name) + (is_fifo ? " FIFO" : " link"));
            testing::TempFolder fresh;
            testing::TempFolder elsewhere;
            const auto target = elsewhere / "other.db";
            { SecurePrefs first(fresh.Path(), {}); }
            std::filesystem::remove(fresh / "prefs.db-wal");
            // The real store is moved to the target, so a link leads to a database that would open
            // if it were followed.
            std::filesystem::rename(fresh / "prefs.db", target);
            const auto path = fresh / name;
            // When the log's name is the one under test, a good store is put back under its own
            // name, so that only the log can be the reason for the refusal.
            if (std::string(name) != "prefs.db")
                std::filesystem::copy_file(target, fresh / "prefs.db");
            if (is_fifo) {
                ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
            } else {
                std::filesystem::create_symlink(target, path);
            }
            const auto before = std::filesystem::file_size(target);
            // Both modes run on the same folder with no repair between them, so the second also
            // finds whatever the first left behind.
            for (const auto mode : {SecurePrefs::Mode::ReadOnly, SecurePrefs::Mode::ReadWrite}) {
                std::vector<std::string> said;
                SecurePrefs prefs(
                    fresh.Path(), [&](std::string_view line) { said.emplace_back(line); }, mode);
                EXPECT_FALSE(prefs.IsOpen());
                EXPECT_THAT(prefs.OpenError(), HasSubstr("it is left as it is"));
                if (mode == SecurePrefs::Mode::ReadWrite) {
                    EXPECT_FALSE(prefs.SetInt("Day", 2));
                    EXPECT_EQ(prefs.GetInt("Day", 0), 2) << "kept for the run";
                    // The failed open accounts for the one line; the refused write adds none of
                    // its own.
                    EXPECT_EQ(said.size(), 1u);
                }
            }
            EXPECT_EQ(
                std::filesystem::symlink_status(path).type(),
                is_fifo ? std::filesystem::file_type::fifo : std::filesystem::file_type::symlink);
            EXPECT_EQ(std::filesystem::file_size(target), before) << "the other file was written";
            // SQLite would keep its log beside the database it opened, so a log next to the target
            // would show that the link had been followed.
            EXPECT_FALSE(std::filesystem::exists(target.string() + "-wal"));
        }
    }
}

// A link under the key's name is not read through: the key it names may be anyone's.
TEST_F(SecurePrefsTest, AKeyFileThatIsALinkIsNotReadThroughAndLeftInPlace) {
    { SecurePrefs first(folder.Path(), {}); }
    testing::TempFolder elsewhere;
    std::filesystem::rename(folder / "prefs.key", elsewhere / "prefs.key");
    // The link leads to the very key that fits this store, so the refusal can only come from its
    // being a link.
    std::filesystem::create_symlink(elsewhere / "prefs.key", folder / "prefs.key");
    const auto prefs = Open();
    EXPECT_FALSE(prefs->IsOpen());
    EXPECT_THAT(prefs->OpenError(), HasSubstr("symbolic link"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "prefs.key"));
    // Having no usable key here must not be taken for a lost key, which would set the store aside
    // as orphaned.
    EXPECT_FALSE(AnyNameStartsWith("prefs.db."));
}

// A FIFO under the key's name is not ours: it is left where it is, the store is not opened
// and the run keeps its values in memory, without waiting on the pipe.
TEST_F(SecurePrefsTest, AKeyFileThatIsNotAFileIsLeftInPlaceWithoutWaitingOnIt) {
    ASSERT_EQ(::mkfifo((folder / "prefs.key").c_str(), 0600), 0);
    // Opening a FIFO for reading can block for ever, so the store is opened in a child that can be
    // killed. The child leaves through _exit, which skips the fixture's destructors; those are the
    // parent's to run.
    const pid_t game = ::fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        SecurePrefs prefs(folder.Path(), LogSink{});
        // SetInt returns false because nothing reached the disk, yet the value must read back as 1
        // from memory.
        const bool is_kept = !prefs.SetInt("Day", 1) && prefs.GetInt("Day", 0) == 1;
        ::_exit(!prefs.IsOpen() && is_kept && prefs.HasUnsaved() ? 0 : 1);
    }
    int status = 0;
    pid_t done = 0;
    // Polls up to 500 times with 10 ms between, about 5 seconds in all. `done` stays 0 while the
    // child is still running.
    for (int wait = 0; wait < 500 && done == 0; ++wait) {
        done = ::waitpid(game, &status, WNOHANG);
        if (done == 0) ::usleep(10'000);
    }
    if (done == 0) {
        ::kill(game, SIGKILL);
        ::waitpid(game, &status, 0);
        FAIL() << "the store waited on the pipe";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(AnyNameStartsWith("prefs.key.damaged-"));
    EXPECT_EQ(std::filesystem::symlink_status(folder / "prefs.key").type(),
              std::filesystem::file_type::fifo);
}

// A key file the player may not read may still hold the key of every stored value: it is not
// damaged, so neither it nor the store is set aside or replaced, and the run keeps its values in
// memory.
TEST_F(SecurePrefsTest, AKeyFileThatCannotBeReadIsLeftAsItIs) {
    // The temporary store is destroyed at the end of this statement, so it is closed before the
    // key's permissions change.
    Open()->SetInt("Day", 3);
    testing::Unprivileged::Give(folder.Path());
    testing::Unprivileged::TakeAway(folder / "prefs.key");
    // The result tells the failures apart: 1 for a store that opened or gave another reason, 2 for
    // a value not kept in memory. 125 is checked apart as a failure to switch user.
    const int status = testing::Unprivileged::Run([&] {
        SecurePrefs prefs(folder.Path(), LogSink{});
        if (prefs.IsOpen() || prefs.OpenError().find("cannot read") == std::string::npos) return 1;
        prefs.SetInt("Day", 4);
        return prefs.GetInt("Day", 0) == 4 ? 0 : 2;
    });
    testing::Unprivileged::GiveBack(folder / "prefs.key");
    ASSERT_NE(status, 125) << "could not run as an unprivileged user";
    EXPECT_EQ(status, 0);
    // The trailing dot matters: it matches any renamed key file but not prefs.key itself.
    EXPECT_FALSE(AnyNameStartsWith("prefs.key."));
    EXPECT_FALSE(AnyNameStartsWith("prefs.db."));
    // This needs the key to be readable again, so it must come after GiveBack. Reading 3 also
    // shows that the 4 written by the child never reached the disk.
    EXPECT_EQ(Open()->GetInt("Day", 0), 3) << "the key and the store are the player's still";
}

// Counters kept only in the store ("SpinCount", "Day", ...) must go on counting for the rest of
// the run even when nothing reaches the disk; otherwise every read would start them over.
TEST_F(SecurePrefsTest, AStoreThatCannotOpenKeepsWhatIsWrittenForTheRun) {
    // The parent folders do not exist either, so there is nowhere to put a key or a database.
    SecurePrefs prefs(folder / "no" / "such" / "folder", {});
    EXPECT_FALSE(prefs.IsOpen());
    EXPECT_FALSE(prefs.OpenError().empty());
    EXPECT_EQ(prefs.GetLong("Credit", 2500), 2500);

    EXPECT_FALSE(prefs.SetLong("Credit", 5)) << "the value did not reach the disk";
    EXPECT_EQ(prefs.GetLong("Credit", 2500), 5);
    // Each round reads what the round before wrote: SpinCount goes 1, 2, 3 and WinAll 100, 200,
    // 300. Were the writes dropped, they would end at 1 and 100.
    for (int spin = 1; spin <= 3; ++spin) {
        prefs.SetInt("SpinCount", prefs.GetInt("SpinCount", 0) + 1);
        prefs.SetLong("WinAll", prefs.GetLong("WinAll", 0) + 100);
    }
    EXPECT_EQ(prefs.GetInt("SpinCount", 0), 3);
    EXPECT_EQ(prefs.GetLong("WinAll", 0), 300);
    prefs.SetString("daily", "2026-12-24 00:00:00");
    EXPECT_EQ(prefs.GetString("daily", ""), "2026-12-24 00:00:00");
    // Each form reads back as it was written, and as nothing else.
    prefs.SetInt("Day", 4);
    EXPECT_EQ(prefs.GetString("Day", "none"), "none");
    EXPECT_EQ(prefs.GetInt("Day", 0), 4);
    // Find must also see values held only in memory, with the form they were written in.
    ASSERT_TRUE(prefs.Find("Day"));
    EXPECT_EQ(prefs.Find("Day")->form, PlainValue::Form::Int32);
    {
        // A batch has no database to commit to here, but it must neither fail nor lose the write
        // made inside it.
        SecurePrefs::Batch batch(prefs);
        prefs.SetInt("BetIndex", 2);
    }
    EXPECT_EQ(prefs.GetInt("BetIndex", 0), 2);
    EXPECT_TRUE(std::filesystem::exists(folder.Path())) << "nothing was made in its place";
}

TEST_F(SecurePrefsTest, AReadOnlyStoreReadsBackItsRefusedWritesButLeavesTheFileAlone) {
    Open()->SetInt("OpenCount", 1);
    {
        auto prefs = Open(SecurePrefs::Mode::ReadOnly);
        ASSERT_TRUE(prefs->IsOpen());
        // The refused write returns false but hides the stored 1 for the life of this object. The
        // scope ends that life, so the last Open reads the file's own value.
        EXPECT_FALSE(prefs->SetInt("OpenCount", 2));
        EXPECT_EQ(prefs->GetInt("OpenCount", 0), 2);
    }
    EXPECT_EQ(Open()->GetInt("OpenCount", 0), 1);
}

TEST_F(SecurePrefsTest, FilesAreForTheUserOnly) {
    auto prefs = Open();
    prefs->SetInt("Day", 1);
    for (const char* name : {"prefs.key", "prefs.db"}) {
        struct stat info {};
        ASSERT_EQ(::stat((folder / name).c_str(), &info), 0) << name;
        // The mask drops the file type bits of st_mode and leaves the permissions, which must give
        // group and others nothing.
        EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
    }
}

TEST_F(SecurePrefsTest, ReadOnlyCreatesNothing) {
    // A read-only open of an empty folder must fail without making a key, a database or a lock of
    // its own.
    auto missing = Open(SecurePrefs::Mode::ReadOnly);
    EXPECT_FALSE(missing->IsOpen());
    EXPECT_TRUE(folder.Names().empty());

    Open()->SetInt("Day", 4);
    const auto before = folder.Names();
    auto prefs = Open(SecurePrefs::Mode::ReadOnly);
    ASSERT_TRUE(prefs->IsOpen()) << prefs->OpenError();
    EXPECT_EQ(prefs->GetInt("Day", 0), 4);
    EXPECT_FALSE(prefs->SetInt("Day", 5));
    // The store is closed before the names are compared, because SQLite may keep side files next
    // to a database while it is open.
    prefs.reset();
    EXPECT_EQ(folder.Names(), before);
}

TEST_F(SecurePrefsTest, ABatchIsSeenAtOnceAndCommittedAtItsEnd) {
    auto prefs = Open();
    // The reader is a second connection, so it sees committed values only, while `prefs` sees its
    // own writes at once.
    auto reader = Open(SecurePrefs::Mode::ReadOnly);
    {
        SecurePrefs::Batch batch(*prefs);
        prefs->SetInt("SpinCount", 1);
        {
            // The end of an inner batch commits nothing. WinAll reads 500 through `prefs` and
            // still 0 through the reader until the outer batch ends.
            SecurePrefs::Batch inner(*prefs);
            prefs->SetLong("WinAll", 500);
        }
        EXPECT_EQ(prefs->GetLong("WinAll", 0), 500);
        EXPECT_EQ(reader->GetLong("WinAll", 0), 0) << "nested batch committed early";
    }
    EXPECT_EQ(reader->GetInt("SpinCount", 0), 1);
    EXPECT_EQ(reader->GetLong("WinAll", 0), 500);
}

// Two copies of the game started at once on a new install: one makes the key, the other takes
// it, and neither sets the other's fresh store aside, so every value either wrote is kept.
TEST(SecurePrefsFirstStart, GamesStartedTogetherShareOneStore) {
    constexpr int GAMES = 6;
    // Whether the starts collide depends on timing, so the race is run many times, each in a new
    // folder.
    for (int round = 0; round < 20; ++round) {
        testing::TempFolder folder;
        // The pipe is a starting gate: no byte is ever sent, and each child's read returns once
        // every copy of the write end is closed. Each child must therefore close its inherited
        // copy first, or the gate would never open.
        int barrier[2];
        ASSERT_EQ(::pipe(barrier), 0);
        std::vector<pid_t> games;
        for (int game = 0; game < GAMES; ++game) {
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                ::close(barrier[1]);
                char go = 0;
                (void)!::read(barrier[0], &go, 1);  // returns when the parent closes its end
                SecurePrefs prefs(folder.Path(), LogSink{});
                ::_exit(prefs.SetInt("SpinCount" + std::to_string(game + 1), game + 1) ? 0 : 1);
            }
            games.push_back(pid);
        }
        ::close(barrier[0]);
        ::close(barrier[1]);
        // Every child is waited for before the store is opened again, so the check below sees all
        // the finished writes.
        for (const pid_t pid : games) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        SecurePrefs prefs(folder.Path(), LogSink{});
        // Each game wrote a key of its own, from SpinCount1 = 1 to SpinCount6 = 6, so a missing
        // value names the game whose write was lost.
        for (int game = 0; game < GAMES; ++game) {
            EXPECT_EQ(prefs.GetInt("SpinCount" + std::to_string(game + 1), 0), game + 1)
                << "round " << round << ", game " << game + 1;
        }
        // An orphaned file would mean that one game had replaced the key under a store that
        // another had just made.
        for (const auto& name : folder.Names())
            EXPECT_EQ(name.find("orphaned"), std::string::npos)
                << "round " << round << ": " << name;
        // Stops at the first bad round, so that later rounds do not bury its messages.
        if (::testing::Test::HasFailure()) return;
    }
}

}  // namespace
}  // namespace kestrune
