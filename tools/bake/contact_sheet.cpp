/*
 * Lays pictures out on labelled PNG sheets in two ways. WriteContactSheets takes sprites already
 * in memory, borrowed from the caller, and packs them at native size in rows of varying height.
 * WriteScreenSheets reads screenshots from disk, sorts them by folder and name, and places them in
 * a regular grid of equal width. Both settle the layout before drawing, because a cairo image
 * surface needs its final height when it is created.
 */
#include "tools/bake/contact_sheet.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

namespace kestrune::bake {

std::string SheetGroup(const Resource& resource, const std::vector<ThemeArt>& themes) {
    // A negative theme marks art that belongs to no machine. The result becomes part of a file
    // name in WriteContactSheets.
    if (resource.theme >= 0) return themes.at(static_cast<size_t>(resource.theme)).name;
    return resource.section.empty() ? "common" : resource.section;
}

namespace {

constexpr int SHEET_WIDTH = 1700;
constexpr int GAP = 16;
// Height kept free under each picture for its caption.
constexpr int LABEL = 18;

// A position worked out during packing and kept until the sheet exists; x and y are the sprite's
// top left corner.
struct Placed {
    const SheetItem* item;
    int x, y, w, h;
};

void Checker(cairo_t* cr, int x, int y, int w, int h) {
    // The clip cuts the squares at the sprite's edge: a width of 20 takes squares at 0, 8 and 16,
    // the last showing only 4 pixels. Restoring lifts the clip for the drawing that follows.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    for (int yy = y; yy < y + h; yy += 8)
        for (int xx = x; xx < x + w; xx += 8) {
            // Counted from the sprite's own corner, so each board starts with a dark square
            // wherever it lies on the sheet.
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
    // Groups come out sorted by name, while sprites within a group keep the list's order.
    std::map<std::string, std::vector<const SheetItem*>> groups;
    for (const SheetItem& item : items)
        groups[item.group].push_back(&item);
    for (const auto& [group, members] : groups) {
        // Shelf packing in list order: a row ends when the next sprite does not fit.
        std::vector<Placed> placed;
        int x = GAP;
        // The extra 40 pixels hold the title.
        int y = GAP + 40;
        int row_h = 0;
        for (const SheetItem* item : members) {
            int w = cairo_image_surface_get_width(item->surface);
            int h = cairo_image_surface_get_height(item->surface);
            // Small sprites still take 120 pixels, to leave room for the caption.
            int cell_w = std::max(w, 120);
            // The second condition keeps a sprite wider than the sheet from wrapping out of a row
            // that is still empty. For cells 400 wide, x runs 16, 432, 848, 1264; the fourth ends
            // at 1680 with its gap and fits, the fifth starts a new row.
            if (x + cell_w + GAP > SHEET_WIDTH && x > GAP) {
                x = GAP;
                y += row_h + LABEL + GAP;
                row_h = 0;
            }
            placed.push_back({item, x, y, w, h});
            x += cell_w + GAP;
            row_h = std::max(row_h, h);
        }
        // The last row never wraps, so its height is added here.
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
            // The same width as the cell in the packing above, so caption and cell agree.
            label.max_width = std::max(p.w, 120);
            TextLeft(cr, fonts, text, p.x, p.y + p.h + 10, label);
        }
        cairo_destroy(cr);
        // The group is used as a file name as it stands; only the sheet folder is made, so a slash
        // in it would point to a folder that may not exist.
        std::filesystem::path file = folder / (group + ".png");
        if (cairo_surface_write_to_png(sheet, file.c_str()) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error("cannot write " + file.string());
        cairo_surface_destroy(sheet);
    }
}

namespace {

constexpr int THUMB_WIDTH = 300;
constexpr int THUMB_COLUMNS = 6;

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

SurfacePtr ReadPng(const std::filesystem::path& file) {
    SurfacePtr surface(cairo_image_surface_create_from_png(file.c_str()), &cairo_surface_destroy);
    // On failure cairo returns a surface in an error state, not null, so the status has to be
    // asked. The smart pointer frees it when this throws.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot read " + file.string());
    return surface;
}

// "game_x5_win" -> "game"; a name without "_" is a family of its own.
std::string Family(const std::string& stem) {
    // Without an underscore, find returns npos and substr takes the whole name.
    return stem.substr(0, stem.find('_'));
}

// Needs at least one picture, as the row count divides by the number of columns. The caller's
// groups come into being with their first picture, so none is empty.
void WriteScreenSheet(const std::filesystem::path& file, const std::string& title,
                      const std::vector<std::filesystem::path>& pictures, const Fonts& fonts) {
    std::vector<SurfacePtr> surfaces;
    int thumb_height = 0;
    for (const auto& picture : pictures) {
        surfaces.push_back(ReadPng(picture));
        const double scale =
            static_cast<double>(THUMB_WIDTH) / cairo_image_surface_get_width(surfaces.back().get());
        // The tallest thumbnail sets the height of all rows. A picture of 1920 by 1080 is scaled
        // by 0.15625 to 168.75, which rounds to 169.
        thumb_height = std::max(
            thumb_height,
            static_cast<int>(cairo_image_surface_get_height(surfaces.back().get()) * scale + 0.5));
    }
    const int columns = std::min<int>(THUMB_COLUMNS, static_cast<int>(pictures.size()));
    // Division rounded up: 8 pictures in 6 columns give 13 / 6, so 2 rows.
    const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
    const int cell_height = thumb_height + LABEL + GAP;
    const int width = GAP + columns * (THUMB_WIDTH + GAP);
    const int height = GAP + 40 + rows * cell_height;
    SurfacePtr sheet(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height),
                     &cairo_surface_destroy);
    cairo_t* cr = cairo_create(sheet.get());
    cairo_set_source_rgb(cr, 0.16, 0.16, 0.19);
    cairo_paint(cr);
    TextStyle heading;
    heading.face = Face::Heavy;
    heading.size = 24;
    TextLeft(cr, fonts, title, GAP, 24, heading);
    TextStyle label;
    label.face = Face::Sans;
    label.size = 12;
    label.fill = {0.85, 0.88, 0.95, 1};
    label.max_width = THUMB_WIDTH;
    for (std::size_t k = 0; k < surfaces.size(); ++k) {
        // Remainder gives the column and quotient the row: with 6 columns, picture 7 lands in
        // column 1 of row 1, at x = 16 + 316 = 332.
        const int x = GAP + static_cast<int>(k) % columns * (THUMB_WIDTH + GAP);
        const int y = GAP + 40 + static_cast<int>(k) / columns * cell_height;
        cairo_surface_t* surface = surfaces[k].get();
        const double scale =
            static_cast<double>(THUMB_WIDTH) / cairo_image_surface_get_width(surface);
        cairo_save(cr);
        // Moving before scaling keeps x and y in sheet pixels; the other way round they would
        // shrink with the picture.
        cairo_translate(cr, x, y);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, surface, 0, 0);
        // A good filter: the thumbnails are a third or less of the screenshots.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        // Placed below the tallest thumbnail, not this one, so captions in a row line up.
        TextLeft(cr, fonts, pictures[k].filename().string(), x, y + thumb_height + 10, label);
    }
    cairo_destroy(cr);
    if (cairo_surface_write_to_png(sheet.get(), file.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

std::size_t WriteScreenSheets(const std::filesystem::path& screens, const Fonts& fonts) {
    namespace fs = std::filesystem;
    if (!fs::is_directory(screens)) throw std::runtime_error("no folder " + screens.string());
    const fs::path out = screens / "sheets";
    // Sheets of an earlier run would otherwise outlive a family that is gone.
    fs::remove_all(out);
    // Keyed by screen shape and family, so the same family in two shapes gives two sheets.
    std::map<std::pair<std::string, std::string>, std::vector<fs::path>> families;
    for (const auto& shape : fs::directory_iterator(screens)) {
        // The output folder lies inside the scanned one and must not be taken for a screen shape.
        if (!shape.is_directory() || shape.path() == out) continue;
        for (const auto& entry : fs::directory_iterator(shape.path()))
            if (entry.is_regular_file() && entry.path().extension() == ".png")
                families[{shape.path().filename().string(), Family(entry.path().stem().string())}]
                    .push_back(entry.path());
    }
    fs::create_directories(out);
    std::size_t count = 0;
    for (auto& [key, pictures] : families) {
        const auto& [shape, family] = key;
        // A directory is listed in no fixed order; sorting keeps the layout the same from run to
        // run.
        std::sort(pictures.begin(), pictures.end());
        WriteScreenSheet(out / (shape + "_" + family + ".png"),
                         "Kestrune screens: " + family + " on " + shape, pictures, fonts);
        count += pictures.size();
    }
    return count;
}

}  // namespace kestrune::bake
