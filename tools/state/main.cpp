// kestrune-state: shows a player's stored state and writes a credits record file.
//
//   kestrune-state show --data-dir DIR [--json]
//   kestrune-state write-record FILE --credit N --vip M
//
// Exit status: 0 done, 1 no player data, player data it cannot read or a failed write (a
// target that is not a regular file is refused, and so is a folder a game is playing from),
// 2 bad input.

#include <cstdio>
#include <filesystem>
#include <string>

#include <CLI/CLI.hpp>

#include "platform/storage/folder_lock.hpp"
#include "platform/system/command_line.hpp"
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
    app.require_subcommand(1);

    auto* show = app.add_subcommand(
        "show", "print credits, VIP points, rank, every stored key and the scheduled reminders");
    std::string data_dir;
    bool is_json = false;
    show->add_option("--data-dir", data_dir, "the player's data folder")->required();
    show->add_flag("--json", is_json, "print JSON");

    auto* write = app.add_subcommand("write-record", "write a credits record file");
    std::string file;
    int64_t credit = 0, vip = 0;
    write->add_option("FILE", file, "the record file to write")->required();
    write->add_option("--credit", credit, "credits")
        ->required()
        ->transform(kestrune::DecimalNumber<int64_t>(0));
    write->add_option("--vip", vip, "VIP points")
        ->required()
        ->transform(kestrune::DecimalNumber<int64_t>(0));

    if (const auto status = kestrune::ParseCommandLine(app, argc, argv, "kestrune-state"))
        return *status;

    if (*show) {
        const auto report = kestrune::ReadStateReport(data_dir);
        if (!report) return Fail(1, report.error());
        if (!report->note.empty()) {
            std::fprintf(stderr, "kestrune-state: note: %s\n", report->note.c_str());
        }
        const auto text = is_json ? kestrune::FormatJson(*report) : kestrune::FormatText(*report);
        std::fputs(text.c_str(), stdout);
        return 0;
    }

    // A game playing from that folder would overwrite the record with its own figures, or have
    // its own overwritten: the folder's lock is held for the write, or the write is refused.
    const auto folder = std::filesystem::path(file).parent_path();
    const auto lock = kestrune::FolderLock::Take(folder.empty() ? "." : folder, false);
    if (lock.GetStatus() == kestrune::FolderLock::Status::InUse) {
        return Fail(1, "a game is running on " +
                           (folder.empty() ? std::string(".") : folder.string()) +
                           (lock.Holder() > 0 ? " (process " + std::to_string(lock.Holder()) + ")"
                                              : std::string()) +
                           "; close it before writing its record file");
    }
    const auto written = kestrune::WriteRecordFile(file, {.credit = credit, .vip = vip});
    if (!written) return Fail(1, written.error());
    return 0;
}
