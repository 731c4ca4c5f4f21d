/*
 * Turns the resource list into an asset set, review sheets, or both. Bake reads the themes and the
 * list, checks that each sprite and font has its source, and then lets worker threads make the
 * resources, each result going into the slot with the resource's own index. Workers share
 * read-only data and record failures as text; Bake raises the first one once all threads are done.
 * Only after that come the licences, the manifest and the sheets, so these are written from
 * complete results. ParsePairs and FaceFiles prepare the NAME=FILE options that a request is built
 * from.
 */
#include "tools/bake/bake_commands.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>

#include "assets/art/art.hpp"
#include "assets/catalog/resource_list.hpp"
#include "assets/catalog/theme_art.hpp"
#include "assets/sound/synth.hpp"
#include "tools/bake/contact_sheet.hpp"
#include "tools/bake/fast_png.hpp"

namespace kestrune::bake {

namespace fs = std::filesystem;

namespace {

// The result of one resource. A single worker fills it, so it needs no lock.
struct Baked {
    cairo_surface_t* surface = nullptr;  // kept only for review sheets
    double seconds = 0;
    std::string file;
    // Empty means success. A worker leaves text here because an exception that escaped its thread
    // would end the program.
    std::string error;
};

// What every resource's step reads.
struct BakeContext {
    // References only: what they name must outlive the workers, and Bake holds it until they have
    // been joined.
    const BakeRequest& request;
    const std::vector<ThemeArt>& themes;
    const Fonts& lettering;
    const std::map<std::string, Drawing>& art;
    bool is_keeping_surfaces = false;
};

// Runs `work(k)` for k in [0, count) over `jobs` threads; the results do not depend on the order.
void Parallel(size_t count, unsigned jobs, const std::function<void(size_t)>& work) {
    // Hands out the indices, so a thread with quick work takes more of them. With a count of 3 and
    // two threads, 0, 1 and 2 are worked on, and drawing 3 and 4 ends the threads.
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < std::max(1u, jobs); ++t)
        threads.emplace_back([&] {
            for (size_t k = next++; k < count; k = next++)
                work(k);
        });
    // The threads use this function's locals by reference, so it must not return before they end.
    for (std::thread& thread : threads)
        thread.join();
}

// Where `file` lands in the assets folder, its folder made; empty when no set is written.
fs::path Target(const BakeRequest& request, const std::string& file) {
    // Callers take the empty path as the sign to skip writing, yet still do the rest of their
    // work.
    if (request.out.empty()) return {};
    fs::path path = request.out / file;
    fs::create_directories(path.parent_path());
    return path;
}

std::vector<Resource> ListResources(const BakeRequest& request,
                                    const std::vector<ThemeArt>& themes) {
    std::vector<Resource> resources =
        ExpandResources(ReadResourceList(request.sources / "resources.txt"), themes);
    // Keeps the paths that start with the given text. What is dropped here is not checked, baked
    // or listed in the manifest either.
    if (!request.only.empty())
        std::erase_if(resources,
                      [&](const Resource& r) { return !r.path.starts_with(request.only); });
    return resources;
}

// Checks the whole list before drawing anything, so a gap fails fast and by name.
void CheckEveryResourceCanBeMade(const BakeRequest& request, const std::vector<Resource>& resources,
                                 const std::map<std::string, Drawing>& art) {
    for (const Resource& r : resources) {
        if (r.kind == ResourceKind::Sprite && !art.contains(r.pattern))
            throw std::runtime_error("no drawing for " + r.pattern);
        // Fonts matter only when a set is written, as BakeOne skips them for sheets alone. The
        // later at() lookups of drawings and fonts rely on these two checks.
        if (r.kind == ResourceKind::Font && !request.out.empty() && !request.fonts.contains(r.path))
            throw std::runtime_error("no --font given for " + r.path);
    }
}

void DrawSprite(const Resource& r, const BakeContext& context, Baked& result) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, r.width, r.height);
    cairo_t* cr = cairo_create(surface);
    Sketch sketch{cr,
                  static_cast<double>(r.width),
                  static_cast<double>(r.height),
                  r,
                  context.lettering,
                  context.themes};
    context.art.at(r.pattern)(sketch);
    // A cairo context keeps its first error and ignores later drawing, so one look at the end
    // covers the whole sketch. It has to come before the context is destroyed.
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("drawing failed: ") + cairo_status_to_string(status));
    result.file = FileFor(r);
    if (const fs::path file = Target(context.request, result.file); !file.empty()) {
        if (cairo_surface_write_to_png(surface, file.c_str()) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error("cannot write " + file.string());
        // Works on the finished file, so it follows cairo's own write.
        RewriteForFastDecoding(file);
    }
    // Ownership passes to the result, and Bake frees the surface at the end. Without sheets it is
    // freed at once, so memory does not grow with the number of sprites.
    if (context.is_keeping_surfaces)
        result.surface = surface;
    else
        cairo_surface_destroy(surface);
}

