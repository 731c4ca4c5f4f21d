// The rules the game-services server checks on their own: what one spin can pay, and which
// command lines it serves with.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/bet_ladder.hpp"
#include "engine/simulation.hpp"
#include "server/report_rules.hpp"
#include "server/server_options.hpp"

namespace kestrune {
namespace {

// Checks two rules of the server that share no state: the most a single spin may pay, held against
// wins the simulator plays, and the command-line options, held against a table of accepted and
// refused settings. The simulation samples spins, so it can show that the limit is too low but
// cannot prove it high enough.
TEST(MaxWinPerSpin, NoSpinOfAnyMachineAtTheTopBetPaysMore) {
    const int64_t most = MaxWinPerSpin();
    // Four reel sets at the top bet each paying at least their stake back on a win.
    EXPECT_GT(most, int64_t{4} * BET.back());
    for (int32_t number = 1; number <= THEME_COUNT; ++number) {
        for (const LuckMode luck : {LuckMode::base, LuckMode::streak}) {
            // The last bet index is the top bet, where wins are largest, and the fixed seed makes
            // a failure repeat with the same spins.
            const SimulationResult played =
                Simulate({.theme = static_cast<Theme>(number),
                          .spins = 20'000,
                          .seed = 7,
                          .bet_index = static_cast<int32_t>(BET.size()) - 1,
                          .luck = luck});
            EXPECT_LE(played.max_win, most) << ThemeName(static_cast<Theme>(number));
        }
    }
}

TEST(ServerOptions, PlainHttpOnlyOnLoopbackAndTlsNeedsBoth) {
    struct Case {
        std::string listen, cert, key;
        bool is_ok;
    };
    const std::vector<Case> cases = {
        {"127.0.0.1:8750", "", "", true},
        {"127.8.9.10:0", "", "", true},
        {"localhost:8750", "", "", true},
        {"[::1]:8750", "", "", true},
        {"0.0.0.0:8750", "", "", false},
        {"192.168.1.5:8750", "", "", false},
        {"[::]:8750", "", "", false},
        {"127.0.0.1.example.com:8750", "", "", false},
        {"0.0.0.0:443", "cert.pem", "key.pem", true},
        {"127.0.0.1:8750", "cert.pem", "", false},
        {"127.0.0.1:8750", "", "key.pem", false},
        {"127.0.0.1", "", "", false},
        {"127.0.0.1:65536", "", "", false},
        {"127.0.0.1:-1", "", "", false},
        {":8750", "", "", false},
    };
    for (const Case& c : cases) {
        ServerOptions options;
        options.listen = c.listen;
        options.tls_cert = c.cert;
        options.tls_key = c.key;
        EXPECT_EQ(CheckServerOptions(options).has_value(), c.is_ok)
            << c.listen << " cert=" << c.cert << " key=" << c.key;
    }
}

}  // namespace
}  // namespace kestrune
