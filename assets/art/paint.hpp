#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include <cairo.h>

namespace kestrune::bake {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
    Rgba Mix(Rgba other, double t) const;
    Rgba Lighter(double t) const { return Mix({1, 1, 1, a}, t); }
    Rgba Darker(double t) const { return Mix({0, 0, 0, a}, t); }
    Rgba WithAlpha(double alpha) const { return {r, g, b, alpha}; }
};

// "#rrggbb" or "#rrggbbaa"; anything else is magenta, which stands out on a contact sheet.
Rgba Hex(std::string_view text);

inline constexpr Rgba WHITE{1, 1, 1, 1};
inline constexpr Rgba BLACK{0, 0, 0, 1};
inline constexpr Rgba GOLD{1.0, 0.80, 0.25, 1};
inline constexpr Rgba SEVEN_RED{0.90, 0.08, 0.12, 1};
inline constexpr Rgba SEVEN_BLUE{0.10, 0.32, 0.86, 1};
inline constexpr Rgba SEVEN_WHITE{0.97, 0.97, 0.99, 1};

enum class Metal { Gold, Chrome, Copper };
Metal MetalNamed(std::string_view name);

// Faces the drawings use for lettering. One set serves every worker thread (cairo locks a face
// while it uses it); destroy it only after every drawing is done.
enum class Face { Display, Heavy, Sans, Digits, Symbols };
inline constexpr int FACE_COUNT = 5;

class Fonts {
  public:
    // files[k] is the font file of Face k; throws std::runtime_error when one does not load.
    explicit Fonts(const std::array<std::string, FACE_COUNT>& files);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;
    cairo_font_face_t* Get(Face face) const { return _faces[static_cast<int>(face)]; }

  private:
    void* _library = nullptr;
    std::array<void*, FACE_COUNT> _ft_faces{};
    std::array<cairo_font_face_t*, FACE_COUNT> _faces{};
};

void SetColor(cairo_t* cr, Rgba color);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
// Regular polygon or star with its first point straight up.
void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points);
// A cut gem's outline: the table from cx ± 0.3 w at `top`, the girdle at cx ± 0.5 w, the tip.
void DiamondPath(cairo_t* cr, double cx, double top, double w, double girdle, double tip);

// Source patterns; the caller fills or strokes. Each sets the source and releases the pattern.
void VerticalGradient(cairo_t* cr, double y0, double y1, Rgba top, Rgba bottom);
void VerticalGradient3(cairo_t* cr, double y0, double y1, Rgba top, Rgba middle, Rgba bottom);
void RadialGradient(cairo_t* cr, double cx, double cy, double r, Rgba inner, Rgba outer);
// A polished metal band from y0 to y1.
void MetalGradient(cairo_t* cr, Metal metal, double y0, double y1);

// A w x h plate: a metal rim `margin` in from its bounds (corner radius `radius`) around a well
// `inset` in (corner `well_radius`) shaded from `top` to `bottom`. Fills both.
void RimmedWell(cairo_t* cr, double w, double h, double margin, double radius, double inset,
                double well_radius, Metal metal, Rgba top, Rgba bottom);

// Paints `shape` (a path-building function) blurred by `radius` in `color`: soft shadows and halos.
void Glow(cairo_t* cr, double radius, Rgba color, const std::function<void(cairo_t*)>& shape);

struct TextStyle {
    Face face = Face::Heavy;
    double size = 24;
    double max_width = 0;  // shrink to fit when above 0
    Rgba fill = WHITE;
    bool metal_fill = false;
    Metal metal = Metal::Gold;
    double outline = 0;  // stroke width around the glyphs
    Rgba outline_color = BLACK;
    double shadow = 0;  // drop shadow offset
    double glow = 0;    // halo radius
    Rgba glow_color = WHITE;
};

// Draws one line of text centred on (cx, cy); returns its drawn width.
double Text(cairo_t* cr, const Fonts& fonts, std::string_view text, double cx, double cy,
            const TextStyle& style);
// Left- or right-aligned variants for tables: (x, cy) is the start or the end of the line.
double TextLeft(cairo_t* cr, const Fonts& fonts, std::string_view text, double x, double cy,
                const TextStyle& style);
double TextRight(cairo_t* cr, const Fonts& fonts, std::string_view text, double x, double cy,
                 const TextStyle& style);

// A glossy rounded plate: body gradient, rim and a highlight on the upper half.
void GlossyPlate(cairo_t* cr, double x, double y, double w, double h, double radius, Rgba base,
                 double rim, Rgba rim_color);

// Scatter of small sparkles driven by a fixed seed (the same picture every bake).
void Sparkles(cairo_t* cr, double w, double h, int count, unsigned seed, Rgba color,
              double max_size);

// Deterministic pseudo-random numbers for scattered decoration.
class Dice {
  public:
    explicit Dice(unsigned seed) : _state(seed * 2654435761u + 1u) {}
    double Next();  // [0, 1)
    double Range(double a, double b) { return a + (b - a) * Next(); }

  private:
    unsigned _state;
};

}  // namespace kestrune::bake
