// The desktop's game services in a headless app: signing in through the service's own dialog,
// the silent sign-in of later starts, the reports kept in the player's folder, and the
// leaderboard and achievements screens over everything.
#include "platform/game_services/desktop_game_services.hpp"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/app/headless_app.hpp"
#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/system/wall_clock.hpp"
#include "platform/ui/label.hpp"
#include "tests/support/temp_folder.hpp"

namespace kestrune {
namespace {

using namespace std::chrono;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The tests drive the desktop services from outside: a fixture builds a headless app over a
// temporary folder and a virtual clock, and can build it again on the same folder, so that what a
// later start knows has come through the disk. Helpers sign players in, send reports and read
// labels by element name; the tests then compare callbacks, the record in memory, the open screen,
// the file and the log. The record is written at the end of a frame, so a test that looks at the
// disk runs a frame first.
constexpr std::string_view BOARD = "kestrune-lb-000001";
constexpr std::string_view FIRST = "kestrune-ach-00001";
constexpr std::string_view SECOND = "kestrune-ach-00002";

// The catalogue decides which reports are taken: one leaderboard and two achievements are
// registered, and the tests use ids outside it, such as kestrune-ach-00099, to provoke a refusal.
// The default name is what the dialog offers in a folder where nobody has signed in yet.
DesktopGameServicesSettings Settings(const std::filesystem::path& folder) {
    return {.folder = folder,
            .catalogue = {.leaderboards = {{std::string(BOARD), "Total Wins"}},
                          .achievements = {{std::string(FIRST), "First", "The first one"},
                                           {std::string(SECOND), "Second", "The second one"}}},
            .default_name = "Player",
            .text_font = "Fonts/ASAP-Bold",
            .title_font = "Fonts/RussoOne-Regular"};
}

// Members are destroyed in reverse order, so the app goes before the log, the clock and the folder
// that its services were given. The services pointer owns nothing and is good only as long as the
// current app; fetch it again after every Start.
struct DesktopServices : ::testing::Test {
    testing::TempFolder folder;
    // A fixed start of 10:00 UTC lets the tests write expected times exactly: five minutes'
    // advance gives 10:05, an offset of one hour shows 11:00.
    VirtualWallClock clock{sys_days{2026y / December / 23} + 10h};
    std::vector<std::string> log;
    std::unique_ptr<HeadlessApp> app;
    DesktopGameServices* services = nullptr;

    // The app already runs when a test body begins. A test that has to prepare the folder first
    // must take the app down, change the files and call Start again.
    DesktopServices() { Start(); }

    // The game started (again) on the same folder.
    void Start() {
        // The old app is destroyed before the new one is built. Assigning straight over it would
        // construct the second while the first still lived, with two services on one folder.
        services = nullptr;
        app.reset();
        app = std::make_unique<HeadlessApp>();
        // Every line the service logs is collected here, and Start does not empty the log, so
        // lines from earlier starts stay until a test clears them.
        services = &AddDesktopGameServices(
            app->GetStage(), app->GetApp().Focus(), app->GetApp().Geometry(), clock,
            Settings(folder.Path()), [this](std::string_view line) { log.emplace_back(line); });
        app->Frames(1);
    }

    // Signing in with the service's dialog asked; the answer, once it came.
    std::optional<SignInStatus> Ask(SignInPrompt prompt) {
        // The answer is shared with the callback because the callback can outlive this call. With
        // the dialog open, Ask returns nullopt and the answer comes later, when a key closes the
        // dialog; a captured local would be gone by then. The check inside the callback catches a
        // second answer even after Ask has returned.
        auto answer = std::make_shared<std::optional<SignInStatus>>();
        services->Authenticate(prompt, [answer](SignInStatus status) {
            EXPECT_FALSE(answer->has_value()) << "answered twice";
            *answer = status;
        });
        app->Frames(1);
        return *answer;
    }

    // Gives "(none)" when the element is missing or has no label, so a wrong screen shows up as a
    // readable mismatch and not as a null dereference.
    std::string Shown(std::string_view name) {
        Element* element = app->FindTopMost(name);
        Label* label = element != nullptr ? element->GetComponent<Label>() : nullptr;
        return label != nullptr ? label->text : "(none)";
    }

