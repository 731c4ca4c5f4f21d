// kestrune-sim exact and report as designers run them: the figures, their JSON, the plots, the
// help and the refusals.

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/exact_sheet.hpp"

namespace {

using namespace kestrune;

// What one run of the simulator left behind. The status stays -1 when the pipe could not be opened
// or the command did not exit normally, so it cannot be mistaken for an exit status, which is 0 to
// 255.
struct SimRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Reads a whole file unchanged, as the comparisons of PNG signatures need. A file that cannot be
// opened gives an empty string, so a missing plot shows up as a failed expectation and not as an
// exception.
std::string Slurp(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The process id keeps the files of test programs running at the same time apart. Within one
// process the name alone tells files apart, so two files needed together must have different
// names.
std::string TempPath(const std::string& name) {
    return ::testing::TempDir() + "kestrune_exact_" + std::to_string(getpid()) + "_" + name;
}

// Runs the simulator through the shell, which splits the arguments at spaces. popen hands back
// only one stream, so stdout comes through the pipe and stderr goes by way of a file.
SimRun Sim(const std::string& arguments) {
    const std::string err_path = TempPath("err.txt");
    const std::string command = std::string(KESTRUNE_SIM_PATH) + " " + arguments + " 2>" + err_path;
    SimRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer{};
    size_t n = 0;
    // Reads until the program closes its end. Closing the pipe earlier could cut the program off
    // while it still has output to write.
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    // pclose gives a wait status, not the exit status itself: the program's 2 has to be taken out
    // with WEXITSTATUS.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read only after pclose has waited for the command, when everything it wrote to stderr is in
    // the file.
    run.err = Slurp(err_path);
    std::remove(err_path.c_str());
    return run;
}

// Computes each machine's sheet again in the test process, with the same luck and bet as the
// command line, and holds the printed JSON against it.
TEST(SimExact, JsonHoldsTheSheetOfEveryMachine) {
    const SimRun run = Sim("exact --theme all --luck streak --bet 100 --json");
    // Stops here on failure, since parsing empty or partial output would throw and hide the
    // message from stderr.
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["luck"], "streak");
    EXPECT_EQ(json["bet"], 100);
    ASSERT_EQ(json["machines"].size(), static_cast<size_t>(THEME_COUNT));
    for (const auto& machine : json["machines"]) {
        // The theme name in the output must be one that ParseTheme reads back, as its result is
        // used without a check.
        const Theme theme = *ParseTheme(machine["theme"].get<std::string>());
        const ExactSheet sheet = ComputeExactSheet(theme, *FixedLuck(theme, LuckMode::streak), 100);
        EXPECT_EQ(machine["lb"], sheet.lb);
        EXPECT_EQ(machine["stake"], sheet.stake);
        // EXPECT_DOUBLE_EQ allows only a few units in the last place, so the JSON has to carry the
        // doubles at full precision; a figure rounded to six digits would fail.
        EXPECT_DOUBLE_EQ(machine["rtp"].get<double>(), sheet.rtp) << machine["theme"];
        EXPECT_DOUBLE_EQ(machine["sd"].get<double>(), sheet.sd);
        EXPECT_EQ(machine["max_win"], sheet.max_win);
        // Both sums must come to 1: the bands split up the whole probability and the kinds split
        // up the whole return. The small tolerance is for rounding while adding.
        double bands = 0, shares = 0;
        for (const auto& [name, p] : machine["bands"].items())
            bands += p.get<double>();
        for (const auto& [name, kind] : machine["kinds"].items())
            shares += kind["rtp_share"].get<double>();
        EXPECT_NEAR(bands, 1, 1e-12);
        EXPECT_NEAR(shares, 1, 1e-12);
        EXPECT_EQ(machine["bands"].size(), 7u);
        EXPECT_TRUE(machine["kinds"].contains("none"));
    }
}

TEST(SimExact, TextShowsTheSummaryAndEachMachinesKindsAndBands) {
    const SimRun all = Sim("exact --theme all");
    ASSERT_EQ(all.status, 0) << all.err;
    // Themes are numbered from 1 to THEME_COUNT inclusive. The line break before the name and the
    // " (lb " after it pin down the whole name, so a heading for x50 does not count as one for x5.
    for (int32_t n = 1; n <= THEME_COUNT; ++n) {
        EXPECT_NE(all.out.find("\n" + std::string(ThemeName(static_cast<Theme>(n))) + " (lb "),
                  std::string::npos)
            << n;
    }
    const SimRun one = Sim("exact --theme bigbonus --luck base");
    ASSERT_EQ(one.status, 0) << one.err;
    for (const char* text : {"base luck", "rtp", "hit frequency", "volatility", "max win",
                             "bonus wheel", "super_triple__bonus", "return band", "100x+"}) {
        EXPECT_NE(one.out.find(text), std::string::npos) << text;
    }
}

TEST(SimExact, PlotsArePngOrSvgByTheirName) {
    const std::string png = TempPath("sheet.png");
    // The capitals are deliberate: the ending must pick the format whatever its case.
    const std::string svg = TempPath("sheet.SVG");
    const SimRun drawn = Sim("exact --theme triplex4 --plot " + png);
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    EXPECT_NE(drawn.out.find("triplex4"), std::string::npos);
    // The eight bytes every PNG file starts with. None of them is zero, so comparing with a C
    // string covers them all.
    EXPECT_EQ(Slurp(png).substr(0, 8), "\x89PNG\r\n\x1a\n");
    ASSERT_EQ(Sim("exact --theme all --luck streak --plot " + svg).status, 0);
    const std::string picture = Slurp(svg);
    EXPECT_NE(picture.find("<svg"), std::string::npos);
    std::remove(png.c_str());
    std::remove(svg.c_str());

    // The figures are printed before a plot that cannot be written fails the run.
    const SimRun unwritable = Sim("exact --theme x5 --plot /nonexistent-folder/sheet.png");
    // Status 1 is for a run that failed at its work, as against 2 for arguments that are refused.
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.out.find("x5"), std::string::npos);
    EXPECT_EQ(unwritable.err.find('\n'), unwritable.err.size() - 1) << unwritable.err;
}

