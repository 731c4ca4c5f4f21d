// The cross-promotion banner end to end: the controller asks a loopback HTTPS server of the
// test's own, downloads and keeps the picture, shows it over the game and opens its link.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/app/headless_app.hpp"
#include "platform/browser/url_opener.hpp"
#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/http/curl_http_client.hpp"
#include "platform/resources/picture_encoding.hpp"
#include "platform/storage/data_folder.hpp"
#include "platform/storage/secure_prefs.hpp"
#include "platform/system/wall_clock.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"
#include "services/cross_promotion/banner_cache.hpp"
#include "services/cross_promotion/cross_promotion.hpp"
#include "services/cross_promotion/cross_promotion_settings.hpp"
#include "session/game.hpp"
#include "tests/support/loopback_server.hpp"
#include "tests/support/review_shots.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_game.hpp"

namespace kestrune {
namespace {

using namespace std::chrono_literals;
using testing::LoopbackAnswer;
using testing::LoopbackServer;

// The path alone: answers are registered under it although the game's requests carry a query
// behind it.
const std::string REQUEST_PATH = "/cross/";
// Two links that differ in their last letter, so that a test can tell which of two answers a press
// on Download followed.
const std::string LINK_A = "https://example.org/kestrune/more-games/a";
const std::string LINK_B = "https://example.org/kestrune/more-games/b";

// Polls for at most `limit` of real time (a guard against a hang, not a measure of speed).
bool Eventually(const std::function<bool()>& condition, std::chrono::seconds limit = 20s) {
    // A steady clock, which a change of the system's time cannot move.
    const auto give_up = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// The fixed moment the game takes as its clock, so that the time stored for a shown picture can be
// compared exactly.
const WallClock::TimePoint NOW =
    std::chrono::sys_days{std::chrono::year{2026} / 3 / 14} + 15h + 9min + 26s;

// A PNG (or JPEG) of one colour, as a server would send it.
std::string PictureFile(int width, int height, PictureFormat format = PictureFormat::Png) {
    // The size and the format vary between tests; the colour does not matter here. The game's own
    // encoders make the bytes, so what the server sends is a real file that the download has to
    // decode.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 40, 120, 220, 255));
    const SpritePtr picture = Sprite::FromSurface(surface);
    const auto bytes = format == PictureFormat::Png ? EncodePng(*picture) : EncodeJpeg(*picture);
    return {bytes.begin(), bytes.end()};
}

testing::TestGameOptions PhoneScreen() {
    return {.screen = Vec2{1080, 1920}, .dpi = 420};
}

// The player's folder under `root`, made as the program makes it.
std::filesystem::path PreparedFolder(const std::filesystem::path& root) {
    // EXPECT and not ASSERT, because GoogleTest's ASSERT returns without a value and cannot be
    // used in a function that returns one.
    EXPECT_TRUE(PrepareDataFolder(root / "data"));
    return root / "data";
}

// The game on a 1080 x 1920 phone at 420 dpi (a 640 x 1137.8 window), with a fresh player
// folder, a cache folder beside it and the server's certificate trusted.
class PromotedGame {
  public:
    // `time_limit` bounds a whole request, apart from the 5 s for connecting. With `has_server`
    // false the game gets no address to ask, although the server runs. The initialisers lean on
    // the members' order: the folder must exist before PreparedFolder uses it, and the client
    // before WithWeb takes its address.
    explicit PromotedGame(const LoopbackServer& server, std::chrono::milliseconds time_limit = 5s,
                          bool has_server = true, testing::TestGameOptions screen = PhoneScreen())
        : _client({.connect_timeout = 5s, .total_timeout = time_limit, .ca_file = server.CaFile()}),
          _game(PreparedFolder(_temp.Path()), WithWeb(std::move(screen), server, has_server)) {
        game = &_game.Start();  // the first frame: the lobby and the daily dialog
    }

    kestrune::Stage& Stage() { return _game.stage(); }
    HeadlessApp& App() { return _game.app(); }
    SecurePrefs& Prefs() { return _game.prefs(); }
    WallClock::TimePoint Now() const { return NOW; }
    const std::vector<std::string>& Opened() const { return _game.OpenedPages(); }
    std::filesystem::path Root() const { return _temp.Path(); }
    std::filesystem::path DataFolder() const { return _temp.Path() / "data"; }
    // Nothing is made here at the start; the folder appears with the first kept picture, unless a
    // test prepares it.
    std::filesystem::path CacheFolder() const { return _temp.Path() / "cache" / "kestrune"; }

    // Frames until `done`, as the game would run them, for at most 20 s of real time (a guard
    // against a hang, not a measure of speed).
    bool RunUntil(const std::function<bool()>& done) {
        // Real time has to pass as well as frames, since the requests go to a real server. False
        // means that the condition was still unmet after the 20 s.
        const auto give_up = std::chrono::steady_clock::now() + 20s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > give_up) return false;
            _game.app().Frames(1);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    // Asks the server and runs until the fetch, and the download it started, have ended.
    bool Fetch() {
        // Waits for the stage to have no live sequence at all, which covers the fetch, the
        // download it starts and whatever else the game is running. True says that the fetch
        // ended, not that it succeeded: a refused answer or a time limit ends it too.
        Stage().StartSequence(game->WWWBannerInfo());
        return RunUntil([this] { return Stage().LiveSequenceCount() == 0; });
    }

    // Null while no picture is shown.
    Element* Banner() { return game->bannerView->Find("Banner"); }
    // Counts direct children, so a shown picture is one: its dimmer, with the picture and the
    // buttons beneath it.
    std::size_t ShownCount() const { return game->bannerView->ChildCount(); }
    std::vector<std::string> Cached() const {
        std::vector<std::string> names;
        // With an error code the iterator of a missing folder is simply at its end, so a cache
        // that was never made reads as empty and does not throw.
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(CacheFolder(), error))
            names.push_back(entry.path().filename().string());
        // A folder is listed in no fixed order; sorting lets tests compare whole lists.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Everything under the test's folder that is neither the player's folder nor a cached
    // picture: what an answer must never make.
    std::vector<std::string> Strays() const {
        std::vector<std::string> strays;
        // Walks the whole tree and lets pass the data folder with its contents, the two cache
        // folders, and files lying directly in the inner one. "cache/kestrune/sub/evil.png" would
        // be reported because its parent is not the cache folder, and so would "database", since
        // the prefix compared ends in a slash.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(_temp.Path())) {
            const auto relative = std::filesystem::relative(entry.path(), _temp.Path()).string();
            if (relative == "data" || relative.starts_with("data/") || relative == "cache" ||
                relative == "cache/kestrune" ||
                (relative.starts_with("cache/kestrune/") && !entry.is_directory() &&
                 entry.path().parent_path() == CacheFolder())) {
                continue;
            }
            strays.push_back(relative);
        }
        return strays;
    }

    // Points into `_game`, which owns it; set once the constructor has started the game.
    Game* game = nullptr;

  private:
    // Adds to the screen options what the promotion needs. It runs while the members are still
    // being built and so may touch just the folder and the client, which come before the game.
    testing::TestGameOptions WithWeb(testing::TestGameOptions options, const LoopbackServer& server,
                                     bool has_server) {
        // A fixed seed and a fixed clock make one run like the next.
        options.seed = 7;
        options.now = NOW;
        // Lent to the game by address, so the client has to outlive it.
        options.http = &_client;
        options.cross_url = has_server ? server.Origin() + "/cross/?title=kestrune" : "";
        options.cache_folder = CacheFolder();
        return options;
    }

    // Built in this order and destroyed in reverse: the game ends first, then the client its
    // requests run on, and the folder that both the data and the cache lie in goes last.
    testing::TempFolder _temp;
    CurlHttpClient _client;
    testing::TestGame _game;  // goes first, ending the game's sequences and so its requests
};

// One server for a whole test. It belongs to the fixture, so the games, which are locals of the
// test bodies, end before it does.
class CrossPromotionTest : public ::testing::Test {
  protected:
    // Registers the answer and the picture it leads to. `path` is where the picture's address ends
    // up after resolving: "spring.png" in an answer is asked for as "/cross/spring.png". A later
    // Answer for the same path takes the place of the earlier one.
    void Serve(const std::string& answer, const std::string& path, std::string picture) {
        server.Answer(REQUEST_PATH, {.body = answer});
        server.Answer(path, {.body = std::move(picture)});
    }
    LoopbackServer server;
};

TEST_F(CrossPromotionTest, TheAnsweredPictureIsShownOverEverythingAndKept) {
    Serve("pictures/spring.png|" + LINK_A, "/cross/pictures/spring.png", PictureFile(600, 1200));
    PromotedGame promoted(server);
    Game& game = *promoted.game;
    ASSERT_TRUE(promoted.Fetch());

    // Asked once with the game, the desktop's platform and the language.
    ASSERT_EQ(server.Requests().size(), 2u);
    // The order matters: the answer comes first, then the picture it named, resolved against the
    // request's folder.
    EXPECT_EQ(server.Requests()[0],
              "/cross/?title=kestrune&platform=linux&lang=" + game.Language());
    EXPECT_EQ(server.Requests()[1], "/cross/pictures/spring.png");
    EXPECT_TRUE(game.GetCrossPromotion().isBanner);
    EXPECT_EQ(game.GetCrossPromotion().bannerLink, LINK_A);

    // The dimmer on the banner view, the picture at the pop-up centre at 900 / 1200.
    ASSERT_EQ(promoted.ShownCount(), 1u);
    // The dimmer is the single child of the view and the picture hangs on it, so removing the
    // dimmer closes everything.
    Element& dimmer = game.bannerView->Child(0);
    EXPECT_EQ(dimmer.name, "BlackScreen");
    EXPECT_EQ(dimmer.size, game.WIN_SIZE);
    EXPECT_FLOAT_EQ(dimmer.GetComponent<Image>()->color.a, 0.3f);
    Element* banner = promoted.Banner();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->Parent(), &dimmer);
    // The element keeps the picture's pixel size and is shrunk by its scale alone, so its buttons
    // can be placed in the picture's own units.
    EXPECT_EQ(banner->size, (Vec2{600, 1200}));
    EXPECT_FLOAT_EQ(banner->scale.x, 0.75f);
    EXPECT_FLOAT_EQ(banner->scale.y, 0.75f);
    EXPECT_EQ(banner->position, PopupCentre(game.SAFE_POSITION, game.BANNER_HEIGHT));
    Element* download = banner->Find("Download");
    ASSERT_NE(download, nullptr);
    // Half of 1200 is 600, so the button's centre is 80 units above the lower edge, before the
    // scale is applied.
    EXPECT_EQ(download->position, (Vec2{0, -520}));
    EXPECT_EQ(download->size, (Vec2{240, 80}));
    const Label* caption = banner->Find("Download label")->GetComponent<Label>();
    EXPECT_EQ(caption->text, "DOWNLOAD");
    ASSERT_TRUE(caption->outline);
    EXPECT_FLOAT_EQ(caption->outline->color.a, 1);