void MakeSoundFile(const Resource& r, const BakeContext& context, Baked& result) {
    // The sound is looked up by the path without its leading "Sounds/", seven characters that the
    // path must have.
    Clip clip = MakeSound(r.path.substr(std::string("Sounds/").size()));
    result.seconds = clip.Seconds();
    result.file = FileFor(r);
    if (const fs::path file = Target(context.request, result.file); !file.empty())
        WriteWav(file, clip);
}

void CopyFont(const Resource& r, const BakeContext& context, Baked& result) {
    const std::string& source = context.request.fonts.at(r.path);
    // The resource path has no extension, so the source lends its own: one ending in .otf gives a
    // file ending in .otf.
    result.file = r.path + fs::path(source).extension().string();
    if (const fs::path file = Target(context.request, result.file); !file.empty())
        fs::copy_file(source, file, fs::copy_options::overwrite_existing);
}

void BakeOne(const Resource& r, const BakeContext& context, Baked& result) {
    if (context.request.out.empty() && r.kind != ResourceKind::Sprite)
        return;  // review sheets show sprites only
    // Nothing derived from std::exception leaves the worker; the path is put in front, so the
    // message names the resource.
    try {
        switch (r.kind) {
            case ResourceKind::Sprite:
                DrawSprite(r, context, result);
                break;
            case ResourceKind::Sound:
                MakeSoundFile(r, context, result);
                break;
            case ResourceKind::Font:
                CopyFont(r, context, result);
                break;
        }
    } catch (const std::exception& error) {
        result.error = r.path + ": " + error.what();
    }
}

// Overwrites existing copies, so baking again into the same folder works.
void WriteLicences(const BakeRequest& request) {
    fs::path licence_dir = request.out / "Fonts" / "LICENSES";
    fs::create_directories(licence_dir);
    for (const auto& [name, file] : request.licences)
        fs::copy_file(file, licence_dir / (name + ".txt"), fs::copy_options::overwrite_existing);
}

nlohmann::ordered_json ManifestEntry(const Resource& r, const Baked& baked) {
    // The ordered kind of JSON keeps the fields as inserted, which keeps the manifest's lines
    // comparable between bakes.
    nlohmann::ordered_json entry;
    entry["path"] = r.path;
    if (r.kind == ResourceKind::Sprite) {
        entry["kind"] = "sprite";
        entry["file"] = baked.file;
        entry["size"] = {r.width, r.height};
        entry["border"] = {r.border[0], r.border[1], r.border[2], r.border[3]};
    } else if (r.kind == ResourceKind::Sound) {
        entry["kind"] = "sound";
        entry["file"] = baked.file;
        // Rounded to the millisecond: 1.23456 becomes 1235 / 1000 = 1.235.
        entry["seconds"] = std::round(baked.seconds * 1000) / 1000;
    } else {
        entry["kind"] = "font";
        entry["file"] = baked.file;
    }
    return entry;
}

// Written last and renamed into place: a manifest exists only for a complete set.
void WriteManifest(const fs::path& out, const std::vector<Resource>& resources,
                   const std::vector<Baked>& baked) {
    fs::path final_path = out / "manifest.json";
    fs::path temporary = out / "manifest.json.tmp";
    {
        // One resource a line: easy to read and to diff between bakes.
        std::ofstream file(temporary);
        file << "{\"version\": 1,\n \"resources\": [\n";
        // The comma follows every entry but the last, and an empty list still gives valid JSON.
        for (size_t k = 0; k < resources.size(); ++k)
            file << "  " << ManifestEntry(resources[k], baked[k]).dump()
                 << (k + 1 < resources.size() ? ",\n" : "\n");
        file << " ]}\n";
        if (!file) throw std::runtime_error("cannot write " + temporary.string());
    }
    // The block above has closed the stream by now. Both names are in one folder, so the rename
    // replaces an earlier manifest in one step.
    fs::rename(temporary, final_path);
}

