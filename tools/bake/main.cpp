// kestrune-bake: draws every sprite, synthesises every sound and copies the fonts of the game into
// an assets folder, with the manifest the runtime reads. The same sources always give the same
// files.
#include <algorithm>
#include <iostream>
#include <thread>

#include <CLI/CLI.hpp>

#include "platform/system/command_line.hpp"
#include "platform/system/decimal_number.hpp"
#include "tools/bake/bake_commands.hpp"
#include "tools/bake/contact_sheet.hpp"

// Returns 0 on success, 1 when the work fails and 2 for options that don't go together; parsing
// may end the run with a status of its own.
int main(int argc, char** argv) {
    using namespace kestrune::bake;
    CLI::App app{
        "Bakes the game's sprites, sounds and fonts into an assets folder with its manifest."};
    std::string sources;
    std::string out;
    std::string sheets;
    std::string screens;
    std::vector<std::string> face_args;
    std::vector<std::string> font_args;
    std::vector<std::string> licence_args;
    std::string only;
    // The library may report 0 when it can't tell the number of cores, hence the lower bound of 1.
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    app.add_option("--sources", sources, "folder with resources.txt and themes.json")
        ->required()
        ->check(CLI::ExistingDirectory);
    app.add_option("--out", out, "assets folder to write");
    app.add_option("--contact-sheets", sheets,
                   "also write one PNG per group of sprites here, for review");
    app.add_option("--screen-sheets", screens,
                   "lay the screenshots of whole screens in this folder out on review sheets")
        ->check(CLI::ExistingDirectory);
    // Required for each kind of output, since the sheets are captioned with these faces too.
    app.add_option("--face", face_args,
                   "lettering faces: display=, heavy=, sans=, digits=, symbols= font files")
        ->required();
    app.add_option("--font", font_args, "game fonts: Fonts/NAME=font file to copy");
    app.add_option("--licence", licence_args,
                   "font licences: NAME=licence file, copied to Fonts/LICENSES/NAME.txt");
    app.add_option("--only", only, "contact sheets only: the sprites whose path starts with this");
    // The range of 1 to 256 applies to a number given on the command line.
    app.add_option("--jobs", jobs, "worker threads")
        ->transform(kestrune::DecimalNumber<unsigned>(1, 256));
    // A value here means the run ends now; without one, the options are filled in and work goes
    // on.
    if (const auto status = kestrune::ParseCommandLine(app, argc, argv, "kestrune-bake"))
        return *status;
    // Bake filters the list before writing the manifest, so the two options together would produce
    // a manifest for part of the set.
    if (!only.empty() && !out.empty()) {
        std::cerr << "kestrune-bake: --only is for contact sheets; a baked set is always whole\n";
        return 2;
    }
    if (out.empty() && sheets.empty() && screens.empty()) {
        std::cerr << "kestrune-bake: nothing to do; give --out, --contact-sheets and/or "
                     "--screen-sheets\n";
        return 2;
    }

    // Building the request is inside the block as well, because ParsePairs and FaceFiles throw on
    // a malformed pair or a missing face.
    try {
        // Named fields must follow the order in which BakeRequest declares them.
        const BakeRequest request{.sources = sources,
                                  .out = out,
                                  .sheets = sheets,
                                  .faces = FaceFiles(ParsePairs(face_args, "face")),
                                  .fonts = ParsePairs(font_args, "font"),
                                  .licences = ParsePairs(licence_args, "licence"),
                                  .only = only,
                                  .jobs = jobs};
        // A run for screenshots alone skips baking, so resource list and drawings aren't loaded.
        if (!out.empty() || !sheets.empty()) {
            const std::size_t count = Bake(request);
            std::cout << "kestrune-bake: " << count << " resources"
                      << (out.empty() ? "" : " in " + out) << "\n";
        }
        if (!screens.empty()) {
            // Bake's own fonts ended with its call, so the same face files are loaded again here.
            const std::size_t count = WriteScreenSheets(screens, Fonts(request.faces));
            std::cout << "kestrune-bake: " << count << " screenshots on sheets in " << screens
                      << "/sheets\n";
        }
    } catch (const std::exception& error) {
        // Failures from baking and from the screen sheets both end up here, as one message on
        // stderr with the program's name in front.
        std::cerr << "kestrune-bake: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
