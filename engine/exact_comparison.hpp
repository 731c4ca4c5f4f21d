#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/exact_sheet.hpp"
#include "engine/simulation.hpp"

namespace kestrune {

// One figure of a machine, exact and simulated, and how far apart they are in standard errors
// of the simulation (the error worked out from the exact law for the simulation's spins).
struct FigureComparison {
    std::string figure;  // "rtp", "hit rate", "sd", "kind trivial probability", "band 2-5x", ...
    double exact = 0;
    double simulated = 0;
    double error = 0;  // standard error of the simulated figure
    double z = 0;      // (simulated - exact) / error; 0 when both agree without spread

    bool Comparable() const { return error > 0 || exact == simulated; }
};

// Every figure the sheet and the simulation both have: rtp, hit rate, sd, each kind's
// probability and return, each return band, and the bonus wheel's rate where it turns. Kinds and
// bands that neither side ever sees are left out.
std::vector<FigureComparison> CompareFigures(const ExactSheet& sheet,
                                             const SimulationResult& simulated);

// The comparison with the largest |z| (the first of a list without any, nothing when empty).
const FigureComparison* WorstFigure(const std::vector<FigureComparison>& figures);

}  // namespace kestrune
