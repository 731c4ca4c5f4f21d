// The game screen of one machine, built into "GameView" from the game-screen layout: the top
// bar with the credit display, the reel sets with their windows, frames, bars, flash frames and
// payline images, the bonus wheel of the bonus machine, the bet and win displays and the bottom
// row with the VIP card.
#include "screens/game/game_screen.hpp"

#include <string>

#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/input/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"
#include "play/bonus_wheel/bonus.hpp"
#include "play/game_view/game_layout.hpp"
#include "play/game_view/layout_elements.hpp"
#include "play/reel/reel.hpp"
#include "play/spin/spin_cycle.hpp"
#include "play/spin/spin_rules.hpp"
#include "play/widgets/effect.hpp"
#include "play/widgets/hold_button.hpp"
#include "play/widgets/number.hpp"
#include "play/widgets/number_format.hpp"
#include "play/widgets/sprite_animation.hpp"
#include "play/widgets/text_animation.hpp"
#include "screens/button_controller.hpp"
#include "screens/credit_display.hpp"
#include "screens/element_placing.hpp"
#include "screens/screen_builder.hpp"
#include "session/game.hpp"

namespace kestrune {
void Game::InitGameView(Theme theme) {
    _game_screen->InitGameView(theme);
}

GameScreenElements& Game::GetGameScreenElements() const {
    return *_game_screen;
}

void GameScreen::InitGameView(Theme theme) {
    Element* game_view = _game.gameView;
    if (game_view == nullptr) return;
    // The old screen goes at once with everything left over it (banners); a win still counting
    // up on it ends its spin first.
    if (Number* counter = creditNumber_game.Get()) counter->RunPendingCompletion();
    for (std::size_t child = game_view->ChildCount(); child > 0; --child) {
        game_view->Child(child - 1).Destroy();
    }

    const ElementFactory& factory = _game.Factory();
    const MachineTables& tables = _game.tables;
    const GameLayout layout(theme, tables.MACHINE,
                            {.win_size = ToLayoutVec(_game.WIN_SIZE),
                             .safe_size = ToLayoutVec(_game.SAFE_SIZE),
                             .safe_position = ToLayoutVec(_game.SAFE_POSITION),
                             .window_width = _game.GetPopups().window_size.x});
    const std::string name(layout.ThemeName());

    // Root and background; the root is the first child of the game view.
    Element& root = AddLayoutImage(*game_view, factory, layout.Root());
    root.SetSiblingIndex(0);
    AddLayoutBackground(root, factory, layout);

    // Top bar: video, lobby, the credit display and the buy button.
    Element& top = AddLayoutImage(root, factory, layout.TopBar());
    Element& video = AddLayoutButton(top, factory, layout.VideoButton(), {});
    video.GetComponent<Button>()->AddClick([this, button = video.GetRef()] {
        if (Element* shown = button.Get()) OnVideoButton(*shown);
    });
    _game.AttachRewardedVideo(video);
    AddLayoutButton(top, factory, layout.LobbyButton(), [this] { _game.OnBack(); });
    // The credit display, where the layout places it; its counter is the wallet's display of
    // this screen.
    const LayoutDigits credit = layout.CreditBox();
    const CreditDisplay display = AddCreditDisplay(ScreenBuilder(factory), top,
                                                   {.plate_name = credit.box.name,
                                                    .position = ToVec2(credit.box.position),
                                                    .plate_size = ToVec2(credit.box.size),
                                                    .on_click = [this] { OnShopButton(); },
                                                    .unlit_name = credit.unlit.name,
                                                    .live_name = credit.live.name,
                                                    .digits_size = ToVec2(credit.live.size),
                                                    .digits_at = ToVec2(credit.live.position),
                                                    .font_size = credit.live.font_size});
    creditNumber_game = _game.AddCreditCounter(display.live, CreditScreen::Game);
    AddLayoutButton(display.plate, factory, layout.BuyButton(), [this] { OnShopButton(); });

    // The machines.
    for (int32_t j = 0; j < MAX_MACHINES; ++j) {
        const auto m = static_cast<std::size_t>(j);
        reelObject[m] = {};
        reelEffect[m] = {};
        paylineImages[m].clear();
    }
    for (int32_t j = 0; j < layout.Machines(); ++j) {
        const auto m = static_cast<std::size_t>(j);
        Element& machine = AddLayoutBox(root, layout.Machine(j));
        for (int32_t i = 0; i < REELS; ++i) {
            const auto r = static_cast<std::size_t>(i);
            Element& window = AddLayoutImage(machine, factory, layout.ReelWindow(i));
            Reel& reel = AddLayoutBox(window, layout.ReelElement(j, i)).AddComponent<Reel>();
            reel.InitReel(&_game.GetSpinCycle(), name, j, i, tables.REEL[r],
                          _game.spin.reel_index[m][r]);
            reelObject[m][r] = &reel;
            AddLayoutImage(machine, factory, layout.ReelFrame(j, i));
        }
        AddLayoutImage(machine, factory, layout.UpperBar());
        AddLayoutImage(machine, factory, layout.LowerBar());
        for (int32_t k = 0; k < REELS; ++k) {
            reelEffect[m][static_cast<std::size_t>(k)] =
                &AddLayoutImage(machine, factory, layout.FlashFrame(j, k)).AddComponent<Effect>();
        }
        for (const LayoutImage& payline : layout.Paylines(tables.PAYLINES)) {
            paylineImages[m].push_back(ImageOf(AddLayoutImage(machine, factory, payline)));
        }
        if (layout.HasWheel()) {
            Element& wheel_window = AddLayoutImage(machine, factory, layout.WheelWindow());
            Bonus& wheel = AddLayoutBox(wheel_window, layout.WheelElement()).AddComponent<Bonus>();
            wheel.InitBonus(name, tables.BONUS, GameLayout::WheelShift(tables.BONUS.size()),
                            [this] { _game.PlaySound(_game.sounds.bonusReelSound, 1); });
            bonusObject = &wheel;
            bonusFade = ImageOf(AddLayoutImage(wheel_window, factory, layout.WheelDimmer()));
            AddLayoutImage(wheel_window, factory, layout.WheelCover());
            auto& frame = AddLayoutImage(machine, factory, layout.WheelFrame())
                              .AddComponent<SpriteAnimation>();
            frame.SetSprites(GameLayout::WHEEL_FRAMES, GameLayout::WHEEL_FRAMES_PER_SECOND);
            frame.Stop(false);
            bonusEffect = &frame;
        }
    }
    if (!layout.HasWheel()) {
        bonusObject = nullptr;
        bonusFade = nullptr;
        bonusEffect = nullptr;
    }

    // Bet display, with the number of machines beside a bet that is played on several.
    const LayoutDigits bet = layout.BetBox();
    Element& bet_box = AddLayoutImage(root, factory, bet.box);
    betNumber = &AddLayoutDigitLabels(bet_box, factory, bet);
    betNumber->text = FormatNumber(_game.GetSpinCycle().CurrentBet());
    AddLayoutLabel(bet_box, factory, layout.BetCaption());
    if (const auto count = layout.MachineCount()) AddLayoutLabel(bet_box, factory, *count);

    // Win display.
    const LayoutDigits win = layout.WinBox();
    Element& win_box = AddLayoutImage(root, factory, win.box);
    winNumber = &AddLayoutDigitLabels(win_box, factory, win);
    // What was paid on this screen: nothing yet.
    winNumber->text = FormatNumber(0);
    winNumber->GetElement().AddComponent<TextAnimation>();
    AddLayoutLabel(win_box, factory, layout.WinCaption());

    // Bottom row: spin (a click spins, a hold of 1.5 s turns auto-spin on), bet up and down,
    // the paytable and the VIP card.
    Element& spin_element =
        AddLayoutButton(root, factory, layout.SpinButton(), [this] { _game.OnSpin(); });
    spin_element.AddComponent<HoldButton>().Init([this](bool held) { _game.OnHoldButton(held); },
                                                 AUTO_SPIN_HOLD);
    spinButton = &spin_element.AddComponent<ButtonController>();
    if (_game.GetSpinCycle().isAuto)
        spinButton->SetButtonImage("Images/bt_spin_auto", "Images/bt_spin_auto_on");
    betPlusButton = AddLayoutButton(root, factory, layout.BetUpButton(), [this] {
                        _game.OnBetPlus();
                    }).GetComponent<Button>();
    betMinusButton = AddLayoutButton(root, factory, layout.BetDownButton(), [this] {
                         _game.OnBetMinus();
                     }).GetComponent<Button>();
    AddLayoutButton(root, factory, layout.PaytableButton(),
                    [this, theme] { OnPaytableButton(theme); });

    Element& slot = AddLayoutImage(root, factory, layout.VipSlot());
    Element& card = AddLayoutButton(slot, factory, layout.VipCard(), [this] { OnVIPCard(); });
    // The badge, the points and the gauge are filled in for the player's rank below.
    Image* icon = ImageOf(AddLayoutImage(card, factory, layout.VipIcon("")));
    Label& points = AddLayoutLabel(card, factory, layout.VipPoints(""));
    Image* gauge = ImageOf(AddLayoutImage(card, factory, layout.VipGauge()));
    vipObject_game = &card.AddComponent<ButtonController>().Init(icon, &points, gauge);
    _game.RefreshVIPDisplays();
    icon->SetNativeSize();
}

}  // namespace kestrune
