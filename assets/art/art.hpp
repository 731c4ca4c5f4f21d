#pragma once

#include <map>
#include <string>
#include <vector>

#include <cairo.h>

#include "assets/art/paint.hpp"
#include "assets/catalog/resource_list.hpp"
#include "assets/catalog/theme_art.hpp"

namespace kestrune::bake {

// Everything a drawing may read: the canvas, its size, the sprite being made and the machines.
struct Sketch {
    cairo_t* cr = nullptr;
    double w = 0;
    double h = 0;
    const Resource& resource;
    const Fonts& fonts;
    const std::vector<ThemeArt>& themes;

    const ThemeArt& Theme() const { return themes.at(static_cast<size_t>(resource.theme)); }
    bool HasTheme() const { return resource.theme >= 0; }
};

using Drawing = void (*)(const Sketch&);

// Drawings by the resource-list pattern they make, one table per group of art.
void AddGameScreenArt(std::map<std::string, Drawing>& art);
void AddMachineArt(std::map<std::string, Drawing>& art);
void AddBannerArt(std::map<std::string, Drawing>& art);
void AddLobbyArt(std::map<std::string, Drawing>& art);
void AddPopupArt(std::map<std::string, Drawing>& art);
void AddEmblemArt(std::map<std::string, Drawing>& art);

// Every drawing of the set.
std::map<std::string, Drawing> AllArt();

// A reel symbol in a box of w x h at the origin (also used small on paytables).
void DrawSymbol(cairo_t* cr, const Fonts& fonts, double w, double h, const SymbolArt& symbol,
                const Palette& palette, bool lit);

// A coin with a rim and an embossed face, centred on (cx, cy).
void DrawCoin(cairo_t* cr, const Fonts& fonts, double cx, double cy, double radius,
              std::string_view mark);

// A button face in one of the shared colours ("blue", "green", "gray", "red", "gold", "purple").
Rgba ButtonColor(std::string_view name);

}  // namespace kestrune::bake
