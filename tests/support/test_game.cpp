/*
 * Builds and drives a whole headless game for a test, then reads back what it shows. The
 * constructor prepares the folder, its stores and the optional ads and purchases; Make adds the
 * services and the controller to the stage, Start runs the first frame and Open enters a machine.
 * Replacement services count only when named before Make, which fills the controller's context
 * once. The free functions walk the element tree or a dump of it, so tests can compare texts,
 * sprites and structure.
 */
#include "tests/support/test_game.hpp"

#include <algorithm>
#include <cstdlib>

#include "platform/app/tree_dump.hpp"
#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/game_services/desktop_game_services.hpp"
#include "platform/notifications/desktop_notifier.hpp"
#include "platform/storage/durable_file.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"
#include "play/widgets/object_animation.hpp"
#include "services/ads/house_ads.hpp"
#include "services/game_services/game_services_catalogue.hpp"
#include "services/purchases/desktop_purchasing.hpp"
#include "session/economy/store_catalogue.hpp"
#include "session/game.hpp"
#include "session/startup/game_on_stage.hpp"

namespace kestrune::testing {
namespace {

void CollectTexts(const Element& element, std::vector<std::string>& texts) {
    if (const Label* label = element.GetComponent<Label>()) texts.push_back(label->text);
    for (const auto& child : element.Children())
        CollectTexts(*child, texts);
}

void CollectSprites(const Element& element, std::vector<std::string>& sprites) {
    // Images without a sprite path are left out, so the list may be shorter than the number of
    // images.
    if (const Image* image = element.GetComponent<Image>(); image && !image->SpritePath().empty())
        sprites.push_back(image->SpritePath());
    for (const auto& child : element.Children())
        CollectSprites(*child, sprites);
}

// A player's folder as the program makes one from --data-dir: there before anything is saved in
// it, so a test that names a folder not made yet saves as a player's game does.
const std::filesystem::path& Made(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // This is the caller's own object, not a copy, so it must be copied while the argument lives,
    // as the constructor does into _folder.
    return folder;
}

}  // namespace

WallClock::TimePoint Day(int days, std::chrono::seconds time_of_day) {
    using namespace std::chrono;
    // The days are added to a calendar date and carry over months and years: Day(9) is 2027-01-01
    // at 10:00 UTC.
    return sys_days{2026y / December / 23} + std::chrono::days{days} + time_of_day;
}

HttpRequest OfflineHttpClient::Get(std::string_view url, std::size_t /*max_body_bytes*/) {
    asked.emplace_back(url);
    // The exchange is filled in and marked done before the request is handed out, so the failure
    // is there from the start, without a thread or a wait.
    auto exchange = std::make_shared<detail::HttpExchange>();
    exchange->url = std::string(url);
    exchange->result.error = "offline";
    exchange->is_done = true;
    return HttpRequest(std::move(exchange));
}

// Starts from an empty record instead of loading the folder's present one, so nothing of an
// earlier record is carried over.
void SignInBefore(const std::filesystem::path& folder, std::string_view name) {
    GameServicesRecord record;
    SignIn(record, name);
    const std::string text = FormatGameServicesFile(record);
    WriteFileAtomically(folder / GAME_SERVICES_FILE_NAME,
                        {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

// The empty path passed here is not used, as the folder it makes takes precedence.
TestGame::TestGame(TestGameOptions options)
    : TestGame(std::make_unique<TempFolder>(MemoryFolderBase()), {}, options) {}

TestGame::TestGame(const std::filesystem::path& folder, TestGameOptions options)
    : TestGame(nullptr, folder, options) {}

// Members are initialised in the order the class declares them, not the order written here.
// _own_folder has to precede _folder, which reads the path from the member because the parameter
// has been moved from, and _folder and clock have to precede the stores built on them.
TestGame::TestGame(std::unique_ptr<TempFolder> own_folder, const std::filesystem::path& folder,
                   const TestGameOptions& options)
    : random(options.seed),
      clock(options.now),
      _other_services(options.game_services),
      _web(options.http),
      _cross_url(options.cross_url),
      _cache_folder(options.cache_folder),
      _notification_service(options.notification_service),
      _own_folder(std::move(own_folder)),
      _folder(Made(_own_folder != nullptr ? _own_folder->Path() : folder)),
      _prefs(std::make_unique<SecurePrefs>(_folder, LogSink{})),
      _notifications(std::make_unique<DesktopNotifications>(
          _folder, clock, std::make_unique<NoDesktopNotifier>("test run"), LogSink{})) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    AppOptions app;
    app.is_headless = true;
    app.seed = options.seed;
    app.data_dir = _folder.string();
    app.screen = options.screen;
    app.safe = options.safe;
    app.dpi = options.dpi;
    _app = std::make_unique<HeadlessApp>(app);
    // Ads and purchases are built on the app, so they come after it. Either one left null makes
    // Make hand the controller an empty context in its place.
    if (options.ads) _ads = std::make_unique<HouseAds>(_app->GetApp(), *_prefs, *options.ads);
    if (options.store) {
        _purchasing = std::make_unique<DesktopPurchasing>(
            _app->GetApp(), _folder, *options.store,
            options.store_catalogue.value_or(SandboxCatalogue()), LogSink{});
    }
}

std::unique_ptr<TestGame> TestGame::StartedOn(const std::filesystem::path& folder,
                                              TestGameOptions options) {
    // This constructor does not own the folder, so the files stay when the game goes and a later
    // call continues from them.
    auto game = std::make_unique<TestGame>(folder, std::move(options));
    game->Start();
    return game;
}

// Left to the reverse order of declaration, _ads would go before _app, so the app is reset by
// hand. An own folder is removed after the stores that work in it, being declared before them.
TestGame::~TestGame() {
    // The controller and the store's sheet go with the stage, before the store, the reminders and
    // the ad services they were handed.
    _app.reset();
    _purchasing.reset();
}

Game& TestGame::Start() {
    Game& game = Make();
    // The frame has a guard apart from Make's, so Start after a separate Make still runs it, and a
    // second Start does not.
    if (!_is_first_frame_run) {
        _is_first_frame_run = true;
        _app->Frames(1);
    }
    return game;
}

Game& TestGame::Make() {
    if (_game != nullptr) return *_game;
    App& app = _app->GetApp();
    // The desktop's services go on the stage even when the controller is given others below.
    _game_services = &AddDesktopGameServices(app.GetStage(), app.Focus(), app.Geometry(), clock,
                                             DesktopGameServicesSettingsFor(_folder), LogSink{});
    // For each replaceable service the test's object wins and the built-in one fills in for null.
    // The context refers to members of this object, which therefore have to outlive the
    // controller.
    _game = &AddGameToStage(
        app,
        GameContext{.app = app,
                    .prefs = *_prefs,
                    .data_folder = _folder,
                    .random = random,
                    .clock = clock,
                    .notifications = _notification_service != nullptr ? _notification_service
                                                                      : _notifications.get(),
                    .cross_promotion =
                        {
                            .http = _web != nullptr ? _web : &_http,
                            .browser = &_browser,
                            .cross_url = _cross_url,
                            .cache_folder = _cache_folder.value_or(_folder / "cache"),
                            .review_url = "https://example.org/kestrune/rate/",
                            .company_url = "https://example.org/kestrune/more-games/",
                        },
                    .game_services = _other_services != nullptr ? _other_services : _game_services,
                    .ads = _ads ? _ads->Networks() : AdNetworks{},
                    .purchasing = _purchasing ? _purchasing->Context() : PurchasingContext{}});
    return *_game;
}

Game& TestGame::Open(Theme theme) {
    // Start gives back the running controller if there is one, so a test may have called it
    // already.
    Game& game = Start();
    game.StartGame(theme);
    _app->Frames(1);
    return game;
}

// An unknown layer and an unknown name both give null. The element belongs to the stage, not to
// the caller.
Element* TestGame::Find(std::string_view layer, std::string_view name) {
    Element* view = stage().FindLayer(layer);
    return view != nullptr ? view->Find(name) : nullptr;
}

// Waits at most 600 frames, ten seconds at 60 frames a second. It gives false when the button is
// missing at a check or never becomes ready, and otherwise whatever the tap reports.
bool TestGame::CollectDaily() {
    // The reveal takes about four seconds and the count of the total up to two more.
    for (int frame = 0; frame < 10 * 60; ++frame) {
        const Element* button = Find("MainView", "Collect");
        if (button == nullptr) return false;
        const auto* pop = button->GetComponent<ObjectAnimation>();
        // Both conditions are needed: a button whose status is -1 but whose scale is still below 1
        // gets another frame.
        if (pop != nullptr && pop->status == -1 && button->scale.x >= 1) {
            return app().TapName("Collect");
        }
        app().Frames(1);
    }
    return false;
}

nlohmann::json StructureOf(const nlohmann::json& dump) {
    nlohmann::json kept;
    // The dump is const, so [] cannot add a missing key: the keys read here have to be present in
    // each element.
    kept["name"] = dump["name"];
    const auto& kinds = dump["components"];
    const bool is_animated =
        std::find(kinds.begin(), kinds.end(), "SpriteAnimation") != kinds.end();
    // An animated element's sprite depends on the moment of the dump, so null takes its place and
    // two dumps taken at different frames can still be equal.
    kept["sprite"] = is_animated ? nlohmann::json() : dump["sprite"];
    kept["active"] = dump["active"];
    kept["components"] = dump["components"];
    kept["children"] = nlohmann::json::array();
    for (const auto& child : dump["children"]) {
        const auto& child_kinds = child["components"];
        // A particle is skipped with everything under it. Only children are tested, so a particle
        // passed in as the root is kept.
        if (std::find(child_kinds.begin(), child_kinds.end(), "Particle") != child_kinds.end()) {
            continue;
        }
        kept["children"].push_back(StructureOf(child));
    }
    return kept;
}

std::vector<std::string> Banners(const Game& game) {
    std::vector<std::string> sprites;
    // Index 0 is the screen itself: with three children, 1 and 2 are looked at. Only direct
    // children count, and an image without a sprite adds an empty string, unlike in SpritesUnder.
    for (std::size_t i = 1; i < game.gameView->ChildCount(); ++i) {
        if (const auto* image = game.gameView->Child(i).GetComponent<Image>()) {
            sprites.push_back(image->SpritePath());
        }
    }
    return sprites;
}

// Null gives an empty list, so the result of Find can be passed straight in; SpritesUnder does the
// same.
std::vector<std::string> TextsUnder(const Element* element) {
    std::vector<std::string> texts;
    if (element != nullptr) CollectTexts(*element, texts);
    return texts;
}

std::vector<std::string> SpritesUnder(const Element* element) {
    std::vector<std::string> sprites;
    if (element != nullptr) CollectSprites(*element, sprites);
    return sprites;
}

// "(none)" stands for a null element, a name not found, or a found element without a label. A
// label with empty text gives an empty string, so the two cases stay apart.
std::string TextOf(const Element* element, std::string_view name) {
    const Element* found = element != nullptr ? element->Find(name) : nullptr;
    const Label* label = found != nullptr ? found->GetComponent<Label>() : nullptr;
    return label != nullptr ? label->text : "(none)";
}

}  // namespace kestrune::testing