    // The moment it was shown, and the picture kept under its own name.
    EXPECT_EQ(Read(promoted.Prefs(), BannerKey()),
              std::chrono::floor<std::chrono::seconds>(promoted.Now()));
    EXPECT_EQ(promoted.Cached(), (std::vector<std::string>{"spring.png"}));
    // The full 600 x 1200 is kept, not the size it is shown at.
    const SpritePtr kept =
        ReadCachedPicture(promoted.CacheFolder(), {"spring.png", PictureFormat::Png});
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Width(), 600);
    EXPECT_EQ(kept->Height(), 1200);
}

TEST_F(CrossPromotionTest, ThePictureClosesWithItsCloseButton) {
    // A full address this time, pointing outside the request's folder, so it is used as it stands.
    Serve("https://127.0.0.1:" + std::to_string(server.Port()) + "/b/wide.jpg|" + LINK_A,
          "/b/wide.jpg", PictureFile(1000, 500, PictureFormat::Jpeg));
    PromotedGame promoted(server);
    ASSERT_TRUE(promoted.Fetch());
    ASSERT_NE(promoted.Banner(), nullptr);
    // 1000 pixels and a tenth more make 1100, which is brought down to the window's 640 units,
    // about 0.58.
    EXPECT_FLOAT_EQ(promoted.Banner()->scale.x, 640.0f / 1100);
    EXPECT_EQ(promoted.Cached(), (std::vector<std::string>{"wide.jpg"}));

    // The close button clears the shown flag along with the elements, and unlike Download it opens
    // no page.
    ASSERT_TRUE(promoted.App().TapSprite("Images/bt_close"));
    EXPECT_EQ(promoted.ShownCount(), 0u);
    EXPECT_FALSE(promoted.game->GetCrossPromotion().isBanner);
    EXPECT_TRUE(promoted.Opened().empty());
}

