/*
 * Checks that FreedesktopNotifier answers with an error that says why, and does so promptly, when
 * the D-Bus library, the session bus or the time to ask is missing. The tests steer it through two
 * environment variables and the name of the library to load, so no real desktop is asked to show
 * anything. One test puts it behind DesktopNotifications to follow the error into the delivery
 * text and the log. The last looks only at how the address of the bus is chosen.
 */
#include "platform/notifications/freedesktop_notifier.hpp"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/notifications/desktop_notifications.hpp"
#include "platform/notifications/gio_library.hpp"
#include "tests/support/temp_folder.hpp"

namespace kestrune {
namespace {

using namespace std::chrono;
using ::testing::HasSubstr;

// Sets an environment variable (or removes it) for one test.
class EnvironmentForTest {
  public:
    // The old value is copied before the change, since the pointer from getenv may not survive it.
    // An empty optional removes the variable, which is different from setting it to an empty
    // string.
    EnvironmentForTest(const char* name, std::optional<std::string> value) : _name(name) {
        if (const char* saved = std::getenv(name)) _saved = saved;
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    // Objects for the same name may be nested: the inner one is destroyed first and gives back the
    // value the outer one had set.
    ~EnvironmentForTest() {
        if (_saved) {
            ::setenv(_name, _saved->c_str(), 1);
        } else {
            ::unsetenv(_name);
        }
    }

  private:
    // Only the pointer is kept, so the name must outlive the object. The tests pass string
    // literals.
    const char* _name;
    std::optional<std::string> _saved;
};

TEST(FreedesktopNotifier, WithNoSessionBusItAnswersAtOnceAndTheGameGoesOn) {
    testing::TempFolder runtime;
    struct Case {
        const char* what;
        std::optional<std::string> address;
        const char* error;
    };
    // In turn: no address and no bus in the runtime folder, an address whose socket does not
    // exist, and an address that cannot be parsed. The last two have an address to try and so
    // report a different error.
    for (const Case& c : {
             Case{"no bus anywhere", std::nullopt, "no D-Bus session bus"},
             Case{"a bus that is gone", "unix:path=" + (runtime / "bus").string(),
                  "cannot reach the D-Bus session bus"},
             Case{"an address that is not one", "nonsense:", "cannot reach the D-Bus session bus"},
         }) {
        SCOPED_TRACE(c.what);
        EnvironmentForTest address("DBUS_SESSION_BUS_ADDRESS", c.address);
        // Points at an empty folder, so that the bus of the machine running the test is not found.
        EnvironmentForTest folder("XDG_RUNTIME_DIR", runtime.Path().string());
        FreedesktopNotifier notifier("Kestrune", "com.brindlecap.kestrune");
        const auto began = steady_clock::now();
        const Result<uint32_t> shown = notifier.Show({.title = "t", .body = "b"});
        EXPECT_LT(steady_clock::now() - began, 5s);
        ASSERT_FALSE(shown);
        EXPECT_THAT(shown.error(), HasSubstr(c.error));
        notifier.Withdraw(1);  // harmless
    }
}

TEST(FreedesktopNotifier, WithoutTheDBusLibraryOrAfterInterruptNothingIsShownAndWhyIsSaid) {
    struct Case {
        const char* what;
        const char* library;
        bool is_interrupted;
        const char* error;
    };
    // The second library does load but lacks the functions needed, which is reported by the name
    // of the missing one. The third case names the real library, so the interrupt alone must stop
    // Show.
    for (const Case& c : {
             Case{"no such library", "libkestrune-no-such-gio.so.0", false,
                  "libkestrune-no-such-gio.so.0 could not be loaded: "},
             Case{"another library", "libc.so.6", false, "libc.so.6 has no g_free"},
             Case{"interrupted before the first", GIO_SONAME, true, "the game is quitting"},
         }) {
        SCOPED_TRACE(c.what);
        FreedesktopNotifier notifier("Kestrune", "com.brindlecap.kestrune", c.library);
        if (c.is_interrupted) notifier.Interrupt();
        // The second attempt must give the same error as the first, so a failure to load is not
        // lost or turned into another after it is first reported.
        for (int attempt = 0; attempt < 2; ++attempt) {  // and the same again: never a crash
            const Result<uint32_t> shown = notifier.Show({.title = "t", .body = "b"});
            ASSERT_FALSE(shown);
            EXPECT_THAT(shown.error(), HasSubstr(c.error));
        }
        notifier.Withdraw(1);
        notifier.Interrupt();
    }
}

TEST(FreedesktopNotifier, TheServiceRecordsWhatItWouldShowWhenThereIsNoBus) {
    testing::TempFolder runtime, folder;
    EnvironmentForTest address("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    EnvironmentForTest runtime_folder("XDG_RUNTIME_DIR", runtime.Path().string());
    // 09:00 UTC is 10:00 local with this offset, exactly the fire time below, so the first Deliver
    // finds the entry due.
    VirtualWallClock clock(sys_days{year{2026} / 12 / 23} + hours{9}, hours{1});
    std::vector<std::string> log;
    DesktopNotifications service(folder.Path(), clock,
                                 std::make_unique<FreedesktopNotifier>("Kestrune", "k"),
                                 [&](std::string_view line) { log.emplace_back(line); });
    service.RegisterChannel({.id = "default_channel",
                             .name = "Default Channel",
                             .description = "Generic notifications",
                             .importance = NotificationImportance::Default});
    service.Schedule(1,
                     {.title = "FREE CREDITS🎁 ready",
                      .body = "🎰Tap to Play!",
                      .small_icon = "icon_0",
                      .large_icon = "icon_1",
                      .fire_time = local_days{year{2026} / 12 / 23} + hours{10}},
                     "default_channel");
    service.Deliver();
    // Waits for the notifier's answer, so that the delivery text and the log are complete before
    // they are read.
    service.Settle();
    EXPECT_EQ(service.Status(1), NotificationStatus::Delivered);
    // The notifier's own error after "not shown: ". The entry still counts as delivered and will
    // not be tried again.
    EXPECT_EQ(service.Current().Find(1)->delivery, "not shown: no D-Bus session bus");
    EXPECT_THAT(log, ::testing::Contains(HasSubstr("FREE CREDITS🎁 ready / 🎰Tap to Play!")));
}

TEST(FreedesktopNotifier, FindsTheBusOfTheUsersRuntimeFolderOnlyWhenItIsASocket) {
    testing::TempFolder runtime;
    EnvironmentForTest address("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    EnvironmentForTest folder("XDG_RUNTIME_DIR", runtime.Path().string());
    const Result<GioLibrary> gio = LoadGioLibrary(GIO_SONAME);
    // Stops the test here if the library is not installed, since gio is dereferenced below.
    ASSERT_TRUE(gio) << gio.error();
    EXPECT_EQ(FreedesktopNotifier::SessionBusAddress(*gio), std::nullopt);
    // A file with the right name is not enough: it has to be a socket before its path is used as
    // an address.
    testing::WriteBytes(runtime / "bus", {'x'});
    EXPECT_EQ(FreedesktopNotifier::SessionBusAddress(*gio), std::nullopt) << "a plain file";
    {
        // An address given in the variable comes back unchanged and goes before the runtime
        // folder. The inner scope removes it again at its end.
        EnvironmentForTest given("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus");
        EXPECT_EQ(FreedesktopNotifier::SessionBusAddress(*gio), "unix:path=/run/user/1000/bus");
    }
}

}  // namespace
}  // namespace kestrune
