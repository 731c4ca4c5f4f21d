/*
 * Runs the state tool as a program of its own against temporary folders and checks its exit
 * status, its output and what it leaves on disk. The tests build a player's state with the game's
 * own storage classes, let those close, and then have the tool show it; for write-record the
 * direction is turned round, and the game's reader checks the tool's file. Status 0 means done, 1
 * that the folder or target could not be used, and 2 that the command line was wrong. Most runs go
 * through the shell, while the tests of missing read rights start the tool directly as another
 * user.
 */
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/notifications/desktop_notifications.hpp"
#include "platform/storage/folder_lock.hpp"
#include "session/state/player_wallet.hpp"
#include "session/state/stored_keys.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/unprivileged.hpp"

namespace kestrune {
namespace {

struct ToolRun {
    // Stays -1 when the pipes could not be made or the command did not exit normally.
    int status = -1;
    std::string out, err;
};

// Every test gets a new pair of folders, so no state passes from one test to the next.
class StateToolTest : public ::testing::Test {
  protected:
    // The arguments go to the shell as one string, so a path with a space in it would fall apart.
    // Standard output comes through the pipe; stderr goes to a scratch file that the next call
    // overwrites.
    ToolRun Tool(const std::string& arguments) {
        const auto err_path = scratch / "stderr";
        const std::string command =
            std::string(KESTRUNE_STATE_TOOL) + " " + arguments + " 2>" + err_path.string();
        ToolRun run;
        FILE* pipe = ::popen(command.c_str(), "r");
        char buffer[4096];
        size_t n;
        // Read to the end before pclose, so that the tool can write out everything it has to say.
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            run.out.append(buffer, n);
        const int status = ::pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        const auto err = testing::ReadBytes(err_path);
        run.err.assign(err.begin(), err.end());
        return run;
    }

    // The tool run as a user who may not read what the test took away (tests/support/
    // unprivileged.hpp). 127: the program could not be started as that user.
    ToolRun ToolAsUnprivileged(const std::vector<std::string>& arguments) {
        int out[2], err[2];
        ToolRun run;
        // Leaves the status at -1, which no test here takes for a good run.
        if (::pipe(out) != 0 || ::pipe(err) != 0) return run;
        run.status = testing::Unprivileged::Run([&] {
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(err[1], STDERR_FILENO);
            // execv takes pointers to non-const characters but does not change the strings, hence
            // the casts. No shell is involved here, so the arguments need no quoting.
            std::vector<char*> argv{const_cast<char*>(KESTRUNE_STATE_TOOL)};
            for (const auto& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            ::execv(KESTRUNE_STATE_TOOL, argv.data());
            // Reached only when execv failed, since a successful one does not return.
            return 127;
        });
        ::close(out[1]);
        ::close(err[1]);
        // This process had to close its own write ends first: read reports the end of a pipe only
        // once no writer is left, and the loop would otherwise wait for ever.
        for (auto [fd, text] : {std::pair{out[0], &run.out}, std::pair{err[0], &run.err}}) {
            char buffer[4096];
            ssize_t n;
            while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
                text->append(buffer, static_cast<size_t>(n));
            ::close(fd);
        }
        return run;
    }

    // Leaves a player with 47500 credits and 6000 vip points. The pack adds 45000, so 2500 are
    // there from loading the cash, which therefore comes first. Wallet and store are closed on
    // return, before the tool looks at the folder.
    void MakePlayer() {
        SecurePrefs prefs(folder.Path(), LogSink{});
        PlayerWallet wallet(prefs, folder.Path(), LogSink{});
        wallet.LoadCash();
        wallet.ChangeCredit(CreditEvent::PackBought, 45000, 6000);
    }

    // The player's data goes in folder, while the tests' own output goes in scratch. Kept apart,
    // folder.Names() lists nothing that the helpers wrote.
    testing::TempFolder folder, scratch;
};

// Looking must not create a store as a side effect, or an empty folder would pass for a player's
// afterwards.
TEST_F(StateToolTest, ShowOnAnEmptyFolderSaysSoAndCreatesNothing) {
    const auto run = Tool("show --data-dir " + folder.Path().string());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no player data"), std::string::npos) << run.err;
    EXPECT_TRUE(folder.Names().empty());
}

TEST_F(StateToolTest, ShowPrintsTheGamesStateWithoutChangingIt) {
    {
        // The inner block ends the wallet and the store before the tool starts, so it reads what a
        // closed game leaves behind.
        SecurePrefs prefs(folder.Path(), LogSink{});
        PlayerWallet wallet(prefs, folder.Path(), LogSink{});
        wallet.LoadCash();
        wallet.ChangeCredit(CreditEvent::PackBought, 45000, 6000);
        // The key shows up below as Reel13_2: the reel is passed counted from 0 and named counted
        // from 1.
        Write(prefs, ReelKey(13, 1, ""), "4|5|6");
        Write(prefs, IsSoundKey(), false);
    }
    // Taken after the store has closed, so whatever files it leaves are in the list. The
    // comparison at the end is of names, not of contents.
    const auto before = folder.Names();
    const auto run = Tool("show --json --data-dir " + folder.Path().string());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["credit"], 47500);
    EXPECT_EQ(json["vip"], 6000);
    EXPECT_EQ(json["rank"], 2);
    EXPECT_EQ(json["record_file"], "good");
    EXPECT_EQ(json["keys"]["Credit"], 47500);
    EXPECT_EQ(json["keys"]["Reel13_2"], "4|5|6");
    EXPECT_EQ(json["keys"]["isSound"], "False");
    EXPECT_EQ(folder.Names(), before);