// One tap has to do both: the page is opened, and the dimmer and the flag are gone without a
// second press.
TEST_F(CrossPromotionTest, DownloadOpensTheLinkAndClosesThePictureInOnePress) {
    Serve("spring.png|" + LINK_A, "/cross/spring.png", PictureFile(400, 300));
    PromotedGame promoted(server);
    ASSERT_TRUE(promoted.Fetch());
    ASSERT_TRUE(promoted.App().TapName("Download"));
    EXPECT_EQ(promoted.Opened(), (std::vector<std::string>{LINK_A}));
    EXPECT_EQ(promoted.ShownCount(), 0u);
    EXPECT_FALSE(promoted.game->GetCrossPromotion().isBanner);
}

TEST_F(CrossPromotionTest, OnlyHttpsLinksAreOpened) {
    for (const std::string link :
         {"http://kestrune.example.org/", "file:///etc/passwd",
          "market://details?id=com.brindlecap.kestrune", "", "javascript:alert(1)"}) {
        Serve("spring.png|" + link, "/cross/spring.png", PictureFile(400, 300));
        // A new game for each link, with a fresh folder, so that nothing kept by an earlier turn
        // is involved.
        PromotedGame promoted(server);
        ASSERT_TRUE(promoted.Fetch());
        // The button is there and takes the tap whatever the link is; the link is judged when it
        // is pressed.
        ASSERT_TRUE(promoted.App().TapName("Download")) << link;
        EXPECT_TRUE(promoted.Opened().empty()) << link;
        EXPECT_EQ(promoted.ShownCount(), 0u) << link;  // closed all the same
    }
}

