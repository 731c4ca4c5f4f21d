// kestrune-bake: draws every sprite, synthesises every sound and copies the fonts of the game into
// an assets folder, with the manifest the runtime reads. The same sources always give the same
// files.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "assets/art/art.hpp"
#include "assets/catalog/resource_list.hpp"
#include "assets/catalog/theme_art.hpp"
#include "assets/sound/synth.hpp"
#include "tools/bake/contact_sheet.hpp"
#include "tools/bake/screen_preview.hpp"

namespace fs = std::filesystem;
using namespace kestrune::bake;

namespace {

struct Baked {
    cairo_surface_t* surface = nullptr;  // kept only for contact sheets
    double seconds = 0;
    std::string file;
    std::string error;
};

// "KEY=VALUE" pairs from the command line.
std::map<std::string, std::string> Pairs(const std::vector<std::string>& items, const char* what) {
    std::map<std::string, std::string> pairs;
    for (const std::string& item : items) {
        size_t eq = item.find('=');
        if (eq == std::string::npos || eq == 0 || eq + 1 == item.size())
            throw std::runtime_error(std::string("--") + what + " takes NAME=FILE, not " + item);
        pairs[item.substr(0, eq)] = item.substr(eq + 1);
    }
    return pairs;
}

// Runs `work(k)` for k in [0, count) over `jobs` threads; the results do not depend on the order.
void Parallel(size_t count, unsigned jobs, const std::function<void(size_t)>& work) {
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < std::max(1u, jobs); ++t)
        threads.emplace_back([&] {
            for (size_t k = next++; k < count; k = next++)
                work(k);
        });
    for (std::thread& thread : threads)
        thread.join();
}

