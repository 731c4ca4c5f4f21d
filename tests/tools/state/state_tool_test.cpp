/*
 * Runs the state tool as a child process and checks its exit status, its two output streams and
 * the folder it was pointed at. Most tests first build a data folder, with the game's own classes
 * or the tool's write-record command, then compare what the tool or the game's reader makes of it.
 * Game objects live in an inner scope, so they are gone before the tool opens the folder. Both
 * output forms of the show command are covered, JSON for single values and plain text for layout.
 */
#include <cstdio>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "platform/notifications/desktop_notifications.hpp"
#include "session/state/player_wallet.hpp"
#include "session/state/stored_keys.hpp"
#include "tests/support/temp_folder.hpp"

namespace kestrune {
namespace {

struct ToolRun {
    // Stays -1 unless the command exited normally, so it can't be mistaken for one of the statuses
    // 0, 1 and 2 the tests expect.
    int status = -1;
    std::string out, err;
};

class StateToolTest : public ::testing::Test {
  protected:
    // The string goes through the shell, which splits it at spaces; paths put into it must
    // therefore hold no spaces or shell characters.
    ToolRun Tool(const std::string& arguments) {
        // The captured stderr goes into a folder of its own, since several tests assert that the
        // data folder is empty or unchanged.
        const auto err_path = scratch / "stderr";
        const std::string command =
            std::string(KESTRUNE_STATE_TOOL) + " " + arguments + " 2>" + err_path.string();
        ToolRun run;
        FILE* pipe = ::popen(command.c_str(), "r");
        char buffer[4096];
        size_t n;
        // Output is drained to its end before the pipe is closed; closing earlier could cut off a
        // child that is still writing.
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            run.out.append(buffer, n);
        // Waits for the child to end, so the stderr file is complete when it is read below.
        const int status = ::pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        const auto err = testing::ReadBytes(err_path);
        run.err.assign(err.begin(), err.end());
        return run;
    }

    testing::TempFolder folder, scratch;
};

// Status 1 means there is nothing to show; bad arguments give 2 in the last test.
TEST_F(StateToolTest, ShowOnAnEmptyFolderSaysSoAndCreatesNothing) {
    const auto run = Tool("show --data-dir " + folder.Path().string());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no player data"), std::string::npos) << run.err;
    EXPECT_TRUE(folder.Names().empty());
}

TEST_F(StateToolTest, ShowPrintsTheGamesStateWithoutChangingIt) {
    {
        SecurePrefs prefs(folder.Path(), LogSink{});
        PlayerWallet wallet(prefs, folder.Path(), LogSink{});
        wallet.LoadCash();
        // Of the credit of 47500 expected below, 45000 comes from this call; the other 2500 must
        // come from the wallet itself.
        wallet.ChangeCredit(CreditEvent::PackBought, 45000, 6000);
        // The second argument is one less than the number in the stored name: 1 here appears as
        // Reel13_2 in the output.
        Write(prefs, ReelKey(13, 1, ""), "4|5|6");
        Write(prefs, IsSoundKey(), false);
    }
    // Taken after the game's objects are gone, so files they leave on closing count as there
    // before the tool ran.
    const auto before = folder.Names();
    const auto run = Tool("show --json --data-dir " + folder.Path().string());
    // Stops the test on failure, because parsing output that isn't JSON would throw and hide the
    // tool's own message.
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["credit"], 47500);
    EXPECT_EQ(json["vip"], 6000);
    EXPECT_EQ(json["rank"], 2);
    EXPECT_EQ(json["record_file"], "good");
    EXPECT_EQ(json["keys"]["Credit"], 47500);
    EXPECT_EQ(json["keys"]["Reel13_2"], "4|5|6");
    // The stored bool comes back as the text False, not as a JSON boolean.
    EXPECT_EQ(json["keys"]["isSound"], "False");
    EXPECT_EQ(folder.Names(), before);

    const auto text = Tool("show --data-dir " + folder.Path().string());
    EXPECT_NE(text.out.find("vip rank: 2 (Ruby)"), std::string::npos) << text.out;
}

TEST_F(StateToolTest, WriteRecordWritesAFileTheGameLoads) {
    const auto path = folder / "playerinfo.dat";
    const auto run = Tool("write-record " + path.string() + " --credit 123456 --vip 2000");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto file = ReadRecordFile(path);
    EXPECT_EQ(file.status, RecordFileRead::Status::Good);
    EXPECT_EQ(file.data, (PlayerData{123456, 2000}));

    // Leading zeros are decimal, not octal.
    ASSERT_EQ(Tool("write-record " + path.string() + " --credit 010 --vip 007").status, 0);
    // Read as octal, 010 would give 8, so the credit tells the two readings apart; 007 is 7 either
    // way. The second run also has to replace the file left by the first.
    EXPECT_EQ(ReadRecordFile(path).data, (PlayerData{10, 7}));
}

TEST_F(StateToolTest, ShowListsTheScheduledRemindersAsTheGameLeftThem) {
    using namespace std::chrono;
    {
        // 09:00 system time with the one hour passed beside it makes 10:00 local, the moment the
        // second reminder is due.
        VirtualWallClock clock(sys_days{year{2026} / 12 / 23} + hours{9}, hours{1});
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
        // Id 24 is scheduled first although it has the higher id and the later time. It is
        // expected first in the output, so sorting by id or time would fail the test.
        service.Schedule(24, in_three_days, "default_channel");
        auto now = in_three_days;
        now.fire_time = local_days{year{2026} / 12 / 23} + hours{10};
        service.Schedule(1, now, "default_channel");
        // Only the reminder for the 23rd is due; the one for the 26th must stay scheduled. The
        // notifier's reason, headless run, returns in the delivery text.
        service.Deliver();
    }
    const auto before = folder.Names();
    const auto run = Tool("show --json --data-dir " + folder.Path().string());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out)["notifications"];
    EXPECT_EQ(json["file"], "good");
    EXPECT_EQ(json["channels"][0]["id"], "default_channel");
    // The size is asserted before indexing, since reading past the end of a const JSON array is
    // undefined.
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
    // A damaged notifications file still gives status 0; the damage is reported only in that
    // file's own field.
    const auto damaged = Tool("show --json --data-dir " + folder.Path().string());
    ASSERT_EQ(damaged.status, 0) << damaged.err;
    EXPECT_EQ(nlohmann::json::parse(damaged.out)["notifications"]["file"],
              "damaged: not a JSON object");
}

TEST_F(StateToolTest, BadInputIsOneLineAndStatusTwo) {
    const std::string file = (folder / "playerinfo.dat").string();
    // In order: no command, a missing folder option, an unknown command, trailing letters, a
    // negative number, a missing option, a number too big for 64 bits, and hexadecimal.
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
        // Exactly one newline, so a usage text printed after the error would fail.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1)
            << arguments << ": " << run.err;
    }
    // None of the rejected write-record calls may leave a file behind.
    EXPECT_TRUE(folder.Names().empty());
}

}  // namespace
}  // namespace kestrune
