// kestrune-sim: evaluate one window, simulate many spins, work out a machine's figures exactly, or
// report every machine's figures exact beside simulated.

#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include <CLI/CLI.hpp>

#include "engine/bet_ladder.hpp"
#include "engine/theme_table.hpp"
#include "engine/xoshiro256.hpp"
#include "platform/system/decimal_number.hpp"
#include "platform/system/result.hpp"
#include "tools/sim/exact_command.hpp"
#include "tools/sim/plot.hpp"
#include "tools/sim/progress.hpp"
#include "tools/sim/report_command.hpp"
#include "tools/sim/sim_commands.hpp"

namespace {

using namespace kestrune;

// Shared by simulate and report through CheckSpins, whose message spells the limit out by hand.
constexpr int64_t MAX_SPINS = 1'000'000'000'000;
// A live bankroll's running total gains each win: from at most 10^15 it has room for more than
// 9 * 10^18 credits of net winnings before it could leave 64 bits.
constexpr int64_t MAX_CREDIT = 1'000'000'000'000'000;
// The exit status of a run ended by Ctrl-C, after its summary (128 + SIGINT, as the shells say).
constexpr int INTERRUPTED_STATUS = 130;
// Small enough for the casts to int32_t further down; the messages and this constant have to
// change together.
constexpr int32_t MAX_THREADS = 256;

// Called before any figures are worked out, so a wrong file ending is refused at once and not
// after a long simulation. Without --plot the name is empty and passes unchecked.
Result<> CheckPlot(const CLI::Option* option, const std::string& file) {
    if (option->count() > 0 && !sim::IsPlotFile(file)) {
        return Failure("--plot must name a .png or .svg file, got \"" + file + "\"");
    }
    return {};
}

// Draws the plot after the figures are printed; a file that cannot be written fails the run.
int Plot(const CLI::Option* option, const std::string& file, const std::string& heading,
         const std::vector<sim::PlotCard>& cards) {
    // Without --plot the run simply succeeds. A failed drawing gives status 1, which sets it apart
    // from a refused request, status 2: the figures are already out by then.
    if (option->count() == 0) return 0;
    const Result<> plotted = sim::PlotCards(file, heading, cards);
    if (plotted) return 0;
    std::fprintf(stderr, "kestrune-sim: %s\n", plotted.error().c_str());
    return 1;
}

// Zero spins are accepted.
Result<> CheckSpins(int64_t spins) {
    if (spins < 0) return Failure("--spins must not be negative");
    if (spins > MAX_SPINS) return Failure("--spins is above 10^12");
    return {};
}

// What the command line asks for, carried out: the exit status, or a request the simulator
// refuses (one line for stderr, exit status 2).
Result<int> Run(int argc, char** argv) {
    CLI::App app{
        "Kestrune slot simulator: evaluates windows, simulates spins and works out each machine's "
        "figures exactly"};
    // Exactly one subcommand must be given. The end of this function depends on it: once eval,
    // simulate and exact are ruled out, report is the only one left.
    app.require_subcommand(1);

    // CLI11 keeps references to these variables and fills them during parse, so they have to live
    // as long as app. The subcommands eval and simulate share theme_name, which is harmless
    // because only one of them can run.
    std::string theme_name;
    // Wider than the int32_t the request holds, so that the range check sees the number as typed:
    // 5000000000 is refused as too large instead of wrapping to some other bet in the cast.
    int64_t bet = 0;
    std::string stops_text;
    int64_t multiple = 0;
    auto* eval = app.add_subcommand("eval", "evaluate one window of a machine and print JSON");
    eval->add_option("--theme", theme_name, "machine name, for example x5 or triplex4")->required();
    eval->add_option("--bet", bet, "bet of the machine, in credits")
        ->required()
        ->transform(DecimalNumber<int64_t>());
    eval->add_option("--stops", stops_text, "stop indexes of reels 0, 1, 2: S0,S1,S2")->required();
    // The option itself is kept so that count() can tell a multiplier that was given from one left
    // out; the value 0 alone would not say which.
    auto* multiple_option =
        eval->add_option("--multiple", multiple, "wild multiplier (default: the machine's own)")
            ->transform(DecimalNumber<int64_t>());
    eval->footer(sim::EvalFiguresHelp());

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
    // Kept for the same reason: a seed of 0 is a valid request and must not be mistaken for "no
    // seed given".
    auto* seed_option =
        simulate->add_option("--seed", seed, "generator seed (default: from the system)")
            ->transform(DecimalNumber<uint64_t>());
    // The range in this help text is typed by hand, while the check below follows the size of BET.
    simulate->add_option("--bet-index", bet_index, "index into the bet ladder, 0 to 10")
        ->transform(DecimalNumber<int64_t>());
    simulate->add_option("--luck", luck_name,
                         "base, streak (fixed luck, a returning player) or live (streak rules)");
    simulate->add_option("--credit", credit, "live: starting bankroll (default 2500)")
        ->transform(DecimalNumber<int64_t>());
    simulate->add_option("--threads", threads, "independent generator streams run in parallel")
        ->transform(DecimalNumber<int64_t>());
    simulate->add_flag("--json", json, "print one JSON object");
    simulate->footer(sim::SimulateFiguresHelp());

    std::string exact_theme;
    std::string exact_luck = "base";
    // The help text for --bet states this default as a number, so a change to the first step of
    // the ladder has to be repeated there.
    int64_t exact_bet = BET[0];
    bool exact_json = false;
    std::string exact_plot;
    auto* exact = app.add_subcommand(
        "exact", "work out a machine's figures exactly from every draw and its probability");
    exact->add_option("--theme", exact_theme, "machine name, or all")
        ->required()
        ->option_text("NAME|all");
    exact->add_option("--luck", exact_luck, "base or streak (default base)")
        ->option_text("base|streak");
    exact->add_option("--bet", exact_bet, "bet of one machine, in credits (default 50)")
        ->transform(DecimalNumber<int64_t>())
        ->option_text("B");
    exact->add_flag("--json", exact_json, "print one JSON object");
    auto* exact_plot_option =
        exact->add_option("--plot", exact_plot, "also draw the figures into FILE (.png or .svg)")
            ->option_text("FILE");
    exact->footer(sim::ExactFiguresHelp());

    int64_t report_spins = 1'000'000;
    // A fixed seed, unlike the system seed of simulate, so that two plain report runs start from
    // the same generator state.
    uint64_t report_seed = 1;
    int64_t report_threads = 1;
    bool report_json = false;
    auto* report = app.add_subcommand(
        "report", "every machine's figures, exact beside simulated, with their distance in errors");
    report->add_option("--spins", report_spins, "spins per machine and luck (default 10^6)")
        ->transform(DecimalNumber<int64_t>());
    report->add_option("--seed", report_seed, "generator seed (default 1)")
        ->transform(DecimalNumber<uint64_t>());
    report->add_option("--threads", report_threads, "parallel streams per simulation")
        ->transform(DecimalNumber<int64_t>());
    report->add_flag("--json", report_json, "print one JSON object");
    std::string report_plot;
    auto* report_plot_option =
        report->add_option("--plot", report_plot, "also draw the figures into FILE (.png or .svg)")
            ->option_text("FILE");
    report->footer(sim::ReportFiguresHelp());

    // The two help requests derive from ParseError in CLI11, so they must be caught before it;
    // otherwise --help would come out as a failure. For them app.exit prints the help and gives
    // status 0. Other parse errors become a Failure, so they leave with this tool's own one-line
    // message and status 2 instead of CLI11's exit codes.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return Failure(e.what());
    }

