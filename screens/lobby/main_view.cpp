// The lobby: a pager of the fourteen machine pictures between the top bar (settings, VIP
// badge, credits and the buy button) and the bottom bar (ranking, free coins, hourly bonus).
// Built once, on the first frame; hidden, never destroyed, while a machine is shown.
#include <memory>
#include <string>

#include "platform/core/element.hpp"
#include "platform/input/button.hpp"
#include "platform/input/rect_mask.hpp"
#include "platform/input/scroll_view.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"
#include "play/widgets/float.hpp"
#include "play/widgets/number.hpp"
#include "play/widgets/sprite_animation.hpp"
#include "screens/button_controller.hpp"
#include "screens/element_placing.hpp"
#include "screens/lobby/lobby.hpp"
#include "screens/lobby/main_view_layout.hpp"
#include "screens/lobby/page.hpp"
#include "screens/lobby/paging.hpp"
#include "session/game.hpp"

namespace kestrune {
namespace {

constexpr Color LOBBY_BACKDROP{0.3f, 0.35f, 0.4f, 1};
constexpr Color CAPTION_YELLOW{1, 0.92156863f, 0.015686275f, 1};
constexpr Color UNLIT_DIGITS{0.39215687f, 0.3529412f, 0.3529412f, 0.5f};
constexpr Color LIT_DIGITS{1, 0, 0, 1};
constexpr Color LIT_DIGITS_OUTLINE{0.5882353f, 0, 0, 1};
constexpr float SIGN_BOARD_FPS = 3;
constexpr float BOTTOM_ROW = -61;  // below the bottom bar's top edge

}  // namespace

Lobby::Lobby(Game& game) : _game(game) {}

void Lobby::InitMainView(const LobbyStart& start) {
    Element* const mainView = _game.mainView;
    if (mainView == nullptr) return;
    const ElementFactory& f = _game.Factory();
    const LobbyFrame frame = GetLobbyFrame();
    const Vec2 win = frame.win_size;
    auto sound = [this] { _game.PlaySound(_game.sounds.buttonSound, 1); };
    auto with_sound = [this](auto then) {
        return [this, then] {
            _game.PlaySound(_game.sounds.buttonSound, 1);
            then();
        };
    };

    Element& bg = mainView->AddChild(f.CreateImage("BG", "", win, LOBBY_BACKDROP));
    MainViewLayout& layout = bg.AddComponent<MainViewLayout>();
    _main_view_layout = &layout;
    layout.background = &bg;
    Element& lobby = bg.AddChild(f.CreateImage("Lobby", "Images/bg_1", win));
    layout.lobby = &lobby;
    layout.patterns = &lobby.AddChild(
        f.CreateImage("Patterns", "Images/bg_3", {1, 1}, {1, 1, 1, 0.5f}, ImageType::Tiled));

    Element& sign = lobby.AddChild(f.CreateImage("Sign Board", "", {0, 0}));
    auto& board = sign.AddComponent<SpriteAnimation>();
    board.SetSprites("Images/signboard", SIGN_BOARD_FPS);
    board.Play(SIGN_BOARD_FPS, true);
    layout.sign_board = &sign;

    Element& prev = bg.AddChild(f.CreateButton("Prev", "Images/bt_prev", {0, 0}, nullptr));
    Element& next = bg.AddChild(f.CreateButton("Next", "Images/bt_next", {0, 0}, nullptr));
    layout.prev = &prev;
    layout.next = &next;

    // The pager: an invisible mask that clips the pictures and takes the drags between them.
    Element& view = lobby.AddChild(f.CreateImage("ScrollView", "", {1, 1}, CLEAR));
    view.position = {0, -40};
    view.AddComponent<RectMask>();
    auto& scroll = view.AddComponent<ScrollView>();
    scroll.scroll_sensitivity = 0;  // the wheel turns whole pages, through the pager
    Element& content = view.AddChild(f.CreateImage("Content", "", {1, 1}, CLEAR));
    scroll.SetContent(&content);
    layout.scroll_view = &view;
    layout.content = &content;
    Paging& pager = view.AddComponent<Paging>();
    _pager = &pager;
    pager.SetPages(THEME_COUNT, PAGE_HALF_STEP, &prev, &next, start.page, sound);
    for (int32_t i = 0; i < THEME_COUNT; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const std::string name(ThemeName(THEME[at]));
        auto page = std::make_unique<Element>(_game.GetElement().GetStage(), name);
        page->size = {0, 0};
        page->AddComponent<Button>().AddClick([this, i] { OpenLobbyPage(i); });
        page->AddComponent<Page>(view, _spark_random);
        page->position = ThemePagePosition(i);
        Element& shown = content.AddChild(std::move(page));
        shown.AddChild(f.CreateImage("", "Images/theme_" + name, {0, 0}));
    }

    // The top bar: settings, the VIP badge, the credits with their buy button.
    Element& top = lobby.AddChild(f.CreateImage("Top", "Images/bg_top", {1, 1}));
    layout.top = &top;
    layout.settings =
        &top.AddChild(f.CreateButton("Settings", "Images/bt_setting", {0, 0},
                                     with_sound([this] { _game.ShowInfo(*_game.mainView); })));
    Element& vip = top.AddChild(
        f.CreateButton("VIP", "Images/bt_vip", {0, 0}, with_sound([this] { _game.ShowVIP(); })));
    Element& badge = vip.AddChild(f.CreateImage("", start.vip_badge, {0, 0}));
    badge.position = {-38, 0};
    vipObject_main =
        &vip.AddComponent<ButtonController>().Init(badge.GetComponent<Image>(), nullptr, nullptr);
    layout.vip = &vip;
    auto open_shop = with_sound([this] { _game.ShowShop(); });
    Element& box = top.AddChild(f.CreateButton("CreditBox", "Images/number_bg", {1, 1}, open_shop));
    layout.credit_box = &box;
    Element& ghost = box.AddChild(f.CreateLabel("", NUMBER_FONT, "888,888,888,888", 45,
                                                UNLIT_DIGITS, {1, 1}, TextAnchor::MiddleRight));
    ghost.position = {0, 5};
    layout.ghost_digits = &ghost;
    Element& digits = box.AddChild(
        f.CreateLabel("Credit", NUMBER_FONT, "", 45, LIT_DIGITS, {1, 1}, TextAnchor::MiddleRight));
    digits.position = {0, 5};
    Outlined(digits, {LIT_DIGITS_OUTLINE, 1});
    layout.credit_digits = &digits;
    auto& counter = digits.AddComponent<Number>();
    counter.SetNumber(_game.Credit());
    counter.SetAudio([this] { _game.PlaySound(_game.sounds.creditSound, 1); });
    creditNumber_main = &counter;
    layout.buy = &box.AddChild(f.CreateButton("Buy", "Images/bt_buy", {0, 0}, open_shop));

    // The bottom bar: ranking, free coins and the hourly bonus, hanging from its top edge.
    const Vec2 bar_size = BottomBarSize(frame);
    Element& bottom = lobby.AddChild(f.CreateImage("Bottom", "Images/bg_bottom", bar_size));
    PlaceBottomBar(bottom, frame, bar_size);
    mainBottom = &bottom;
    layout.bottom = &bottom;
    const float row = bar_size.y / 2 + BOTTOM_ROW;
    auto caption = [&](Element& button, std::string_view text) {
        Element& label =
            button.AddChild(f.CreateLabel(text, COMMON_FONT, text, 22, CAPTION_YELLOW, {120, 60}));
        label.position = {0, -27};
        Outlined(label);
    };
    Element& ranking = bottom.AddChild(f.CreateButton("RankingButton", "Images/bt_rank", {0, 0},
                                                      [this] { _game.OnLeaderBoard(); }));
    ranking.position = {-210, row};
    caption(ranking, "Ranking");
    auto open_free = with_sound([this] { _game.ShowFree(); });
    Element& free = bottom.AddChild(
        f.CreateButton("FreeCoinsButton", "Images/bt_freebonus", {0, 0}, open_free));
    free.position = {210, row};
    caption(free, "Free Coins");

    Element& hourly_box = bottom.AddChild(f.CreateImage("HourlyBox", "", {200, 222}, CLEAR));
    hourly_box.position = {0, row};
    Element& coin =
        hourly_box.AddChild(f.CreateButton("Hourly Coin", "Images/coin", {0, 0}, open_free));
    coin.position = {0, 20};
    Float& hourly_coin = coin.AddComponent<Float>();
    Element& hourly_button = hourly_box.AddChild(f.CreateButton(
        "HourlyButton", "Images/bt_blue", {260, 80}, open_free, "", "Images/bt_gray"));
    Element& title = hourly_button.AddChild(
        f.CreateLabel("HOURLY BONUS", BOLD_FONT, "HOURLY BONUS", 24, WHITE, {240, 60}));
    title.position = {0, 20};
    Outlined(title);
    Element& time = hourly_button.AddChild(
        f.CreateLabel("HourlyBonusTime", BOLD_FONT, "", 42, WHITE, {240, 60}));
    time.position = {0, -10};
    Outlined(time);
    _game.KeepHourlyButton(hourly_button, LabelOf(time), &hourly_coin);
    if (_game.isHourly) hourly_coin.RunFloat(1.5f, 20, 30);

    layout.Place(frame);
}

Paging* Lobby::Pager() const {
    return _pager.Get();
}

void Lobby::OpenLobbyPage(int32_t page) {
    if (page < 0 || page >= THEME_COUNT) return;
    StartGame(THEME[static_cast<std::size_t>(page)]);
    if (Paging* pager = Pager()) pager->Adjust(page);
}

LobbyFrame Lobby::GetLobbyFrame() const {
    return {.win_size = _game.WIN_SIZE,
            .safe_size = _game.SAFE_SIZE,
            .safe_position = _game.SAFE_POSITION,
            .banner_height = _game.BANNER_HEIGHT,
            .window_width = _game.GetPopups().window_size.x};
}

void Lobby::Place() {
    if (MainViewLayout* layout = _main_view_layout.Get()) layout->Place(GetLobbyFrame());
}

void Lobby::PlaceBottom() {
    if (Element* bottom = mainBottom.Get()) {
        const LobbyFrame frame = GetLobbyFrame();
        PlaceBottomBar(*bottom, frame, BottomBarSize(frame));
    }
}

// ---- the controller's operations ---------------------------------------------------------

void Game::StartGame(Theme theme) {
    _lobby->StartGame(theme);
}

void Game::OnBack() {
    _lobby->OnBack();
}

void Game::GoLobby() {
    _lobby->GoLobby();
}

}  // namespace kestrune
