// Both back ends of the game services in a landscape window: their screens shade the whole
// window, its sides too, with the panel inside the portrait frame, and a window that widens
// while a screen is open is shaded whole again.
#include <chrono>
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/app/headless_app.hpp"
#include "platform/core/element.hpp"
#include "platform/core/screen_geometry.hpp"
#include "platform/core/stage.hpp"
#include "platform/game_services/desktop_game_services.hpp"
#include "platform/game_services/remote/remote_game_services.hpp"
#include "platform/http/curl_http_client.hpp"
#include "platform/storage/secure_prefs.hpp"
#include "platform/system/wall_clock.hpp"
#include "tests/support/temp_folder.hpp"

namespace kestrune {
namespace {

using namespace std::chrono;

constexpr float TOLERANCE = 1;  // design units

// What a back end is made with; the web client and the store outlive the app that uses them.
struct Parts {
    testing::TempFolder folder;
    VirtualWallClock clock{sys_days{2026y / December / 23} + 10h};
    CurlHttpClient http;
    SecurePrefs prefs{folder.Path(), LogSink{}};
    HeadlessApp app;
    // Changed by the test at will: the services lay out for what it says now.
    ScreenGeometry geometry = ComputeScreenGeometry({1600, 900}, 96);
};

struct BackEnd {
    const char* name;
    std::function<GameServices&(Parts&)> add;
};

void PrintTo(const BackEnd& back_end, std::ostream* out) {
    *out << back_end.name;
}

class ServiceCover : public ::testing::TestWithParam<BackEnd> {
  protected:
    Parts parts;
};

TEST_P(ServiceCover, ShadesTheWholeWindowWithItsPanelInTheFrameAndFollowsAWiderWindow) {
    HeadlessApp& app = parts.app;
    ScreenGeometry& geometry = parts.geometry;
    GameServices& services = GetParam().add(parts);
    services.Authenticate(SignInPrompt::Allowed, nullptr);
    app.Frames(1);
    Element* cover = app.FindTopMost("SignInDialog");
    ASSERT_NE(cover, nullptr);
    ASSERT_GT(geometry.window_size.x, geometry.WIN_SIZE.x + 100) << "a landscape window";
    EXPECT_NEAR(cover->WorldRect().width, geometry.window_size.x, TOLERANCE);
    EXPECT_NEAR(cover->WorldRect().height, geometry.window_size.y, TOLERANCE);
    const Rect frame = Rect::Centered({0, 0}, geometry.WIN_SIZE);
    const Rect panel = cover->Find("ServicePanel")->WorldRect();
    EXPECT_GE(panel.x, frame.x - TOLERANCE);
    EXPECT_LE(panel.x + panel.width, frame.x + frame.width + TOLERANCE);

    // Only the window grows: the frame, set by the height, stays as it was.
    const Vec2 frame_size = geometry.WIN_SIZE;
    geometry = ComputeScreenGeometry({2400, 900}, 96);
    ASSERT_NEAR(geometry.WIN_SIZE.x, frame_size.x, TOLERANCE);
    app.Frames(1);
    cover = app.FindTopMost("SignInDialog");
    ASSERT_NE(cover, nullptr);
    EXPECT_NEAR(cover->WorldRect().width, geometry.window_size.x, TOLERANCE);
}

INSTANTIATE_TEST_SUITE_P(
    BothBackEnds, ServiceCover,
    ::testing::Values(BackEnd{"desktop",
                              [](Parts& p) -> GameServices& {
                                  return AddDesktopGameServices(
                                      p.app.GetStage(), p.app.GetApp().Focus(), p.geometry, p.clock,
                                      {.folder = p.folder.Path(),
                                       .catalogue = {},
                                       .default_name = "Player",
                                       .text_font = "Fonts/ASAP-Bold",
                                       .title_font = "Fonts/RussoOne-Regular"},
                                      LogSink{});
                              }},
                      // Nothing answers at that address: the dialog opens before any answer.
                      BackEnd{"server",
                              [](Parts& p) -> GameServices& {
                                  return AddRemoteGameServices(
                                      p.app.GetStage(), p.app.GetApp().Focus(), p.geometry, p.clock,
                                      p.http, p.prefs,
                                      {.server = "http://127.0.0.1:9",
                                       .folder = p.folder.Path(),
                                       .catalogue = {},
                                       .default_name = "Player",
                                       .text_font = "Fonts/ASAP-Bold",
                                       .title_font = "Fonts/RussoOne-Regular",
                                       .spin_count = [] { return int64_t{0}; },
                                       .first_retry = seconds(5)},
                                      LogSink{});
                              }}),
    [](const auto& back_end) { return std::string(back_end.param.name); });

}  // namespace
}  // namespace kestrune