TEST_F(CrossPromotionTest, ACachedPictureIsShownWithoutASecondDownload) {
    Serve("spring.png|" + LINK_A, "/cross/spring.png", PictureFile(400, 300));
    PromotedGame promoted(server);
    ASSERT_TRUE(promoted.Fetch());
    ASSERT_TRUE(promoted.App().TapSprite("Images/bt_close"));

    // The same picture name with another link. The cache goes by the picture's name, so the file
    // is reused while the link comes from the new answer.
    server.Answer(REQUEST_PATH, {.body = "spring.png|" + LINK_B});
    ASSERT_TRUE(promoted.Fetch());
    // The server counts over both fetches: two questions, but one download.
    EXPECT_EQ(server.RequestCount("/cross/spring.png"), 1);
    EXPECT_EQ(server.RequestCount(REQUEST_PATH), 2);
    ASSERT_NE(promoted.Banner(), nullptr);
    EXPECT_EQ(promoted.Banner()->size, (Vec2{400, 300}));
    EXPECT_EQ(promoted.game->GetCrossPromotion().bannerLink, LINK_B);
    ASSERT_TRUE(promoted.App().TapName("Download"));
    EXPECT_EQ(promoted.Opened(), (std::vector<std::string>{LINK_B}));
}

TEST_F(CrossPromotionTest, AKeptFileThatNoLongerDecodesIsDownloadedAgain) {
    Serve("spring.png|" + LINK_A, "/cross/spring.png", PictureFile(400, 300));
    PromotedGame promoted(server);
    // The cache folder has to be made by hand, since no picture has been kept yet and the damaged
    // file needs a place to lie.
    ASSERT_TRUE(PrepareDataFolder(promoted.CacheFolder()));
    testing::WriteBytes(promoted.CacheFolder() / "spring.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
    ASSERT_TRUE(promoted.Fetch());
    // The broken file counts as missing, so exactly one download follows.
    EXPECT_EQ(server.RequestCount("/cross/spring.png"), 1);
    EXPECT_NE(promoted.Banner(), nullptr);
    // The download has written over the damaged file, so the next fetch could use the cache.
    EXPECT_NE(ReadCachedPicture(promoted.CacheFolder(), {"spring.png", PictureFormat::Png}),
              nullptr);
}

TEST_F(CrossPromotionTest, ASecondFetchWhileAPictureIsShownKeepsItsPictureButShowsNone) {
    Serve("first.png|" + LINK_A, "/cross/first.png", PictureFile(400, 300));
    // Registered before the game starts, but not asked for until an answer names it.
    server.Answer("/cross/second.png", {.body = PictureFile(500, 200)});
    PromotedGame promoted(server);
    ASSERT_TRUE(promoted.Fetch());
    ASSERT_TRUE(promoted.game->GetCrossPromotion().isBanner);

    // Coming back to the game two hours later: a new answer while the first is still shown.
    server.Answer(REQUEST_PATH, {.body = "second.png|" + LINK_B});
    // Fetch ends although a picture is up: the second one is downloaded and kept, then not shown
    // because the flag is still set.
    ASSERT_TRUE(promoted.Fetch());
    EXPECT_EQ(promoted.Cached(), (std::vector<std::string>{"first.png", "second.png"}));
    EXPECT_EQ(promoted.ShownCount(), 1u);
    // 400 x 300 is the first picture; the second would be 500 x 200.
    EXPECT_EQ(promoted.Banner()->size, (Vec2{400, 300}));

    // The picture on screen still leads to its own game.
    ASSERT_TRUE(promoted.App().TapName("Download"));
    // The second answer must not replace the stored link while the first picture is up, or this
    // press would open LINK_B.
    EXPECT_EQ(promoted.Opened(), (std::vector<std::string>{LINK_A}));
    EXPECT_FALSE(promoted.game->GetCrossPromotion().isBanner);
}

TEST_F(CrossPromotionTest, AnswersWithoutAPictureShowNothingAndDownloadNothing) {
    const struct {
        const char* name;
        LoopbackAnswer answer;
    } cases[] = {
        {"a single field", {.body = "spring.png"}},
        {"an empty picture address", {.body = "|" + LINK_A}},
        {"an empty answer", {.body = ""}},
        {"a picture name of two characters", {.body = "ab|" + LINK_A}},
        {"a missing answer", {.status = 404, .body = "spring.png|" + LINK_A}},
    };
    // The server lives through all the cases while the game is new in each. The missing answer
    // carries a perfectly good body, so it is the status 404 that rules it out.
    for (const auto& c : cases) {
        server.Answer(REQUEST_PATH, c.answer);
        // Pictures wait at both addresses, so a download that should not happen would succeed and
        // be noticed.
        server.Answer("/cross/spring.png", {.body = PictureFile(400, 300)});
        server.Answer("/cross/ab", {.body = PictureFile(400, 300)});
        // Request counts add up over the cases, so the check below compares with the count before
        // this one.
        const int downloads = server.RequestCount("/cross/spring.png");
        PromotedGame promoted(server);
        ASSERT_TRUE(promoted.Fetch()) << c.name;
        EXPECT_EQ(promoted.ShownCount(), 0u) << c.name;
        EXPECT_FALSE(promoted.game->GetCrossPromotion().isBanner) << c.name;
        EXPECT_EQ(server.RequestCount("/cross/spring.png"), downloads) << c.name;
        EXPECT_EQ(server.RequestCount("/cross/ab"), 0) << c.name;
        EXPECT_TRUE(promoted.Cached().empty()) << c.name;
        // The time of the last picture is stored when one is shown, so a fruitless answer leaves
        // it unset.
        EXPECT_EQ(Read(promoted.Prefs(), BannerKey()), std::nullopt) << c.name;
    }
}

TEST_F(CrossPromotionTest, WithoutAServerNothingIsAsked) {
    // The server is up and would count a request, yet the game's address for it is empty, so the
    // fetch ends without asking.
    PromotedGame promoted(server, 5s, /*has_server=*/false);
    ASSERT_TRUE(promoted.Fetch());
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(promoted.ShownCount(), 0u);
}

TEST_F(CrossPromotionTest, HostileAnswersDoNoHarmAndWriteNothingOutsideTheCache) {
    const std::string here = server.Origin();
    // A real picture wherever an answer may point on this server, so only the rules stop it.
    for (const char* path : {"/evil.png", "/etc/evil.png", "/cross/..", "/cross/evil.png"})
        server.Answer(path, {.body = PictureFile(64, 64)});
    // `cached` also tells whether a picture is shown. A climbing address stops at the server's
    // root, so "../../../../evil.png" is fetched from /evil.png, and just its last segment names
    // the file. Percent codes stay undecoded in the name. The endless picture streams 64 MiB. The
    // huge one has bytes 16 to 23 of a 4 x 4 PNG replaced, where the header holds width and
    // height: 0x4E20 twice, which is 20000.
    const struct {
        const char* name;
        std::string answer;
        std::string picture_path;  // what the server gives there, when anything
        LoopbackAnswer picture;
        std::vector<std::string> cached;  // the cache's files afterwards
    } cases[] = {
        {"a relative name climbing out", "../../../../evil.png|" + LINK_A, "", {}, {"evil.png"}},
        {"an absolute path", "/etc/evil.png|" + LINK_A, "", {}, {"evil.png"}},
        {"the parent folder as a name", "..|" + LINK_A, "", {}, {}},
        {"a back-slashed climb", "..\\..\\evil.png|" + LINK_A, "", {}, {}},
        {"an encoded climb",
         "%2e%2e%2f%2e%2e%2fevil.png|" + LINK_A,
         "/cross/%2e%2e%2f%2e%2e%2fevil.png",
         {.body = PictureFile(64, 64)},
         {"%2e%2e%2f%2e%2e%2fevil.png"}},
        {"a file address", "file:///tmp/evil.png|" + LINK_A, "", {}, {}},
        {"a plain http picture elsewhere",
         "http://promo.example.org/evil.png|" + LINK_A,
         "",
         {},
         {}},
        {"a picture claiming 2 GB",
         "big.png|" + LINK_A,
         "/cross/big.png",
         {.body = "\x89PNG", .claimed_length = 2147483648ull},
         {}},
        {"an endless picture",
         "endless.png|" + LINK_A,
         "/cross/endless.png",
         {.streamed_bytes = 64u << 20},
         {}},
        {"a page instead of a picture",
         "page.png|" + LINK_A,
         "/cross/page.png",
         {.body = "<html><body>hello</body></html>"},
         {}},
        {"a picture claiming 20000 x 20000 pixels",
         "huge.png|" + LINK_A,
         "/cross/huge.png",
         {.body = PictureFile(4, 4).replace(16, 8, std::string("\0\0N\x20\0\0N\x20", 8))},
         {}},
    };
    for (const auto& c : cases) {
        server.Answer(REQUEST_PATH, {.body = c.answer});
        if (!c.picture_path.empty()) server.Answer(c.picture_path, c.picture);
        // A fresh folder per case, so `cached` lists what this one answer has left behind.
        PromotedGame promoted(server);
        ASSERT_TRUE(promoted.Fetch()) << c.name;
        EXPECT_EQ(promoted.Cached(), c.cached) << c.name;
        // A picture that was kept is also shown, so the number of files, none or one, is the
        // number of dimmers expected.
        EXPECT_EQ(promoted.ShownCount(), c.cached.size()) << c.name;
        EXPECT_EQ(promoted.Strays(), std::vector<std::string>{}) << c.name;
    }
    // Strays looks beneath the test's folder alone, so this place outside it is checked
    // separately.
    EXPECT_FALSE(std::filesystem::exists("/tmp/evil.png"));
    // A picture was waiting there, but the name ".." is refused before a request goes out.
    EXPECT_EQ(server.RequestCount("/cross/.."), 0);
}

TEST_F(CrossPromotionTest, AServerThatNeverAnswersIsLeftAtTheTimeLimit) {
    server.Answer(REQUEST_PATH, {.is_silent = true});
    // 300 ms is far below the 20 s guard in RunUntil, so Fetch returning true means that the
    // client gave up by itself.
    PromotedGame promoted(server, 300ms);
    ASSERT_TRUE(promoted.Fetch());
    EXPECT_EQ(promoted.ShownCount(), 0u);
    EXPECT_TRUE(promoted.Cached().empty());
}

TEST_F(CrossPromotionTest, ClosingTheGameDuringAFetchCancelsIt) {
    server.Answer(REQUEST_PATH, {.body = "slow.png|" + LINK_A});
    server.Answer("/cross/slow.png", {.is_silent = true});
    {
        // A limit of 60 s is longer than the 20 s guards, so the request cannot end by timing out
        // while the test watches; it must be the closing game that ends it.
        PromotedGame promoted(server, 60s);
        // Started directly and not through Fetch, which would wait for the end of the download
        // that never answers.
        promoted.Stage().StartSequence(promoted.game->WWWBannerInfo());
        // Waits until the server has received the picture's request, so that the game is closed in
        // the middle of a download and not before it.
        ASSERT_TRUE(promoted.RunUntil([&] { return server.RequestCount("/cross/slow.png") == 1; }));
    }
    // The server notices the dropped connection in its own time, and there is no game left to run
    // frames, so this polls.
    EXPECT_TRUE(Eventually([&] { return server.AbandonedCount() == 1; }));
}

TEST_F(CrossPromotionTest, TheStoreLinksOpenTheGamesPages) {
    PromotedGame promoted(server);
    // These pages are fixed and come from no answer: no fetch has run and the server was given
    // nothing to say.
    promoted.game->OnReview();
    promoted.game->OnCompany();
    EXPECT_EQ(promoted.Opened(),
              (std::vector<std::string>{"https://example.org/kestrune/rate/",
                                        "https://example.org/kestrune/more-games/"}));
}

// A picture of the promoted game for people to look at on every review shape (written only when
// KESTRUNE_SHOTS_DIR names a folder): a tall poster with a frame, so its edges show.
std::string PosterFile() {
    // Twice as tall as it is wide, and over the 900 units a picture may take, so it is shown
    // shrunk.
    constexpr int WIDTH = 600;
    constexpr int HEIGHT = 1200;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < HEIGHT; ++y) {
        const bool is_frame_row = y < 12 || y >= HEIGHT - 12;
        for (int x = 0; x < WIDTH; ++x) {
            const bool is_frame = is_frame_row || x < 12 || x >= WIDTH - 12;
            // The shade runs from 60 in the top row through 135 halfway down to 209 in the last,
            // so it stays within a byte.
            const auto shade = static_cast<Uint8>(60 + 150 * y / HEIGHT);
            const SDL_Rect pixel{x, y, 1, 1};
            SDL_FillRect(surface, &pixel,
                         is_frame ? SDL_MapRGBA(surface->format, 240, 200, 40, 255)
                                  : SDL_MapRGBA(surface->format, 30, shade / 2, shade, 255));
        }
    }
    const SpritePtr picture = Sprite::FromSurface(surface);
    const auto bytes = EncodePng(*picture);
    return {bytes.begin(), bytes.end()};
}

TEST(CrossPromotionShots, ThePictureOverTheGame) {
    const auto shots = testing::ShotsFolder();
    // Skipped and not failed, as the pictures are for people and an ordinary run has no folder for
    // them.
    if (!shots) GTEST_SKIP() << "KESTRUNE_SHOTS_DIR not set";
    LoopbackServer server;
    server.Answer(REQUEST_PATH, {.body = "poster.png|" + LINK_A});
    server.Answer("/cross/poster.png", {.body = PosterFile()});
    for (const testing::ReviewShape& shape : testing::ReviewShapes(true)) {
        SCOPED_TRACE(shape.name);
        // A new game for each shape, with its own screen options and an empty cache, so the one
        // server sends the poster afresh each time.
        PromotedGame promoted(server, 5s, true, shape.options);
        ASSERT_TRUE(promoted.Fetch());
        ASSERT_NE(promoted.Banner(), nullptr);
        promoted.App().Frames(2);
        ASSERT_TRUE(promoted.App().Screenshot(testing::ShapeFolder(*shots, shape) /
                                              "promotion_picture.png"));
    }
}

}  // namespace
}  // namespace kestrune
