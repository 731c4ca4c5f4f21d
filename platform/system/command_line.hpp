#pragma once

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

namespace kestrune {

// Exit status of every program when its command line is wrong.
inline constexpr int BAD_COMMAND_LINE_STATUS = 2;

// Reads a program's command line. Help is printed and ends the program with 0; any error of
// the flags is one line on stderr, "<program>: <what is wrong>", and ends it with
// BAD_COMMAND_LINE_STATUS (the option parser's own codes are not the documented ones). Returns
// the status to end the program with, or nothing to go on.
inline std::optional<int> ParseCommandLine(CLI::App& app, int argc, char** argv,
                                           std::string_view program) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::string message = e.what();
        for (char& c : message) {
            if (c == '\n') c = ' ';
        }
        std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program.size()), program.data(),
                     message.c_str());
        return BAD_COMMAND_LINE_STATUS;
    }
    return std::nullopt;
}

// The help lists the player's options under "Options" and the others (scripted runs, the
// stand-ins of the phone services, review modes) each under a heading of its own.
// Runs `add` and puts every option it adds under `group`.
inline void AddOptionsInGroup(CLI::App& app, const std::string& group,
                              const std::function<void()>& add) {
    const size_t before = app.get_options().size();
    add();
    const auto all = app.get_options([](CLI::Option*) { return true; });
    for (size_t i = before; i < all.size(); ++i)
        all[i]->group(group);
}
// Puts the named options ("--data-dir") under `group`; a name the program lacks is passed over.
inline void MoveOptionsToGroup(CLI::App& app, const std::string& group,
                               std::initializer_list<const char*> names) {
    for (const char* name : names) {
        try {
            app.get_option(name)->group(group);
        } catch (const CLI::OptionNotFound&) {
        }
    }
}

}  // namespace kestrune
