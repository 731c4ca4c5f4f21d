/*
 * Draws a page of cards, each with two charts, through cairo and writes it as a PNG or an SVG.
 * PlotCards picks the grid and page size from the number of cards, creates the surface and hands
 * its context to DrawPage, which paints background, heading and legend and places the cards.
 * DrawCard frames one card and gives each chart its rectangle: DrawBands uses a logarithmic axis,
 * DrawKinds a linear one. The drawing goes through one Painter, whose colour and font stay set
 * from call to call, so the order of the calls matters.
 */
#include "tools/sim/plot.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>

#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

namespace kestrune::sim {

namespace {

// Card and page geometry, in pixels.
constexpr double CARD_W = 920, CARD_H = 380, GAP = 24, MARGIN = 32, HEADING_H = 86;
constexpr double PAD = 20;

struct Rgb {
    double r, g, b;
};
constexpr Rgb INK = {0.13, 0.14, 0.16};
constexpr Rgb MUTED = {0.42, 0.45, 0.50};
constexpr Rgb GRID = {0.86, 0.87, 0.89};
constexpr Rgb CARD = {0.965, 0.969, 0.976};
constexpr Rgb EDGE = {0.88, 0.89, 0.91};
constexpr Rgb EXACT = {0.298, 0.471, 0.659};  // bars
constexpr Rgb SIMULATED = {0.894, 0.341, 0.337};
constexpr Rgb WHISKER = {0.62, 0.18, 0.18};
constexpr const char* FONT = "DejaVu Sans";

// The bands' labels under the chart, whose title says they are in stakes.
constexpr std::array<const char*, RETURN_BANDS> BAND_LABELS = {
    "0", "< 1", "1\u20132", "2\u20135", "5\u201320", "20\u2013100", "\u2265 100"};

// Borrows the cairo context: the caller creates it and destroys it after the last drawing call.
// RoundedRect and Marker leave their own colour and line width behind, so callers set Colour again
// before drawing anything after them.
class Painter {
  public:
    explicit Painter(cairo_t* cr) : _cr(cr) {}

    void Colour(const Rgb& c, double alpha = 1) {
        cairo_set_source_rgba(_cr, c.r, c.g, c.b, alpha);
    }