    if (eval->parsed()) {
        sim::EvalRequest request;
        const Result<Theme> theme = sim::ParseThemeArgument(theme_name);
        if (!theme) return Failure(theme.error());
        request.theme = *theme;
        // 10^9 fits in 32 bits, whose signed limit is 2,147,483,647, so the cast that follows
        // keeps the value.
        if (bet < 1 || bet > 1'000'000'000) return Failure("--bet must be 1 to 10^9");
        request.bet = static_cast<int32_t>(bet);
        // Stops are parsed against the machine, so the theme has to be settled first.
        const auto stops = sim::ParseStopsArgument(stops_text, request.theme);
        if (!stops) return Failure(stops.error());
        request.stops = *stops;
        // Left out, the multiplier keeps the default of EvalRequest, and the range check is
        // skipped because the variable still holds 0.
        if (multiple_option->count() > 0) {
            // Three wilds multiply their factors: up to 1000 each keeps the product in 32 bits.
            if (multiple < 1 || multiple > 1000) {
                return Failure("--multiple must be 1 to 1000");
            }
            request.multiple = static_cast<int32_t>(multiple);
        }
        std::cout << sim::Eval(request).dump() << "\n";
        return 0;
    }

    if (simulate->parsed()) {
        SimulationOptions options;
        const Result<Theme> theme = sim::ParseThemeArgument(theme_name);
        if (!theme) return Failure(theme.error());
        options.theme = *theme;
        if (const Result<> checked = CheckSpins(spins); !checked) return Failure(checked.error());
        options.spins = spins;
        // The size is cast to a signed type so that both comparisons are signed and a negative
        // index is caught.
        if (bet_index < 0 || bet_index >= static_cast<int64_t>(BET.size())) {
            return Failure("--bet-index must be 0 to " + std::to_string(BET.size() - 1));
        }
        options.bet_index = static_cast<int32_t>(bet_index);
        const auto luck = ParseLuckMode(luck_name);
        if (!luck) return Failure("--luck must be base, streak or live, got \"" + luck_name + "\"");
        options.luck = *luck;
        if (credit < 0 || credit > MAX_CREDIT) return Failure("--credit must be 0 to 10^15");
        // The game refuses a spin the credits cannot pay for; so does a live bankroll.
        const int64_t stake =
            static_cast<int64_t>(BET[options.bet_index]) * ThemeTableOf(options.theme).machines;
        // The stake is the bet times the number of machines played at once, multiplied in 64 bits.
        // With a bet of 50 on a theme of 4 machines it is 200, so a live run with 199 credits is
        // refused and one with 200 starts. The fixed luck modes skip this test.
        if (options.luck == LuckMode::live && credit < stake) {
            return Failure("--credit " + std::to_string(credit) + " cannot pay one stake of " +
                           std::to_string(stake) + " on " + std::string(ThemeName(options.theme)));
        }
        options.credit = credit;
        if (threads < 1 || threads > MAX_THREADS) return Failure("--threads must be 1 to 256");
        options.threads = static_cast<int32_t>(threads);
        // A seed drawn from the system is stored in options, and the output below is given that
        // same value, so even an unseeded run can be repeated from what it reports.
        options.seed = seed_option->count() > 0 ? seed : Xoshiro256::FromOs().Next();
        // Declared outside the lambda because options keeps a pointer to it, which must stay valid
        // for the whole simulation.
        SimulationProgress progress;
        options.progress = &progress;
        // The lambda limits the life of watch: it is built before the first spin and destroyed as
        // soon as Simulate returns, so none of the printing below happens while it is alive.
        const SimulationResult result = [&] {
            const sim::ProgressWatch watch(options.spins, progress);
            return Simulate(options);
        }();
        // A run that stops early shows it only by its spin count: 400 done of 1,000 asked is an
        // interruption, 0 of 0 is not.
        const bool is_interrupted = result.spins < options.spins;
        if (is_interrupted) {
            // Sent to stderr so that stdout holds nothing but the figures and a program can still
            // parse the JSON.
            std::fprintf(stderr,
                         "kestrune-sim: interrupted after %lld of %lld spins; the figures "
                         "are those of the spins done\n",
                         static_cast<long long>(result.spins), static_cast<long long>(spins));
        }
        if (json) {
            auto out = sim::SimulationJson(result, options.seed);
            // The key is present only after an interruption, so readers should test for it and not
            // expect a false.
            if (is_interrupted) out["interrupted"] = true;
            std::cout << out.dump() << "\n";
        } else {
            std::cout << sim::SimulationText(result, options.seed);
        }
        return is_interrupted ? INTERRUPTED_STATUS : 0;
    }

    if (exact->parsed()) {
        const Result<std::vector<Theme>> themes = sim::ParseThemesArgument(exact_theme);
        if (!themes) return Failure(themes.error());
        const auto luck = ParseLuckMode(exact_luck);
        // Live luck has no fixed percentage, and ExactSheets would throw on it; refusing it here
        // gives a message that quotes what was typed. The null test must come first, since the
        // second one reads the value.
        if (!luck || *luck == LuckMode::live) {
            return Failure("--luck must be base or streak, got \"" + exact_luck + "\"");
        }
        if (exact_bet < 1 || exact_bet > 1'000'000'000) return Failure("--bet must be 1 to 10^9");
        if (const Result<> checked = CheckPlot(exact_plot_option, exact_plot); !checked) {
            return Failure(checked.error());
        }
        const std::vector<ExactSheet> sheets =
            sim::ExactSheets(*themes, *luck, static_cast<int32_t>(exact_bet));
        if (exact_json) {
            std::cout << sim::ExactJson(sheets, *luck).dump() << "\n";
        } else {
            std::cout << sim::ExactText(sheets, *luck);
        }
        // Gets the figures out before the drawing starts, so they stand ahead of an error message
        // about the plot file.
        std::cout.flush();
        std::vector<sim::PlotCard> cards;
        // Each card points into sheets and does not own its sheet. The loop variable has to stay a
        // reference, since the address of a copy would dangle after its turn, and sheets must
        // outlive the call to Plot.
        for (const ExactSheet& sheet : sheets) {
            // The null pointer takes the place of the simulated result that the report's cards
            // carry.
            cards.push_back({&sheet, nullptr,
                             std::string(ThemeName(sheet.theme)) + " \u00b7 " +
                                 std::string(LuckModeName(*luck)) + " luck (lb " +
                                 std::to_string(sheet.lb) + ")"});
        }
        return Plot(exact_plot_option, exact_plot,
                    "Exact figures \u00b7 " + std::string(LuckModeName(*luck)) +
                        " luck \u00b7 bet " + sim::Grouped(exact_bet),
                    cards);
    }

    // Reached only for report. All its options are checked before RunReport, which simulates every
    // machine and may take long.
    if (const Result<> checked = CheckSpins(report_spins); !checked) {
        return Failure(checked.error());
    }
    if (report_threads < 1 || report_threads > MAX_THREADS) {
        return Failure("--threads must be 1 to 256");
    }
    if (const Result<> checked = CheckPlot(report_plot_option, report_plot); !checked) {
        return Failure(checked.error());
    }
    sim::ReportRequest request;
    request.spins = report_spins;
    request.seed = report_seed;
    request.threads = static_cast<int32_t>(report_threads);
    const std::vector<sim::ReportRow> rows = sim::RunReport(request);
    if (report_json) {
        std::cout << sim::ReportJson(rows, request).dump() << "\n";
    } else {
        std::cout << sim::ReportText(rows, request);
    }
    std::cout.flush();
    std::vector<sim::PlotCard> cards;
    for (const sim::ReportRow& row : rows) {
        // Each row gives two cards, base before streak, so 3 machines would make 6 cards in that
        // order. The pairs hold addresses inside row, which is a reference into rows, so the
        // pointers stay good until Plot has returned.
        for (const auto& [luck, report_of] :
             {std::pair{LuckMode::base, &row.base}, std::pair{LuckMode::streak, &row.streak}}) {
            cards.push_back({&report_of->exact, &report_of->simulated,
                             std::string(ThemeName(row.theme)) + " \u00b7 " +
                                 std::string(LuckModeName(luck)) + " luck (lb " +
                                 std::to_string(report_of->exact.lb) + ")"});
        }
    }
    // The seed is part of the heading, so a saved picture tells which run it came from.
    return Plot(report_plot_option, report_plot,
                "Exact and simulated figures \u00b7 " + sim::Grouped(report_spins) +
                    " spins a machine and luck \u00b7 seed " + std::to_string(report_seed),
                cards);
}

}  // namespace

int main(int argc, char** argv) {
    // Refused requests and exceptions both end in one line on stderr and status 2. Other statuses
    // come from Run: 0 for success or help, 1 for a plot that could not be written, 130 for an
    // interrupted simulation.
    try {
        const Result<int> status = Run(argc, argv);
        if (status) return *status;
        std::fprintf(stderr, "kestrune-sim: %s\n", status.error().c_str());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kestrune-sim: %s\n", e.what());
        return 2;
    }
}
