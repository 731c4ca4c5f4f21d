// kestrune-sim: evaluate one window, simulate many spins, or report every machine's return.

#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include <CLI/CLI.hpp>

#include "engine/bet_ladder.hpp"
#include "engine/theme_table.hpp"
#include "engine/xoshiro256.hpp"
#include "platform/system/decimal_number.hpp"
#include "tools/sim/progress.hpp"
#include "tools/sim/sim_commands.hpp"

namespace {

using namespace kestrune;
using kestrune::sim::UsageError;

constexpr int64_t MAX_SPINS = 1'000'000'000'000;
// A live bankroll's running total gains each win: from at most 10^15 it has room for more than
// 9 * 10^18 credits of net winnings before it could leave 64 bits.
constexpr int64_t MAX_CREDIT = 1'000'000'000'000'000;
// The exit status of a run ended by Ctrl-C, after its summary (128 + SIGINT, as the shells say).
constexpr int INTERRUPTED_STATUS = 130;
constexpr int32_t MAX_THREADS = 256;

void CheckSpins(int64_t spins) {
    if (spins < 0) throw UsageError("--spins must not be negative");
    if (spins > MAX_SPINS) throw UsageError("--spins is above 10^12");
}

int Run(int argc, char** argv) {
    CLI::App app{"Kestrune slot simulator: evaluates windows and measures each machine's return"};
    app.require_subcommand(1);

    std::string theme_name;
    int64_t bet = 0;
    std::string stops_text;
    int64_t multiple = 0;
    auto* eval = app.add_subcommand("eval", "evaluate one window of a machine and print JSON");
    eval->add_option("--theme", theme_name, "machine name, for example x5 or triplex4")->required();
    eval->add_option("--bet", bet, "bet of the machine, in credits")
        ->required()
        ->transform(DecimalNumber<int64_t>());
    eval->add_option("--stops", stops_text, "stop indexes of reels 0, 1, 2: S0,S1,S2")->required();
    auto* multiple_option =
        eval->add_option("--multiple", multiple, "wild multiplier (default: the machine's own)")
            ->transform(DecimalNumber<int64_t>());

    int64_t spins = 1'000'000;
    uint64_t seed = 0;
    int64_t bet_index = 0;
    std::string luck_name = "base";
    int64_t credit = 2500;
    int64_t threads = 1;
    bool json = false;
    auto* simulate = app.add_subcommand("simulate", "run the real outcome drawing many times");
    simulate->add_option("--theme", theme_name, "machine name")->required();
    simulate->add_option("--spins", spins, "number of spins")
        ->required()
        ->transform(DecimalNumber<int64_t>());
    auto* seed_option =
        simulate->add_option("--seed", seed, "generator seed (default: from the system)")
            ->transform(DecimalNumber<uint64_t>());
    simulate->add_option("--bet-index", bet_index, "index into the bet ladder, 0 to 10")
        ->transform(DecimalNumber<int64_t>());
    simulate->add_option("--luck", luck_name,
                         "base, streak (fixed luck, a returning player) or live (streak rules)");
    simulate->add_option("--credit", credit, "live: starting bankroll (default 2500)")
        ->transform(DecimalNumber<int64_t>());
    simulate->add_option("--threads", threads, "independent generator streams run in parallel")
        ->transform(DecimalNumber<int64_t>());
    simulate->add_flag("--json", json, "print one JSON object");

    int64_t report_spins = 1'000'000;
    uint64_t report_seed = 1;
    int64_t report_threads = 1;
    bool report_json = false;
    auto* report = app.add_subcommand("report", "RTP, hit rate and volatility of every machine");
    report->add_option("--spins", report_spins, "spins per machine and luck (default 10^6)")
        ->transform(DecimalNumber<int64_t>());
    report->add_option("--seed", report_seed, "generator seed (default 1)")
        ->transform(DecimalNumber<uint64_t>());
    report->add_option("--threads", report_threads, "parallel streams per simulation")
        ->transform(DecimalNumber<int64_t>());
    report->add_flag("--json", report_json, "print one JSON object");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        throw UsageError(e.what());
    }

