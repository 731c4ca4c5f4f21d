#pragma once

#include <string>
#include <vector>

#include "engine/exact_sheet.hpp"
#include "engine/simulation.hpp"
#include "platform/system/result.hpp"

namespace kestrune::sim {

// One machine at one luck as a card of two charts: the return distribution in its bands of the
// stake, and each win kind's share of the return; with a simulation, its figures stand beside the
// exact bars with error bars of two standard errors.
struct PlotCard {
    const ExactSheet* exact = nullptr;
    const SimulationResult* simulated = nullptr;  // nullptr: exact figures alone
    std::string title;
};

// Whether the file names a picture the plot can write: ".png" or ".svg", any case.
bool IsPlotFile(const std::string& file);

// Draws the cards, two to a row, under a heading, into a PNG or an SVG by the file's extension.
// A failure saying why when the file cannot be written.
Result<> PlotCards(const std::string& file, const std::string& heading,
                   const std::vector<PlotCard>& cards);

}  // namespace kestrune::sim