    const auto text = Tool("show --data-dir " + folder.Path().string());
    EXPECT_NE(text.out.find("vip rank: 2 (Ruby)"), std::string::npos) << text.out;
}

// The game's own reader judges the file, so the tool and the game cannot drift apart in the format
// unnoticed.
TEST_F(StateToolTest, WriteRecordWritesAFileTheGameLoads) {
    const auto path = folder / "playerinfo.dat";
    const auto run = Tool("write-record " + path.string() + " --credit 123456 --vip 2000");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto file = ReadRecordFile(path);
    EXPECT_EQ(file.status, RecordFileRead::Status::Good);
    EXPECT_EQ(file.data, (PlayerData{123456, 2000}));

    // Leading zeros are decimal, not octal.
    ASSERT_EQ(Tool("write-record " + path.string() + " --credit 010 --vip 007").status, 0);
    // The credit is the telling figure: 010 read as octal would be 8, while 007 is 7 either way.
    EXPECT_EQ(ReadRecordFile(path).data, (PlayerData{10, 7}));
}

TEST_F(StateToolTest, ShowListsTheScheduledRemindersAsTheGameLeftThem) {
    using namespace std::chrono;
    {
        // The clock stands at 09:00 UTC and one hour ahead of it locally, so it is 10:00 on 23
        // December for the reminders. The one set for that minute is due; the one for 26 December
        // is not.
        VirtualWallClock clock(sys_days{year{2026} / 12 / 23} + hours{9}, hours{1});
        // The reason given to the notifier, "headless run", comes back in the delivery text
        // checked below.
        DesktopNotifications service(folder.Path(), clock,
                                     std::make_unique<NoDesktopNotifier>("headless run"), {});
        service.RegisterChannel({.id = "default_channel",
                                 .name = "Default Channel",
                                 .description = "Generic notifications",
                                 .importance = NotificationImportance::Default});
        const Notification in_three_days{.title = "⏰Time to enjoy 🍒KESTRUNE!!!",
                                         .body = "🎰Tap to Play!",
                                         .small_icon = "icon_0",
                                         .large_icon = "icon_1",
                                         .fire_time = local_days{year{2026} / 12 / 26} + hours{10}};
        service.Schedule(24, in_three_days, "default_channel");
        auto now = in_three_days;
        now.fire_time = local_days{year{2026} / 12 / 23} + hours{10};
        service.Schedule(1, now, "default_channel");
        // Marks the due reminder as delivered and leaves the other scheduled, so that the tool has
        // both states to show.
        service.Deliver();
    }
    const auto before = folder.Names();
    const auto run = Tool("show --json --data-dir " + folder.Path().string());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out)["notifications"];
    EXPECT_EQ(json["file"], "good");
    EXPECT_EQ(json["channels"][0]["id"], "default_channel");
    // Both are listed, the delivered one too. Reminder 24 comes before reminder 1, so the list is
    // not sorted by id.
    ASSERT_EQ(json["scheduled"].size(), 2u);
    EXPECT_EQ(json["scheduled"][0]["id"], 24);
    EXPECT_EQ(json["scheduled"][0]["fire_time"], "2026-12-26 10:00:00");
    EXPECT_EQ(json["scheduled"][0]["status"], "scheduled");
    EXPECT_EQ(json["scheduled"][0]["title"], "⏰Time to enjoy 🍒KESTRUNE!!!");
    EXPECT_EQ(json["scheduled"][1]["status"], "delivered");
    EXPECT_EQ(json["scheduled"][1]["delivery"], "not shown: headless run");
    EXPECT_EQ(folder.Names(), before);

