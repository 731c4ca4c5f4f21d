#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/exact_comparison.hpp"
#include "engine/exact_sheet.hpp"
#include "engine/simulation.hpp"

namespace kestrune::sim {

// One machine at one luck: its exact sheet, a simulation of it, and every figure compared.
struct LuckReport {
    ExactSheet exact;
    SimulationResult simulated;
    std::vector<FigureComparison> figures;
};

struct ReportRow {
    Theme theme;
    LuckReport base;
    LuckReport streak;
};

struct ReportRequest {
    int64_t spins = 1'000'000;
    uint64_t seed = 1;
    int32_t threads = 1;
    int32_t bet_index = 0;
};

// Every machine at base and streak luck, exact and simulated.
std::vector<ReportRow> RunReport(const ReportRequest& request);

// A summary line per machine and luck (rtp, hit frequency and volatility, exact beside simulated
// with z, the largest |z| of all its figures), then every figure of every machine.
std::string ReportText(const std::vector<ReportRow>& rows, const ReportRequest& request);
nlohmann::json ReportJson(const std::vector<ReportRow>& rows, const ReportRequest& request);

// One line of help for every column and figure of the report.
std::string ReportFiguresHelp();

}  // namespace kestrune::sim
