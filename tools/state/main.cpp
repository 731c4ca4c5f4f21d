// kestrune-state: shows a player's stored state and writes a credits record file.
//
//   kestrune-state show --data-dir DIR [--json]
//   kestrune-state write-record FILE --credit N --vip M
//
// Exit status: 0 done, 1 no player data or a failed write, 2 bad input.

#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "platform/system/decimal_number.hpp"
#include "session/state/record_file.hpp"
#include "tools/state/state_report.hpp"

namespace {

// Returns the status it was given, so a caller can report and leave in one statement.
int Fail(int status, const std::string& message) {
    std::fprintf(stderr, "kestrune-state: %s\n", message.c_str());
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Shows a player's stored state and writes a credits record file."};
    // Exactly one subcommand must be given. That is why the end of main can take "not show" to
    // mean write-record.
    app.require_subcommand(1);

    auto* show = app.add_subcommand(
        "show", "print credits, VIP points, rank, every stored key and the scheduled reminders");
    std::string data_dir;
    bool is_json = false;
    show->add_option("--data-dir", data_dir, "the player's data folder")->required();
    show->add_flag("--json", is_json, "print JSON");

    auto* write = app.add_subcommand("write-record", "write a credits record file");
    std::string file;
    // Both options are required, so these zeros are never written as defaults; a zero in the file
    // was asked for.
    int64_t credit = 0, vip = 0;
    write->add_option("FILE", file, "the record file to write")->required();
    write->add_option("--credit", credit, "credits")
        ->required()
        ->transform(kestrune::DecimalNumber<int64_t>(0));
    write->add_option("--vip", vip, "VIP points")
        ->required()
        ->transform(kestrune::DecimalNumber<int64_t>(0));

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // Help arrives as an exception derived from ParseError, so it must be caught before it.
        // Otherwise asking for help would end as bad input with status 2.
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // one line, whatever CLI11 would have printed
        std::string message = e.what();
        for (char& c : message) {
            if (c == '\n') c = ' ';
        }
        return Fail(2, message);
    }

    if (*show) {
        std::string error;
        const auto report = kestrune::ReadStateReport(data_dir, error);
        if (!report) return Fail(1, error);
        // A report can come with a message: something could be read, but not everything. It goes
        // to stderr, so that stdout stays valid JSON, and the status is still 0.
        if (!error.empty()) std::fprintf(stderr, "kestrune-state: note: %s\n", error.c_str());
        const auto text = is_json ? kestrune::FormatJson(*report) : kestrune::FormatText(*report);
        std::fputs(text.c_str(), stdout);
        return 0;
    }

    // An empty string means the file was written; anything else is the reason it was not.
    const auto error = kestrune::WriteRecordFile(file, {.credit = credit, .vip = vip});
    if (!error.empty()) return Fail(1, error);
    return 0;
}