// One sheet per group of sprites.
void WriteReviewSheets(const BakeRequest& request, const std::vector<Resource>& resources,
                       const std::vector<Baked>& baked, const std::vector<ThemeArt>& themes,
                       const Fonts& lettering) {
    // The items only borrow the surfaces. Sounds and fonts have none and drop out here.
    std::vector<SheetItem> items;
    for (size_t k = 0; k < resources.size(); ++k)
        if (baked[k].surface != nullptr)
            items.push_back(
                {resources[k].path, SheetGroup(resources[k], themes), baked[k].surface});
    WriteContactSheets(request.sheets, items, lettering);
}

}  // namespace

std::map<std::string, std::string> ParsePairs(const std::vector<std::string>& items,
                                              const char* what) {
    std::map<std::string, std::string> pairs;
    for (const std::string& item : items) {
        // Splits at the first equals sign: "a=b=c" gives the name a and the file "b=c". Refused
        // are "a", "=b" and "a=". A name given twice keeps its last file.
        size_t eq = item.find('=');
        if (eq == std::string::npos || eq == 0 || eq + 1 == item.size())
            throw std::runtime_error(std::string("--") + what + " takes NAME=FILE, not " + item);
        pairs[item.substr(0, eq)] = item.substr(eq + 1);
    }
    return pairs;
}

std::array<std::string, FACE_COUNT> FaceFiles(const std::map<std::string, std::string>& faces) {
    // The position in this list is the index in the result, so the order must match the numbering
    // of the faces.
    const char* FACE_NAMES[FACE_COUNT] = {"display", "heavy", "sans", "digits", "symbols"};
    std::array<std::string, FACE_COUNT> files;
    for (int k = 0; k < FACE_COUNT; ++k) {
        auto it = faces.find(FACE_NAMES[k]);
        if (it == faces.end())
            throw std::runtime_error(std::string("missing --face ") + FACE_NAMES[k] + "=FILE");
        files[static_cast<size_t>(k)] = it->second;
    }
    return files;
}

// Returns how many resources were listed, after any filter.
std::size_t Bake(const BakeRequest& request) {
    const std::vector<ThemeArt> themes = LoadThemeArt(request.sources / "themes.json");
    const std::vector<Resource> resources = ListResources(request, themes);
    const Fonts lettering(request.faces);
    const std::map<std::string, Drawing> art = AllArt();
    CheckEveryResourceCanBeMade(request, resources, art);

    const BakeContext context{request, themes, lettering, art, !request.sheets.empty()};
    // Full size from the start: the workers write to separate elements, and the vector never moves
    // under them.
    std::vector<Baked> baked(resources.size());
    Parallel(resources.size(), request.jobs,
             [&](size_t k) { BakeOne(resources[k], context, baked[k]); });
    // The surfaces go with the run, also when it fails.
    struct Release {
        // Set up before the first throw below, so every way out frees the kept surfaces. It is
        // declared after the vector and therefore destroyed before it.
        std::vector<Baked>& baked;
        ~Release() {
            for (Baked& b : baked)
                if (b.surface != nullptr) cairo_surface_destroy(b.surface);
        }
    } release{baked};
    // Goes by list order and not by time, so with several failures the same one is reported
    // whatever the number of threads.
    for (const Baked& b : baked)
        if (!b.error.empty()) throw std::runtime_error(b.error);

    // Reached only when no resource failed, so a failed bake writes no new manifest.
    if (!request.out.empty()) {
        WriteLicences(request);
        WriteManifest(request.out, resources, baked);
    }
    if (!request.sheets.empty()) WriteReviewSheets(request, resources, baked, themes, lettering);
    return resources.size();
}

}  // namespace kestrune::bake
