// What the reminders cost the main thread, which must never wait on the desktop or the disk:
//   one frame's delivery check    with the whole set scheduled and nothing due (every frame),
//   sending the whole set again   as at each going to background, the file handed to the
//                                 worker thread (its writing is not counted here).
// The folder is KESTRUNE_BENCH_DIR when set, else the temporary folder.

#include <chrono>
#include <filesystem>

#include <benchmark/benchmark.h>

#include "platform/notifications/desktop_notifications.hpp"
#include "session/notifications/fire_times.hpp"
#include "session/notifications/reminder_set.hpp"
#include "tests/support/temp_folder.hpp"

namespace kestrune {
namespace {

using namespace std::chrono;

// The controller's SendNotifications, with a fixed hour for the holidays.
void SendAll(NotificationService& service, const WallClock& clock, sys_seconds hourly,
             sys_seconds daily) {
    for (const Reminder& r : ReminderSet(hourly, daily, clock.UtcNow())) {
        const NotificationStatus before = WithdrawIfDelivered(service, r.id);
        std::optional<LocalMoment> fire;
        if (r.delay_seconds) {
            fire = RelativeFireTime(clock.LocalNow(), *r.delay_seconds);
        } else {
            fire = DatedFireTime(r.date, clock.LocalNow(), 15);
        }
        if (fire) Post(service, r.id, before, MakeReminder(r.title, r.body, *fire));
    }
}

struct Setup {
    testing::TempFolder folder{testing::BenchFolderBase()};
    VirtualWallClock clock{sys_days{year{2026} / 12 / 23} + hours{9}, hours{1}};
    DesktopNotifications service{folder.Path(), clock, std::make_unique<NoDesktopNotifier>("bench"),
                                 LogSink{}};
    const sys_seconds hourly = sys_days{year{2026} / 12 / 23} + hours{9} + minutes{10};
    const sys_seconds daily = sys_days{year{2026} / 12 / 24};

    Setup() {
        service.RegisterChannel(ReminderChannel());
        SendAll(service, clock, hourly, daily);
        service.Settle();
    }
};

void BM_DeliveryCheckOfOneFrame(benchmark::State& state) {
    Setup setup;
    for (auto _ : state) {
        setup.service.Deliver();
    }
    setup.service.Settle();
}
BENCHMARK(BM_DeliveryCheckOfOneFrame)->Unit(benchmark::kMicrosecond);

void BM_SendTheWholeSetAgain(benchmark::State& state) {
    Setup setup;
    for (auto _ : state) {
        SendAll(setup.service, setup.clock, setup.hourly, setup.daily);
        setup.service.Deliver();  // the file goes to the worker
    }
    setup.service.Settle();
}
BENCHMARK(BM_SendTheWholeSetAgain)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kestrune

BENCHMARK_MAIN();