    if (eval->parsed()) {
        sim::EvalRequest request;
        request.theme = sim::ParseThemeArgument(theme_name);
        if (bet < 1 || bet > 1'000'000'000) throw UsageError("--bet must be 1 to 10^9");
        request.bet = static_cast<int32_t>(bet);
        request.stops = sim::ParseStopsArgument(stops_text, request.theme);
        if (multiple_option->count() > 0) {
            // Three wilds multiply their factors: up to 1000 each keeps the product in 32 bits.
            if (multiple < 1 || multiple > 1000) {
                throw UsageError("--multiple must be 1 to 1000");
            }
            request.multiple = static_cast<int32_t>(multiple);
        }
        std::cout << sim::Eval(request).dump() << "\n";
        return 0;
    }

    if (simulate->parsed()) {
        SimulationOptions options;
        options.theme = sim::ParseThemeArgument(theme_name);
        CheckSpins(spins);
        options.spins = spins;
        if (bet_index < 0 || bet_index >= static_cast<int64_t>(BET.size())) {
            throw UsageError("--bet-index must be 0 to " + std::to_string(BET.size() - 1));
        }
        options.bet_index = static_cast<int32_t>(bet_index);
        const auto luck = ParseLuckMode(luck_name);
        if (!luck)
            throw UsageError("--luck must be base, streak or live, got \"" + luck_name + "\"");
        options.luck = *luck;
        if (credit < 0 || credit > MAX_CREDIT) throw UsageError("--credit must be 0 to 10^15");
        // The game refuses a spin the credits cannot pay for; so does a live bankroll.
        const int64_t stake =
            static_cast<int64_t>(BET[options.bet_index]) * ThemeTableOf(options.theme).machines;
        if (options.luck == LuckMode::live && credit < stake) {
            throw UsageError("--credit " + std::to_string(credit) + " cannot pay one stake of " +
                             std::to_string(stake) + " on " +
                             std::string(ThemeName(options.theme)));
        }
        options.credit = credit;
        if (threads < 1 || threads > MAX_THREADS) throw UsageError("--threads must be 1 to 256");
        options.threads = static_cast<int32_t>(threads);
        options.seed = seed_option->count() > 0 ? seed : Xoshiro256::FromOs().Next();
        SimulationProgress progress;
        options.progress = &progress;
        const SimulationResult result = [&] {
            const sim::ProgressWatch watch(options.spins, progress);
            return Simulate(options);
        }();
        const bool is_interrupted = result.spins < options.spins;
        if (is_interrupted) {
            std::fprintf(stderr,
                         "kestrune-sim: interrupted after %lld of %lld spins; the figures "
                         "are those of the spins done\n",
                         static_cast<long long>(result.spins), static_cast<long long>(spins));
        }
        if (json) {
            auto out = sim::SimulationJson(result, options.seed);
            if (is_interrupted) out["interrupted"] = true;
            std::cout << out.dump() << "\n";
        } else {
            std::cout << sim::SimulationText(result, options.seed);
        }
        return is_interrupted ? INTERRUPTED_STATUS : 0;
    }

    CheckSpins(report_spins);
    if (report_threads < 1 || report_threads > MAX_THREADS) {
        throw UsageError("--threads must be 1 to 256");
    }
    std::vector<sim::ReportRow> rows;
    for (int32_t n = 1; n <= THEME_COUNT; ++n) {
        SimulationOptions options;
        options.theme = static_cast<Theme>(n);
        options.spins = report_spins;
        options.seed = report_seed;
        options.threads = static_cast<int32_t>(report_threads);
        options.luck = LuckMode::base;
        const SimulationResult base = Simulate(options);
        options.luck = LuckMode::streak;
        rows.push_back({options.theme, base, Simulate(options)});
    }
    if (report_json) {
        std::cout << sim::ReportJson(rows, report_spins).dump() << "\n";
    } else {
        std::cout << sim::ReportText(rows, report_spins);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "kestrune-sim: %s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kestrune-sim: %s\n", e.what());
        return 2;
    }
}
