// The game program's command line: every wrong flag ends it with status 2 and one line saying
// what is wrong, before any window, folder or file is touched.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_folder.hpp"

namespace kestrune {
namespace {

class GameCommandLine : public ::testing::Test {
  protected:
    testing::ProgramRun Game(const std::vector<std::string>& arguments) {
        return testing::RunProgram(KESTRUNE_GAME_PATH, arguments,
                                   {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                                    "KESTRUNE_DATA_DIR=" + (scratch / "player").string()},
                                   std::chrono::seconds(30));
    }
    testing::TempFolder scratch;
};

TEST_F(GameCommandLine, AWrongFlagEndsItWithStatusTwoAndOneLine) {
    const std::vector<std::vector<std::string>> cases = {
        {"--no-such-flag"},
        {"--seed", "x"},
        {"--seed", "-1"},
        {"--seed"},
        {"--dpi", "0"},
        {"--screen", "0x100"},
        // An emulated screen is one frame in memory: a 16K square would take gigabytes.
        {"--screen", "16384x16384"},
        {"--safe", "0,0,10,10"},  // a safe area without an emulated screen
        {"--script", "a.txt"},    // a script without --headless
        {"--store", "maybe"},
        {"--store"},
        {"--ads", "sometimes"},
        {"--video-ads", "FILL"},
        {"--consent", "yes"},
        {"--reels", "x6"},
        {"--gallery", "--reels", "x5"},  // two review modes at once
        {"--theme", "x5", "--gallery"},
    };
    for (const auto& arguments : cases) {
        const auto run = Game(arguments);
        EXPECT_EQ(run.status, 2) << arguments[0];
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << arguments[0] << ": " << run.err;
        EXPECT_TRUE(run.err.starts_with("kestrune: ")) << run.err;
    }
    const auto help = Game({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--store ask|confirm|cancel|fail"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("--store-public-key"), std::string::npos);
    for (const char* flag : {"--ads", "--display-ads", "--video-ads", "--consent"}) {
        EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
    }
    EXPECT_TRUE(scratch.Names().empty()) << "a folder was made";
}

// --help lists the player's flags first, under "Options", and every other kind under a heading
// of its own.
TEST_F(GameCommandLine, TheHelpGroupsThePlayersFlagsApartFromTheOthers) {
    const auto help = Game({"--help"}).out;
    const auto section = [&help](const std::string& heading) {
        const size_t at = help.find("\n" + heading + ":\n");
        if (at == std::string::npos) return std::string();
        const size_t end = help.find(":\n", at + heading.size() + 3);
        return help.substr(at, end == std::string::npos ? std::string::npos : end - at);
    };
    const std::string player = section("Options");
    for (const char* flag : {"--help", "--data-dir", "--theme"}) {
        EXPECT_NE(player.find(flag), std::string::npos) << flag << " in\n" << player;
    }
    for (const char* flag :
         {"--headless", "--seed", "--now", "--store", "--ads", "--gallery", "--notify"}) {
        EXPECT_EQ(player.find(flag), std::string::npos) << flag << " among the player's flags";
    }
    for (const auto& [heading, flag] : std::vector<std::pair<std::string, std::string>>{
             {"Headless and scripted runs", "--script"},
             {"The phone services' desktop stand-ins", "--store-public-key"},
             {"Review modes", "--reels"},
             {"Reminder timers", "--notify"}}) {
        EXPECT_NE(section(heading).find(flag), std::string::npos) << heading << ": " << flag;
    }
}

// A script is a regular file: a folder runs nothing and a FIFO with no writer would wait for
// ever; both are refused, naming the script, with status 2.
TEST_F(GameCommandLine, AScriptThatIsNotARegularFileIsRefused) {
    std::filesystem::create_directory(scratch / "folder");
    ASSERT_EQ(::mkfifo((scratch / "fifo").c_str(), 0600), 0);
    for (const auto& script : {scratch / "folder", scratch / "fifo", scratch / "missing.txt"}) {
        const auto run = Game({"--headless", "--script", script.string()});
        EXPECT_EQ(run.status, 2) << script << " (nothing: still waiting)";
        EXPECT_NE(run.err.find(script.string() + ":0: cannot read the script"), std::string::npos)
            << run.err;
    }
}

}  // namespace
}  // namespace kestrune