// Checks that each machine has figures for both kinds of luck, and that the distance z agrees with
// the numbers printed beside it.
TEST(SimReport, ShowsExactBesideSimulatedWithTheirDistance) {
    const std::string png = TempPath("report.png");
    const SimRun run = Sim("report --spins 3000 --seed 4 --threads 2 --json --plot " + png);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["spins"], 3000);
    EXPECT_EQ(json["seed"], 4);
    ASSERT_EQ(json["machines"].size(), static_cast<size_t>(THEME_COUNT));
    for (const auto& machine : json["machines"]) {
        for (const char* luck : {"base", "streak"}) {
            const auto& figures = machine[luck];
            for (const char* key : {"lb", "rtp", "hit_rate", "sd", "exact", "figures", "largest_z"})
                EXPECT_TRUE(figures.contains(key)) << key;
            ASSERT_GE(figures["figures"].size(), 3u);
            EXPECT_EQ(figures["figures"][0]["figure"], "rtp");
            // The list repeats the simulated return given at the top of the same object; the two
            // must be the same number.
            EXPECT_EQ(figures["figures"][0]["simulated"], figures["rtp"]);
            const double exact = figures["figures"][0]["exact"];
            const double error = figures["figures"][0]["error"];
            const double simulated = figures["figures"][0]["simulated"];
            // z is signed and counted in standard errors: an exact 0.95, a simulated 0.98 and an
            // error of 0.02 give 1.5.
            EXPECT_NEAR(figures["figures"][0]["z"].get<double>(), (simulated - exact) / error,
                        1e-9);
        }
    }
    EXPECT_EQ(Slurp(png).substr(0, 8), "\x89PNG\r\n\x1a\n");
    std::remove(png.c_str());

    // Leaves out the seed and the thread count, so their defaults have to be enough for a run.
    const SimRun text = Sim("report --spins 2000");
    ASSERT_EQ(text.status, 0) << text.err;
    for (const char* part : {"largest |z|", "x100", "kind trivial probability", "band 0"})
        EXPECT_NE(text.out.find(part), std::string::npos) << part;
}

TEST(SimHelp, EverySubcommandExplainsItsFigures) {
    const struct {
        const char* subcommand;
        std::vector<const char*> figures;
    } cases[] = {
        {"exact", {"rtp", "hit frequency", "volatility", "max win", "rtp share", "return band"}},
        {"report", {"exact", "simulated", "z ", "largest |z|", "kind ... return", "band ..."}},
        {"simulate", {"rtp", "hit rate", "sd", "kinds", "bands", "refills"}},
        {"eval", {"window", "adjust", "lines", "total"}},
    };
    for (const auto& c : cases) {
        const SimRun run = Sim(std::string(c.subcommand) + " --help");
        EXPECT_EQ(run.status, 0) << c.subcommand;
        for (const char* figure : c.figures)
            EXPECT_NE(run.out.find(figure), std::string::npos) << c.subcommand << ": " << figure;
    }
}

// Each refusal must come before any figure is printed, hence the empty stdout.
TEST(SimExact, BadInputIsOneLineOnStderrAndStatusTwo) {
    const char* cases[] = {
        "exact",
        "exact --theme x6",
        "exact --theme x5 --luck live",
        "exact --theme x5 --luck lucky",
        "exact --theme x5 --bet 0",
        "exact --theme x5 --bet -5",
        "exact --theme x5 --bet 0x10",
        "exact --theme x5 --bet 1000000001",
        "exact --theme x5 --plot sheet.jpg",
        "exact --theme x5 --plot .png",
        "exact --theme x5 --frobnicate",
        "report --spins 10 --plot report.gif",
        "report --spins -1",
    };
    for (const char* args : cases) {
        const SimRun run = Sim(args);
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_TRUE(run.out.empty()) << args;
        // Has to come before the next check, which an empty stderr would pass: find gives npos,
        // and size() - 1 wraps round to the same value.
        ASSERT_FALSE(run.err.empty()) << args;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << args << ": " << run.err;
    }
}

}  // namespace
