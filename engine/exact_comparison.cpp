/*
 * Scores how far a simulation strays from the exact law. CompareFigures pairs each exact figure
 * with its simulated one and the standard error the sheet gives for that many spins, and Compared
 * turns the gap into z. WorstFigure then picks the entry that strays furthest from the finished
 * list.
 */
#include "engine/exact_comparison.hpp"

#include <cmath>
#include <limits>

namespace kestrune {

namespace {

FigureComparison Compared(std::string figure, double exact, double simulated, double error) {
    FigureComparison c{std::move(figure), exact, simulated, error, 0};
    // Guards the division: exact 0.25, simulated 0.26 and error 0.004 give z = 2.5, while an error
    // of 0 would give NaN or a meaningless quotient.
    if (error > 0) {
        c.z = (simulated - exact) / error;
    } else if (simulated != exact) {
        // The exact law leaves no room (an impossible or a certain event) and the simulation
        // disagrees: as far apart as can be.
        c.z = simulated > exact ? std::numeric_limits<double>::infinity()
                                : -std::numeric_limits<double>::infinity();
    }
    return c;
}

}  // namespace

std::vector<FigureComparison> CompareFigures(const ExactSheet& sheet,
                                             const SimulationResult& simulated) {
    // Each error shrinks with the square root of n, so four times the spins halve it and double z
    // for the same gap.
    const int64_t n = simulated.spins;
    std::vector<FigureComparison> figures;
    figures.push_back(Compared("rtp", sheet.rtp, simulated.Rtp(), sheet.RtpError(n)));
    figures.push_back(
        Compared("hit rate", sheet.hit_rate, simulated.HitRate(), sheet.HitRateError(n)));
    figures.push_back(Compared("sd", sheet.sd, simulated.Sd(), sheet.SdError(n)));
    for (int32_t k = 1; k <= TYPES_COUNT; ++k) {
        const auto kind = static_cast<Types>(k);
        const auto i = static_cast<size_t>(k);
        const std::string name(TypesName(kind));
        // Either side suffices: a kind the law rules out but the simulation saw has error 0, so it
        // stays in the list with an infinite z.
        if (sheet.kind_probability[i] > 0 || simulated.kinds[i] > 0) {
            figures.push_back(Compared("kind " + name + " probability", sheet.kind_probability[i],
                                       simulated.KindProbability(kind),
                                       sheet.KindProbabilityError(kind, n)));
        }
        // Tested apart from the probability, which counts only a spin's best kind; a lesser kind
        // can still pay on another line.
        if (sheet.kind_return[i] > 0 || simulated.kind_wins[i] > 0) {
            figures.push_back(Compared("kind " + name + " return", sheet.kind_return[i],
                                       simulated.KindReturn(kind), sheet.KindReturnError(kind, n)));
        }
    }
    for (int32_t b = 0; b < RETURN_BANDS; ++b) {
        const auto i = static_cast<size_t>(b);
        if (sheet.band_probability[i] > 0 || simulated.bands[i] > 0) {
            figures.push_back(Compared("band " + std::string(RETURN_BAND_NAMES[i]),
                                       sheet.band_probability[i], simulated.BandProbability(b),
                                       sheet.BandError(b, n)));
        }
    }
    if (sheet.bonus_rate > 0 || simulated.bonus_spins > 0) {
        figures.push_back(Compared("bonus wheel", sheet.bonus_rate, simulated.BonusRate(),
                                   sheet.BonusRateError(n)));
    }
    return figures;
}

// The result points into the caller's vector, so it dangles once that vector is destroyed or
// reallocated.
const FigureComparison* WorstFigure(const std::vector<FigureComparison>& figures) {
    const FigureComparison* worst = nullptr;
    for (const FigureComparison& f : figures) {
        if (worst == nullptr || std::fabs(f.z) > std::fabs(worst->z)) worst = &f;
    }
    return worst;
}

}  // namespace kestrune
