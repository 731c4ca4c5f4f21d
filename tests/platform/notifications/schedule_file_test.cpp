/*
 * Pins down the schedule file's format and how it is read from disk. Sample is formatted and
 * parsed back for equality, then the same text is damaged in one way after another and has to be
 * refused with an error. The last test goes through ReadScheduleFile instead, which has to tell a
 * file that is not there from a path it will not read.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "platform/notifications/notification_schedule.hpp"
#include "tests/support/temp_folder.hpp"

namespace kestrune {
namespace {

using namespace std::chrono;

// The values are picked to strain the format: a title outside ASCII, a body with quotes, a newline
// and a backslash that JSON must escape, a negative id, empty strings, and fire times both at
// midnight and with seconds.
NotificationSchedule Sample() {
    return {.channels = {{.id = "default_channel",
                          .name = "Default Channel",
                          .description = "Generic notifications",
                          .importance = NotificationImportance::Default}},
            .notifications = {{.id = 2,
                               .channel = "default_channel",
                               .notification = {.title = "♦Come & Collect 500 FREE CREDITS🎁",
                                                .body = "<b>\"quoted\"</b>\n\\",
                                                .small_icon = "icon_0",
                                                .large_icon = "icon_1",
                                                .fire_time = local_days{year{2026} / 12 / 24}},
                               .status = NotificationStatus::Scheduled,
                               .delivery = ""},
                              {.id = -7,
                               .channel = "default_channel",
                               .notification = {.title = "t",
                                                .body = "",
                                                .small_icon = "",
                                                .large_icon = "",
                                                .fire_time = local_days{year{2027} / 1 / 1} +
                                                             hours{13} + seconds{5}},
                               .status = NotificationStatus::Delivered,
                               .delivery = "not shown: headless run"}}};
}

TEST(ScheduleFile, WhatIsWrittenReadsBackTheSame) {
    const auto text = FormatScheduleFile(Sample());
    // Checks the written form itself, since a round trip alone would also pass if writer and
    // parser agreed on another one. Day 1 January plus 13 hours and 5 seconds gives 13:00:05.
    EXPECT_NE(text.find("\"fire_time\": \"2027-01-01 13:00:05\""), std::string::npos) << text;
    const auto back = ParseScheduleFile(text);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, Sample());
}

TEST(ScheduleFile, AnythingOffTheFormIsDamaged) {
    const auto sample = nlohmann::json::parse(FormatScheduleFile(Sample()));
    // Changes a copy of the good sample, so the edits of one case do not carry over into the next.
    auto with = [&](const std::function<void(nlohmann::json&)>& change) {
        nlohmann::json json = sample;
        change(json);
        return json.dump();
    };
    // The return type is spelled out to keep this a reference; a plain auto would return a copy
    // and the edits would be lost. It is the entry with id 2.
    auto entry = [](nlohmann::json& json) -> nlohmann::json& { return json["notifications"][0]; };
    struct Case {
        const char* what;
        std::string text;
    };
    // The byte 0xff cannot occur in UTF-8. The id 18446744073709551615 is the largest unsigned
    // 64-bit number, which a careless signed conversion would turn into -1, an id that is
    // otherwise allowed. 30 February has the right form but is no date, and the doubled id works
    // because the first entry already has 2.
    for (const Case& c : {
             Case{"empty", ""},
             Case{"a list", "[]"},
             Case{"not UTF-8",
                  "{\"version\":1,\"channels\":[],\"notifications\":[{\"id\":\"\xff\"}]}"},
             Case{"another version", with([](auto& j) { j["version"] = 2; })},
             Case{"no list", with([](auto& j) { j.erase("notifications"); })},
             Case{"an id not a number", with([&](auto& j) { entry(j)["id"] = "2"; })},
             Case{"an id over 32 bits", with([&](auto& j) { entry(j)["id"] = 1LL << 40; })},
             Case{"an id over 64 bits",
                  with([&](auto& j) { entry(j)["id"] = 18446744073709551615ULL; })},
             Case{"a fractional id", with([&](auto& j) { entry(j)["id"] = 2.5; })},
             Case{"no title", with([&](auto& j) { entry(j).erase("title"); })},
             Case{"a long title",
                  with([&](auto& j) { entry(j)["title"] = std::string(5000, 'x'); })},
             Case{"a bad status", with([&](auto& j) { entry(j)["status"] = "shown"; })},
             Case{"a bad fire time",
                  with([&](auto& j) { entry(j)["fire_time"] = "2026-02-30 10:00:00"; })},
             Case{"an id twice", with([&](auto& j) { j["notifications"][1]["id"] = 2; })},
             Case{"an importance off the scale",
                  with([](auto& j) { j["channels"][0]["importance"] = 9; })},
             Case{"too many", with([&](auto& j) {
                      for (int i = 0; i < 300; ++i)
                          j["notifications"].push_back(entry(j));
                  })},
         }) {
        const auto schedule = ParseScheduleFile(c.text);
        // Stops the test here on a wrongly accepted text, because the next line reads an error
        // that a good result does not have.
        ASSERT_FALSE(schedule) << c.what;
        EXPECT_FALSE(schedule.error().empty()) << c.what;
    }
}

TEST(ScheduleFile, ReadingTellsMissingFromDamagedAndWaitsOnNothing) {
    testing::TempFolder folder;
    // Nothing has been written to the new folder yet.
    EXPECT_EQ(ReadScheduleFile(folder / "notifications.json").status,
              ScheduleFileRead::Status::Missing);
    // Opening a pipe for reading normally blocks until someone opens it for writing. Nobody does
    // here, so a plain open would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((folder / "notifications.json").c_str(), 0600), 0);
    EXPECT_EQ(ReadScheduleFile(folder / "notifications.json").status,
              ScheduleFileRead::Status::Unreadable);
    // A link is not followed, wherever it points.
    std::filesystem::remove(folder / "notifications.json");
    // The target is an ordinary readable file, so the refusal comes from the link and not from
    // what it points at. The error text is checked too, because the pipe above gives the same
    // status.
    testing::WriteBytes(folder / "elsewhere.json", {'{', '}'});
    std::filesystem::create_symlink(folder / "elsewhere.json", folder / "notifications.json");
    const auto read = ReadScheduleFile(folder / "notifications.json");
    EXPECT_EQ(read.status, ScheduleFileRead::Status::Unreadable);
    EXPECT_NE(read.error.find("symbolic link"), std::string::npos) << read.error;
}

}  // namespace
}  // namespace kestrune