    // One press more than the 20 characters a name may have, so the field ends up empty whatever
    // name was offered in it.
    void ClearName() {
        for (std::size_t i = 0; i < 21; ++i)
            app->Key("Backspace");
    }

    // The field is cleared first because the dialog offers the last player's name, which must not
    // mix with the typed one. The assertion leaves only this helper when it fails, not the calling
    // test, which goes on with nobody signed in.
    void SignInAs(std::string_view name) {
        auto answer = std::make_shared<std::optional<SignInStatus>>();
        services->Authenticate(SignInPrompt::Allowed,
                               [answer](SignInStatus status) { *answer = status; });
        ClearName();
        app->Type(name);
        app->Key("Return");
        ASSERT_EQ(*answer, SignInStatus::Success);
    }

    // The result is read as soon as ReportProgress returns, so this relies on the service
    // answering within the call; the callback writes to a local that is gone afterwards. False
    // means refused or not answered, and the two cannot be told apart here.
    bool Report(std::string_view achievement, double progress) {
        bool taken = false;
        services->ReportProgress(achievement, progress, [&](bool ok) { taken = ok; });
        return taken;
    }

    // Goes to BOARD in every case; a test that needs an unknown leaderboard calls ReportScore
    // itself. It depends on an answer within the call, like the overload above.
    bool Report(int64_t value) {
        bool taken = false;
        services->ReportScore(value, BOARD, [&](bool ok) { taken = ok; });
        return taken;
    }
};

TEST_F(DesktopServices, APlayerSignsInOnceAndLaterStartsSignThemInWithoutAsking) {
    // In an empty folder a silent request is answered by the end of one frame, and it must not
    // fall back to the dialog.
    EXPECT_EQ(Ask(SignInPrompt::None), SignInStatus::NeedsSignIn);
    EXPECT_EQ(services->OpenScreen(), nullptr) << "no dialog without a prompt";

    EXPECT_EQ(Ask(SignInPrompt::Allowed), std::nullopt) << "the dialog waits for the player";
    ASSERT_NE(services->OpenScreen(), nullptr);
    EXPECT_EQ(services->OpenScreen()->name, "SignInDialog");
    EXPECT_EQ(Shown("PlayerName"), "Player") << "offered selected, without a caret";
    // No clearing beforehand: the offered name is selected, so typing replaces it. Otherwise the
    // field would begin with "Player" and the prefix check below would fail.
    app->Type("Wren Halloway");
    EXPECT_EQ(services->Record().player, "") << "nobody yet";
    // rfind with position 0 looks only at the start of the text, so a caret drawn after the name
    // does not matter.
    EXPECT_EQ(Shown("PlayerName").rfind("Wren Halloway", 0), 0u);
    app->Key("Return");
    EXPECT_TRUE(services->IsAuthenticated());
    EXPECT_EQ(services->OpenScreen(), nullptr);

    // Being remembered and being signed in are separate: the folder still knows the player, but
    // the service reports nobody until Authenticate is called.
    Start();
    EXPECT_FALSE(services->IsAuthenticated()) << "nobody until the game asks";
    EXPECT_EQ(Ask(SignInPrompt::None), SignInStatus::Success);
    EXPECT_EQ(services->OpenScreen(), nullptr);
    EXPECT_EQ(Shown("NoticeText"), "Wren Halloway") << "welcomed back";
    // A tenth of a second beyond the notice's time, so the check does not sit exactly on the
    // boundary.
    app->Wait(NOTICE_SECONDS + 0.1);
    EXPECT_EQ(app->FindTopMost("ServiceNotice"), nullptr) << "the notice goes by itself";

    // No frame is run between signing out and starting again, so the sign-out has to be on disk by
    // the time the old app is gone. It ends the silent sign-in but keeps the name for the dialog
    // to offer.
    services->SignOut();
    Start();
    EXPECT_EQ(Ask(SignInPrompt::None), SignInStatus::NeedsSignIn);
    EXPECT_EQ(Ask(SignInPrompt::Allowed), std::nullopt);
    EXPECT_EQ(Shown("PlayerName"), "Wren Halloway") << "the last name is offered";
}

TEST_F(DesktopServices, TheDialogAnswersEveryoneWaitingOnceAndRefusesABlankName) {
    std::vector<SignInStatus> answers;
    // Both requests are made before any frame runs, so the second arrives while the first is
    // unanswered. They share one dialog, and closing it has to answer both callbacks.
    for (int i = 0; i < 2; ++i) {
        services->Authenticate(SignInPrompt::Allowed,
                               [&](SignInStatus status) { answers.push_back(status); });
    }
    app->Frames(1);
    // The first and the last position of the name in the dump agree when it occurs once; a second
    // dialog would move them apart.
    EXPECT_EQ(app->Dump().dump().find("SignInDialog"), app->Dump().dump().rfind("SignInDialog"))
        << "one dialog for both";
    app->Key("Escape");
    EXPECT_THAT(answers, ElementsAre(SignInStatus::Canceled, SignInStatus::Canceled));
    EXPECT_FALSE(services->IsAuthenticated());
    app->Frames(1);
    // Neither starting the service nor canceling the dialog writes a record; the file first
    // appears with a sign-in that succeeds.
    EXPECT_FALSE(std::filesystem::exists(folder / std::string(GAME_SERVICES_FILE_NAME)))
        << "a refused sign-in keeps nothing";

    answers.clear();
    services->Authenticate(SignInPrompt::Allowed,
                           [&](SignInStatus status) { answers.push_back(status); });
    app->Frames(1);
    ClearName();
    // Three spaces trim to nothing. The dialog stays open, the callback is not called and the hint
    // names the problem, so the player can go on typing in the same dialog.
    app->Type("   ");
    ASSERT_TRUE(app->TapName("SignInAccept"));
    EXPECT_THAT(answers, IsEmpty());
    EXPECT_EQ(Shown("SignInHint"), "Type a name of 1 to 20 characters");
    // Typed after the three spaces, with another space at its end, so both sides have to be
    // trimmed to get "Ada".
    app->Type("Ada ");
    EXPECT_EQ(Shown("SignInHint"), "Enter signs in, Esc cancels") << "typing clears the problem";
    ASSERT_TRUE(app->TapName("SignInAccept"));
    EXPECT_THAT(answers, ElementsAre(SignInStatus::Success));
    EXPECT_EQ(services->Record().player, "Ada") << "kept without the spaces around it";
}

TEST_F(DesktopServices, ReportsNeedASignedInPlayerAndAnEntryTheGameRegistered) {
    EXPECT_FALSE(Report(100)) << "signed out";
    EXPECT_FALSE(Report(FIRST, 100)) << "signed out";
    SignInAs("Ada");
    // The cases run in order on one signed-in player. Progress of 50 is taken but unlocks nothing,
    // 101 is refused and only 100 unlocks. NaN has a row of its own because every ordered
    // comparison with it is false, so a plain "below 0 or above 100" check would let it through.
    // The row that unlocks comes last, and the notice read after the loop is its own.
    const struct {
        const char* what;
        std::string_view achievement;
        double progress;
        bool is_taken;
        bool is_unlocked;
    } cases[] = {
        {"an id the game never registered", "kestrune-ach-00099", 100, false, false},
        {"progress short of the whole", SECOND, 50, true, false},
        {"progress that is no number", SECOND, std::nan(""), false, false},
        {"progress past the whole", SECOND, 101, false, false},
        {"the whole", FIRST, 100, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Report(c.achievement, c.progress), c.is_taken) << c.what;
        // Signing in has already created Ada's entry, so Find may be dereferenced here; Unlocked
        // gives null for an achievement she does not have.
        const UnlockedAchievement* unlocked =
            services->Record().Find("Ada")->Unlocked(c.achievement);
        EXPECT_EQ(unlocked != nullptr, c.is_unlocked) << c.what;
    }
    EXPECT_EQ(Shown("NoticeCaption"), "Achievement unlocked");
    EXPECT_EQ(Shown("NoticeText"), "First");

    // Taken does not mean stored: 300 after 500 is accepted while the record stays at 500, and a
    // negative score is refused outright.
    EXPECT_TRUE(Report(500));
    EXPECT_TRUE(Report(300)) << "taken, though the best stays";
    EXPECT_FALSE(Report(-1));
    // Starts as true, so false afterwards proves that the callback ran and refused the report.
    bool taken = true;
    services->ReportScore(5, "kestrune-lb-000404", [&](bool ok) { taken = ok; });
    EXPECT_FALSE(taken);
    EXPECT_EQ(services->Record().Find("Ada")->Score(BOARD)->value, 500);
}

TEST_F(DesktopServices, ReportsAreKeptInThePlayersFolderAtTheEndOfTheirFrame) {
    SignInAs("Ada");
    // Writes the sign-in, so the file exists when its time is read below; last_write_time throws
    // for a missing file.
    app->Frames(1);
    // Moves the clock from 10:00 to 10:05, so the unlock's moment cannot be confused with that of
    // the sign-in.
    clock.Advance(minutes{5});
    const auto file = folder / std::string(GAME_SERVICES_FILE_NAME);
    const auto written_at = std::filesystem::last_write_time(file);
    Report(1'000);
    Report(FIRST, 100);
    Report(FIRST, 100);
    // Reads and parses the whole file anew on each call, so it shows what is on disk at that
    // moment and not what the service holds in memory.
    auto on_disk = [&] {
        std::ifstream in(file);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        return ParseGameServicesFile(text);
    };
    EXPECT_FALSE(on_disk()->Find("Ada")->Score(BOARD)) << "not before the frame ends";
    app->Frames(1);
    const auto kept = on_disk();
    ASSERT_TRUE(kept) << kept.error();
    EXPECT_EQ(kept->Find("Ada")->Score(BOARD)->value, 1'000);
    EXPECT_EQ(kept->Find("Ada")->Unlocked(FIRST)->at,
              floor<seconds>(sys_days{2026y / December / 23} + 10h + 5min));
    EXPECT_GE(std::filesystem::last_write_time(file), written_at);
    // The folder must hold exactly one name. A temporary file left over from writing would appear
    // here as a second.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    EXPECT_THAT(names, ElementsAre(std::string(GAME_SERVICES_FILE_NAME))) << "no temporary left";

    Start();
    EXPECT_EQ(Ask(SignInPrompt::None), SignInStatus::Success);
    EXPECT_EQ(services->Record().Find("Ada")->Score(BOARD)->value, 1'000);
}

TEST_F(DesktopServices, TheScreensShowEveryPlayersBestAndThePlayersOwnAchievements) {
    // The clock says 10:00 UTC, so an unlock is shown at 11:00 local time while the record itself
    // stays in UTC.
    clock.SetUtcOffset(hours{1});
    SignInAs("Grace");
    // Grace's reports come first so that both rules can be seen: her 900 ranks above Ada's 500 on
    // the shared leaderboard, while her unlock of SECOND must leave that achievement locked on
    // Ada's screen.
    Report(900);
    Report(SECOND, 100);
    services->SignOut();
    SignInAs("Ada");
    Report(500);
    Report(FIRST, 100);

    services->ShowLeaderboard(BOARD);
    app->Frames(1);
    ASSERT_NE(services->OpenScreen(), nullptr);
    EXPECT_EQ(services->OpenScreen()->name, "Leaderboard");
    std::vector<std::string> rows;
    // The panel has other children besides the rows, so they are picked out by name. Each row's
    // three labels are joined with single spaces, "1", "Grace" and "900" becoming "1 Grace 900",
    // and the order of the children is the order on screen.
    for (const auto& child : services->OpenScreen()->Find("ServicePanel")->Children()) {
        if (child->name != "LeaderboardRow") continue;
        std::string row;
        for (const char* part : {"Rank", "Player", "Total"})
            row += (row.empty() ? "" : " ") + child->Find(part)->GetComponent<Label>()->text;
        rows.push_back(row);
    }
    EXPECT_THAT(rows, ElementsAre("1 Grace 900", "2 Ada 500"));
    EXPECT_EQ(Shown("LeaderboardName"), "Total Wins");
    EXPECT_EQ(Shown("SignedInAs"), "Signed in as Ada");

    ASSERT_TRUE(app->TapName("CloseServices"));
    EXPECT_EQ(services->OpenScreen(), nullptr);
    services->ShowAchievements();
    app->Frames(1);
    std::vector<std::string> states;
    for (const auto& child : services->OpenScreen()->Find("ServicePanel")->Children()) {
        if (child->name != "Achievement") continue;
        states.push_back(child->Find("AchievementTitle")->GetComponent<Label>()->text + ": " +
                         child->Find("AchievementState")->GetComponent<Label>()->text);
    }
    // Ada's own, in the player's local time.
    EXPECT_THAT(states, ElementsAre("First: 23 Dec 2026, 11:00", "Second: Locked"));
    EXPECT_EQ(Shown("UnlockedCount"), "1 of 2 unlocked");

    ASSERT_TRUE(app->TapName("SignOut"));
    EXPECT_FALSE(services->IsAuthenticated());
    EXPECT_EQ(services->OpenScreen(), nullptr);
    services->ShowAchievements();
    services->ShowLeaderboard(BOARD);
    EXPECT_EQ(services->OpenScreen(), nullptr) << "signed out, no screen opens";
}

TEST_F(DesktopServices, WhileAScreenIsOpenItsKeysAreItsOwn) {
    std::vector<std::string> game_keys;
    // Set before signing in, so the keys used in the dialog would be recorded too if the service
    // let them through to the game.
    app->GetApp().on_key = [&](SDL_Keycode key) { game_keys.emplace_back(SDL_GetKeyName(key)); };
    SignInAs("Ada");
    services->ShowLeaderboard(BOARD);
    app->Frames(1);
    Element* board = services->OpenScreen();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->Parent()->name, "GameServicesView");
    // The last child of the root has no sibling after it, so no other view lies above the
    // service's layer.
    EXPECT_EQ(board->Parent()->SiblingIndex(), app->GetStage().Root().ChildCount() - 1)
        << "the service's layer lies over every view";
    // Space is swallowed by the open screen and the first Escape closes it. Only the second Escape
    // finds no screen and reaches the game, which is why exactly one key is expected.
    app->Key("Space");
    app->Key("Escape");
    EXPECT_EQ(services->OpenScreen(), nullptr);
    app->Key("Escape");
    EXPECT_THAT(game_keys, ElementsAre("Escape"))
        << "the game had neither the typing nor the closing";
}

TEST_F(DesktopServices, ADamagedFileIsSetAsideAndAnUnreadableOneLeftAlone) {
    const auto file = folder / std::string(GAME_SERVICES_FILE_NAME);
    // The app is taken down before its file is replaced, so the running service cannot write over
    // the damaged text.
    services = nullptr;
    app.reset();
    // The stream is a temporary, closed at the end of this statement, so the cut-off JSON is on
    // disk before Start reads it.
    std::ofstream(file) << "{\"version\":1,";
    Start();
    EXPECT_FALSE(std::filesystem::exists(file));
    SignInAs("Ada");
    app->Frames(1);
    EXPECT_TRUE(std::filesystem::exists(file)) << "started afresh";
    std::size_t set_aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        // A prefix test, since the name of the file set aside may go on after ".damaged".
        if (entry.path().filename().string().rfind(
                std::string(GAME_SERVICES_FILE_NAME) + ".damaged", 0) == 0) {
            ++set_aside;
        }
    }
    EXPECT_EQ(set_aside, 1u);
    EXPECT_THAT(log, ElementsAre(HasSubstr("set aside")));

    // A directory under the file's name exists but cannot be read as a file. Signing in still has
    // to work, and the frame after it must neither replace the directory nor log a second line.
    // The log is emptied because the line from the first half is still in it.
    services = nullptr;
    app.reset();
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    log.clear();
    Start();
    SignInAs("Grace");
    app->Frames(1);
    EXPECT_TRUE(std::filesystem::is_directory(file)) << "left as it is";
    EXPECT_THAT(log, ElementsAre(HasSubstr("left as it is")));
}

}  // namespace
}  // namespace kestrune