    void Font(double size, bool bold = false) {
        cairo_select_font_face(_cr, FONT, CAIRO_FONT_SLANT_NORMAL,
                               bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(_cr, size);
    }

    // Measures in the font set last, so Font must already have been called with the size the text
    // will be drawn in.
    double Width(const std::string& text) {
        cairo_text_extents_t extents;
        cairo_text_extents(_cr, text.c_str(), &extents);
        return extents.x_advance;
    }

    // Text with its baseline at y; `align` 0 left, 0.5 centred, 1 right of x.
    void Text(const std::string& text, double x, double y, double align = 0) {
        cairo_move_to(_cr, x - align * Width(text), y);
        cairo_show_text(_cr, text.c_str());
    }

    void Rect(double x, double y, double w, double h) {
        cairo_rectangle(_cr, x, y, w, h);
        cairo_fill(_cr);
    }

    void RoundedRect(double x, double y, double w, double h, double radius, const Rgb& fill,
                     const Rgb& edge) {
        // Text leaves a current point at its end, and cairo_arc draws a line from a current point
        // to its own start. The new sub-path drops that point, so no stray line runs into the
        // corner.
        cairo_new_sub_path(_cr);
        // With y growing downwards the arcs run clockwise from the top right corner. cairo joins
        // them with the straight sides, and closing the path adds the top one.
        cairo_arc(_cr, x + w - radius, y + radius, radius, -std::numbers::pi / 2, 0);
        cairo_arc(_cr, x + w - radius, y + h - radius, radius, 0, std::numbers::pi / 2);
        cairo_arc(_cr, x + radius, y + h - radius, radius, std::numbers::pi / 2, std::numbers::pi);
        cairo_arc(_cr, x + radius, y + radius, radius, std::numbers::pi, 3 * std::numbers::pi / 2);
        cairo_close_path(_cr);
        Colour(fill);
        cairo_fill_preserve(_cr);
        Colour(edge);
        cairo_set_line_width(_cr, 1);
        cairo_stroke(_cr);
    }

    void Line(double x0, double y0, double x1, double y1, double width) {
        cairo_set_line_width(_cr, width);
        cairo_move_to(_cr, x0, y0);
        cairo_line_to(_cr, x1, y1);
        cairo_stroke(_cr);
    }

    // A simulated value: a dot with a whisker from `low` to `high` along the value axis.
    void Marker(double x, double y, double x0, double y0, double x1, double y1) {
        Colour(WHISKER);
        Line(x0, y0, x1, y1, 1.6);
        // Exact comparison is enough, as callers pass one value for both ends of a vertical
        // whisker. A whisker of no length also takes this branch; its caps reach 4 to each side
        // and vanish under the dot of radius 4.2.
        const bool vertical = x0 == x1;
        const double cap = 4;
        if (vertical) {
            Line(x0 - cap, y0, x0 + cap, y0, 1.6);
            Line(x1 - cap, y1, x1 + cap, y1, 1.6);
        } else {
            Line(x0, y0 - cap, x0, y0 + cap, 1.6);
            Line(x1, y1 - cap, x1, y1 + cap, 1.6);
        }
        cairo_arc(_cr, x, y, 4.2, 0, 2 * std::numbers::pi);
        Colour(SIMULATED);
        cairo_fill_preserve(_cr);
        cairo_set_source_rgb(_cr, 1, 1, 1);
        cairo_set_line_width(_cr, 1.2);
        cairo_stroke(_cr);
    }

  private:
    cairo_t* _cr;
};

std::string Printed(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// A share as a short percentage of two figures: "49.0 %", "6.0 %", "0.31 %", "0.0012 %"; below
// a ten-thousandth of a percent in powers of ten.
std::string ShortPercent(double share) {
    const double percent = share * 100;
    if (percent <= 0) return "0";
    if (percent < 1e-4) return Printed("%.1e %%", percent);
    // The floor of the logarithm is the place of the first figure, and one more decimal shows the
    // second: 0.31 has floor -1 and gets 2 decimals, 0.0012 has -3 and gets 4. For 49 the sum is
    // 0, which the lower bound raises to 1, hence "49.0 %".
    const int decimals = std::max(1, 1 - static_cast<int>(std::floor(std::log10(percent))));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f %%", decimals, percent);
    return buffer;
}

// A power of ten as a percentage for the axis: 100 %, 10 %, 1 %, 0.1 %, 0.01 %, 0.001 %, 1e-4 %.
std::string DecadeLabel(int32_t decade) {
    const int32_t exponent = decade + 2;  // of the percentage
    if (exponent >= 0) return Printed("%.0f %%", std::pow(10.0, exponent));
    if (exponent >= -3) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.*f %%", -exponent, std::pow(10.0, exponent));
        return buffer;
    }
    return "1e" + std::to_string(exponent) + " %";
}

// The return bands: probabilities on a logarithmic axis.
void DrawBands(Painter& p, const PlotCard& card, double x, double y, double w, double h) {
    const ExactSheet& s = *card.exact;
    p.Colour(INK);
    p.Font(13, true);
    p.Text("Spins by their return, in stakes", x, y + 13);

    const double axis_left = x + 62, axis_right = x + w, top = y + 44, bottom = y + h - 30;
    std::array<double, RETURN_BANDS> simulated{}, error{};
    double smallest = 1;
    for (int32_t b = 0; b < RETURN_BANDS; ++b) {
        const auto i = static_cast<size_t>(b);
        if (s.band_probability[i] > 0) smallest = std::min(smallest, s.band_probability[i]);
        if (card.simulated != nullptr) {
            simulated[i] = card.simulated->BandProbability(b);
            error[i] = 2 * s.BandError(b, card.simulated->spins);
            if (simulated[i] > 0) smallest = std::min(smallest, simulated[i]);
        }
    }
    // Half a decade or more below the smallest value, so that its bar shows.
    const int32_t low =
        std::clamp(static_cast<int32_t>(std::floor(std::log10(smallest) - 0.5)), -10, -2);
    // Spreads the decades from low to 0 evenly from bottom to top. If the smallest value is 0.003,
    // its logarithm is about -2.52, low is the floor of -3.02, so -4, and a probability of 0.01
    // lies halfway up. Anything under 10^low, zero and negative whisker ends included, is lifted
    // to it and lands on the baseline. As low is at most -2, the division is never by zero.
    const auto Y = [&](double probability) {
        const double t = (std::log10(std::max(probability, std::pow(10.0, low))) - low) / -low;
        return bottom - t * (bottom - top);
    };

    p.Font(11);
    for (int32_t decade = low; decade <= 0; ++decade) {
        const double gy = Y(std::pow(10.0, decade));
        p.Colour(GRID);
        p.Line(axis_left, gy, axis_right, gy, 1);
        p.Colour(MUTED);
        p.Text(DecadeLabel(decade), axis_left - 6, gy + 4, 1);
    }

    const double slot = (axis_right - axis_left) / RETURN_BANDS;
    for (int32_t b = 0; b < RETURN_BANDS; ++b) {
        const auto i = static_cast<size_t>(b);
        const double cx = axis_left + slot * (b + 0.5);
        const double probability = s.band_probability[i];
        const double bar = slot * 0.58;
        if (probability > 0) {
            p.Colour(EXACT);
            p.Rect(cx - bar / 2, Y(probability), bar, bottom - Y(probability));
        }
        if (card.simulated == nullptr) {
            // The value above the bar (beside a simulation the report's table holds it).
            p.Colour(INK);
            p.Font(10.5);
            p.Text(ShortPercent(probability), cx, (probability > 0 ? Y(probability) : bottom) - 5,
                   0.5);
        }
        p.Colour(MUTED);
        p.Font(11.5);
        p.Text(BAND_LABELS[i], cx, bottom + 17, 0.5);
        // A band the run missed but the exact sheet allows still gets its dot, on the baseline,
        // with the whisker reaching up to the error. A band that is zero in both gets none.
        if (card.simulated != nullptr && (simulated[i] > 0 || probability > 0)) {
            const double sx = cx;
            p.Marker(sx, Y(simulated[i]), sx, Y(simulated[i] - error[i]), sx,
                     Y(simulated[i] + error[i]));
        }
    }
    p.Colour(MUTED);
    p.Line(axis_left, bottom, axis_right, bottom, 1);
}

// Each win kind's share of the return: horizontal bars.
void DrawKinds(Painter& p, const PlotCard& card, double x, double y, double w, double h) {
    const ExactSheet& s = *card.exact;
    p.Colour(INK);
    p.Font(13, true);
    p.Text("Share of the return by win kind", x, y + 13);

    struct Row {
        std::string name;
        double exact, simulated, error;
    };
    std::vector<Row> rows;
    const SimulationResult* sim = card.simulated;
    for (int32_t k = 1; k < TYPES_COUNT; ++k) {
        const auto kind = static_cast<Types>(k);
        const double share = s.KindShare(kind);
        // A kind gets a row if either side pays it, so simulated wins without an exact share still
        // show, as a dot beside an empty bar.
        const bool simulated_pay = sim != nullptr && sim->kind_wins[static_cast<size_t>(k)] > 0;
        if (share <= 0 && !simulated_pay) continue;
        Row row{std::string(TypesName(kind)), share, 0, 0};
        if (sim != nullptr && sim->win_total > 0) {
            row.simulated = static_cast<double>(sim->kind_wins[static_cast<size_t>(k)]) /
                            static_cast<double>(sim->win_total);
            // Dividing by the exact rtp turns an error of the return into one of the share: 0.002
            // at an rtp of 0.8 gives 2 * 0.002 / 0.8 = 0.005.
            row.error = s.rtp > 0 ? 2 * s.KindReturnError(kind, sim->spins) / s.rtp : 0;
        }
        rows.push_back(row);
    }
    const double top = y + 34, bottom = y + h - 22;
    if (rows.empty()) {
        p.Colour(MUTED);
        p.Font(12);
        p.Text("no wins", x, top + 24);
        return;
    }

    // Must be the font the names are drawn in further down, or the label column would not fit
    // them.
    p.Font(12);
    double label_w = 0;
    for (const Row& row : rows)
        label_w = std::max(label_w, p.Width(row.name));
    const double bars_left = x + label_w + 10, bars_right = x + w - 58;
    double largest = 0;
    for (const Row& row : rows)
        largest = std::max({largest, row.exact, row.simulated + row.error});
    const double step = largest > 0.5 ? 0.25 : (largest > 0.2 ? 0.1 : 0.05);
    // Rounds up to whole steps: a largest value of 0.43 takes steps of 0.1 and an axis to 0.5. The
    // 1e-9 keeps rounding noise from adding an empty step when the value lies on one. The axis is
    // at least one step long, so X can divide by it, and ends at 100 % even if a whisker goes
    // beyond.
    const double axis_max = std::min(1.0, std::max(step, std::ceil(largest / step - 1e-9) * step));
    const auto X = [&](double share) {
        return bars_left + std::clamp(share / axis_max, 0.0, 1.0) * (bars_right - bars_left);
    };

    // Rows are 28 high until they no longer fit: a card leaves 242 for them, so 9 rows shrink to
    // about 26.9 each.
    const double row_h = std::min(28.0, (bottom - top) / static_cast<double>(rows.size()));
    p.Font(10.5);
    // The slack lets the last gridline through although g gathers rounding errors as the steps add
    // up.
    for (double g = 0; g <= axis_max + 1e-9; g += step) {
        p.Colour(GRID);
        p.Line(X(g), top, X(g), top + row_h * static_cast<double>(rows.size()), 1);
        p.Colour(MUTED);
        p.Text(Printed("%.0f %%", g * 100), X(g),
               top + row_h * static_cast<double>(rows.size()) + 14, 0.5);
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const double cy = top + row_h * (static_cast<double>(i) + 0.5);
        const double thick = row_h * 0.6;
        p.Colour(INK);
        p.Font(12);
        p.Text(row.name, bars_left - 10, cy + 4, 1);
        p.Colour(EXACT);
        p.Rect(bars_left, cy - thick / 2, X(row.exact) - bars_left, thick);
        if (sim != nullptr) {
            p.Marker(X(row.simulated), cy, X(row.simulated - row.error), cy,
                     X(row.simulated + row.error), cy);
        }
        p.Colour(INK);
        p.Font(10.5);
        const double end =
            std::max(X(row.exact), sim != nullptr ? X(row.simulated + row.error) : 0);
        p.Text(ShortPercent(row.exact), end + 6, cy + 4);
    }
}

// `exact` must be set, although a PlotCard starts with nullptr: this and both charts read through
// it.
void DrawCard(Painter& p, const PlotCard& card, double x, double y) {
    const ExactSheet& s = *card.exact;
    p.RoundedRect(x, y, CARD_W, CARD_H, 10, CARD, EDGE);
    p.Colour(INK);
    p.Font(17, true);
    p.Text(card.title, x + PAD, y + 32);
    p.Colour(MUTED);
    p.Font(12.5);
    std::string figures =
        "rtp " + Printed("%.2f %%", s.rtp * 100) + "    hit " +
        Printed("%.2f %%", s.hit_rate * 100) + "    volatility " + Printed("%.2f", s.sd) +
        "    max " +
        Printed("%.0f", static_cast<double>(s.max_win) / static_cast<double>(s.stake)) +
        "\u00d7 stake";
    if (card.simulated != nullptr) {
        figures += "    simulated rtp " + Printed("%.2f %%", card.simulated->Rtp() * 100);
    }
    p.Text(figures, x + PAD, y + 54);
    const double chart_y = y + 72, chart_h = CARD_H - 82;
    // Across the card: 20 of padding, 410 for the bands, a gap of 30, 440 for the kinds and 20
    // again make 920.
    DrawBands(p, card, x + PAD, chart_y, 410, chart_h);
    DrawKinds(p, card, x + PAD + 440, chart_y, CARD_W - 2 * PAD - 440, chart_h);
}

void DrawPage(cairo_t* cr, double width, const std::string& heading,
              const std::vector<PlotCard>& cards, int32_t columns) {
    Painter p(cr);
    // A new ARGB32 image is fully transparent, so the white background has to be painted.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    p.Colour(INK);
    p.Font(22, true);
    p.Text(heading, MARGIN, MARGIN + 22);

    // The legend.
    const bool simulated =
        std::any_of(cards.begin(), cards.end(), [](const PlotCard& c) { return c.simulated; });
    const double ly = MARGIN + 52;
    p.Colour(EXACT);
    p.Rect(MARGIN, ly - 10, 14, 12);
    p.Colour(INK);
    p.Font(13);
    p.Text("exact (every draw weighed by its probability)", MARGIN + 20, ly);
    if (simulated) {
        // Width relies on the size 13 still set from the first entry, and the string must stay the
        // same as the one drawn there.
        const double sx =
            MARGIN + 20 + p.Width("exact (every draw weighed by its probability)") + 30;
        p.Marker(sx, ly - 4, sx - 9, ly - 4, sx + 9, ly - 4);
        p.Colour(INK);
        p.Font(13);
        p.Text("simulated, with \u00b12 standard errors", sx + 16, ly);
    }
    (void)width;

    // Fills the grid row by row: with 2 columns, card 3 goes to column 1 of row 1, at x = 32 + 944
    // = 976 and y = 118 + 404 = 522.
    for (size_t i = 0; i < cards.size(); ++i) {
        const auto column = static_cast<double>(static_cast<int32_t>(i) % columns);
        const auto row = static_cast<double>(static_cast<int32_t>(i) / columns);
        DrawCard(p, cards[i], MARGIN + column * (CARD_W + GAP),
                 MARGIN + HEADING_H + row * (CARD_H + GAP));
    }
}

std::string Lower(std::string text) {
    // Where char is signed, a byte of a UTF-8 name can be negative, for which tolower is
    // undefined; hence the cast to unsigned char.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

bool IsPlotFile(const std::string& file) {
    // The length must exceed 4, so a bare ".png" with no name before it is refused.
    const std::string lower = Lower(file);
    return (EndsWith(lower, ".png") && lower.size() > 4) ||
           (EndsWith(lower, ".svg") && lower.size() > 4);
}

Result<> PlotCards(const std::string& file, const std::string& heading,
                   const std::vector<PlotCard>& cards) {
    if (!IsPlotFile(file)) return Failure("--plot must name a .png or .svg file");
    const int32_t columns = cards.size() > 1 ? 2 : 1;
    // Rounds up: 5 cards in 2 columns make (5 + 1) / 2 = 3 rows. No cards make no rows, and the
    // max below then keeps the gap from turning negative.
    const auto rows = static_cast<int32_t>((cards.size() + columns - 1) / columns);
    const double width = 2 * MARGIN + columns * CARD_W + (columns - 1) * GAP;
    const double height = 2 * MARGIN + HEADING_H + rows * CARD_H + std::max(0, rows - 1) * GAP;
    const bool svg = EndsWith(Lower(file), ".svg");

    // The font lookup keeps caches for the life of the program; they go with the picture, once
    // everything drawn is gone (this is declared first, so it goes last).
    struct FontCaches {
        // Runs on each return below, failures included. cairo may have no live objects when its
        // static data is reset, and it goes before FcFini because its font caches refer to
        // fontconfig's objects. Both calls clear state of the whole process, so no other thread
        // may be using either library then.
        ~FontCaches() {
            cairo_debug_reset_static_data();
            FcFini();
        }
    } font_caches;
    using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
    // On failure cairo returns a surface in an error state, not a null pointer, so the status
    // tells whether it worked. An SVG opens its file already here; a PNG touches it only when
    // written.
    Surface surface(svg ? cairo_svg_surface_create(file.c_str(), width, height)
                        : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width),
                                                     static_cast<int>(height)),
                    &cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        return Failure("cannot write " + file + ": " +
                       cairo_status_to_string(cairo_surface_status(surface.get())));
    }
    cairo_t* cr = cairo_create(surface.get());
    DrawPage(cr, width, heading, cards, columns);
    // A cairo context keeps its first error and ignores later drawing, so one look after the whole
    // page is enough. It has to come before the context is destroyed.
    const cairo_status_t drawn = cairo_status(cr);
    cairo_destroy(cr);
    if (drawn != CAIRO_STATUS_SUCCESS)
        return Failure(std::string("cannot draw: ") + cairo_status_to_string(drawn));
    cairo_status_t written = CAIRO_STATUS_SUCCESS;
    if (svg) {
        // The SVG is completed only when the surface finishes. Doing that here, not in the
        // destructor, lets a write error still be reported.
        cairo_surface_finish(surface.get());
        written = cairo_surface_status(surface.get());
    } else {
        written = cairo_surface_write_to_png(surface.get(), file.c_str());
    }
    if (written != CAIRO_STATUS_SUCCESS) {
        return Failure("cannot write " + file + ": " + cairo_status_to_string(written));
    }
    return {};
}

}  // namespace kestrune::sim