std::string Extension(const std::string& file) {
    return fs::path(file).extension().string();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "Bakes the game's sprites, sounds and fonts into an assets folder with its manifest."};
    std::string sources;
    std::string out;
    std::string sheets;
    std::vector<std::string> face_args;
    std::vector<std::string> font_args;
    std::vector<std::string> licence_args;
    std::string only;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    app.add_option("--sources", sources, "folder with resources.txt and themes.json")
        ->required()
        ->check(CLI::ExistingDirectory);
    app.add_option("--out", out, "assets folder to write");
    app.add_option("--contact-sheets", sheets,
                   "also write one PNG per group of sprites here, for review");
    app.add_option("--face", face_args,
                   "lettering faces: display=, heavy=, sans=, digits=, symbols= font files")
        ->required();
    app.add_option("--font", font_args, "game fonts: Fonts/NAME=font file to copy");
    app.add_option("--licence", licence_args,
                   "font licences: NAME=licence file, copied to Fonts/LICENSES/NAME.txt");
    app.add_option("--only", only, "contact sheets only: the sprites whose path starts with this");
    app.add_option("--jobs", jobs, "worker threads")->check(CLI::Range(1u, 256u));
    CLI11_PARSE(app, argc, argv);
    if (!only.empty() && !out.empty()) {
        std::cerr << "kestrune-bake: --only is for contact sheets; a baked set is always whole\n";
        return 2;
    }
    if (out.empty() && sheets.empty()) {
        std::cerr << "kestrune-bake: nothing to do; give --out and/or --contact-sheets\n";
        return 2;
    }

    try {
        std::vector<ThemeArt> themes = LoadThemeArt(fs::path(sources) / "themes.json");
        std::vector<Resource> resources =
            ExpandResources(ReadResourceList(fs::path(sources) / "resources.txt"), themes);
        if (!only.empty())
            std::erase_if(resources, [&](const Resource& r) { return !r.path.starts_with(only); });
        std::map<std::string, std::string> faces = Pairs(face_args, "face");
        std::map<std::string, std::string> fonts = Pairs(font_args, "font");
        std::map<std::string, std::string> licences = Pairs(licence_args, "licence");
        const char* FACE_NAMES[FACE_COUNT] = {"display", "heavy", "sans", "digits", "symbols"};
        std::array<std::string, FACE_COUNT> face_files;
        for (int k = 0; k < FACE_COUNT; ++k) {
            auto it = faces.find(FACE_NAMES[k]);
            if (it == faces.end())
                throw std::runtime_error(std::string("missing --face ") + FACE_NAMES[k] + "=FILE");
            face_files[static_cast<size_t>(k)] = it->second;
        }
        Fonts lettering(face_files);
        std::map<std::string, Drawing> art = AllArt();

        // Check the whole list before drawing anything, so a gap fails fast and by name.
        for (const Resource& r : resources) {
            if (r.kind == ResourceKind::Sprite && !art.contains(r.pattern))
                throw std::runtime_error("no drawing for " + r.pattern);
            if (r.kind == ResourceKind::Font && !out.empty() && !fonts.contains(r.path))
                throw std::runtime_error("no --font given for " + r.path);
        }

        bool keep = !sheets.empty();
        std::vector<Baked> baked(resources.size());
        Parallel(resources.size(), jobs, [&](size_t k) {
            const Resource& r = resources[k];
            Baked& result = baked[k];
            if (out.empty() && r.kind != ResourceKind::Sprite)
                return;  // contact sheets show sprites only
            try {
                if (r.kind == ResourceKind::Sprite) {
                    cairo_surface_t* surface =
                        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, r.width, r.height);
                    cairo_t* cr = cairo_create(surface);
                    Sketch sketch{cr,
                                  static_cast<double>(r.width),
                                  static_cast<double>(r.height),
                                  r,
                                  lettering,
                                  themes};
                    art.at(r.pattern)(sketch);
                    cairo_status_t status = cairo_status(cr);
                    cairo_destroy(cr);
                    if (status != CAIRO_STATUS_SUCCESS)
                        throw std::runtime_error(std::string("drawing failed: ") +
                                                 cairo_status_to_string(status));
                    result.file = FileFor(r);
                    if (!out.empty()) {
                        fs::path file = fs::path(out) / result.file;
                        fs::create_directories(file.parent_path());
                        if (cairo_surface_write_to_png(surface, file.c_str()) !=
                            CAIRO_STATUS_SUCCESS)
                            throw std::runtime_error("cannot write " + file.string());
                    }
                    if (keep)
                        result.surface = surface;
                    else
                        cairo_surface_destroy(surface);
                } else if (r.kind == ResourceKind::Sound) {
                    Clip clip = MakeSound(r.path.substr(std::string("Sounds/").size()));
                    result.seconds = clip.Seconds();
                    result.file = FileFor(r);
                    if (!out.empty()) {
                        fs::path file = fs::path(out) / result.file;
                        fs::create_directories(file.parent_path());
                        WriteWav(file, clip);
                    }
                } else {
                    const std::string& source = fonts.at(r.path);
                    result.file = r.path + Extension(source);
                    if (!out.empty()) {
                        fs::path file = fs::path(out) / result.file;
                        fs::create_directories(file.parent_path());
                        fs::copy_file(source, file, fs::copy_options::overwrite_existing);
                    }
                }
            } catch (const std::exception& error) {
                result.error = r.path + ": " + error.what();
            }
        });
        for (const Baked& b : baked)
            if (!b.error.empty()) throw std::runtime_error(b.error);

        if (!out.empty()) {
            fs::path licence_dir = fs::path(out) / "Fonts" / "LICENSES";
            fs::create_directories(licence_dir);
            for (const auto& [name, file] : licences)
                fs::copy_file(file, licence_dir / (name + ".txt"),
                              fs::copy_options::overwrite_existing);
            nlohmann::ordered_json list = nlohmann::ordered_json::array();
            for (size_t k = 0; k < resources.size(); ++k) {
                const Resource& r = resources[k];
                nlohmann::ordered_json entry;
                entry["path"] = r.path;
                if (r.kind == ResourceKind::Sprite) {
                    entry["kind"] = "sprite";
                    entry["file"] = baked[k].file;
                    entry["size"] = {r.width, r.height};
                    entry["border"] = {r.border[0], r.border[1], r.border[2], r.border[3]};
                } else if (r.kind == ResourceKind::Sound) {
                    entry["kind"] = "sound";
                    entry["file"] = baked[k].file;
                    entry["seconds"] = std::round(baked[k].seconds * 1000) / 1000;
                } else {
                    entry["kind"] = "font";
                    entry["file"] = baked[k].file;
                }
                list.push_back(entry);
            }
            // Written last and renamed into place: a manifest exists only for a complete set.
            fs::path final_path = fs::path(out) / "manifest.json";
            fs::path temporary = fs::path(out) / "manifest.json.tmp";
            {
                // One resource a line: easy to read and to diff between bakes.
                std::ofstream file(temporary);
                file << "{\"version\": 1,\n \"resources\": [\n";
                for (size_t k = 0; k < list.size(); ++k)
                    file << "  " << list[k].dump() << (k + 1 < list.size() ? ",\n" : "\n");
                file << " ]}\n";
                if (!file) throw std::runtime_error("cannot write " + temporary.string());
            }
            fs::rename(temporary, final_path);
        }

        if (keep) {
            std::vector<SheetItem> items;
            for (size_t k = 0; k < resources.size(); ++k)
                if (baked[k].surface != nullptr)
                    items.push_back(
                        {resources[k].path, SheetGroup(resources[k], themes), baked[k].surface});
            WriteContactSheets(sheets, items, lettering);
            std::map<std::string, cairo_surface_t*> by_path;
            std::map<std::string, std::array<int, 4>> borders;
            for (size_t k = 0; k < resources.size(); ++k)
                if (baked[k].surface != nullptr) {
                    by_path[resources[k].path] = baked[k].surface;
                    borders[resources[k].path] = resources[k].border;
                }
            if (only.empty()) WriteScreenPreviews(sheets, by_path, themes, lettering, borders);
            for (Baked& b : baked)
                if (b.surface != nullptr) cairo_surface_destroy(b.surface);
        }
        std::cout << "kestrune-bake: " << resources.size() << " resources"
                  << (out.empty() ? "" : " in " + out) << "\n";
    } catch (const std::exception& error) {
        std::cerr << "kestrune-bake: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
