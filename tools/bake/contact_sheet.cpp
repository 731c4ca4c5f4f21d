#include "tools/bake/contact_sheet.hpp"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace kestrune::bake {

std::string SheetGroup(const Resource& resource, const std::vector<ThemeArt>& themes) {
    if (resource.theme >= 0) return themes.at(static_cast<size_t>(resource.theme)).name;
    return resource.section.empty() ? "common" : resource.section;
}

namespace {

constexpr int SHEET_WIDTH = 1700;
constexpr int GAP = 16;
constexpr int LABEL = 18;

struct Placed {
    const SheetItem* item;
    int x, y, w, h;
};

void Checker(cairo_t* cr, int x, int y, int w, int h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    for (int yy = y; yy < y + h; yy += 8)
        for (int xx = x; xx < x + w; xx += 8) {
            bool dark = ((xx - x) / 8 + (yy - y) / 8) % 2 == 0;
            cairo_rectangle(cr, xx, yy, 8, 8);
            cairo_set_source_rgb(cr, dark ? 0.36 : 0.44, dark ? 0.36 : 0.44, dark ? 0.4 : 0.48);
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

}  // namespace

void WriteContactSheets(const std::filesystem::path& folder, const std::vector<SheetItem>& items,
                        const Fonts& fonts) {
    std::filesystem::create_directories(folder);
    std::map<std::string, std::vector<const SheetItem*>> groups;
    for (const SheetItem& item : items)
        groups[item.group].push_back(&item);
    for (const auto& [group, members] : groups) {
        // Shelf packing in list order: a row ends when the next sprite does not fit.
        std::vector<Placed> placed;
        int x = GAP;
        int y = GAP + 40;
        int row_h = 0;
        for (const SheetItem* item : members) {
            int w = cairo_image_surface_get_width(item->surface);
            int h = cairo_image_surface_get_height(item->surface);
            int cell_w = std::max(w, 120);
            if (x + cell_w + GAP > SHEET_WIDTH && x > GAP) {
                x = GAP;
                y += row_h + LABEL + GAP;
                row_h = 0;
            }
            placed.push_back({item, x, y, w, h});
            x += cell_w + GAP;
            row_h = std::max(row_h, h);
        }
        int height = y + row_h + LABEL + GAP;
        cairo_surface_t* sheet =
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, SHEET_WIDTH, height);
        cairo_t* cr = cairo_create(sheet);
        cairo_set_source_rgb(cr, 0.16, 0.16, 0.19);
        cairo_paint(cr);
        TextStyle title;
        title.face = Face::Heavy;
        title.size = 24;
        TextLeft(cr, fonts, "Kestrune sprites: " + group, GAP, 24, title);
        TextStyle label;
        label.face = Face::Sans;
        label.size = 12;
        label.fill = {0.85, 0.88, 0.95, 1};
        for (const Placed& p : placed) {
            Checker(cr, p.x, p.y, p.w, p.h);
            cairo_set_source_surface(cr, p.item->surface, p.x, p.y);
            cairo_paint(cr);
            std::string text =
                p.item->path + "  " + std::to_string(p.w) + "x" + std::to_string(p.h);
            label.max_width = std::max(p.w, 120);
            TextLeft(cr, fonts, text, p.x, p.y + p.h + 10, label);
        }
        cairo_destroy(cr);
        std::filesystem::path file = folder / (group + ".png");
        if (cairo_surface_write_to_png(sheet, file.c_str()) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error("cannot write " + file.string());
        cairo_surface_destroy(sheet);
    }
}

}  // namespace kestrune::bake
