/*
 * Checks how the headless walk scripts and the start options are read from text. ParseScript turns
 * a whole script into a list of commands, or into one error that carries the given file name and a
 * line. The option parsers take a single flag's text and give an empty result for a bad one.
 * CheckAppOptions then judges flags that are fine alone but not together, and the seed is tested
 * through a real CLI parse.
 */
#include "platform/app/script.hpp"

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

#include "platform/app/app_options.hpp"

namespace kestrune {
namespace {

TEST(Script, ParsesEveryCommandWithNamesThatHoldSpaces) {
    // The comment and the blank line yield no command, so 15 lines of text make the 13 commands
    // that are counted below.
    const auto commands = ParseScript(
        "# a comment\n\nwait 1.5\nframes 3\ntap -10 20.5\ntap-name Spin Button\n"
        "tap-sprite Images/bt_spin\nhold Spin Button 1.5\ndrag 0 0 -200 0 0.5\nkey F11\r\n"
        "background\nforeground\nscreenshot out.png\ndump tree.json\nadvance-clock -86400",
        "walk.txt");
    ASSERT_TRUE(commands) << commands.error();
    ASSERT_EQ(commands->size(), 13u);
    const ScriptCommand& hold = (*commands)[5];
    EXPECT_EQ(hold.kind, ScriptCommand::Kind::HOLD);
    EXPECT_EQ(hold.text, "Spin Button");
    EXPECT_EQ(hold.numbers, (std::vector<double>{1.5}));
    EXPECT_EQ(hold.line, 8);
    EXPECT_EQ((*commands)[2].numbers, (std::vector<double>{-10, 20.5}));
    EXPECT_EQ((*commands)[7].text, "F11") << "a Windows line end is not part of the key";
    EXPECT_EQ((*commands)[12].kind, ScriptCommand::Kind::ADVANCE_CLOCK);
    EXPECT_EQ((*commands)[12].numbers, (std::vector<double>{-86400}));

    const auto typing = ParseScript("type Wren  Halloway ", "walk.txt");
    ASSERT_TRUE(typing) << typing.error();
    EXPECT_EQ(typing->front().kind, ScriptCommand::Kind::TYPE);
    EXPECT_EQ(typing->front().text, "Wren  Halloway")
        << "inner spaces are typed, the last ones not";

    // The last word is the number and all the words before it are the name, so a name with spaces
    // needs no quotes.
    const auto waiting = ParseScript("wait-for Download label 10", "walk.txt");
    ASSERT_TRUE(waiting) << waiting.error();
    EXPECT_EQ(waiting->front().kind, ScriptCommand::Kind::WAIT_FOR);
    EXPECT_EQ(waiting->front().text, "Download label");
    EXPECT_EQ(waiting->front().numbers, (std::vector<double>{10}));
}

TEST(Script, AnErrorNamesTheFileAndLine) {
    struct Case {
        const char* script;
        const char* error;
    };
    for (const Case& c : {
             Case{"frames 1\nspin", "s.txt:2: unknown command \"spin\""},
             Case{"wait", "s.txt:1: expected: wait SECONDS"},
             Case{"wait 1 2", "s.txt:1: expected: wait SECONDS"},
             Case{"wait soon", "s.txt:1: not a number: \"soon\""},
             Case{"wait -1", "s.txt:1: SECONDS must be 0 to 86400"},
             Case{"wait nan", "s.txt:1: not a number: \"nan\""},
             Case{"frames 2.5", "s.txt:1: N must be a whole number from 0 to 10000000"},
             Case{"tap 1", "s.txt:1: expected: tap X Y"},
             Case{"tap 1e9 0", "s.txt:1: coordinates must be within 100000"},
             Case{"hold Spin", "s.txt:1: expected: hold NAME SECONDS"},
             Case{"tap-name", "s.txt:1: expected: tap-name NAME"},
             Case{"type", "s.txt:1: expected: type TEXT"},
             Case{"key NoSuchKey", "s.txt:1: unknown key \"NoSuchKey\""},
             Case{"background now", "s.txt:1: expected: background"},
             Case{"advance-clock", "s.txt:1: expected: advance-clock SECONDS"},
             Case{"advance-clock 1e9", "s.txt:1: SECONDS must be within ten years"},
             Case{"advance-clock inf", "s.txt:1: not a number: \"inf\""},
             Case{"wait-for Banner", "s.txt:1: expected: wait-for NAME SECONDS"},
             Case{"wait-for Banner -2", "s.txt:1: SECONDS must be 0 to 86400"},
         }) {
        const auto commands = ParseScript(c.script, "s.txt");
        ASSERT_FALSE(commands) << c.script;
        EXPECT_EQ(commands.error(), c.error) << c.script;
    }
}

TEST(AppOptions, PhoneScreenFlagsAreBoundedAndChecked) {
    EXPECT_EQ(ParseScreenSize("1080x1920"), (Vec2{1080, 1920}));
    // 99999x100 has fewer pixels than an 8K screen, so it is refused for its side and not for its
    // area.
    for (const char* bad : {"1080", "1080x", "x1920", "0x1920", "1080x1920x3", "-5x10", "99999x100",
                            "1080X1920", " 1080x1920"}) {
        EXPECT_FALSE(ParseScreenSize(bad)) << bad;
    }
    // The frame must fit in memory: an 8K screen does, a 16K square (a gigabyte a frame) not.
    EXPECT_EQ(ParseScreenSize("7680x4320"), (Vec2{7680, 4320}));
    EXPECT_EQ(ParseScreenSize("16384x2048"), (Vec2{16384, 2048}));
    // The limit here is on the area: 16384x2048 is 33554432 pixels and passes, while 5793x5793 is
    // 33558849 and fails though both its sides are far shorter.
    for (const char* huge : {"16384x16384", "8192x8192", "16384x2049", "5793x5793"}) {
        EXPECT_FALSE(ParseScreenSize(huge)) << huge;
    }
    EXPECT_EQ(ParseSafeArea("0,0,1080,2240"), (Rect{0, 0, 1080, 2240}));
    for (const char* bad : {"0,0,1080", "0,0,0,10", "-1,0,10,10", "a,b,c,d", "0,0,10,10,"}) {
        EXPECT_FALSE(ParseSafeArea(bad)) << bad;
    }
    EXPECT_EQ(ParseDpi("420"), 420.0f);
    EXPECT_FALSE(ParseDpi("0"));
    EXPECT_FALSE(ParseDpi("inf"));

    AppOptions options;
    options.screen = Vec2{1080, 2340};
    options.safe = Rect{0, 100, 1080, 2240};
    // The safe area may touch the edge: 100 + 2240 is exactly the screen's 2340. From 200 it would
    // end at 2440. The same options are changed step by step below, so that one rule is broken at
    // a time.
    EXPECT_TRUE(CheckAppOptions(options));
    options.safe = Rect{0, 200, 1080, 2240};
    EXPECT_EQ(CheckAppOptions(options), Failure("--safe must lie inside the screen"));
    options.screen.reset();
    EXPECT_EQ(CheckAppOptions(options), Failure("--safe needs --screen"));
    options.safe.reset();
    options.script = "walk.txt";
    EXPECT_EQ(CheckAppOptions(options), Failure("--script needs --headless"));
}

TEST(AppOptions, TheSeedIsPlainDecimal) {
    // Parses one seed as the command line would. A refusal by the CLI library and a seed that was
    // not stored both come back as nullopt.
    const auto seed = [](const char* text) -> std::optional<std::uint64_t> {
        CLI::App cli;
        AppOptions options;
        AddAppOptions(cli, options);
        const char* argv[] = {"kestrune", "--seed", text};
        try {
            cli.parse(3, argv);
        } catch (const CLI::ParseError&) {
            return std::nullopt;
        }
        return options.seed;
    };
    // A leading zero does not mean octal, which would give 8. The next value is 2^64 - 1, the
    // largest that fits, and the first one past it is among the bad ones.
    EXPECT_EQ(seed("010"), 10u);
    EXPECT_EQ(seed("18446744073709551615"), 18446744073709551615u);
    for (const char* bad : {"0x10", "-1", "18446744073709551616", "1e3", ""}) {
        EXPECT_EQ(seed(bad), std::nullopt) << bad;
    }
}

}  // namespace
}  // namespace kestrune
