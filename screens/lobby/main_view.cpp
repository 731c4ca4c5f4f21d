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
#include "screens/credit_display.hpp"
#include "screens/element_placing.hpp"
#include "screens/lobby/lobby.hpp"
#include "screens/lobby/main_view_layout.hpp"
#include "screens/lobby/page.hpp"
#include "screens/lobby/paging.hpp"
#include "screens/screen_builder.hpp"
#include "session/game.hpp"

namespace kestrune {
namespace {

constexpr Color LOBBY_BACKDROP{0.3f, 0.35f, 0.4f, 1};
constexpr Color CAPTION_YELLOW{1, 0.92156863f, 0.015686275f, 1};
constexpr float SIGN_BOARD_FPS = 3;
constexpr float BOTTOM_ROW = -61;  // below the bottom bar's top edge

// The lobby's elements as data: each one's name, sprite, size and place as it is made. The
// layout (MainViewLayout) then sizes and places against the window the ones that follow it.
struct LobbyDescription {
    ImageSpec background, lobby, patterns, sign_board;
    ButtonSpec prev, next;
    ImageSpec pager, content;
    ImageSpec top;
    ButtonSpec settings, vip;
    ImageSpec badge;
    CreditDisplaySpec credits;
    ButtonSpec buy;
    ImageSpec bottom;
    ButtonSpec ranking, free_coins;
    LabelSpec ranking_caption, free_coins_caption;
    ImageSpec hourly_box;
    ButtonSpec hourly_coin, hourly_button;
    LabelSpec hourly_title, hourly_time;
};

// The text doubles as the element's name, so a new wording also renames the element.
LabelSpec BottomCaption(std::string_view text) {
    return {.name = std::string(text),
            .text = std::string(text),
            .font_size = 22,
            .color = CAPTION_YELLOW,
            .size = {120, 60},
            .position = {0, -27},
            .outline = CAPTION_OUTLINE};
}

// A size of {1, 1} is a placeholder that MainViewLayout::Place overwrites at the end of
// InitMainView. The hourly box and the captions do not follow the window and keep the sizes given
// here.
LobbyDescription DescribeLobby(const LobbyFrame& frame, const std::string& vip_badge) {
    const Vec2 win = frame.win_size;
    const Vec2 bar = BottomBarSize(frame);
    // Children are placed from the bar's centre, so the row is half the bar's height up and then
    // 61 down: a bar 222 high gives 111 - 61 = 50.
    const float row = bar.y / 2 + BOTTOM_ROW;
    return {
        .background = {.name = "BG", .size = win, .color = LOBBY_BACKDROP},
        .lobby = {.name = "Lobby", .sprite = "Images/bg_1", .size = win},
        .patterns = {.name = "Patterns",
                     .sprite = "Images/bg_3",
                     .size = {1, 1},
                     .color = {1, 1, 1, 0.5f},
                     .type = ImageType::Tiled},
        .sign_board = {.name = "Sign Board"},
        .prev = {.name = "Prev", .sprite = "Images/bt_prev"},
        .next = {.name = "Next", .sprite = "Images/bt_next"},
        // An invisible mask that clips the pictures and takes the drags between them.
        .pager = {.name = "ScrollView", .position = {0, -40}, .size = {1, 1}, .color = CLEAR},
        .content = {.name = "Content", .size = {1, 1}, .color = CLEAR},
        .top = {.name = "Top", .sprite = "Images/bg_top", .size = {1, 1}},
        .settings = {.name = "Settings", .sprite = "Images/bt_setting"},
        .vip = {.name = "VIP", .sprite = "Images/bt_vip"},
        .badge = {.sprite = vip_badge, .position = {-38, 0}},
        // Its digits are fitted by the layout, against the window.
        .credits = {.plate_name = "CreditBox",
                    .plate_size = {1, 1},
                    .live_name = "Credit",
                    .digits_size = {1, 1},
                    .is_fitted = false},
        .buy = {.name = "Buy", .sprite = "Images/bt_buy"},
        // Hanging from its top edge, placed on the window's bottom.
        .bottom = {.name = "Bottom", .sprite = "Images/bg_bottom", .size = bar},
        .ranking = {.name = "RankingButton", .sprite = "Images/bt_rank", .position = {-210, row}},
        .free_coins = {.name = "FreeCoinsButton",
                       .sprite = "Images/bt_freebonus",
                       .position = {210, row}},
        .ranking_caption = BottomCaption("Ranking"),
        .free_coins_caption = BottomCaption("Free Coins"),
        .hourly_box = {.name = "HourlyBox",
                       .position = {0, row},
                       .size = {200, 222},
                       .color = CLEAR},
        .hourly_coin = {.name = "Hourly Coin", .sprite = "Images/coin", .position = {0, 20}},
        .hourly_button = {.name = "HourlyButton",
                          .sprite = "Images/bt_blue",
                          .size = {260, 80},
                          .disabled = "Images/bt_gray"},
        .hourly_title = {.name = "HOURLY BONUS",
                         .font = BOLD_FONT,
                         .text = "HOURLY BONUS",
                         .font_size = 24,
                         .size = {240, 60},
                         .position = {0, 20},
                         .outline = CAPTION_OUTLINE},
        .hourly_time = {.name = "HourlyBonusTime",
                        .font = BOLD_FONT,
                        .font_size = 42,
                        .size = {240, 60},
                        .position = {0, -10},
                        .outline = CAPTION_OUTLINE},
    };
}

}  // namespace

Lobby::Lobby(Game& game) : _game(game) {}

// Adds the elements parent by parent from the description, records in the layout those that follow
// the window, and places them all at the end. Without a main view nothing is built, and the
// references the lobby keeps stay empty. Nothing here clears an earlier lobby, so a second call
// would add another one beside it.
void Lobby::InitMainView(const LobbyStart& start) {
    Element* const mainView = _game.mainView;
    if (mainView == nullptr) return;
    const ElementFactory& f = _game.Factory();
    const ScreenBuilder builder(f);
    const LobbyFrame frame = GetLobbyFrame();
    const LobbyDescription d = DescribeLobby(frame, start.vip_badge);
    // The callbacks made here hold a bare `this`, so the Lobby has to outlive the elements that
    // carry them.
    auto sound = [this] { _game.PlaySound(_game.sounds.buttonSound, 1); };
    // Wraps an action so that the click sound comes first. The action is copied into the returned
    // closure, which can therefore be kept after this function has ended.
    auto with_sound = [this](auto then) {
        return [this, then] {
            _game.PlaySound(_game.sounds.buttonSound, 1);
            then();
        };
    };

    Element& bg = builder.Add(*mainView, d.background);
    // The layout sits on the background element and goes with it; the lobby keeps only a Ref,
    // which Place checks before use.
    MainViewLayout& layout = bg.AddComponent<MainViewLayout>();
    _main_view_layout = &layout;
    layout.background = &bg;
    Element& lobby = builder.Add(bg, d.lobby);
    layout.lobby = &lobby;
    layout.patterns = &builder.Add(lobby, d.patterns);

    // The description names no sprite for the board, as its pictures come from the animation.
    Element& sign = builder.Add(lobby, d.sign_board);
    auto& board = sign.AddComponent<SpriteAnimation>();
    board.SetSprites("Images/signboard", SIGN_BOARD_FPS);
    board.Play(SIGN_BOARD_FPS, true);
    layout.sign_board = &sign;

    // The arrows hang on the background, beside the lobby element and not inside it. They get no
    // action here; the pager receives both in SetPages.
    Element& prev = builder.Add(bg, d.prev);
    Element& next = builder.Add(bg, d.next);
    layout.prev = &prev;
    layout.next = &next;

    Element& view = builder.Add(lobby, d.pager);
    view.AddComponent<RectMask>();
    auto& scroll = view.AddComponent<ScrollView>();
    scroll.scroll_sensitivity = 0;  // the wheel turns whole pages, through the pager
    Element& content = builder.Add(view, d.content);
    scroll.SetContent(&content);
    layout.scroll_view = &view;
    layout.content = &content;
    Paging& pager = view.AddComponent<Paging>();
    _pager = &pager;
    // The pager gets the same half step that ThemePagePosition places the pictures by, so that its
    // stops fall on them.
    pager.SetPages(THEME_COUNT, PAGE_HALF_STEP, &prev, &next, start.page, sound);
    for (int32_t i = 0; i < THEME_COUNT; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // The theme's name is also the ending of its picture's sprite name, so each theme needs an
        // image called "Images/theme_" and that name.
        const std::string name(ThemeName(THEME[at]));
        auto page = std::make_unique<Element>(_game.GetElement().GetStage(), name);
        // The page is an anchor without an area of its own; the picture is a child of it, added at
        // the end of the loop.
        page->size = {0, 0};
        // The page number is captured by value, so each button keeps its own and not the loop's
        // last one.
        page->AddComponent<Button>().AddClick([this, i] { OpenLobbyPage(i); });
        page->AddComponent<Page>(view, _spark_random);
        page->position = ThemePagePosition(i);
        // The pointer has been moved from here on, so the element is reached through the returned
        // reference.
        Element& shown = content.AddChild(std::move(page));
        builder.Add(shown, ImageSpec{.sprite = "Images/theme_" + name});
    }

    // The top bar: settings, the VIP badge, the credits with their buy button.
    Element& top = builder.Add(lobby, d.top);
    layout.top = &top;
    // The main view is read from the game when the button is tapped, not kept from the time of
    // building.
    layout.settings =
        &builder.Add(top, d.settings, with_sound([this] { _game.ShowInfo(*_game.mainView); }));
    Element& vip = builder.Add(top, d.vip, with_sound([this] { _game.ShowVIP(); }));
    Element& badge = builder.Add(vip, d.badge);
    vipObject_main =
        &vip.AddComponent<ButtonController>().Init(badge.GetComponent<Image>(), nullptr, nullptr);
    layout.vip = &vip;
    auto open_shop = with_sound([this] { _game.ShowShop(); });
    // The description is const, so the click action goes into a copy of the credit spec.
    CreditDisplaySpec credit_spec = d.credits;
    credit_spec.on_click = open_shop;
    const CreditDisplay credits = AddCreditDisplay(builder, top, credit_spec);
    layout.credit_box = &credits.plate;
    // These two must not be swapped: the layout measures the unlit row and gives the live digits
    // the font size it finds.
    layout.ghost_digits = &credits.unlit;
    layout.credit_digits = &credits.live;
    creditNumber_main = _game.AddCreditCounter(credits.live, CreditScreen::Lobby);
    // The button is a child of the plate, so the layout places it from the plate's centre and it
    // moves along with the plate. It shares the shop action with the credit display.
    layout.buy = &builder.Add(credits.plate, d.buy, open_shop);

    // The bottom bar: ranking, free coins and the hourly bonus.
    Element& bottom = builder.Add(lobby, d.bottom);
    // The bar was just built at this size, so there is no growth to hand on to its buttons, whose
    // row was worked out for the same height. The call in layout.Place below finds the same size
    // again and does not shift them either.
    PlaceBottomBar(bottom, frame, d.bottom.size);
    mainBottom = &bottom;
    layout.bottom = &bottom;
    // The action is passed without with_sound, so no click is played from here.
    Element& ranking = builder.Add(bottom, d.ranking, [this] { _game.OnLeaderBoard(); });
    builder.Add(ranking, d.ranking_caption);
    // One action serves three places: the free coins button, the hourly coin and the hourly
    // button.
    auto open_free = with_sound([this] { _game.ShowFree(); });
    Element& free = builder.Add(bottom, d.free_coins, open_free);
    builder.Add(free, d.free_coins_caption);

    Element& hourly_box = builder.Add(bottom, d.hourly_box);
    Element& coin = builder.Add(hourly_box, d.hourly_coin, open_free);
    Float& hourly_coin = coin.AddComponent<Float>();
    Element& hourly_button = builder.Add(hourly_box, d.hourly_button, open_free);
    builder.Add(hourly_button, d.hourly_title);
    Element& time = builder.Add(hourly_button, d.hourly_time);
    // The game gets the button, its time label and the coin's float together; the label has no
    // text in the description.
    _game.KeepHourlyButton(hourly_button, LabelOf(time), &hourly_coin);
    // With isHourly already set when the lobby is built, the coin starts floating at once.
    if (_game.isHourly) hourly_coin.RunFloat(1.5f, 20, 30);

    // This has to come last: Place skips references that are still empty, so an element recorded
    // after it would keep its placeholder size or place until the next layout.
    layout.Place(frame);
}

Paging* Lobby::Pager() const {
    return _pager.Get();
}

// A page outside the range is ignored, which keeps the index into THEME valid; page 4 opens
// bigbonus. The pager is then moved to the same page, so that the lobby shows this machine on
// return.
void Lobby::OpenLobbyPage(int32_t page) {
    if (page < 0 || page >= THEME_COUNT) return;
    StartGame(THEME[static_cast<std::size_t>(page)]);
    if (Paging* pager = Pager()) pager->Adjust(page);
}

// Read anew from the game on each call, so a caller gets the present values after a change. The
// window's width comes from the popups, as WIN_SIZE holds only the frame's.
LobbyFrame Lobby::GetLobbyFrame() const {
    return {.win_size = _game.WIN_SIZE,
            .safe_size = _game.SAFE_SIZE,
            .safe_position = _game.SAFE_POSITION,
            .banner_height = _game.BANNER_HEIGHT,
            .window_width = _game.GetPopups().window_size.x};
}

// Does nothing before InitMainView has made the layout. The bottom bar is placed along with the
// rest.
void Lobby::Place() {
    if (MainViewLayout* layout = _main_view_layout.Get()) layout->Place(GetLobbyFrame());
}

// Enough when only the banner's height changes. If it falls from 100 to 50, a bar of 222 becomes
// 172 and its buttons move 25 down from the centre, from 50 to 25, which is still 61 below the top
// edge at 86.
void Lobby::PlaceBottom() {
    if (Element* bottom = mainBottom.Get()) {
        const LobbyFrame frame = GetLobbyFrame();
        PlaceBottomBar(*bottom, frame, BottomBarSize(frame));
    }
}

// ---- the controller's operations ---------------------------------------------------------

void Game::StartGame(Theme theme) {
    // Game's three lobby operations only forward, so the lobby must exist before any of them is
    // called.
    _lobby->StartGame(theme);
}

void Game::OnBack() {
    _lobby->OnBack();
}

// Leaves at once even during a spin, where OnBack asks first.
void Game::GoLobby() {
    _lobby->GoLobby();
}

}  // namespace kestrune
