#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/simulation.hpp"
#include "engine/theme.hpp"
#include "platform/system/result.hpp"

namespace kestrune::sim {

struct EvalRequest {
    Theme theme = Theme::x5;
    int32_t bet = 0;
    std::array<int32_t, 3> stops{};
    std::optional<int32_t> multiple;
};

// "S0,S1,S2" inside the theme's strips; a failure saying what is wrong otherwise.
Result<std::array<int32_t, 3>> ParseStopsArgument(const std::string& text, Theme theme);

// The theme of a name; a failure naming the known themes otherwise.
Result<Theme> ParseThemeArgument(const std::string& name);

// One window of machine 0 evaluated: theme, stops, window, adjust, lines, total.
nlohmann::json Eval(const EvalRequest& request);

nlohmann::json SimulationJson(const SimulationResult& result, uint64_t seed);
std::string SimulationText(const SimulationResult& result, uint64_t seed);

// One line of help for every figure eval and simulate print (their --help footers).
std::string EvalFiguresHelp();
std::string SimulateFiguresHelp();

}  // namespace kestrune::sim
