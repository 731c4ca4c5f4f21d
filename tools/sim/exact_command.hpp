#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/exact_sheet.hpp"
#include "engine/simulation.hpp"
#include "platform/system/result.hpp"

namespace kestrune::sim {

// The exact sheets of the machines asked for ("all" or one name), at base or streak luck and one
// machine's bet. Not for live luck, which has no fixed luck percentage (std::invalid_argument).
std::vector<ExactSheet> ExactSheets(const std::vector<Theme>& themes, LuckMode luck, int32_t bet);

// "all" or one theme's name; a failure naming the known themes otherwise.
Result<std::vector<Theme>> ParseThemesArgument(const std::string& name);

// A readable sheet: one summary line a machine, then each machine's kinds and return bands.
std::string ExactText(const std::vector<ExactSheet>& sheets, LuckMode luck);

// The same figures as one JSON object.
nlohmann::json ExactJson(const std::vector<ExactSheet>& sheets, LuckMode luck);
nlohmann::json SheetJson(const ExactSheet& sheet);

// One line of help for every figure of the sheet (the subcommand's --help footer).
std::string ExactFiguresHelp();

// Number formats shared with the report: "12.345 %" (tiny shares in powers of ten), "1 in 8,130".
std::string Percent(double share);
std::string OneIn(double probability);
std::string Grouped(int64_t value);  // 1,234,567

}  // namespace kestrune::sim