    const auto text = Tool("show --data-dir " + folder.Path().string());
    EXPECT_NE(text.out.find("notifications (notifications.json: good):\n  24 scheduled "
                            "2026-12-26 10:00:00 [default_channel] ⏰Time to enjoy 🍒KESTRUNE!!! / "
                            "🎰Tap to Play!\n"),
              std::string::npos)
        << text.out;

    // A damaged file is named as such; the rest of the state still shows.
    testing::WriteBytes(folder / "notifications.json", {'{'});
    // The status stays 0 with a damaged reminders file, as the damage is part of what is reported.
    const auto damaged = Tool("show --json --data-dir " + folder.Path().string());
    ASSERT_EQ(damaged.status, 0) << damaged.err;
    EXPECT_EQ(nlohmann::json::parse(damaged.out)["notifications"]["file"],
              "damaged: not a JSON object");
}

TEST_F(StateToolTest, BadInputIsOneLineAndStatusTwo) {
    const std::string file = (folder / "playerinfo.dat").string();
    // In turn: no command, no folder, an unknown command, a letter after the digits, a negative
    // number, a missing --vip, a number too large for 64 bits, and hexadecimal.
    const std::string cases[] = {
        "",
        "show",
        "frobnicate",
        "write-record " + file + " --credit 12x --vip 1",
        "write-record " + file + " --credit -1 --vip 1",
        "write-record " + file + " --credit 1",
        "write-record " + file + " --credit 99999999999999999999 --vip 1",
        "write-record " + file + " --credit 0x10 --vip 1",
    };
    for (const auto& arguments : cases) {
        const auto run = Tool(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        // Exactly one line break: a silent failure is as wrong as a page of usage text.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1)
            << arguments << ": " << run.err;
    }
    // Several cases name a real target, so this also shows that the arguments are checked before
    // the file is touched.
    EXPECT_TRUE(folder.Names().empty());
}

// Figures the tool could not read are not shown as if they were the player's: it says what it
// cannot read and exits 1, printing no state.
TEST_F(StateToolTest, ShowSaysWhatItCannotReadAndShowsNothing) {
    MakePlayer();
    // The other user needs the folder first; otherwise every run below would fail, whatever had
    // been taken away.
    testing::Unprivileged::Give(folder.Path());
    std::filesystem::create_directory(scratch / "player");
    // A folder where the record file belongs cannot be read as a file by any user, so the plain
    // helper will do for this case.
    std::filesystem::create_directory(scratch / "player" / "playerinfo.dat");

    const auto in_a_folder_at_the_file = Tool("show --data-dir " + (scratch / "player").string());
    EXPECT_EQ(in_a_folder_at_the_file.status, 1);
    EXPECT_NE(in_a_folder_at_the_file.err.find("cannot read"), std::string::npos)
        << in_a_folder_at_the_file.err;
    EXPECT_EQ(in_a_folder_at_the_file.out, "");

    // First the record alone is out of reach, then the whole folder. The second must not be taken
    // for a folder without player data.
    for (const auto& taken : {folder / "playerinfo.dat", folder.Path()}) {
        testing::Unprivileged::TakeAway(taken);
        const auto run = ToolAsUnprivileged({"show", "--data-dir", folder.Path().string()});
        // Given back before the checks, because the skip below leaves the test at once and the
        // next round needs the folder readable.
        testing::Unprivileged::GiveBack(taken);
        if (run.status == 127) GTEST_SKIP() << "the tool cannot be run as another user here";
        EXPECT_EQ(run.status, 1) << taken;
        EXPECT_NE(run.err.find("cannot read"), std::string::npos) << taken << ": " << run.err;
        EXPECT_EQ(run.out, "") << taken;
    }
    // With the rights back the same player shows, so the refusals came from the missing rights and
    // not from damaged data.
    const auto readable = Tool("show --json --data-dir " + folder.Path().string());
    ASSERT_EQ(readable.status, 0) << readable.err;
    EXPECT_EQ(nlohmann::json::parse(readable.out)["credit"], 47500);
}

// A FIFO in place of the store does not hold the tool up: it shows what it can read and says
// what it could not, and why.
TEST_F(StateToolTest, ShowNeverWaitsOnAFIFOAndSaysWhyItCannotReadTheStore) {
    MakePlayer();
    // These are SQLite's companion files to the store. They go too, so that only the FIFO stands
    // where the store was.
    std::filesystem::remove(folder / "prefs.db-wal");
    std::filesystem::remove(folder / "prefs.db-shm");
    std::filesystem::rename(folder / "prefs.db", scratch / "prefs.db");
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here.
    ASSERT_EQ(::mkfifo((folder / "prefs.db").c_str(), 0600), 0);
    const auto out = scratch / "out";
    const auto err = scratch / "err";
    // The timeout command ends the tool after 20 seconds and then exits with 124 itself, so a hang
    // becomes a failed check and not a stuck test.
    const std::string command = "timeout 20 " + std::string(KESTRUNE_STATE_TOOL) +
                                " show --data-dir " + folder.Path().string() + " >" + out.string() +
                                " 2>" + err.string();
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 124) << "the tool waited on the FIFO";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const auto said = testing::ReadBytes(err);
    EXPECT_NE(std::string(said.begin(), said.end()).find("prefs.db is not a regular file"),
              std::string::npos);
    const auto shown = testing::ReadBytes(out);
    // The store is out of the folder, so this figure has to come from the other files there.
    EXPECT_NE(std::string(shown.begin(), shown.end()).find("credits: 47500"), std::string::npos);
}

// A game playing from the folder would overwrite the record, or have its own overwritten.
TEST_F(StateToolTest, WriteRecordRefusesAFolderAGameIsPlayingFrom) {
    // Held until the test ends, so the tool, a separate process, finds the folder taken as it
    // would with a game running.
    const FolderLock game = FolderLock::Take(folder.Path());
    ASSERT_TRUE(game.IsHeld());
    const auto run =
        Tool("write-record " + (folder / "playerinfo.dat").string() + " --credit 5 --vip 1");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("a game is running on"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "playerinfo.dat"));
}

TEST_F(StateToolTest, WriteRecordRefusesATargetThatIsNotARegularFile) {
    const auto fifo = folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    testing::WriteBytes(folder / "elsewhere.dat", {'o', 'l', 'd'});
    std::filesystem::create_symlink(folder / "elsewhere.dat", folder / "link.dat");
    // A FIFO, a link to a regular file, and a folder. The command line is right in each case, so
    // the status is 1 and not 2.
    for (const auto& target : {fifo, folder / "link.dat", scratch.Path()}) {
        const auto run = Tool("write-record " + target.string() + " --credit 5 --vip 1");
        EXPECT_EQ(run.status, 1) << target;
        EXPECT_NE(run.err.find("not replaced"), std::string::npos) << run.err;
    }
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.dat"));
    // The old bytes show that the tool did not write through the link.
    EXPECT_EQ(testing::ReadBytes(folder / "elsewhere.dat"), (std::vector<uint8_t>{'o', 'l', 'd'}));
    // The list is exact, so a temporary file left behind by a refused write would show up here.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"elsewhere.dat", "fifo", "link.dat"}));
}

}  // namespace
}  // namespace kestrune
